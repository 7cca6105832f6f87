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

// The lines of a DOS text read in pieces: each ends at CR, LF or CR LF; Ctrl-Z
// ends the text. A line keeps its first 80 characters, so no line is ever held
// whole, however long.
class ReportLines {
 public:
  // Calls `emit` with each line `piece` completes; false once Ctrl-Z ended the text.
  template <class Emit>
  bool Feed(std::string_view piece, Emit&& emit) {
    for (const char c : piece) {
      if (c == kEndOfFile) {
        Finish(emit);
        return false;
      }
      const bool lf_of_crlf = after_cr_ && c == '\n';
      after_cr_ = c == '\r';
      if (lf_of_crlf) continue;
      if (c == '\r' || c == '\n') {
        emit(line_);
        line_.clear();
        open_ = false;
        continue;
      }
      if (line_.size() < kReportLineLength) line_ += c;
      open_ = true;
    }
    return true;
  }
  // The last line, when the text does not end with a line end.
  template <class Emit>
  void Finish(Emit&& emit) {
    if (open_) emit(line_);
    line_.clear();
    open_ = false;
  }

 private:
  std::string line_;
  bool open_ = false;
  bool after_cr_ = false;
};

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
  bool open() const { return open_; }
  std::uint16_t Close() {
    open_ = false;
    return dos_.Close(handle_);
  }

 private:
  pc::Dos& dos_;
  pc::DosHandle handle_ = 0;
  bool open_ = false;
};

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
  // A file of 4 GB - 1 or more: its end lies beyond what a DOS size can say, and
  // it can take no byte more; as on a full disk, it stays untouched.
  if (size.value == 0xFFFFFFFF) return pc::dos_error::kDiskWriteError;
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

// The entry, written to a handle in blocks as it is made; the first error stops it.
class EntryWriter {
 public:
  EntryWriter(pc::Dos& dos, pc::DosHandle h) : dos_(dos), h_(h) {}
  void Add(std::string_view bytes) {
    buffer_ += bytes;
    if (buffer_.size() >= kBlock) Flush();
  }
  void Fail(std::uint16_t error) {
    if (error_ == pc::dos_error::kNone) error_ = error;
  }
  // Writes what is held back; the first error of the entry.
  std::uint16_t Flush() {
    if (error_ == pc::dos_error::kNone && !buffer_.empty()) Fail(WriteAll(dos_, h_, buffer_));
    buffer_.clear();
    return error_;
  }

 private:
  static constexpr std::size_t kBlock = 65536;
  pc::Dos& dos_;
  pc::DosHandle h_;
  std::string buffer_;
  std::uint16_t error_ = pc::dos_error::kNone;
};

// Writes the entry for the temporary report `temp` (open for reading) to `out`.
void WriteEntry(pc::Dos& dos, pc::DosHandle temp, const pc::DateTime& start, EntryWriter& out) {
  const auto line = [&](std::string_view text) {
    out.Add(text);
    out.Add("\r\n");
  };
  line(ReportDateLine(start));
  line(ReportTimeLine(start));
  line("");
  // The temporary report is read in pieces: a scanner may have written any amount.
  ReportLines lines;
  char buffer[4096];
  for (;;) {
    const auto r = dos.Read(temp, buffer, sizeof buffer);
    if (!r.ok()) {
      out.Fail(r.error);
      return;
    }
    if (r.value == 0) {
      lines.Finish(line);
      break;
    }
    if (!lines.Feed(std::string_view(buffer, r.value), line)) break;
  }
  line("");
  line(std::string(kReportLineLength, '='));
  line("");
}

// Puts an existing report file back as it was before an entry began at `at`:
// the bytes from there (`tail`, an end-of-file mark and what followed it) and
// its old end. The first error of doing so, which leaves the file damaged.
std::uint16_t RollBack(pc::Dos& dos, pc::DosHandle h, std::uint32_t at, std::string_view tail) {
  const auto seek = dos.Seek(h, at);
  if (!seek.ok()) return seek.error;
  if (const auto error = WriteAll(dos, h, tail)) return error;
  return dos.Truncate(h);
}

// Opens the report: an existing file at its append point (`at`, `tail`), a new
// file or a device.
std::uint16_t OpenReport(pc::Dos& dos, std::string_view name, bool append, OpenHandle& file,
                         std::uint32_t& at, std::string& tail) {
  if (!append) return file.Take(dos.Create(name));
  if (const auto error = file.Take(dos.Open(name, pc::OpenMode::kReadWrite))) return error;
  if (const auto error = FindAppendPoint(dos, file.handle(), at, tail)) return error;
  const auto seek = dos.Seek(file.handle(), at);
  return seek.ok() ? pc::dos_error::kNone : seek.error;
}

}  // namespace

std::string ZeroPad(unsigned number, std::size_t width) {
  std::string digits = std::to_string(number);
  if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
  return digits;
}

namespace {

// "HH:MMAM" on the 12-hour clock.
std::string ClockText(const pc::DateTime& start) {
  unsigned hour = start.hour;
  std::string suffix = "AM";
  if (hour >= 12) suffix = "PM";
  if (hour == 0) hour = 12;
  if (hour > 12) hour -= 12;
  return ZeroPad(hour, 2) + ":" + ZeroPad(start.minute, 2) + suffix;
}

}  // namespace

std::string ReportDateLine(const pc::DateTime& start) {
  std::string line = GetMessage(kMsgReportDate);
  line = ReplaceFirst("YYYY", ZeroPad(start.year, 4), line);
  line = ReplaceFirst("MM", ZeroPad(start.month, 2), line);
  return ReplaceFirst("DD", ZeroPad(start.day, 2), line);
}

std::string ReportTimeLine(const pc::DateTime& start) {
  return GetMessage(kMsgReportTime) + " " + ClockText(start);
}

std::string ReportStartText(const pc::DateTime& start) {
  return ZeroPad(start.month, 2) + "/" + ZeroPad(start.day, 2) + "/" + ZeroPad(start.year, 4) +
         " " + ClockText(start);
}

std::uint16_t AppendReport(pc::Dos& dos, std::string_view report_name, std::string_view temp_report,
                           const pc::DateTime& start) {
  const bool device = kReportDeviceList.find(report_name) != std::string_view::npos;
  const bool append = !device && text::FileExists(dos, report_name);
  OpenHandle temp(dos);
  OpenHandle file(dos);
  std::uint32_t at = 0;
  std::string tail;
  std::uint16_t error = temp.Take(dos.Open(temp_report, pc::OpenMode::kRead));
  if (error == pc::dos_error::kNone) error = OpenReport(dos, report_name, append, file, at, tail);
  if (error == pc::dos_error::kNone) {
    EntryWriter out(dos, file.handle());
    WriteEntry(dos, temp.handle(), start, out);
    error = out.Flush();
    // An entry that replaced an end-of-file mark ends the file.
    if (error == pc::dos_error::kNone && append && !tail.empty())
      error = dos.Truncate(file.handle());
    if (error != pc::dos_error::kNone && append) {
      // The old contents come back; where that fails too, its error is the one to tell.
      if (const auto undo = RollBack(dos, file.handle(), at, tail)) error = undo;
    }
    const std::uint16_t closed = file.Close();
    if (error == pc::dos_error::kNone) error = closed;
    // A new file that could not take the entry whole goes again.
    if (error != pc::dos_error::kNone && !append && !device) dos.Erase(report_name);
  }
  // The temporary report goes whatever became of the entry.
  if (temp.open()) temp.Close();
  dos.Erase(temp_report);
  return error;
}

}  // namespace korvane
