#pragma once
// DOS services: drives mapped to host folders, files, directories, environment,
// program execution, date and time, free space, version. (Placeholder.)

#include "pc/profile.h"

namespace pc {

class Clock;

class Dos {
 public:
  Dos(const MachineProfile& profile, Clock& clock) : profile_(profile), clock_(clock) {}

 private:
  const MachineProfile& profile_;
  Clock& clock_;
};

}  // namespace pc
