#pragma once
// What an outside program says: lines on its console and, when the shell asked
// for a report ("/REPORT file"), the same lines in the report as DOS text.

#include <cstdio>
#include <string>

namespace outside {

class Report {
 public:
  // `host_path` empty: no report.
  explicit Report(const std::string& host_path);
  ~Report();
  Report(const Report&) = delete;
  Report& operator=(const Report&) = delete;

  bool Failed() const { return failed_; }

  // A line on the console ("\n": the terminal makes it CR LF) and in the report.
  void Line(const std::string& text);
  // One line in two forms: `console` as the console shows it (code page 437 in the
  // shell's window), `report` as the report keeps it (UTF-8).
  void Line(const std::string& console, const std::string& report);
  // A line on the console only.
  static void Say(const std::string& text);
  // A line in the report only.
  void Note(const std::string& text);

 private:
  std::FILE* file_ = nullptr;
  bool failed_ = false;
};

}  // namespace outside
