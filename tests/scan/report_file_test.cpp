#include "scan/report_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>

#include <filesystem>
#include <fstream>

#include "pc/dos/dos_error.h"
#include "pc/runtime.h"
#include "support/machine_fixture.h"

namespace korvane {
namespace {

using test::ReadFile;
using test::TempDir;
using test::TestMachine;
using test::WriteFile;
namespace fs = std::filesystem;

const std::string kTempName = "KORVANE.\x7f\x7f\x7f";
const std::string kRule = std::string(80, '=') + "\r\n";

pc::DateTime At(std::uint16_t year, std::uint8_t month, std::uint8_t day, std::uint8_t hour,
                std::uint8_t minute) {
  pc::DateTime t;
  t.year = year;
  t.month = month;
  t.day = day;
  t.hour = hour;
  t.minute = minute;
  t.second = 59;
  return t;
}

class ReportFileTest : public ::testing::Test {
 protected:
  std::uint16_t Append(const std::string& report_name, const std::string& temp_contents,
                       const pc::DateTime& start = At(2026, 12, 10, 21, 5)) {
    WriteFile(dir_ / kTempName, temp_contents);
    return AppendReport(tm_.machine->dos(), report_name, "C:\\" + kTempName, start);
  }

  TempDir dir_;
  TestMachine tm_{dir_.path()};
};

TEST_F(ReportFileTest, EntriesCollectInOneFile) {
  Append("REPORT.TXT", "first line\r\nsecond line\r\n");
  const std::string first =
      "Report Date : 12/10/2026\r\n"
      "       Time : 09:05PM\r\n"
      "\r\n"
      "first line\r\n"
      "second line\r\n"
      "\r\n" +
      kRule + "\r\n";
  EXPECT_EQ(ReadFile(dir_ / "REPORT.TXT"), first);
  EXPECT_FALSE(fs::exists(dir_ / kTempName));

  // The second entry follows the first one's final empty line; the found file
  // keeps its own name.
  fs::rename(dir_ / "REPORT.TXT", dir_ / "report.txt");
  Append("C:\\REPORT.TXT", "third\r\n", At(2027, 1, 2, 0, 7));
  EXPECT_EQ(ReadFile(dir_ / "report.txt"), first +
                                               "Report Date : 01/02/2027\r\n"
                                               "       Time : 12:07AM\r\n"
                                               "\r\nthird\r\n\r\n" +
                                               kRule + "\r\n");
}

TEST_F(ReportFileTest, ReportLinesAreCutAndMadeDosText) {
  // 100 characters keep 80; LF alone, CR alone and a last line without an end
  // are lines; Ctrl-Z ends the file.
  Append("R.TXT", std::string(100, 'x') + "\nbare\rlast\x1a" + "after the end");
  EXPECT_EQ(ReadFile(dir_ / "R.TXT"), "Report Date : 12/10/2026\r\n       Time : 09:05PM\r\n\r\n" +
                                          std::string(80, 'x') + "\r\nbare\r\nlast\r\n\r\n" +
                                          kRule + "\r\n");
}

TEST_F(ReportFileTest, AppendingWritesOverAnEndOfFileMark) {
  WriteFile(dir_ / "R.TXT", "old entry\r\n\x1a");
  Append("R.TXT", "new\r\n");
  EXPECT_EQ(ReadFile(dir_ / "R.TXT").substr(0, 37), "old entry\r\nReport Date : 12/10/2026\r\n");
}

TEST_F(ReportFileTest, DeviceNamesAreWrittenNotAppended) {
  // NUL: the entry goes nowhere, the temporary file goes as always.
  Append("NUL", "lost on purpose\r\n");
  EXPECT_FALSE(fs::exists(dir_ / kTempName));
  EXPECT_FALSE(fs::exists(dir_ / "NUL"));
  // A file named like a piece of the device list is overwritten every time.
  WriteFile(dir_ / "COM", "earlier\r\n");
  Append("COM", "one\r\n");
  EXPECT_EQ(ReadFile(dir_ / "COM").find("earlier"), std::string::npos);
  EXPECT_NE(ReadFile(dir_ / "COM").find("one"), std::string::npos);
}

// The host refuses to let files grow beyond `limit` bytes while it lives, as a
// full disk would.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t limit) {
    getrlimit(RLIMIT_FSIZE, &old_);
    old_signal_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit lower = old_;
    lower.rlim_cur = limit;
    setrlimit(RLIMIT_FSIZE, &lower);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, old_signal_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit old_{};
  void (*old_signal_)(int) = nullptr;
};

TEST_F(ReportFileTest, AnEntryThatCannotLandLeavesTheReportAsItWas) {
  // A folder that does not exist: "Path not found", nothing created.
  EXPECT_EQ(Append("C:\\NOWHERE\\R.TXT", "entry\r\n"), pc::dos_error::kPathNotFound);
  EXPECT_FALSE(fs::exists(dir_ / kTempName));

  // A full disk halfway through the entry: the old contents, end mark included,
  // come back; a new file is not left half-written.
  const std::string old = "old entry\r\n\x1a";
  WriteFile(dir_ / "R.TXT", old);
  std::string big;
  for (int i = 0; i < 100; ++i) big += std::string(40, 'x') + "\r\n";
  {
    FileSizeLimit limit(1000);
    EXPECT_EQ(Append("R.TXT", big), pc::dos_error::kDiskWriteError);
    EXPECT_EQ(Append("NEW.TXT", big), pc::dos_error::kDiskWriteError);
  }
  EXPECT_EQ(ReadFile(dir_ / "R.TXT"), old);
  EXPECT_FALSE(fs::exists(dir_ / "NEW.TXT"));
  EXPECT_FALSE(fs::exists(dir_ / kTempName));
  // With room again the entry lands whole.
  EXPECT_EQ(Append("R.TXT", "fits\r\n"), pc::dos_error::kNone);
  EXPECT_EQ(ReadFile(dir_ / "R.TXT").substr(0, 11), "old entry\r\n");
}

TEST_F(ReportFileTest, AReportTooBigForADosSizeIsRefusedAsAFullDiskAndStaysUntouched) {
  constexpr std::uintmax_t kDosEnd = 0xFFFFFFFF;  // the greatest size of a DOS file
  // Sparse files: 5 GB, exactly the greatest size, and just below it (the entry
  // would cross it).
  for (const std::uintmax_t size : {std::uintmax_t{5} << 30, kDosEnd, kDosEnd - 100}) {
    WriteFile(dir_ / "SCAN.REP", "first entry\r\n");
    fs::resize_file(dir_ / "SCAN.REP", size);
    EXPECT_EQ(Append("SCAN.REP", "infected\r\n"), pc::dos_error::kDiskWriteError) << size;
    EXPECT_EQ(fs::file_size(dir_ / "SCAN.REP"), size);
    // Nothing was written over the old bytes near 4 GB either.
    std::ifstream in(dir_ / "SCAN.REP", std::ios::binary);
    in.seekg(static_cast<std::streamoff>(kDosEnd - 300));
    std::string near_end(200, 'x');
    in.read(near_end.data(), 200);
    EXPECT_EQ(near_end, std::string(200, '\0')) << size;
    EXPECT_FALSE(fs::exists(dir_ / kTempName));
  }
}

TEST_F(ReportFileTest, ALongTemporaryReportIsReadInPieces) {
  // Line ends split across the pieces it is read in, and a line of 20 MB that is
  // never held whole.
  std::string report;
  for (int i = 0; i < 3000; ++i) report += i % 2 ? "ab\r\n" : "c\r";
  report += std::string(20 << 20, 'y') + "\nend";
  EXPECT_EQ(Append("R.TXT", report), pc::dos_error::kNone);
  std::string expected = "Report Date : 12/10/2026\r\n       Time : 09:05PM\r\n\r\n";
  for (int i = 0; i < 3000; ++i) expected += i % 2 ? "ab\r\n" : "c\r\n";
  expected += std::string(80, 'y') + "\r\nend\r\n\r\n" + kRule + "\r\n";
  EXPECT_EQ(ReadFile(dir_ / "R.TXT"), expected);
}

TEST(ReportHeader, TwelveHourClockAndLeadingZeros) {
  const struct {
    std::uint8_t hour, minute;
    const char* time;
  } cases[] = {
      {0, 0, "12:00AM"},  {0, 59, "12:59AM"},  {1, 5, "01:05AM"},  {11, 59, "11:59AM"},
      {12, 0, "12:00PM"}, {12, 59, "12:59PM"}, {13, 0, "01:00PM"}, {23, 9, "11:09PM"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ReportTimeLine(At(2026, 3, 4, c.hour, c.minute)),
              std::string("       Time : ") + c.time);
  }
  EXPECT_EQ(ReportDateLine(At(987, 3, 4, 0, 0)), "Report Date : 03/04/0987");
  EXPECT_EQ(ZeroPad(12345, 4), "12345");
}

// The host's print spooler, as a test stands it in: a script that copies what
// it is given.
class PrinterTest : public ::testing::Test {
 protected:
  void InstallSpooler(const std::string& body) {
    fs::create_directories(bin_.path());
    WriteFile(bin_ / "lpr", "#!/bin/sh\n" + body);
    chmod((bin_ / "lpr").c_str(), 0755);
  }
  // A machine whose host PATH is the spooler's folder only.
  std::unique_ptr<TestMachine> Machine() {
    return std::make_unique<TestMachine>(dir_.path(), pc::MachineProfile{},
                                         std::vector<std::string>{"PATH=" + bin_.path()});
  }

  TempDir dir_, bin_;
};

TEST_F(PrinterTest, PrinterNamesGoToTheSpooler) {
  InstallSpooler("cat >> '" + (dir_ / "printed") + "'\n");
  auto tm = Machine();
  for (const char* printer : {"PRN", "LPT1"}) {
    WriteFile(dir_ / kTempName, std::string(printer) + " entry\r\n");
    AppendReport(tm->machine->dos(), printer, "C:\\" + kTempName, At(2026, 12, 10, 21, 5));
  }
  const std::string printed = ReadFile(dir_ / "printed");
  EXPECT_EQ(printed.substr(0, 26), "Report Date : 12/10/2026\r\n");
  EXPECT_NE(printed.find("PRN entry\r\n"), std::string::npos);
  EXPECT_NE(printed.find("LPT1 entry\r\n"), std::string::npos);
  EXPECT_FALSE(fs::exists(dir_ / kTempName));
}

TEST_F(PrinterTest, APrinterThatCannotPrintGivesItsError) {
  const auto code_of = [&](const std::string& name) {
    auto tm = Machine();
    WriteFile(dir_ / kTempName, "entry\r\n");
    return AppendReport(tm->machine->dos(), name, "C:\\" + kTempName, At(2026, 12, 10, 21, 5));
  };
  // No spooler: the device cannot be opened; a serial line is never mapped.
  EXPECT_EQ(code_of("PRN"), 5);
  EXPECT_EQ(code_of("COM1"), 5);
  // A spooler that fails: "Device write fault". The temporary file goes all the
  // same.
  InstallSpooler("cat > /dev/null; exit 1\n");
  EXPECT_EQ(code_of("LPT2"), 29);
  EXPECT_FALSE(fs::exists(dir_ / kTempName));
}

}  // namespace
}  // namespace korvane
