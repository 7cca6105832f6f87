#pragma once
// What an outside program leaves running when it ends, found and ended without
// reading the files of any process that is not this one's descendant.
//
// This process is the subreaper of its programs: whatever a program started and
// left becomes, once its own parent has ended, a child of this process (also from
// a session of its own). So what a program left is its process group and the
// children this process gained since the program started; killing such a child
// hands its own children on to this process, and rounds of kill-then-reap reach
// the deepest of them. Children this process had before the program started are
// never touched.

#include <sys/types.h>

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <vector>

#include "pc/clock.h"
#include "pc/dos/program_session.h"

namespace pc {

class Leftovers {
 public:
  // Right before the program starts: the children this process has now are not
  // the program's.
  explicit Leftovers(const ProcFiles& files);
  Leftovers(const Leftovers&) = delete;
  Leftovers& operator=(const Leftovers&) = delete;

  // The program, once started. It stays unreaped until EndAll, so that its
  // process id stays the id of its group and its session.
  void Started(pid_t program);

  // Sends each of `signals` to the program's process group and to every process
  // left to this one, with its group.
  void Signal(std::initializer_list<int> signals) const;
  // After the program has ended: reaps what it left that has ended since, and
  // tells whether anything it left remains.
  bool Remain();
  // Kills the program and what it left, in rounds with reaping between, until
  // nothing remains or `bound_ms` has passed; then reaps the program. Blocks.
  void EndAll(Millis bound_ms);
  // Once EndAll has reaped the program: its exit status as DOS hands a return
  // code on (the low byte), 255 for a program ended by a signal.
  std::uint8_t ReturnCode() const { return return_code_; }

 private:
  // Children of this process the program left, ended or not; none known where
  // the kernel keeps no child lists; nullopt when the list cannot be read now.
  std::optional<std::vector<pid_t>> Left() const;
  // Where the kernel keeps no child lists: ended children that started after the
  // program, one at a time.
  void ReapLaterChildren();

  const ProcFiles& files_;
  bool lists_ = true;  // the kernel keeps child lists
  std::vector<pid_t> before_;
  pid_t program_ = -1;
  unsigned long long program_start_ = 0;
  bool settled_ = false;  // nothing left remains; nothing can start any more
  std::uint8_t return_code_ = 0;
};

}  // namespace pc
