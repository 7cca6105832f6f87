#pragma once
// What the shell's watch of its output window makes of a program's output: the
// reports it queues for Clean Up and whether it saw a break.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "scan/capture.h"
#include "support/machine_fixture.h"

namespace korvane::test {

struct ShellReading {
  std::vector<std::pair<std::string, std::string>> queued;  // identifier, target
  bool broken = false;
};

// `output` with LF line ends, as a program prints them (the terminal makes them CR LF);
// the target of the scan is on `drive`.
inline ShellReading ReadAsTheShell(const std::string& output, std::string_view drive = "A:") {
  TempDir dir;
  TestMachine tm(dir.path());
  Capture capture(*tm.machine);
  std::string lines;
  for (const char c : output) lines += c == '\n' ? std::string("\r\n") : std::string(1, c);
  capture.StartCapture(true, drive);
  tm.machine->ConsoleWrite(lines);
  capture.StopCapture();
  ShellReading reading;
  for (const CleanUpEntry& entry : capture.Queue().Entries()) {
    reading.queued.emplace_back(entry.VirusId.str(), entry.Target.str());
  }
  reading.broken = capture.BreakSeen();
  return reading;
}

}  // namespace korvane::test
