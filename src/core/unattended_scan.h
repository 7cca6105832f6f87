#pragma once
// The drives named with "/AUTO=" on the command line, scanned one after another
// before the main menu; with ",QUIT" the shell ends afterwards.

#include <string_view>

#include "base/config_record.h"
#include "scan/outside_programs.h"
#include "screen/toolkit.h"

namespace korvane {

void UnattendedScan(pc::Machine& machine, screen::Toolkit& screen, ConfigRecord& record,
                    OutsidePrograms& programs, std::string_view drives, bool quit);

}  // namespace korvane
