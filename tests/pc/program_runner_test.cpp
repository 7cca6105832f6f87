#include "pc/dos/program_runner.h"
#include "pc/dos/program_spawn.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>

#include "pc/dos/program_keys.h"
#include "pc/dos/program_session.h"
#include "pc/host/headless/headless_host.h"
#include "pc/host/null_host.h"
#include "pc/host/script.h"
#include "pc/machine.h"
#include "support/process.h"

namespace pc {
namespace {

using korvane::test::BinPath;
using korvane::test::ReadFile;
using korvane::test::TempDir;
using korvane::test::WriteFile;

// A host that hands each tick to the test, and ends a run that takes too long so
// a broken runner fails instead of hanging.
class TickHost : public NullHost {
 public:
  void ProgramTick(ProgramPort& port, Millis quiet_ms) override {
    if (on_tick) on_tick(port, quiet_ms);
    if (std::chrono::steady_clock::now() - started_ > std::chrono::seconds(20)) RequestClose();
  }
  std::function<void(ProgramPort&, Millis)> on_tick;

 private:
  std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
};

// No child of this process is left, reaped or not.
bool NoChildLeft() {
  errno = 0;
  return waitpid(-1, nullptr, WNOHANG) == -1 && errno == ECHILD;
}

// Whether a process still lives (gone, or ended and waiting to be reaped, is not).
bool Alive(pid_t pid) {
  const std::string stat = ReadFile("/proc/" + std::to_string(pid) + "/stat");
  if (stat.empty()) return false;
  const auto close = stat.rfind(')');
  return close != std::string::npos && stat.compare(close + 2, 1, "Z") != 0;
}

// The parent of a process, from its stat file; 0 when it is gone.
pid_t ParentOf(pid_t pid) {
  const std::string stat = ReadFile("/proc/" + std::to_string(pid) + "/stat");
  const auto close = stat.rfind(')');
  if (close == std::string::npos) return 0;
  return static_cast<pid_t>(std::strtol(stat.c_str() + close + 4, nullptr, 10));
}

bool IsDescendant(pid_t pid) {
  for (int depth = 0; pid > 1 && depth < 64; ++depth) {
    pid = ParentOf(pid);
    if (pid == getpid()) return true;
  }
  return false;
}

// The /proc files of the runner as the kernel shows them, each path noted as it
// is opened, with whether it belonged to this process or one of its descendants
// right then. Without child lists it plays a kernel that keeps none.
class RecordingProcFiles : public ProcFiles {
 public:
  explicit RecordingProcFiles(bool child_lists) : child_lists_(child_lists) {}
  std::optional<std::string> Read(const std::string& path) const override {
    Note(path);
    if (!child_lists_ && path.ends_with("/children")) return std::nullopt;
    return ProcFiles::Read(path);
  }
  std::optional<std::vector<std::string>> List(const std::string& folder) const override {
    Note(folder);
    return ProcFiles::List(folder);
  }
  mutable std::vector<std::string> opened;
  mutable std::vector<std::string> strangers;  // of processes outside this one's family

 private:
  void Note(const std::string& path) const {
    opened.push_back(path);
    const std::string_view rest =
        std::string_view(path).substr(std::min<std::size_t>(6, path.size()));
    const std::string process(rest.substr(0, rest.find('/')));
    const bool own =
        path.starts_with("/proc/") &&
        (process == "self" || process == std::to_string(getpid()) ||
         (!process.empty() && process.find_first_not_of("0123456789") == std::string::npos &&
          IsDescendant(std::stoi(process))));
    if (!own) strangers.push_back(path);
  }
  bool child_lists_;
};

// A child of this process from before a run: one that lives on, or one that has
// ended and waits for its owner to reap it.
pid_t ChildFromBefore(bool ended) {
  const pid_t pid = fork();
  if (pid == 0) {
    if (!ended) execl("/bin/sleep", "sleep", "30", nullptr);
    _exit(7);
  }
  if (ended) {
    siginfo_t info{};
    waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT);
  }
  return pid;
}

class ProgramRunnerTest : public ::testing::Test {
 protected:
  ProgramRunnerTest()
      : machine_(MachineProfile{}, Clock(DateTime{}), host_, DosSetup{dir_.path(), {}, {}}) {
    machine_.SetConsoleHandler([this](std::string_view bytes) { output_ += bytes; });
  }

  // The test program installed under a DOS program's name in the test folder.
  std::string Install(const std::string& name) {
    const std::string path = dir_ / name;
    std::filesystem::create_symlink(BinPath("korvane-testprog"), path);
    return path;
  }

  // An executable file `name` in the test folder, holding `text`.
  void WriteProgram(const std::string& name, const std::string& text) {
    WriteFile(dir_ / name, text);
    chmod((dir_ / name).c_str(), 0755);
  }

  ProgramCall Call(const std::string& path, std::string tail = {}) {
    ProgramCall call;
    call.path = path;
    call.tail = std::move(tail);
    call.directory = dir_.path();
    return call;
  }

  std::uint16_t Run(const ProgramCall& call, const ProcFiles& files = SystemProcFiles()) {
    ProgramRunner runner(machine_, files);
    const std::uint16_t code = runner.Run(call);
    EXPECT_TRUE(NoChildLeft());
    return code;
  }

  // The test program leaving `depth` nested sessions that ignore the hang-up; their
  // process ids are in the file "pids".
  ProgramCall LeavingSessions(int depth) {
    std::filesystem::remove(dir_ / "pids");
    const std::string name = "SCAN" + std::to_string(depth) + ".EXE";
    ProgramCall call = Call(std::filesystem::exists(dir_ / name) ? dir_ / name : Install(name));
    call.environment = {"KORVANE_TESTPROG_SESSIONS=" + std::to_string(depth),
                        "KORVANE_TESTPROG_PIDS=" + (dir_ / "pids")};
    call.end_grace_ms = 200;
    return call;
  }
  std::vector<pid_t> LeftSessions() const {
    std::vector<pid_t> pids;
    std::istringstream lines(ReadFile(dir_ / "pids"));
    for (long pid = 0; lines >> pid;) pids.push_back(static_cast<pid_t>(pid));
    return pids;
  }

  // Runs `step` once, at the first tick after the program has printed `text`.
  void Once(const std::string& text, std::function<void(ProgramPort&)> step) {
    host_.on_tick = [this, text, step, done = false](ProgramPort& port, Millis) mutable {
      if (done || output_.find(text) == std::string::npos) return;
      done = true;
      step(port);
    };
  }

  TempDir dir_;
  TickHost host_;
  Machine machine_;
  std::string output_;
};

TEST_F(ProgramRunnerTest, TailIsSplitAtBlanksAndNoShellSeesIt) {
  const std::string program = Install("SCAN.EXE");
  const std::string long_word(200, 'W');
  ProgramCall call = Call(
      program, "C:\\GAMES  /A\t/SUB ; touch made $(touch made) `touch made` 'a b' " + long_word);
  call.environment = {"KORVANE_TESTPROG_LOG=" + (dir_ / "log")};
  EXPECT_EQ(Run(call), 0);
  EXPECT_EQ(ReadFile(dir_ / "log"),
            "SCAN.EXE|C:\\GAMES|/A|/SUB|;|touch|made|$(touch|made)|`touch|made`|'a|b'|" +
                long_word + "\n");
  EXPECT_FALSE(std::filesystem::exists(dir_ / "made"));
}

TEST(CommandTail, BlanksInSquareBracketsDoNotSplit) {
  const struct {
    const char* tail;
    std::vector<std::string> words;
  } cases[] = {
      {"C:\\A.EXE [Q /DEL *] /NOMEM", {"C:\\A.EXE", "[Q /DEL *]", "/NOMEM"}},
      {"A [B] [C D]E F", {"A", "[B]", "[C D]E", "F"}},
      {"A ]B [C", {"A", "]B", "[C"}},
      {"A [CUT WITHOUT END /NOMEM", {"A", "[CUT WITHOUT END /NOMEM"}},
  };
  for (const auto& c : cases) EXPECT_EQ(SplitCommandTail(c.tail), c.words) << c.tail;
}

TEST_F(ProgramRunnerTest, EveryByteArrivesInOrderAlsoWhenTheProgramEndsAtOnce) {
  // Bells, backspaces, a bare carriage return, a long line, every byte value, and
  // far more than the terminal buffers, all written just before the program ends.
  std::string fixture =
      "Scanning\x07\r\nC:\\A.EXE\b\b\bCOM\rC:\\B" + std::string(300, 'x') + "\r\n";
  for (int c = 1; c < 256; ++c) fixture.push_back(static_cast<char>(c));
  for (int i = 0; fixture.size() < 300000; ++i) fixture += "line " + std::to_string(i) + "\r\n";
  WriteFile(dir_ / "out", fixture);
  ProgramCall call = Call(Install("SCAN.EXE"));
  call.environment = {"KORVANE_TESTPROG_OUTPUT=" + (dir_ / "out")};
  EXPECT_EQ(Run(call), 0);
  // The one lone LF (among the byte values) arrives as CR LF, as DOS delivered it.
  const std::string expected = fixture.replace(fixture.find("\t\n"), 2, "\t\r\n");
  EXPECT_EQ(output_.size(), expected.size());
  EXPECT_TRUE(output_ == expected);
}

TEST_F(ProgramRunnerTest, LineEndsArriveAsTheProgramMeantThemThroughAChosenSink) {
  // A lone LF arrives as CR LF, a CR LF the program wrote stays one, whether the
  // program keeps the terminal's output processing or not.
  WriteFile(dir_ / "out", "one\ntwo\r\nthree\r\r\n\n");
  for (const char* cooked : {"1", "0"}) {
    ProgramCall call = Call(Install(std::string("CLEAN") + cooked + ".EXE"));
    call.environment = {"KORVANE_TESTPROG_OUTPUT=" + (dir_ / "out"),
                        std::string("KORVANE_TESTPROG_COOKED=") + cooked};
    std::string sunk;
    call.output = [&](std::string_view bytes) { sunk.append(bytes); };
    EXPECT_EQ(Run(call), 0);
    EXPECT_EQ(sunk, "one\r\ntwo\r\nthree\r\r\n\r\n") << cooked;
  }
  EXPECT_EQ(output_, "");
}

TEST_F(ProgramRunnerTest, ProgramSeesAn80By22DumbTerminalAndTheGivenEnvironment) {
  WriteProgram("show", "#!/bin/sh\nstty size\nenv\n");
  ProgramCall call = Call(dir_ / "show");
  call.environment = {"KORVANE_DRIVES=C=/tmp;Z=/"};
  EXPECT_EQ(Run(call), 0);
  EXPECT_EQ(output_.substr(0, 7), "22 80\r\n");
  EXPECT_NE(output_.find("\r\nTERM=dumb\r\n"), std::string::npos);
  EXPECT_NE(output_.find("\r\nKORVANE_DRIVES=C=/tmp;Z=/\r\n"), std::string::npos);
}

TEST_F(ProgramRunnerTest, StartErrorsAreDosCodes) {
  WriteFile(dir_ / "noexec", "#!/bin/sh\necho ran\n");
  WriteProgram("text", "just text\n");
  std::filesystem::create_directory(dir_ / "folder");
  struct Case {
    std::string path;
    std::string directory;
    std::uint16_t code;
  };
  const Case cases[] = {
      {dir_ / "missing.exe", dir_.path(), 2}, {dir_ / "nofolder/scan.exe", dir_.path(), 3},
      {dir_ / "noexec", dir_.path(), 5},      {dir_ / "text", dir_.path(), 11},
      {dir_ / "folder", dir_.path(), 11},     {"/bin/true", dir_ / "nofolder", 3},
  };
  for (const Case& c : cases) {
    ProgramCall call = Call(c.path);
    call.directory = c.directory;
    EXPECT_EQ(Run(call), c.code) << c.path;
  }
  EXPECT_EQ(output_, "");
}

TEST_F(ProgramRunnerTest, DosPathsAreFoundThroughTheDrives) {
  std::filesystem::create_directory(dir_ / "Tools");
  WriteProgram("Tools/where", "#!/bin/sh\npwd\necho \"$KORVANE_DRIVES\" \"$1\"\n");
  ASSERT_EQ(machine_.dos().ChangeDirectory("C:\\TOOLS"), 0);
  ProgramRunner runner(machine_);
  EXPECT_EQ(runner.RunDos("where", "C:\\GAMES"), 0);
  EXPECT_EQ(output_,
            dir_ / "Tools\r\n" + machine_.dos().DrivesEnvironmentText() + " C:\\GAMES\r\n");
  EXPECT_EQ(runner.RunDos("C:\\TOOLS\\SCAN.EXE", ""), 2);
  EXPECT_EQ(runner.RunDos("C:\\NONE\\SCAN.EXE", ""), 3);
  EXPECT_EQ(runner.RunDos("Q:\\SCAN.EXE", ""), 3);
  EXPECT_EQ(runner.RunDos("C:\\NUL", ""), 5);
  EXPECT_TRUE(NoChildLeft());
}

TEST_F(ProgramRunnerTest, OwnExitStatusIsNotAnErrorButItsReturnCode) {
  ProgramCall call = Call(Install("SCAN.EXE"));
  call.environment = {"KORVANE_TESTPROG_EXIT=3"};
  EXPECT_EQ(Run(call), 0);
  ProgramRunner runner(machine_);
  EXPECT_EQ(runner.Run(call), 0);
  EXPECT_EQ(runner.ReturnCode(), 3);
  call.environment = {};
  EXPECT_EQ(runner.Run(call), 0);
  EXPECT_EQ(runner.ReturnCode(), 0);
}

TEST_F(ProgramRunnerTest, KeysTypedReachTheProgram) {
  WriteFile(dir_ / "out", "ready\r\n");
  ProgramCall call = Call(Install("SCAN.EXE"));
  call.environment = {"KORVANE_TESTPROG_OUTPUT=" + (dir_ / "out"), "KORVANE_TESTPROG_KEY=3"};
  Once("ready", [](ProgramPort& port) {
    port.TypeKey(0x2D78);  // x
    port.TypeKey(0x4800);  // Up
    port.TypeText("z");
  });
  EXPECT_EQ(Run(call), 0);
  EXPECT_EQ(output_, "ready\r\nKEY x\r\nKEY <1B>[A\r\nKEY z\r\n");
}

TEST_F(ProgramRunnerTest, BreakIsEchoedFirstAndThenReachesAProgramThatCatchesIt) {
  // One that says "^C" itself, and one that ends without a word (as most do).
  WriteFile(dir_ / "out", "ready\r\n");
  WriteProgram("silent",
               "#!/bin/sh\ntrap 'exit 0' INT\necho ready\nwhile :; do /bin/sleep 0.05; done\n");
  struct Case {
    std::string path;
    std::string output;
  };
  const Case cases[] = {
      {Install("SCAN.EXE"), "ready\r\n^C\r\n^C\r\n"},
      {dir_ / "silent", "ready\r\n^C\r\n"},
  };
  for (const Case& c : cases) {
    output_.clear();
    ProgramCall call = Call(c.path);
    call.environment = {"KORVANE_TESTPROG_OUTPUT=" + (dir_ / "out"), "KORVANE_TESTPROG_BREAK=1"};
    int breaks = 0;
    call.on_break = [&] { ++breaks; };
    Once("ready", [](ProgramPort& port) { port.Break(); });
    EXPECT_EQ(Run(call), 0);
    EXPECT_EQ(output_, c.output);  // the echo, then what the program said as it ended
    EXPECT_EQ(breaks, 0);
  }
}

TEST_F(ProgramRunnerTest, BreakOnAnyOtherProgramEchoesAndCallsTheHandlerAndTheProgramGoesOn) {
  WriteFile(dir_ / "out", "ready\r\n");
  ProgramCall call = Call(Install("SCAN.EXE"));
  call.environment = {"KORVANE_TESTPROG_OUTPUT=" + (dir_ / "out"), "KORVANE_TESTPROG_KEY=1"};
  std::string seen_by_handler;
  call.on_break = [&] { seen_by_handler = output_; };
  Once("ready", [](ProgramPort& port) {
    port.TypeKey(0x2E03);  // Ctrl-C, from a host that passes it as a key
    port.TypeKey(0x1579);  // y
  });
  EXPECT_EQ(Run(call), 0);
  EXPECT_EQ(seen_by_handler, "ready\r\n^C\r\n");
  EXPECT_EQ(output_, "ready\r\n^C\r\nKEY y\r\n");
}

TEST_F(ProgramRunnerTest, BreakInTerminalModeIsTheTerminalsInterrupt) {
  WriteFile(dir_ / "out", "ready\r\n");
  ProgramCall call = Call(Install("COMMAND"));
  call.break_mode = BreakMode::kTerminal;
  call.environment = {"KORVANE_TESTPROG_OUTPUT=" + (dir_ / "out"), "KORVANE_TESTPROG_SLEEP=60000"};
  int breaks = 0;
  call.on_break = [&] { ++breaks; };
  Once("ready", [](ProgramPort& port) { port.TypeKey(0x0000); });  // Ctrl-Break
  const auto started = std::chrono::steady_clock::now();
  EXPECT_EQ(Run(call), 0);
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
  EXPECT_EQ(breaks, 0);
}

TEST_F(ProgramRunnerTest, NothingAProgramStartedOutlivesItsRunEvenInASessionOfItsOwn) {
  // It leaves a sleeper in a new session and ends; the sleeper says who it is.
  WriteProgram("escape", "#!/bin/sh\n/usr/bin/setsid /bin/sh -c 'echo $$ > " + (dir_ / "pid") +
                             "; exec /bin/sleep 30' &\n/bin/sleep 0.3\n");
  const auto started = std::chrono::steady_clock::now();
  EXPECT_EQ(Run(Call(dir_ / "escape")), 0);
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
  const pid_t sleeper = std::stoi(ReadFile(dir_ / "pid"));
  EXPECT_FALSE(Alive(sleeper));
}

TEST_F(ProgramRunnerTest, AHangingProgramIsEnded) {
  WriteFile(dir_ / "out", "ready\r\n");
  struct Case {
    const char* how;
    bool ignores_hangup;
  };
  for (const Case c : {Case{"end", false}, Case{"end", true}, Case{"close", false}}) {
    SCOPED_TRACE(std::string(c.how) + (c.ignores_hangup ? " ignoring the hang-up" : ""));
    host_.on_tick = {};
    ProgramCall call = Call(Install(std::string("HANG") + (c.ignores_hangup ? "1" : "0") + c.how));
    call.environment = {"KORVANE_TESTPROG_OUTPUT=" + (dir_ / "out"), "KORVANE_TESTPROG_SLEEP=60000",
                        std::string("KORVANE_TESTPROG_NOHUP=") + (c.ignores_hangup ? "1" : "0")};
    call.end_grace_ms = 200;
    output_.clear();
    const bool close = std::string(c.how) == "close";
    Once("ready", [&](ProgramPort& port) {
      if (close) {
        host_.RequestClose();
      } else {
        port.End();
      }
    });
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(Run(call), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
  }
}

TEST_F(ProgramRunnerTest, NothingTheProgramStartedOutlivesIt) {
  // Jobs in process groups of their own, one still holding the terminal, one not.
  for (const std::string job : {"sleep 60", "sleep 60 </dev/null >/dev/null 2>&1"}) {
    SCOPED_TRACE(job);
    WriteProgram("leave", "#!/bin/sh\nset -m\n" + job + " &\necho $! > pid\n");
    ProgramCall call = Call(dir_ / "leave");
    call.end_grace_ms = 200;
    EXPECT_EQ(Run(call), 0);
    const pid_t pid = std::stoi(ReadFile(dir_ / "pid"));
    EXPECT_FALSE(Alive(pid));
    if (Alive(pid)) kill(pid, SIGKILL);
  }
}

TEST_F(ProgramRunnerTest, NestedSessionsThatIgnoreTheHangUpAreAllEnded) {
  // Each session started by the one before, in a session of its own, deaf to
  // TERM and HUP: killing one hands the next on to the shell. Three runs in three.
  for (int run = 1; run <= 3; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(Run(LeavingSessions(3)), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
    const std::vector<pid_t> left = LeftSessions();
    ASSERT_EQ(left.size(), 3u);
    for (const pid_t pid : left) {
      EXPECT_FALSE(Alive(pid)) << pid;
      if (Alive(pid)) kill(pid, SIGKILL);
    }
  }
}

TEST_F(ProgramRunnerTest, ARunLeftByAnErrorEndsTheProgramAndWhatItStarted) {
  // The program still runs, with a process in a session of its own, when the
  // output sink fails.
  WriteProgram("busy",
               "#!/bin/sh\n/usr/bin/setsid /bin/sh -c 'echo $$ > pid.new; mv pid.new pid; "
               "exec /bin/sleep 60' &\nwhile [ ! -s pid ]; do /bin/sleep 0.01; done\n"
               "echo ready\n/bin/sleep 60\n");
  ProgramCall call = Call(dir_ / "busy");
  call.output = [](std::string_view bytes) {
    if (bytes.find("ready") != std::string_view::npos) throw std::runtime_error("sink failed");
  };
  ProgramRunner runner(machine_);
  EXPECT_THROW(runner.Run(call), std::runtime_error);
  EXPECT_TRUE(NoChildLeft());
  const pid_t pid = std::stoi(ReadFile(dir_ / "pid"));
  EXPECT_FALSE(Alive(pid));
  if (Alive(pid)) kill(pid, SIGKILL);
}

TEST_F(ProgramRunnerTest, ARunReadsTheProcFilesOfItsOwnFamilyOnly) {
  // With the kernel's child lists and without them; a break makes the runner ask
  // whether the program catches it.
  for (const bool lists : {true, false}) {
    SCOPED_TRACE(lists ? "child lists" : "no child lists");
    RecordingProcFiles files(lists);
    ProgramCall call = LeavingSessions(2);
    call.environment.push_back("KORVANE_TESTPROG_BREAK=1");
    host_.on_tick = [this, done = false](ProgramPort& port, Millis) mutable {
      if (done || LeftSessions().size() < 2) return;
      done = true;
      port.Break();
    };
    ProgramRunner runner(machine_, files);
    EXPECT_EQ(runner.Run(call), 0);
    EXPECT_EQ(files.strangers, std::vector<std::string>{});
    EXPECT_NE(std::find_if(files.opened.begin(), files.opened.end(),
                           [](const std::string& p) { return p.ends_with("/children"); }),
              files.opened.end());
    EXPECT_NE(std::find_if(files.opened.begin(), files.opened.end(),
                           [](const std::string& p) { return p.ends_with("/status"); }),
              files.opened.end())
        << "the break asked nothing of the program";
    // What left the program's group is out of reach without the lists.
    for (const pid_t pid : LeftSessions()) {
      if (lists) {
        EXPECT_FALSE(Alive(pid)) << pid;
      }
      kill(pid, SIGKILL);
    }
    while (waitpid(-1, nullptr, 0) > 0) {
    }
  }
}

TEST_F(ProgramRunnerTest, WithoutChildListsTheProgramsGroupIsEndedAndReaped) {
  // Jobs in the program's own group that ignore the hang-up, one holding the
  // terminal, one not.
  for (const std::string job : {"sleep 60", "sleep 60 </dev/null >/dev/null 2>&1"}) {
    SCOPED_TRACE(job);
    WriteProgram("leave", "#!/bin/sh\ntrap '' HUP\n/bin/" + job + " &\necho $! > pid\n");
    ProgramCall call = Call(dir_ / "leave");
    call.end_grace_ms = 200;
    RecordingProcFiles files(false);
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(Run(call, files), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
    const pid_t pid = std::stoi(ReadFile(dir_ / "pid"));
    EXPECT_FALSE(Alive(pid));
    if (Alive(pid)) kill(pid, SIGKILL);
  }
}

TEST_F(ProgramRunnerTest, ChildrenFromBeforeTheRunAreNeverTouched) {
  WriteProgram("leave",
               "#!/bin/sh\n/bin/sleep 60 &\n(trap '' HUP; exec /bin/sleep 60) &\n/bin/sleep 0.1\n");
  for (const bool lists : {true, false}) {
    for (const bool ended : {false, true}) {
      SCOPED_TRACE(std::string(lists ? "child lists" : "no child lists") +
                   (ended ? ", an ended child" : ", a live child"));
      const pid_t before = ChildFromBefore(ended);
      RecordingProcFiles files(lists);
      ProgramRunner runner(machine_, files);
      // It leaves a job that ends at the hang-up, and one that is killed.
      ProgramCall call = Call(dir_ / "leave");
      call.end_grace_ms = 200;
      EXPECT_EQ(runner.Run(call), 0);
      EXPECT_EQ(Alive(before), !ended);
      // Not reaped by the run: its status is still its owner's to collect.
      int status = 0;
      if (!ended) kill(before, SIGKILL);
      EXPECT_EQ(waitpid(before, &status, 0), before);
      if (ended) {
        EXPECT_EQ(WEXITSTATUS(status), 7);
      }
      while (waitpid(-1, nullptr, 0) > 0) {
      }
    }
  }
}

TEST(ProgramRunnerHeadless, ScriptLinesForTheProgramReachIt) {
  TempDir dir;
  const std::string program = dir / "SCAN.EXE";
  std::filesystem::create_symlink(BinPath("korvane-testprog"), program);
  WriteFile(dir / "out", "ready\r\n");
  const Script script =
      ParseScript("program-key Up\nprogram-type y\nprogram-key Ctrl-C\nprogram-key q\nwait 5s\n");
  ASSERT_TRUE(script.errors.empty());
  HeadlessHost host(script.lines);
  Machine machine(MachineProfile{}, Clock(DateTime{}), host, DosSetup{dir.path(), {}, {}});
  std::string output;
  machine.SetConsoleHandler([&](std::string_view bytes) { output += bytes; });
  ProgramCall call;
  call.path = program;
  call.environment = {"KORVANE_TESTPROG_OUTPUT=" + (dir / "out"), "KORVANE_TESTPROG_KEY=3"};
  int breaks = 0;
  call.on_break = [&] { ++breaks; };
  ProgramRunner runner(machine);
  EXPECT_EQ(runner.Run(call), 0);
  EXPECT_EQ(output, "ready\r\nKEY <1B>[A\r\nKEY y\r\n^C\r\nKEY q\r\n");
  EXPECT_EQ(breaks, 1);
}

TEST(ProgramKeys, KeyWordsBecomeTerminalBytes) {
  const struct {
    std::uint16_t key;
    std::string bytes;
  } cases[] = {
      {0x1E61, "a"},
      {0x1C0D, "\r"},
      {0x0E08, "\x7f"},
      {0x011B, "\x1b"},
      {0x4800, "\x1b[A"},
      {0x4BE0, "\x1b[D"},
      {0x4700, "\x1b[H"},
      {0x5100, "\x1b[6~"},
      {0x5300, "\x1b[3~"},
      {0x3B00, "\x1bOP"},
      {0x4400, "\x1b[21~"},
      {0x8600, "\x1b[24~"},
      {0x5400, "\x1b[1;2P"},
      {0x6700, "\x1b[21;5~"},
      {0x7700, "\x1b[1;5H"},
      {0x0F00, "\x1b[Z"},
      {0x2F00, "\x1bv"},
      {0x7800,
       "\x1b"
       "1"},
      {0xFF00, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TerminalBytesForKey(c.key), c.bytes) << std::hex << c.key;
  }
  EXPECT_TRUE(IsBreakKey(0x2E03));
  EXPECT_TRUE(IsBreakKey(0x0000));
  EXPECT_FALSE(IsBreakKey(0x2E63));
}

// /proc as a table of paths: a file's text, or a folder's names.
class TableProcFiles : public ProcFiles {
 public:
  std::optional<std::string> Read(const std::string& path) const override {
    const auto at = files.find(path);
    if (at == files.end()) return std::nullopt;
    return at->second;
  }
  std::optional<std::vector<std::string>> List(const std::string& folder) const override {
    const auto at = folders.find(folder);
    if (at == folders.end()) return std::nullopt;
    return at->second;
  }
  std::map<std::string, std::string> files;
  std::map<std::string, std::vector<std::string>> folders;
};

TEST(ProgramSession, OwnChildrenComeFromTheChildListOfEveryThread) {
  const std::string self = std::to_string(getpid());
  const std::string task = "/proc/self/task/";
  struct Case {
    const char* name;
    std::map<std::string, std::string> files;
    std::optional<std::vector<pid_t>> children;
  };
  const Case cases[] = {
      {"every thread's list",
       {{task + self + "/children", "12 13 "}, {task + "77/children", "14"}},
       std::vector<pid_t>{12, 13, 14}},
      {"a thread that ended meanwhile", {{task + self + "/children", ""}}, std::vector<pid_t>{}},
      {"a kernel without child lists", {{task + "77/children", "14"}}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TableProcFiles files;
    files.folders["/proc/self/task"] = {self, "77"};
    files.files = c.files;
    EXPECT_EQ(OwnChildren(files), c.children);
  }
  EXPECT_EQ(OwnChildren(TableProcFiles{}), std::nullopt);
}

TEST(ProgramSession, StartTimeIsReadPastACommandNameWithBlanksAndParentheses) {
  TableProcFiles files;
  files.files["/proc/42/stat"] =
      "42 (a) b (c) S 1 42 42 0 -1 4194560 99 0 0 0 0 0 0 0 20 0 1 0 123456 1000 1";
  files.files["/proc/43/stat"] = "43 (cut) S 1 43";
  EXPECT_EQ(StartTime(files, 42), 123456u);
  EXPECT_EQ(StartTime(files, 43), std::nullopt);
  EXPECT_EQ(StartTime(files, 44), std::nullopt);
}

TEST(ProgramSession, CaughtSignalsAreReadFromTheStatusMask) {
  const std::string status = "Name:\tscan\nSigIgn:\t0000000000000002\nSigCgt:\t0000000000004002\n";
  EXPECT_TRUE(StatusCatchesSignal(status, SIGINT));
  EXPECT_TRUE(StatusCatchesSignal(status, SIGTERM));
  EXPECT_FALSE(StatusCatchesSignal(status, SIGHUP));
  EXPECT_FALSE(StatusCatchesSignal("Name:\tscan\n", SIGINT));
}

}  // namespace
}  // namespace pc
