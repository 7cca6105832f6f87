#include "pc/dos/program_output.h"

#include <errno.h>
#include <poll.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <system_error>

namespace pc {
namespace {

// What may wait untaken: a fast program writes this much in a few of the shell's
// poll intervals. A shell slow to take keeps the program waiting, as a full
// terminal did. Pages are touched only as output fills them.
constexpr std::size_t kRingSize = 512 * 1024;
// Once a thread reads, the shell is woken when this much waits; less is taken on
// its next round.
constexpr std::size_t kWakeAt = kRingSize / 4;
// While the shell reads: the most it reads in a round. A program that fills it
// writes faster than the shell takes.
constexpr std::size_t kRoundSize = 64 * 1024;
// Full rounds in a row that make a flood: 4 MB without the terminal running dry.
constexpr int kFloodRounds = 64;

int NewEventFd() {
  return eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
}

}  // namespace

ProgramOutput::ProgramOutput(int master, Reading reading)
    : master_(master),
      thread_wanted_(reading != Reading::kInShell),
      rounds_before_thread_(reading == Reading::kThreadAtOnce ? 1 : kFloodRounds),
      ring_(new char[kRingSize]) {}

void ProgramOutput::StartThread() {
  thread_wanted_ = false;  // one try: where it fails, the shell reads on
  ready_ = NewEventFd();
  stop_ = NewEventFd();
  if (ready_ >= 0 && stop_ >= 0) {
    try {
      thread_ = std::thread([this] { Read(); });
      return;
    } catch (const std::system_error&) {
      // No thread to be had (a limit on processes).
    }
  }
  if (ready_ >= 0) close(ready_);
  if (stop_ >= 0) close(stop_);
  ready_ = -1;
  stop_ = -1;
}

ProgramOutput::~ProgramOutput() {
  Stop();
}

void ProgramOutput::Stop() {
  thread_wanted_ = false;
  if (!thread_.joinable()) return;
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  room_.notify_all();
  Signal(stop_);
  thread_.join();
  close(ready_);
  close(stop_);
  ready_ = -1;
  stop_ = -1;
}

void ProgramOutput::Signal(int fd) {
  const std::uint64_t one = 1;
  [[maybe_unused]] const ssize_t n = write(fd, &one, sizeof one);
}

std::string_view ProgramOutput::Waiting() {
  std::size_t taken = taken_.load(std::memory_order_relaxed);
  std::size_t read = read_.load(std::memory_order_acquire);
  if (read == taken && !Threaded()) {
    ReadHere();
    taken = taken_.load(std::memory_order_relaxed);
    read = read_.load(std::memory_order_relaxed);
  }
  const std::size_t at = taken % kRingSize;
  return {ring_.get() + at, std::min(read - taken, kRingSize - at)};
}

void ProgramOutput::Taken(std::size_t count) {
  const std::size_t taken = taken_.load(std::memory_order_relaxed) + count;
  taken_.store(taken, std::memory_order_release);
  if (!Threaded()) return;
  {
    // The thread may wait for room; the shell takes seldom enough to tell it
    // every time.
    std::lock_guard lock(mutex_);
  }
  room_.notify_one();
  // All taken: the wake is spent. A wake that comes later (more output, the end)
  // stays for the next round.
  if (read_.load(std::memory_order_acquire) == taken) {
    std::uint64_t wakes = 0;
    [[maybe_unused]] const ssize_t n = read(ready_, &wakes, sizeof wakes);
  }
}

bool ProgramOutput::Ended() {
  return ended_.load(std::memory_order_acquire) &&
         read_.load(std::memory_order_acquire) == taken_.load(std::memory_order_relaxed);
}

void ProgramOutput::ReadHere() {
  // Called with nothing waiting: the ring starts over.
  if (ended_.load(std::memory_order_relaxed)) return;
  read_.store(0, std::memory_order_relaxed);
  taken_.store(0, std::memory_order_relaxed);
  std::size_t total = 0;
  while (total < kRoundSize) {
    const ssize_t n = read(master_, ring_.get() + total, kRoundSize - total);
    if (n > 0) {
      total += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    // EIO: nothing holds the terminal's other side any more and all it wrote
    // has been read.
    if (n == 0 || errno != EAGAIN) ended_.store(true, std::memory_order_relaxed);
    break;
  }
  read_.store(total, std::memory_order_relaxed);
  // The terminal has not run dry for a flood's worth of rounds: from here on a
  // thread reads, after what this round read.
  full_rounds_ = total == kRoundSize ? full_rounds_ + 1 : 0;
  if (full_rounds_ >= rounds_before_thread_ && thread_wanted_) StartThread();
}

void ProgramOutput::Read() {
  // Signals meant for the shell reach its own thread, which acts on them; a fault
  // here still reaches the handlers that restore the terminal.
  sigset_t others;
  sigfillset(&others);
  for (const int fault : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS}) {
    sigdelset(&others, fault);
  }
  pthread_sigmask(SIG_BLOCK, &others, nullptr);
  for (;;) {
    std::array<pollfd, 2> fds{{{master_, POLLIN, 0}, {stop_, POLLIN, 0}}};
    if (poll(fds.data(), fds.size(), -1) < 0 && errno != EINTR) break;
    if (fds[1].revents != 0) return;
    // Read on until the terminal is empty: the kernel moves the next piece over
    // while this read waits, as it does for any reader that comes straight back.
    for (;;) {
      const std::size_t read_so_far = read_.load(std::memory_order_relaxed);
      std::size_t free = kRingSize - (read_so_far - taken_.load(std::memory_order_acquire));
      if (free == 0) {
        std::unique_lock lock(mutex_);
        room_.wait(lock, [&] {
          return stopping_ || read_so_far - taken_.load(std::memory_order_acquire) < kRingSize;
        });
        if (stopping_) return;
        continue;
      }
      const std::size_t at = read_so_far % kRingSize;
      const ssize_t n = read(master_, ring_.get() + at, std::min(free, kRingSize - at));
      if (n > 0) {
        const std::size_t now = read_so_far + static_cast<std::size_t>(n);
        read_.store(now, std::memory_order_release);
        const std::size_t waiting = now - taken_.load(std::memory_order_relaxed);
        if (waiting >= kWakeAt && waiting - static_cast<std::size_t>(n) < kWakeAt) {
          Signal(ready_);
        }
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && errno == EAGAIN) break;
      // EIO: nothing holds the terminal's other side any more and all it wrote
      // has been read.
      MarkEnded();
      return;
    }
  }
  MarkEnded();
}

void ProgramOutput::MarkEnded() {
  ended_.store(true, std::memory_order_release);
  Signal(ready_);
}

}  // namespace pc
