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

std::string ReadWhole(text::DosFile& file) {
  std::string bytes;
  char buffer[4096];
  while (const std::uint32_t n = file.BlockReadSome(buffer, sizeof buffer)) bytes.append(buffer, n);
  return bytes;
}

// Opens an existing file for appending: writing goes on at its end, over an
// end-of-file mark in its last 128 bytes.
void Append(text::DosFile& file) {
  file.Reset(pc::OpenMode::kReadWrite);
  const std::uint32_t size = file.FileSize();
  const std::uint32_t block = size < kEndMarkBlock ? size : kEndMarkBlock;
  std::uint32_t end = size;
  if (block > 0) {
    std::string tail(block, '\0');
    file.Seek(size - block);
    file.BlockRead(tail.data(), block);
    if (const auto mark = tail.find(kEndOfFile); mark != std::string::npos) {
      end = size - block + static_cast<std::uint32_t>(mark);
    }
  }
  file.Seek(end);
  if (end < size) file.Truncate();
}

void WriteLine(text::DosFile& file, std::string_view line) {
  std::string bytes(line);
  bytes += "\r\n";
  file.BlockWrite(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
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

void AppendReport(pc::Dos& dos, std::string_view report_name, std::string_view temp_report,
                  const pc::DateTime& start) {
  text::DosFile temp(dos);
  temp.Assign(temp_report);
  temp.Reset(pc::OpenMode::kRead);

  text::DosFile report(dos);
  report.Assign(report_name);
  const bool device = kReportDeviceList.find(report_name) != std::string_view::npos;
  if (!device && text::FileExists(dos, report_name)) {
    Append(report);
  } else {
    report.Rewrite();
  }

  WriteLine(report, ReportDateLine(start));
  WriteLine(report, ReportTimeLine(start));
  WriteLine(report, "");
  for (std::string& line : TextLines(ReadWhole(temp))) {
    if (line.size() > kReportLineLength) line.resize(kReportLineLength);
    WriteLine(report, line);
  }
  WriteLine(report, "");
  WriteLine(report, std::string(kReportLineLength, '='));
  WriteLine(report, "");
  report.Close();
  temp.Close();
  temp.Erase();
}

}  // namespace korvane
