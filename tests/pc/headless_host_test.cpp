#include "pc/host/headless/headless_host.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "pc/dos/program_runner.h"
#include "pc/machine.h"
#include "support/process.h"

namespace pc {
namespace {

using korvane::test::BinPath;
using korvane::test::ReadFile;
using korvane::test::TempDir;

// A machine on a headless host that plays `script`; what the script reports is
// collected in `reports`.
struct ScriptedMachine {
  explicit ScriptedMachine(const std::string& script)
      : host(ParseScript(script).lines, [this](const std::string& r) { reports.push_back(r); }),
        machine(MachineProfile{}, Clock(*Clock::Parse("2026-01-01T09:00:00")), host) {
    // In graphics mode the screen text is what the program offers as its source.
    machine.video().SetBiosMode(Video::kModeEga640x200);
  }
  std::vector<std::string> reports;
  HeadlessHost host;
  Machine machine;
};

// The program under the host: reads every key it is given, shows the text typed so
// far as its screen text, and counts the keys each wait brought.
struct EchoProgram {
  explicit EchoProgram(Machine& m) : machine(m) {
    machine.SetScreenTextSource([this] { return std::vector<std::string>{typed}; });
  }
  void Run() {
    try {
      while (true) {
        machine.WaitForInput();
        keys_per_wait.push_back(0);
        while (machine.keyboard().HasKey()) {
          typed += static_cast<char>(machine.keyboard().Read() & 0xFF);
          ++keys_per_wait.back();
        }
      }
    } catch (const CloseRequest&) {
      closed = true;
    }
  }
  Machine& machine;
  std::string typed;
  std::vector<int> keys_per_wait;
  bool closed = false;
};

TEST(HeadlessHost, RunsALinePerWaitAndRecordsTheScreenOnceTheProgramWaitsAgain) {
  TempDir dir;
  ScriptedMachine run("key a\ntext " + (dir / "t1.txt") + "\ntype bc\nkey Enter\ntext " +
                      (dir / "t2.txt") + "\n");
  EchoProgram program(run.machine);
  program.Run();
  EXPECT_EQ(program.typed, "abc\r");
  EXPECT_EQ(program.keys_per_wait, (std::vector<int>{1, 1, 1, 1}));
  EXPECT_EQ(ReadFile(dir / "t1.txt"), "a\n");
  EXPECT_EQ(ReadFile(dir / "t2.txt"), "abc\r\n");
  EXPECT_TRUE(program.closed);  // the script ran out: the host asked the program to end
  EXPECT_TRUE(run.reports.empty());
}

TEST(HeadlessHost, WaitLetsVirtualTimePassToEachDeadlineTheProgramWaitsFor) {
  ScriptedMachine run("wait 5s\nkey x\nwait 3m\n");
  Machine& m = run.machine;
  struct Wake {
    Millis at;
    bool key;
  };
  std::vector<Wake> wakes;
  try {
    while (true) {
      m.WaitForInput(m.clock().Now() + 2000);  // an idle timer of 2 s
      wakes.push_back({m.clock().Now(), m.keyboard().HasKey()});
      m.keyboard().Flush();
    }
  } catch (const CloseRequest&) {
  }
  ASSERT_GE(wakes.size(), 3u);
  EXPECT_EQ(wakes[0].at, 2000);
  EXPECT_FALSE(wakes[0].key);
  EXPECT_EQ(wakes[1].at, 4000);
  EXPECT_TRUE(wakes[2].key);  // the wait ended at 5 s, within the third wait
  EXPECT_EQ(wakes[2].at, 5000);
  EXPECT_EQ(wakes.back().at, 5000 + 180000);  // the last wait used up 3 minutes
  EXPECT_EQ(m.clock().Read().minute, 3);

  // A delay costs no real time and takes the clock exactly to its end.
  ScriptedMachine run2("wait 1m\n");
  run2.machine.Delay(1500);
  EXPECT_EQ(run2.machine.clock().Now(), 1500);
}

TEST(HeadlessHost, AnEmptyScriptClosesAtTheFirstWaitAndAPollRunsNoLine) {
  ScriptedMachine empty("");
  EXPECT_THROW(empty.machine.WaitForInput(), CloseRequest);

  ScriptedMachine run("key a\n");
  run.machine.WaitForInput(run.machine.clock().Now());  // deadline already reached
  EXPECT_FALSE(run.machine.keyboard().HasKey());
  run.machine.WaitForInput();
  EXPECT_TRUE(run.machine.keyboard().HasKey());
}

TEST(HeadlessHost, APassedTimeLimitDecidesTheExitStatusUnlessAFailureWasReported) {
  ScriptedMachine run("key a\n");
  run.host.SetTimeLimit(1);
  std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_THROW(run.machine.WaitForInput(), CloseRequest);
  for (const auto& [status, expected] :
       std::vector<std::pair<int, int>>{{0, 124}, {3, 124}, {4, 124}, {1, 1}}) {
    EXPECT_EQ(run.host.ExitStatus(status), expected) << status;
  }
}

TEST(HeadlessHost, ChordIsHeldUntilTheNextWaitAndClicksAreSeenOnce) {
  ScriptedMachine run("chord\nclick 100 50\nclose\nkey a\n");
  Machine& m = run.machine;
  m.WaitForInput();
  EXPECT_EQ(m.keyboard().ShiftState(), kBreakChord);
  m.WaitForInput();
  EXPECT_EQ(m.keyboard().ShiftState(), 0);
  const MouseReading r = m.mouse().Read();
  EXPECT_EQ(r.x, 100);
  EXPECT_EQ(r.y, 50);
  EXPECT_EQ(r.buttons, kMouseLeft);
  EXPECT_EQ(m.mouse().Read().buttons, 0);
  EXPECT_THROW(m.WaitForInput(), CloseRequest);  // `close`, before the key after it
  EXPECT_FALSE(m.keyboard().HasKey());
}

struct FakePort : ProgramPort {
  void TypeKey(std::uint16_t key_word) override { typed += "<" + std::to_string(key_word) + ">"; }
  void TypeText(std::string_view text) override { typed += text; }
  void Break() override { ++breaks; }
  void End() override { ++ends; }
  std::string typed;
  int breaks = 0;
  int ends = 0;
};

TEST(ScriptPlayer, ProgramLinesRunOnceTheProgramIsQuietAndOthersWaitForItsEnd) {
  TempDir dir;
  ScriptedMachine run("");  // only for the machine
  run.machine.SetScreenTextSource([] { return std::vector<std::string>{"scanning"}; });
  std::vector<std::string> reports;
  ScriptPlayer player(ParseScript("program-type yes\nprogram-key Enter\ntext " + (dir / "p.txt") +
                                  "\nwait 100ms\nkey F1\n")
                          .lines,
                      true, [&](const std::string& r) { reports.push_back(r); });
  FakePort port;
  Machine& m = run.machine;
  player.OnProgramTick(m, port, 10, 1000);  // the program still writes
  EXPECT_EQ(port.typed, "");
  player.OnProgramTick(m, port, 60, 1000);
  EXPECT_EQ(port.typed, "yes");
  player.OnProgramTick(m, port, 60, 1020);  // quiet, but too soon after the last line
  EXPECT_EQ(port.typed, "yes");
  player.OnProgramTick(m, port, 60, 1050);
  EXPECT_EQ(port.typed, "yes<7181>");
  player.OnProgramTick(m, port, 60, 1100);
  EXPECT_EQ(ReadFile(dir / "p.txt"), "scanning\n");
  player.OnProgramTick(m, port, 60, 1150);  // the wait starts: 100 ms of real time
  player.OnProgramTick(m, port, 60, 1200);
  player.OnProgramTick(m, port, 60, 1249);
  player.OnProgramTick(m, port, 9999, 1250);  // the wait ends; `key F1` is for the shell
  EXPECT_EQ(port.ends, 0);
  player.OnProgramTick(m, port, 10000, 1300);
  player.OnProgramTick(m, port, 10020, 1320);
  EXPECT_EQ(port.ends, 1);  // ended once, and said so
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find("line 5"), std::string::npos);
  player.OnProgramTick(m, port, 0, 1400);  // the next program, with no shell wait between
  player.OnProgramTick(m, port, 10000, 11400);
  EXPECT_EQ(port.ends, 2);
  EXPECT_FALSE(player.Finished());
  EXPECT_EQ(player.OnWait(m).kind, ScriptPlayer::WaitStep::Kind::kInput);  // the shell gets F1
  EXPECT_EQ(m.keyboard().Read(), 0x3B00);
}

TEST(ScriptPlayer, AProgramLineReachedWhileTheShellWaitsIsSkippedAndSaidSo) {
  ScriptedMachine run("program-key y\nkey n\n");
  run.machine.WaitForInput();
  EXPECT_EQ(run.machine.keyboard().Read(), 0x316E);
  ASSERT_EQ(run.reports.size(), 1u);
  EXPECT_NE(run.reports[0].find("line 1: no outside program"), std::string::npos);
}

// With a real outside program: the script types to it once it waits and records
// its answer; once the script has run out the program runs to its own end, and
// only the shell's next wait for input asks the shell to end.
TEST(HeadlessHost, TypesToARunningProgramThatThenRunsToItsOwnEnd) {
  TempDir dir;
  ScriptedMachine run("program-type ab\nprogram-key Enter\ntext " + (dir / "answer.txt") +
                      "\nprogram-type x\n");
  Machine& m = run.machine;
  std::string output;
  m.SetConsoleHandler([&](std::string_view bytes) { output += bytes; });
  m.SetScreenTextSource([&] { return std::vector<std::string>{output}; });
  korvane::test::WriteFile(dir / "out", "ready\r\n");
  ProgramCall call;
  call.path = BinPath("korvane-testprog");
  call.directory = dir.path();
  // Four keys are read and echoed, then it stays quiet for longer than a line
  // waits for it, and ends.
  call.environment = {"KORVANE_TESTPROG_OUTPUT=" + (dir / "out"), "KORVANE_TESTPROG_KEY=4",
                      "KORVANE_TESTPROG_SLEEP=300"};
  ProgramRunner runner(m);
  EXPECT_EQ(runner.Run(call), 0);
  // The screen was recorded while the program ran, before the last key.
  const std::string answer = ReadFile(dir / "answer.txt");
  EXPECT_EQ(answer.rfind("ready\r\n", 0), 0u) << answer;
  EXPECT_EQ(answer.find("KEY x"), std::string::npos);
  EXPECT_NE(output.find("KEY a\r\nKEY b\r\nKEY <0A>\r\nKEY x\r\n"), std::string::npos) << output;
  EXPECT_FALSE(run.host.CloseRequested());
  EXPECT_FALSE(run.host.EndedAProgram());
  EXPECT_THROW(m.WaitForInput(), CloseRequest);
  EXPECT_TRUE(run.reports.empty());
}

// The quiet limit: a program quiet that long while a line waits for its end is
// ended once and said so; with the script run out, or with no limit, it runs on.
TEST(ScriptPlayer, TheQuietLimitEndsAProgramOnlyWhileALineWaitsForIt) {
  ScriptedMachine run("");
  Machine& m = run.machine;
  struct Case {
    std::string script;
    Millis limit;
    int ends;
  };
  const Case cases[] = {
      {"key F1\n", 2000, 1},
      {"key F1\n", 0, 0},
      {"", 2000, 0},
  };
  for (const Case& c : cases) {
    std::vector<std::string> reports;
    ScriptPlayer player(ParseScript(c.script).lines, c.limit,
                        [&](const std::string& r) { reports.push_back(r); });
    FakePort port;
    player.OnProgramTick(m, port, 1999, 1000);
    EXPECT_EQ(port.ends, 0);
    for (Millis quiet : {2000, 60000, 600000}) player.OnProgramTick(m, port, quiet, 1000 + quiet);
    EXPECT_EQ(port.ends, c.ends) << c.script << c.limit;
    EXPECT_EQ(player.EndedAProgram(), c.ends > 0);
    EXPECT_EQ(reports.size(), static_cast<std::size_t>(c.ends));
  }
}

}  // namespace
}  // namespace pc
