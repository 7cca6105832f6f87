#pragma once
// Printer devices (PRN, LPT1-3) on a host without a parallel port: what a program
// prints goes to the host's print spooler, `lpr`, as one job per opening of the
// device. Without a spooler the device cannot be opened, so nothing printed is
// ever lost without a word. A spooler that stops taking bytes or does not end is
// given a time limit, then ended: the program goes on with a write fault.

#include <cstdint>
#include <string>

namespace pc {

class PrintJob {
 public:
  // The spooler program found along `host_path` (folders separated by ":");
  // empty when there is none.
  static std::string FindSpooler(const std::string& host_path);

  // How long the spooler may take no bytes, or take to end once the job is whole.
  static constexpr int kDefaultTimeLimitMs = 10000;

  explicit PrintJob(std::string spooler, int time_limit_ms = kDefaultTimeLimitMs)
      : spooler_(std::move(spooler)), time_limit_ms_(time_limit_ms) {}
  // A job not finished is abandoned: its input ends and the spooler is awaited.
  ~PrintJob();
  PrintJob(const PrintJob&) = delete;
  PrintJob& operator=(const PrintJob&) = delete;

  // The spooler starts with the first bytes. Returns a DOS code: 0, or 29 (write
  // fault) when the spooler cannot be started, stopped taking them, or took
  // none for the time limit.
  std::uint16_t Write(const void* data, std::uint32_t count);
  // Ends the job and waits for the spooler, at most the time limit (then it is
  // ended): 0, or 29 when it failed or had to be ended.
  std::uint16_t Finish();

 private:
  std::uint16_t Start();
  // Ends the spooler and all it started.
  void EndSpooler();

  std::string spooler_;
  int time_limit_ms_;
  int input_ = -1;
  int pid_ = -1;  // the spooler's process
  bool failed_ = false;
};

}  // namespace pc
