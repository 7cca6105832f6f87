// The signals by which the system ends a program (a service stop, a closed
// terminal): the shell ends the running outside program, then goes through its
// exit steps, so its swap file does not stay behind.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "support/process.h"

namespace korvane::test {
namespace {

namespace fs = std::filesystem;

bool Alive(pid_t pid) {
  return kill(pid, 0) == 0;
}

TEST(EndSignals, EndTheRunningProgramAndTheShellThroughItsExitSteps) {
  for (const char* signal_name : {"TERM", "HUP"}) {
    TempDir dir;
    // A scanner that never stops writing, so the headless run would never end.
    WriteFile(dir / "SCAN.EXE",
              "#!/bin/sh\necho $$ > scanner.pid\nwhile :; do echo scanning; sleep 0.05; done\n");
    chmod((dir / "SCAN.EXE").c_str(), 0755);
    // What a run killed while saving left behind.
    WriteFile(dir / ".KORVANE.CFG.Ab12Cd", "half");
    WriteFile(dir / "keys.txt", "wait 6s\nkey F1\n");
    const std::string korvane = BinPath("korvane");
    // The shell gets 15 seconds to end after the signal.
    const std::string script =
        "'" + korvane +
        "' --headless --keys keys.txt --machine ega64 --no-ems & k=$!\n"
        "n=0; while [ ! -s scanner.pid ] && [ $n -lt 200 ]; do sleep 0.05; n=$((n+1)); done\n"
        "[ -f KORVANE.SWP ] && echo swap-there\n"
        "kill -" +
        std::string(signal_name) +
        " $k\n"
        "n=0; while kill -0 $k 2>/dev/null && [ $n -lt 300 ]; do sleep 0.05; n=$((n+1)); done\n"
        "kill -KILL $k 2>/dev/null; wait $k; echo ended $?\n";
    const auto started = std::chrono::steady_clock::now();
    const auto r = RunProcess("/bin/sh", {"-c", script}, dir.path(), {"PATH=/usr/bin:/bin"});
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(20)) << signal_name;
    EXPECT_NE(r.out.find("swap-there"), std::string::npos) << signal_name << r.out << r.err;
    EXPECT_NE(r.out.find("ended 0"), std::string::npos) << signal_name << r.out << r.err;
    EXPECT_FALSE(fs::exists(dir / "KORVANE.SWP")) << signal_name;
    EXPECT_FALSE(fs::exists(dir / ".KORVANE.CFG.Ab12Cd")) << signal_name;
    const pid_t scanner = std::stoi(ReadFile(dir / "scanner.pid"));
    for (int i = 0; i < 40 && Alive(scanner); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_FALSE(Alive(scanner)) << signal_name;
  }
}

}  // namespace
}  // namespace korvane::test
