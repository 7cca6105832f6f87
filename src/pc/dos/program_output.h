#pragma once
// A program's terminal, read for the shell. The kernel hands a terminal's output
// over a few kilobytes at a time and moves the next piece over only when the
// reader comes back for it; a reader that works through each piece before it
// reads again keeps a program that writes fast waiting. So in a long flood of
// output a thread of its own reads on, straight into a ring the shell takes from
// in its own loop: the bytes keep their order and reading never waits for the
// shell's work. Starting the thread, and the processors settling on where each
// party now runs, costs more than a few megabytes of output take; a program that
// writes less costs no thread.

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string_view>
#include <thread>

namespace pc {

class ProgramOutput {
 public:
  enum class Reading {
    kThreadInFloods,  // the shell reads; a flood of output gets a thread
    kThreadAtOnce,    // a thread from the first round the output outruns the shell
    kInShell,         // the shell reads when it takes (also where no thread can start)
  };

  // `master`: the terminal's side the shell holds, opened for reads that do not
  // wait. Reading starts at once.
  explicit ProgramOutput(int master, Reading reading = Reading::kThreadInFloods);
  ProgramOutput(const ProgramOutput&) = delete;
  ProgramOutput& operator=(const ProgramOutput&) = delete;
  ~ProgramOutput();

  // Readable when there is something to take: while the shell reads, when the
  // terminal has output; once a thread reads, when much waits or the end has been
  // read. It can change between rounds. The shell's loop watches it beside its
  // own descriptors, wakes at least once a poll interval anyway, and takes what
  // waits on every round.
  int Ready() const { return thread_.joinable() ? ready_ : master_; }

  // The oldest bytes read and not yet taken, in one piece (empty: none waits).
  std::string_view Waiting();
  // The first `count` bytes of Waiting() are taken.
  void Taken(std::size_t count);
  // The end has been read and everything before it taken.
  bool Ended();

  // Stops reading (what was not taken is dropped) before the terminal closes.
  void Stop();

  // A thread reads: what waits is taken from the ring without a call to the
  // kernel, so it is worth asking every round; while the shell reads, only when
  // Ready() says so.
  bool Threaded() const { return stop_ >= 0; }

 private:
  void Read();
  void ReadHere();
  void StartThread();
  void MarkEnded();
  static void Signal(int fd);

  const int master_;
  bool thread_wanted_;
  int rounds_before_thread_;  // full rounds in a row that make a flood
  int full_rounds_ = 0;       // rounds in a row the terminal never ran dry
  int ready_ = -1;            // an eventfd: the thread wakes the shell
  int stop_ = -1;             // an eventfd: the shell wakes the thread to stop
  const std::unique_ptr<char[]> ring_;
  // Bytes read and bytes taken since the start; the thread moves the first, the
  // shell the second.
  std::atomic<std::size_t> read_{0};
  std::atomic<std::size_t> taken_{0};
  std::atomic<bool> ended_{false};
  std::mutex mutex_;
  std::condition_variable room_;  // the thread waits for the shell to take
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace pc
