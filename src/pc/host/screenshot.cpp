/*
 * Writes a frame as a 16-entry colour-mapped PNG through libpng's simplified API and reads any PNG
 * back as 0xRRGGBB pixels. Both report failure as a value: an error string, or nullopt.
 */
#include "pc/host/screenshot.h"

#include <png.h>

#include <cstring>

namespace pc {

std::string WriteScreenshot(const std::string& path, const Frame& frame,
                            const std::array<std::uint32_t, 16>& palette) {
  const auto size = static_cast<std::size_t>(frame.width) * static_cast<std::size_t>(frame.height);
  // A frame whose pixel count does not match width times height is refused before libpng reads
  // past the buffer's end.
  if (frame.width <= 0 || frame.height <= 0 || frame.pixels.size() != size) {
    return "the screen has no picture";
  }
  std::array<std::uint8_t, 16 * 3> colormap{};
  for (std::size_t i = 0; i < palette.size(); ++i) {
    // Each 0xRRGGBB entry is split into three bytes; 0xAA5500 gives AA, 55, 00.
    colormap[i * 3] = static_cast<std::uint8_t>(palette[i] >> 16);
    colormap[i * 3 + 1] = static_cast<std::uint8_t>(palette[i] >> 8);
    colormap[i * 3 + 2] = static_cast<std::uint8_t>(palette[i]);
  }
  std::vector<std::uint8_t> indices(frame.pixels);
  // Only the low four bits are kept, so every index names one of the 16 colour map entries.
  for (std::uint8_t& p : indices) p &= 0x0F;

  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(frame.width);
  image.height = static_cast<png_uint_32>(frame.height);
  image.format = PNG_FORMAT_RGB_COLORMAP;
  image.colormap_entries = 16;
  // A row stride of 0 lets libpng take rows as exactly `width` bytes, one index per pixel.
  if (!png_image_write_to_file(&image, path.c_str(), 0, indices.data(), 0, colormap.data())) {
    // The message is copied before png_image_free releases the image.
    std::string error = image.message;
    png_image_free(&image);
    return error.empty() ? "cannot write " + path : error;
  }
  return {};
}

std::optional<Picture> ReadPicture(const std::string& path) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return std::nullopt;
  // Asking for RGB makes libpng convert any input format, palette or grey or with alpha, to three
  // bytes per pixel.
  image.format = PNG_FORMAT_RGB;
  std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
    png_image_free(&image);
    return std::nullopt;
  }
  Picture picture;
  picture.width = static_cast<int>(image.width);
  picture.height = static_cast<int>(image.height);
  picture.pixels.resize(static_cast<std::size_t>(image.width) * image.height);
  for (std::size_t i = 0; i < picture.pixels.size(); ++i) {
    // Packs the three bytes back into 0xRRGGBB, the reverse of the colour map split above.
    picture.pixels[i] =
        static_cast<std::uint32_t>(rgb[i * 3] << 16 | rgb[i * 3 + 1] << 8 | rgb[i * 3 + 2]);
  }
  return picture;
}

}  // namespace pc
