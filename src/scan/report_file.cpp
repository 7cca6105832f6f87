#include "scan/report_file.h"

#include <vector>

#include "base/message_ids.h"
#include "base/message_table.h"
#include "base/text/dos_file.h"
#include "base/text/file_ops.h"

namespace korvane {
namespace {

constexpr std::size_t kReportLineLength = 80;
constexpr char kEndOfFile = '\x1a';
constexpr std::uint32_t kEndMarkBlock = 128;  // where an end-of-file mark is looked for

// The lines of a DOS text file: each ends at CR, LF or CR LF; Ctrl-Z ends the file.
std::vector<std::string> TextLines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::string line;
  bool open_line = false;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (c == kEndOfFile) break;
    if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
      lines.push_back(std::move(line));
      line.clear();
      open_line = false;
      continue;
    }
    line += c;
    open_line = true;
  }
  if (open_line) lines.push_back(std::move(line));
  return lines;
}

// Closes a handle when it goes out of scope.
class OpenHandle {
 public:
  explicit OpenHandle(pc::Dos& dos) : dos_(dos) {}
  ~OpenHandle() {
    if (open_) dos_.Close(handle_);
  }
  OpenHandle(const OpenHandle&) = delete;
  OpenHandle& operator=(const OpenHandle&) = delete;
  std::uint16_t Take(pc::DosResult<pc::DosHandle> result) {
    if (!result.ok()) return result.error;
    handle_ = result.value;
    open_ = true;
    return pc::dos_error::kNone;
  }
  pc::DosHandle handle() const { return handle_; }
  std::uint16_t Close() {
    open_ = false;
    return dos_.Close(handle_);
  }

 private:
  pc::Dos& dos_;
  pc::DosHandle handle_ = 0;
  bool open_ = false;
};

std::uint16_t ReadWhole(pc::Dos& dos, std::string_view name, std::string& bytes) {
  OpenHandle file(dos);
  if (const auto error = file.Take(dos.Open(name, pc::OpenMode::kRead))) return error;
  char buffer[4096];
  for (;;) {
    const auto r = dos.Read(file.handle(), buffer, sizeof buffer);
    if (!r.ok()) return r.error;
    if (r.value == 0) break;
    bytes.append(buffer, r.value);
  }
  return file.Close();
}

std::uint16_t WriteAll(pc::Dos& dos, pc::DosHandle h, std::string_view bytes) {
  const auto r = dos.Write(h, bytes.data(), static_cast<std::uint32_t>(bytes.size()));
  if (!r.ok()) return r.error;
  return r.value == bytes.size() ? pc::dos_error::kNone : pc::dos_error::kDiskWriteError;
}

// Where an entry goes in an existing file: its end, or an end-of-file mark in
// its last 128 bytes. `tail` gets the bytes from there to the end.
std::uint16_t FindAppendPoint(pc::Dos& dos, pc::DosHandle h, std::uint32_t& at, std::string& tail) {
  const auto size = dos.FileSize(h);
  if (!size.ok()) return size.error;
  at = size.value;
  const std::uint32_t block = size.value < kEndMarkBlock ? size.value : kEndMarkBlock;
  if (block == 0) return pc::dos_error::kNone;
  std::string last(block, '\0');
  const auto seek = dos.Seek(h, size.value - block);
  if (!seek.ok()) return seek.error;
  const auto read = dos.Read(h, last.data(), block);
  if (!read.ok()) return read.error;
  if (read.value != block) return pc::dos_error::kDiskReadError;
  if (const auto mark = last.find(kEndOfFile); mark != std::string::npos) {
    at = size.value - block + static_cast<std::uint32_t>(mark);
    tail = last.substr(mark);
  }
  return pc::dos_error::kNone;
}

// Appends `entry` to the existing file `name`. When the entry cannot be written
// whole (a full disk), the file is put back as it was.
std::uint16_t AppendToFile(pc::Dos& dos, std::string_view name, std::string_view entry) {
  OpenHandle file(dos);
  if (const auto error = file.Take(dos.Open(name, pc::OpenMode::kReadWrite))) return error;
  std::uint32_t at = 0;
  std::string tail;
  if (const auto error = FindAppendPoint(dos, file.handle(), at, tail)) return error;
  const auto seek = dos.Seek(file.handle(), at);
  if (!seek.ok()) return seek.error;
  const std::uint16_t error = WriteAll(dos, file.handle(), entry);
  if (error == pc::dos_error::kNone) {
    if (!tail.empty()) {
      if (const auto cut = dos.Truncate(file.handle())) return cut;
    }
    return file.Close();
  }
  dos.Seek(file.handle(), at);
  WriteAll(dos, file.handle(), tail);
  dos.Truncate(file.handle());
  file.Close();
  return error;
}

// Creates `name` (or opens the device) and writes `entry` to it; a file that
// cannot take the entry whole is removed again.
std::uint16_t WriteNewFile(pc::Dos& dos, std::string_view name, std::string_view entry,
                           bool device) {
  OpenHandle file(dos);
  if (const auto error = file.Take(dos.Create(name))) return error;
  std::uint16_t error = WriteAll(dos, file.handle(), entry);
  const std::uint16_t closed = file.Close();
  if (error == pc::dos_error::kNone) error = closed;
  if (error != pc::dos_error::kNone && !device) dos.Erase(name);
  return error;
}

std::string Line(std::string_view text) {
  std::string line(text);
  line += "\r\n";
  return line;
}

}  // namespace

std::string ZeroPad(unsigned number, std::size_t width) {
  std::string digits = std::to_string(number);
  if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
  return digits;
}

std::string ReportDateLine(const pc::DateTime& start) {
  std::string line = GetMessage(kMsgReportDate);
  line = ReplaceFirst("YYYY", ZeroPad(start.year, 4), line);
  line = ReplaceFirst("MM", ZeroPad(start.month, 2), line);
  return ReplaceFirst("DD", ZeroPad(start.day, 2), line);
}

std::string ReportTimeLine(const pc::DateTime& start) {
  unsigned hour = start.hour;
  std::string suffix = "AM";
  if (hour >= 12) suffix = "PM";
  if (hour == 0) hour = 12;
  if (hour > 12) hour -= 12;
  return GetMessage(kMsgReportTime) + " " + ZeroPad(hour, 2) + ":" + ZeroPad(start.minute, 2) +
         suffix;
}

std::uint16_t AppendReport(pc::Dos& dos, std::string_view report_name, std::string_view temp_report,
                           const pc::DateTime& start) {
  std::string report;
  const std::uint16_t read_error = ReadWhole(dos, temp_report, report);
  // The temporary report goes whatever becomes of the entry.
  dos.Erase(temp_report);
  if (read_error != pc::dos_error::kNone) return read_error;

  std::string entry = Line(ReportDateLine(start)) + Line(ReportTimeLine(start)) + Line("");
  for (std::string& line : TextLines(report)) {
    if (line.size() > kReportLineLength) line.resize(kReportLineLength);
    entry += Line(line);
  }
  entry += Line("") + Line(std::string(kReportLineLength, '=')) + Line("");

  const bool device = kReportDeviceList.find(report_name) != std::string_view::npos;
  if (!device && text::FileExists(dos, report_name)) return AppendToFile(dos, report_name, entry);
  return WriteNewFile(dos, report_name, entry, device);
}

}  // namespace korvane
