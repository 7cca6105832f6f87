// Decodes arbitrary bytes as a terminal's input (keys, the break, mouse reports),
// whole and in two pieces as reads may deliver them: nothing crashes, every byte
// is taken at the end, and a mouse report names only buttons 0 to 2 (or a
// release or a move) and only cells of the 80 x 25 screen.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "pc/host/terminal/terminal_keys.h"

namespace {

void Check(const pc::DecodedInput& decoded, std::size_t size) {
  if (decoded.used > size) std::abort();
  for (const pc::TerminalInput& in : decoded.inputs) {
    if (in.kind != pc::TerminalInput::Kind::kMouse) continue;
    if (in.column < 0 || in.column >= 80 || in.row < 0 || in.row >= 25) std::abort();
    if (in.button < -2 || in.button > 2) std::abort();
    if (in.pressed && in.button < 0) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const pc::DecodedInput whole = pc::DecodeTerminalInput(bytes, true);
  Check(whole, size);
  if (whole.used != size) std::abort();  // with nothing more to come, every byte is taken
  // The first half arrives alone; what it leaves waits for the rest.
  const std::string_view first = bytes.substr(0, size / 2);
  const pc::DecodedInput part = pc::DecodeTerminalInput(first, false);
  Check(part, first.size());
  const std::string rest =
      std::string(first.substr(part.used)) + std::string(bytes.substr(size / 2));
  Check(pc::DecodeTerminalInput(rest, true), rest.size());
  return 0;
}
