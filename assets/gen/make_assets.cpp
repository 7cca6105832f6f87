// Turns the text art of assets/ into byte arrays (assets_data.cpp).
//   make_assets ART_DIR OUTPUT.cpp
// Fonts: "glyph HH" and 8 rows of '#' and '.', "accent NAME" and its rows (laid
// over the top rows of a base glyph by "compose HH BASE NAME"); box drawing, shades
// and block elements left undrawn are made here from their line description.
// Pictures: "picture N" and 56 rows of 88. Block letters: "line N" and 8 rows.
// The emblem: 56 digits.

#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

[[noreturn]] void Fail(const std::string& where, const std::string& what) {
  std::fprintf(stderr, "%s: %s\n", where.c_str(), what.c_str());
  std::exit(1);
}

struct Line {
  int number;
  std::string text;
};

std::vector<Line> ReadLines(const std::string& path) {
  std::ifstream in(path);
  if (!in) Fail(path, "cannot open");
  std::vector<Line> lines;
  std::string text;
  for (int n = 1; std::getline(in, text); ++n) {
    while (!text.empty() && (text.back() == '\r' || text.back() == ' ')) text.pop_back();
    // Blank lines and comments ("# ..."; art rows hold only '#' and '.').
    if (text.empty() || (text[0] == '#' && text.find_first_not_of("#.") != std::string::npos)) {
      continue;
    }
    lines.push_back({n, text});
  }
  return lines;
}

bool IsArtRow(const std::string& s) {
  return s.find_first_not_of("#.") == std::string::npos;
}

std::string Where(const std::string& path, int line) {
  return path + ":" + std::to_string(line);
}

// Reads consecutive art rows starting at lines[i]; each must be `width` wide.
std::vector<std::string> TakeRows(const std::vector<Line>& lines, std::size_t& i, int width,
                                  const std::string& path) {
  std::vector<std::string> rows;
  while (i < lines.size() && IsArtRow(lines[i].text)) {
    if (static_cast<int>(lines[i].text.size()) != width) {
      Fail(Where(path, lines[i].number), "row is not " + std::to_string(width) + " wide");
    }
    rows.push_back(lines[i].text);
    ++i;
  }
  return rows;
}

std::uint8_t RowByte(const std::string& row) {
  std::uint8_t b = 0;
  for (std::size_t c = 0; c < row.size(); ++c) {
    if (row[c] == '#') b |= static_cast<std::uint8_t>(0x80 >> c);
  }
  return b;
}

using Glyph = std::array<std::uint8_t, 8>;

// Box drawing: arms up, down, left, right; 0 none, 1 single, 2 double.
struct Arms {
  int u, d, l, r;
};
const std::map<int, Arms> kBoxArms = {
    {179, {1, 1, 0, 0}}, {180, {1, 1, 1, 0}}, {181, {1, 1, 2, 0}}, {182, {2, 2, 1, 0}},
    {183, {0, 2, 1, 0}}, {184, {0, 1, 2, 0}}, {185, {2, 2, 2, 0}}, {186, {2, 2, 0, 0}},
    {187, {0, 2, 2, 0}}, {188, {2, 0, 2, 0}}, {189, {2, 0, 1, 0}}, {190, {1, 0, 2, 0}},
    {191, {0, 1, 1, 0}}, {192, {1, 0, 0, 1}}, {193, {1, 0, 1, 1}}, {194, {0, 1, 1, 1}},
    {195, {1, 1, 0, 1}}, {196, {0, 0, 1, 1}}, {197, {1, 1, 1, 1}}, {198, {1, 1, 0, 2}},
    {199, {2, 2, 0, 1}}, {200, {2, 0, 0, 2}}, {201, {0, 2, 0, 2}}, {202, {2, 0, 2, 2}},
    {203, {0, 2, 2, 2}}, {204, {2, 2, 0, 2}}, {205, {0, 0, 2, 2}}, {206, {2, 2, 2, 2}},
    {207, {1, 0, 2, 2}}, {208, {2, 0, 1, 1}}, {209, {0, 1, 2, 2}}, {210, {0, 2, 1, 1}},
    {211, {2, 0, 0, 1}}, {212, {1, 0, 0, 2}}, {213, {0, 1, 0, 2}}, {214, {0, 2, 0, 1}},
    {215, {2, 2, 1, 1}}, {216, {1, 1, 2, 2}}, {217, {1, 0, 1, 0}}, {218, {0, 1, 0, 1}},
};

struct Range {
  int lo, hi;
  bool Has(int v) const { return v >= lo && v <= hi; }
};

// A double line is the outer band less the inner band; single lines are bands.
Glyph BoxGlyph(const Arms& a, int width) {
  const Range v_single = width == 8 ? Range{3, 4} : Range{2, 3};
  const Range v_outer = width == 8 ? Range{1, 6} : Range{0, 5};
  const Range v_inner = width == 8 ? Range{3, 4} : Range{2, 3};
  const Range h_single{3, 3}, h_outer{2, 5}, h_inner{3, 4};
  const int last_col = width - 1, last_row = 7;
  const bool h_double = a.l == 2 || a.r == 2, v_double = a.u == 2 || a.d == 2;
  const bool h_both_double = a.l == 2 && a.r == 2, v_both_double = a.u == 2 && a.d == 2;
  Glyph g{};
  for (int y = 0; y <= last_row; ++y) {
    for (int x = 0; x <= last_col; ++x) {
      bool outer = false, inner = false, single = false;
      // Double vertical arms.
      if (a.u == 2) {
        const int o = h_double ? h_outer.hi : h_single.hi, n = h_double ? h_inner.hi : h_single.hi;
        outer |= v_outer.Has(x) && y <= o;
        inner |= v_inner.Has(x) && y <= n;
      }
      if (a.d == 2) {
        const int o = h_double ? h_outer.lo : h_single.lo, n = h_double ? h_inner.lo : h_single.lo;
        outer |= v_outer.Has(x) && y >= o;
        inner |= v_inner.Has(x) && y >= n;
      }
      // Double horizontal arms.
      if (a.l == 2) {
        const int o = v_double ? v_outer.hi : v_single.hi, n = v_double ? v_inner.hi : v_single.hi;
        outer |= h_outer.Has(y) && x <= o;
        inner |= h_inner.Has(y) && x <= n;
      }
      if (a.r == 2) {
        const int o = v_double ? v_outer.lo : v_single.lo, n = v_double ? v_inner.lo : v_single.lo;
        outer |= h_outer.Has(y) && x >= o;
        inner |= h_inner.Has(y) && x >= n;
      }
      // Single arms reach the near double line when the double runs on both sides,
      // else the far one; with a single arm opposite they run straight through.
      if (a.u == 1) {
        const int end = !h_double       ? h_single.hi
                        : a.d           ? last_row
                        : h_both_double ? h_outer.lo
                                        : h_outer.hi;
        single |= v_single.Has(x) && y <= end;
      }
      if (a.d == 1) {
        const int start = !h_double       ? h_single.lo
                          : a.u           ? 0
                          : h_both_double ? h_outer.hi
                                          : h_outer.lo;
        single |= v_single.Has(x) && y >= start;
      }
      if (a.l == 1) {
        const int end = !v_double       ? v_single.hi
                        : a.r           ? last_col
                        : v_both_double ? v_outer.lo
                                        : v_outer.hi;
        single |= h_single.Has(y) && x <= end;
      }
      if (a.r == 1) {
        const int start = !v_double       ? v_single.lo
                          : a.l           ? 0
                          : v_both_double ? v_outer.hi
                                          : v_outer.lo;
        single |= h_single.Has(y) && x >= start;
      }
      if ((outer && !inner) || single) g[y] |= static_cast<std::uint8_t>(0x80 >> x);
    }
  }
  return g;
}

std::optional<Glyph> SystemGlyph(int code, int width) {
  if (auto it = kBoxArms.find(code); it != kBoxArms.end()) return BoxGlyph(it->second, width);
  Glyph g{};
  auto fill = [&](auto pixel) {
    for (int y = 0; y < 8; ++y) {
      for (int x = 0; x < width; ++x) {
        if (pixel(x, y)) g[y] |= static_cast<std::uint8_t>(0x80 >> x);
      }
    }
  };
  auto light = [](int x, int y) { return (x + 2 * (y % 2)) % 4 == 0; };
  switch (code) {
    case 176:
      fill(light);
      return g;
    case 177:
      fill([](int x, int y) { return (x + y) % 2 == 0; });
      return g;
    case 178:
      fill([&](int x, int y) { return !light(x + 2, y); });
      return g;
    case 219:
      fill([](int, int) { return true; });
      return g;
    case 220:
      fill([](int, int y) { return y >= 4; });
      return g;
    case 221:
      fill([&](int x, int) { return x < width / 2; });
      return g;
    case 222:
      fill([&](int x, int) { return x >= width / 2; });
      return g;
    case 223:
      fill([](int, int y) { return y < 4; });
      return g;
    default:
      return std::nullopt;
  }
}

int ParseHex(const std::string& s, const std::string& where) {
  try {
    std::size_t used = 0;
    const int v = std::stoi(s, &used, 16);
    if (used != s.size() || v < 0 || v > 255) throw std::invalid_argument(s);
    return v;
  } catch (const std::exception&) {
    Fail(where, "not a code 00..FF: " + s);
  }
}

std::array<std::uint8_t, 2048> ReadFont(const std::string& path) {
  const auto lines = ReadLines(path);
  int width = 0;
  std::map<std::string, std::vector<std::uint8_t>> accents;
  std::array<std::optional<Glyph>, 256> glyphs;
  struct Compose {
    int code, base;
    std::string accent;
    int line;
  };
  std::vector<Compose> composes;
  for (std::size_t i = 0; i < lines.size();) {
    const Line& line = lines[i++];
    std::istringstream words(line.text);
    std::string word;
    words >> word;
    const std::string where = Where(path, line.number);
    if (word == "width") {
      words >> width;
      if (width != 8 && width != 6) Fail(where, "width must be 8 or 6");
    } else if (word == "accent") {
      std::string name;
      words >> name;
      for (const auto& row : TakeRows(lines, i, width, path)) accents[name].push_back(RowByte(row));
    } else if (word == "glyph") {
      std::string hex;
      words >> hex;
      const int code = ParseHex(hex, where);
      if (glyphs[code]) Fail(where, "glyph " + hex + " drawn twice");
      const auto rows = TakeRows(lines, i, width, path);
      if (rows.size() != 8) Fail(where, "a glyph has 8 rows");
      Glyph g{};
      for (int r = 0; r < 8; ++r) g[r] = RowByte(rows[r]);
      glyphs[code] = g;
    } else if (word == "compose") {
      std::string hex, base, accent;
      words >> hex >> base >> accent;
      composes.push_back({ParseHex(hex, where), ParseHex(base, where), accent, line.number});
    } else {
      Fail(where, "unknown line: " + line.text);
    }
  }
  for (const auto& c : composes) {
    const std::string where = Where(path, c.line);
    if (glyphs[c.code]) Fail(where, "glyph composed and drawn");
    if (!glyphs[c.base]) Fail(where, "base glyph not drawn");
    auto accent = accents.find(c.accent);
    if (accent == accents.end()) Fail(where, "unknown accent " + c.accent);
    Glyph g = *glyphs[c.base];
    for (std::size_t r = 0; r < accent->second.size() && r < 8; ++r) g[r] |= accent->second[r];
    glyphs[c.code] = g;
  }
  std::array<std::uint8_t, 2048> font{};
  for (int code = 0; code < 256; ++code) {
    if (!glyphs[code]) glyphs[code] = SystemGlyph(code, width);
    if (!glyphs[code]) Fail(path, "glyph " + std::to_string(code) + " is missing");
    for (int r = 0; r < 8; ++r) font[code * 8 + r] = (*glyphs[code])[r];
  }
  return font;
}

std::vector<std::uint8_t> ReadPictures(const std::string& path) {
  const auto lines = ReadLines(path);
  std::vector<std::uint8_t> set(9 * 616, 0);
  std::array<bool, 9> seen{};
  for (std::size_t i = 0; i < lines.size();) {
    const Line& line = lines[i++];
    std::istringstream words(line.text);
    std::string word;
    int n = 0;
    words >> word >> n;
    const std::string where = Where(path, line.number);
    if (word != "picture" || n < 1 || n > 9) Fail(where, "expected: picture 1..9");
    if (seen[n - 1]) Fail(where, "picture drawn twice");
    seen[n - 1] = true;
    const auto rows = TakeRows(lines, i, 88, path);
    if (rows.size() != 56) Fail(where, "a picture has 56 rows");
    for (int y = 0; y < 56; ++y) {
      for (int cell = 0; cell < 11; ++cell) {
        set[(n - 1) * 616 + (y / 8) * 88 + cell * 8 + y % 8] =
            RowByte(rows[y].substr(static_cast<std::size_t>(cell) * 8, 8));
      }
    }
  }
  for (int n = 0; n < 9; ++n) {
    if (!seen[n]) Fail(path, "picture " + std::to_string(n + 1) + " is missing");
  }
  return set;
}

std::array<std::string, 2> ReadBlockText(const std::string& path) {
  const auto lines = ReadLines(path);
  std::array<std::string, 2> texts;
  for (std::size_t i = 0; i < lines.size();) {
    const Line& line = lines[i++];
    std::istringstream words(line.text);
    std::string word;
    int n = 0;
    words >> word >> n;
    const std::string where = Where(path, line.number);
    if (word != "line" || n < 1 || n > 2) Fail(where, "expected: line 1 or line 2");
    std::vector<std::string> rows;
    while (i < lines.size() && IsArtRow(lines[i].text)) rows.push_back(lines[i++].text);
    if (rows.size() != 8) Fail(where, "block letters have 8 rows");
    for (const auto& r : rows) {
      if (r.size() != rows[0].size()) Fail(where, "rows of different width");
    }
    for (std::size_t x = 0; x < rows[0].size(); ++x) {
      unsigned column = 0;
      for (int y = 0; y < 8; ++y) {
        if (rows[y][x] == '#') column |= 1u << y;
      }
      char hex[3];
      std::snprintf(hex, sizeof hex, "%02X", column);
      texts[n - 1] += hex;
    }
  }
  if (texts[0].empty() || texts[1].empty()) Fail(path, "both lines are needed");
  return texts;
}

std::string ReadEmblem(const std::string& path) {
  std::string digits;
  for (const auto& line : ReadLines(path)) {
    if (line.text[0] == '#') continue;
    for (const char c : line.text) {
      if (c >= '0' && c <= '9') digits += c;
    }
  }
  if (digits.size() != 56) Fail(path, "the emblem path is 56 digits");
  return digits;
}

void WriteBytes(std::ostream& out, const char* name, const std::uint8_t* data, std::size_t n) {
  out << "const std::array<std::uint8_t, " << n << "> " << name << " = {";
  for (std::size_t i = 0; i < n; ++i) {
    if (i % 16 == 0) out << "\n   ";
    char hex[8];
    std::snprintf(hex, sizeof hex, " 0x%02X,", data[i]);
    out << hex;
  }
  out << "\n};\n\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_assets ART_DIR OUTPUT.cpp\n");
    return 2;
  }
  const std::string dir = argv[1];
  const auto font8 = ReadFont(dir + "/font8.txt");
  const auto font6 = ReadFont(dir + "/font6.txt");
  for (int i = 0; i < 2048; ++i) {
    if (font6[i] & 0x03) Fail(dir + "/font6.txt", "glyph wider than 6 columns");
  }
  const auto pictures = ReadPictures(dir + "/pictures.txt");
  const auto name = ReadBlockText(dir + "/name.txt");
  const auto emblem = ReadEmblem(dir + "/emblem.txt");

  std::ostringstream out;
  out << "// Generated from the text art in assets/; do not edit.\n"
         "#include \"assets/assets.h\"\n\nnamespace assets {\n\n";
  WriteBytes(out, "kFont8", font8.data(), font8.size());
  WriteBytes(out, "kFont6", font6.data(), font6.size());
  WriteBytes(out, "kIconSet", pictures.data(), pictures.size());
  out << "const std::string_view kEmblemPath = \"" << emblem << "\";\n";
  out << "const std::string_view kNameBlockText1 = \"" << name[0] << "\";\n";
  out << "const std::string_view kNameBlockText2 = \"" << name[1] << "\";\n";
  out << "\n}  // namespace assets\n";
  std::ofstream file(argv[2]);
  file << out.str();
  if (!file) Fail(argv[2], "cannot write");
  return 0;
}
