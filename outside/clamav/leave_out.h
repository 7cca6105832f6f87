#pragma once
// The run's list of what to leave out (EXCLUDE.LST beside KORVANE.CFG), read and said:
// which list is in force, why one that is there is not used (the scan then leaves
// nothing out: a list that cannot be trusted must hide nothing), and which of its lines
// leave nothing out.

#include "common/dos_path.h"
#include "common/leave_out_list.h"
#include "common/report.h"

namespace outside {

LeaveOutList ReadLeaveOutList(const DriveMap& drives, Report& report);

}  // namespace outside
