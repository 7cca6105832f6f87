/*
 * Text helpers for the update utility. Display strings and file names are built from the shared
 * Trim, PadRight and UpperCase operations. Numbers are parsed and formatted in hexadecimal, and a
 * run-time error is turned into the exit report's lines by looking up its code in the utility's
 * table of texts.
 */
#include "update/update_text.h"

#include <cstdio>

#include "base/text/text_ops.h"
#include "update/update_texts.h"

namespace korvane::update {

std::string CentreText(std::string_view text, std::size_t width) {
  const std::string t = text::Trim(text);
  // For example, "DONE" at width 10 gives lead (10 - 4) / 2 = 3, which yields "   DONE   ". A text
  // at least as long as the width gets no lead.
  const std::size_t lead = t.size() < width ? (width - t.size()) / 2 : 0;
  return text::PadRight(std::string(lead, ' ') + t, width);
}

int TextToInt(std::string_view text) {
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  // A lone sign, or empty text, gives 0.
  if (i == text.size()) return 0;
  long value = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return 0;
    value = value * 10 + (text[i] - '0');
    if (value > 32768) return 0;
  }
  if (negative) value = -value;
  return value > 32767 ? 0 : static_cast<int>(value);
}

std::string HexText2(std::uint8_t b) {
  char buf[3];
  std::snprintf(buf, sizeof buf, "%02X", b);
  return buf;
}

std::string HexText4(std::uint16_t w) {
  char buf[5];
  std::snprintf(buf, sizeof buf, "%04X", w);
  return buf;
}

std::string ChangeExtension(std::string_view name, std::string_view ext) {
  const std::size_t slash = name.rfind('\\');
  // The folder is dropped, and the cut is at the first dot of what is left. For example,
  // "C:\DIR\A.B.C" becomes "A." and then "A.$$$".
  std::string rest(slash == std::string_view::npos ? name : name.substr(slash + 1));
  const std::size_t dot = rest.find('.');
  if (dot == std::string::npos) {
    rest += '.';
  } else {
    rest.resize(dot + 1);
  }
  rest += ext;
  return text::Trim(text::UpperCase(rest));
}

std::string RunErrorDescription(std::uint16_t code) {
  for (const texts::RunErrorText& t : texts::kRunErrorTexts) {
    if (t.code == code) return std::string(t.text);
  }
  return std::string(texts::kUnknownRunError);
}

std::string RunErrorReport(const pc::RunError& e, std::string_view line_end) {
  const std::string end(line_end);
  // The address is the segment and offset as four hex digits each. For example, segment 0x1A2B
  // with offset 0x40 gives "$1A2B:$0040".
  return std::string(texts::kRunErrorHeading) + end + end + std::string(texts::kErrorAddress) +
         HexText4(e.segment) + ":$" + HexText4(e.offset) + end + std::string(texts::kErrorCode) +
         std::to_string(e.code) + end + std::string(texts::kErrorDescription) +
         RunErrorDescription(e.code) + end;
}

}  // namespace korvane::update
