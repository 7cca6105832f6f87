/*
 * Reads the leave-out list from its configured path and reports, in this order, a refused list,
 * the list in force and each line that leaves nothing out; the list is returned in every case.
 */
#include "clamav/leave_out.h"

#include "clamav/bridge_texts.h"
#include "clamav/names.h"
#include "common/config_folder.h"

namespace outside {

LeaveOutList ReadLeaveOutList(const DriveMap& drives, Report& report) {
  const std::string path = LeaveOutListPath();
  LeaveOutList list = LeaveOutList::Read(path, drives);
  if (!list.refused().empty()) report.Line(texts::LeaveOutRefused(PlainLine(list.refused())));
  if (list.in_force()) report.Line(texts::LeavingOut(PlainLine(path)));
  for (const auto& line : list.unusable()) {
    report.Line(texts::LeavesNothingOut(line.number, PlainLine(line.text)));
  }
  return list;
}

}  // namespace outside
