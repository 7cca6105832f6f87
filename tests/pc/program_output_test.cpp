#include "pc/dos/program_output.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

namespace pc {
namespace {

using Clock = std::chrono::steady_clock;
using Reading = ProgramOutput::Reading;

// Bytes no two places of which are alike for long, so a lost, doubled or moved
// piece shows.
std::string Pattern(std::size_t size) {
  std::string text(size, '\0');
  std::uint32_t state = 12345;
  for (char& c : text) {
    state = state * 1103515245 + 12345;
    c = static_cast<char>(state >> 24);
  }
  return text;
}

// A terminal whose other side a child writes `text` to, in pieces of changing
// size, and then closes by ending.
class WrittenTerminal {
 public:
  explicit WrittenTerminal(const std::string& text) {
    int slave = -1;
    if (openpty(&master_, &slave, nullptr, nullptr, nullptr) != 0) return;
    termios modes{};
    tcgetattr(slave, &modes);
    cfmakeraw(&modes);  // the bytes as written
    tcsetattr(slave, TCSANOW, &modes);
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
    child_ = fork();
    if (child_ == 0) {
      close(master_);
      std::size_t at = 0;
      for (std::size_t piece = 1; at < text.size(); piece = piece * 7 % 70001 + 1) {
        const ssize_t n = write(slave, text.data() + at, std::min(piece, text.size() - at));
        if (n <= 0) _exit(1);
        at += static_cast<std::size_t>(n);
      }
      _exit(0);
    }
    close(slave);
  }
  ~WrittenTerminal() {
    if (child_ > 0) {
      kill(child_, SIGKILL);
      waitpid(child_, nullptr, 0);
    }
    if (master_ >= 0) close(master_);
  }
  int master() const { return master_; }

 private:
  int master_ = -1;
  pid_t child_ = -1;
};

class ProgramOutputTest : public ::testing::TestWithParam<Reading> {};

// Taken as the shell's loop takes: watching Ready() with its poll interval, now
// and then slow, so the ring fills and the reading waits for room.
TEST_P(ProgramOutputTest, EveryByteArrivesOnceAndInOrderThenTheEnd) {
  const std::string text = Pattern(3 * 1024 * 1024 + 321);  // several times the ring
  WrittenTerminal terminal(text);
  ASSERT_GE(terminal.master(), 0);
  ProgramOutput output(terminal.master(), GetParam());
  std::string taken;
  const auto deadline = Clock::now() + std::chrono::seconds(30);
  int round = 0;
  while (!output.Ended() && Clock::now() < deadline) {
    pollfd ready{output.Ready(), POLLIN, 0};
    poll(&ready, 1, 10);
    if (++round % 5 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    for (int piece = 0; piece < 2; ++piece) {
      const std::string_view bytes = output.Waiting();
      if (bytes.empty()) break;
      taken.append(bytes);
      output.Taken(bytes.size());
    }
  }
  EXPECT_TRUE(output.Ended());
  ASSERT_EQ(taken.size(), text.size());
  EXPECT_TRUE(taken == text) << "the bytes changed on the way";
  EXPECT_TRUE(output.Waiting().empty());
}

// The end wakes the shell at once, though less than a large block came before it.
TEST_P(ProgramOutputTest, TheEndWakesTheShell) {
  WrittenTerminal terminal(Pattern(100));
  ASSERT_GE(terminal.master(), 0);
  ProgramOutput output(terminal.master(), GetParam());
  std::string taken;
  const auto deadline = Clock::now() + std::chrono::seconds(10);
  while (!output.Ended() && Clock::now() < deadline) {
    pollfd ready{output.Ready(), POLLIN, 0};
    ASSERT_EQ(poll(&ready, 1, 5000), 1) << "no wake within 5 s";
    const std::string_view bytes = output.Waiting();
    taken.append(bytes);
    output.Taken(bytes.size());
  }
  EXPECT_EQ(taken, Pattern(100));
}

INSTANTIATE_TEST_SUITE_P(BothReadings, ProgramOutputTest,
                         ::testing::Values(Reading::kThreadAtOnce, Reading::kInShell),
                         [](const auto& param_info) {
                           return param_info.param == Reading::kThreadAtOnce ? "ThreadAtOnce"
                                                                             : "InShell";
                         });

// Once a thread reads, a shell that stops taking (its run left by an error) stops
// the reading at once, though the program writes on and the ring is full.
TEST(ProgramOutputStop, StopsWhileTheProgramStillWrites) {
  WrittenTerminal terminal(Pattern(8 * 1024 * 1024));
  ASSERT_GE(terminal.master(), 0);
  std::chrono::steady_clock::time_point stopping;
  {
    ProgramOutput output(terminal.master(), Reading::kThreadAtOnce);
    std::string taken;
    for (int round = 0; round < 100 && output.Ready() == terminal.master(); ++round) {
      pollfd ready{output.Ready(), POLLIN, 0};
      poll(&ready, 1, 10);
      const std::string_view bytes = output.Waiting();
      taken.append(bytes);
      output.Taken(bytes.size());
    }
    EXPECT_NE(output.Ready(), terminal.master()) << "no thread for output that outruns the shell";
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(output.Ended());
    stopping = Clock::now();
  }
  EXPECT_LT(Clock::now() - stopping, std::chrono::seconds(1));
}

// Output short of a flood is read by the shell itself, to the end.
TEST(ProgramOutputFlood, ABurstOfAFewMegabytesGetsNoThread) {
  const std::string text = Pattern(3 * 1024 * 1024);
  WrittenTerminal terminal(text);
  ASSERT_GE(terminal.master(), 0);
  ProgramOutput output(terminal.master());
  std::string taken;
  const auto deadline = Clock::now() + std::chrono::seconds(30);
  while (!output.Ended() && Clock::now() < deadline) {
    EXPECT_EQ(output.Ready(), terminal.master());
    pollfd ready{output.Ready(), POLLIN, 0};
    poll(&ready, 1, 10);
    const std::string_view bytes = output.Waiting();
    taken.append(bytes);
    output.Taken(bytes.size());
  }
  EXPECT_TRUE(taken == text);
}

}  // namespace
}  // namespace pc
