#pragma once
// Report files: what an outside program wrote into the temporary report file is
// appended to the user's report file under a header with the date and time the
// program was started, and closed with a rule. Reports of successive runs so
// collect in one file; a device name receives the entry directly.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "pc/clock.h"
#include "pc/dos/dos.h"

namespace korvane {

// Names that stand for devices: a report name found in this text is opened for
// writing (a file of such a name is overwritten, not appended to).
inline constexpr std::string_view kReportDeviceList = "AUX:COM1:COM2:LPT1:LPT2:LPT3:NUL:PRN:";

// The decimal text of `number` with "0" put in front up to `width` characters.
std::string ZeroPad(unsigned number, std::size_t width);

// The two header lines for a start at `start`: "Report Date : MM/DD/YYYY" and
// "       Time : HH:MMAM" on the 12-hour clock.
std::string ReportDateLine(const pc::DateTime& start);
std::string ReportTimeLine(const pc::DateTime& start);
// "MM/DD/YYYY HH:MMAM": a start as the header gives it, on one line.
std::string ReportStartText(const pc::DateTime& start);

// Copies `temp_report` into `report_name` (a DOS name) as one entry and
// deletes `temp_report`. Lines end in CR LF; a report line keeps its first 80
// characters. Returns the DOS error that kept the entry out (0 when it landed);
// the entry lands whole or the report file stays as it was.
std::uint16_t AppendReport(pc::Dos& dos, std::string_view report_name, std::string_view temp_report,
                           const pc::DateTime& start);

}  // namespace korvane
