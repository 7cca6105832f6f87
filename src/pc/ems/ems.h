#pragma once
// The expanded-memory manager. (Placeholder.)

#include "pc/profile.h"

namespace pc {

class Ems {
 public:
  explicit Ems(const MachineProfile& profile) : profile_(profile) {}

 private:
  const MachineProfile& profile_;
};

}  // namespace pc
