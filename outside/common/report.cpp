/*
 * Writes each line to standard output and, when a report file was opened, to that file with CR LF
 * line ends.
 */
#include "common/report.h"

namespace outside {

Report::Report(const std::string& host_path) {
  if (host_path.empty()) return;
  // Binary mode keeps the CR LF written by Note unchanged.
  file_ = std::fopen(host_path.c_str(), "wb");
  failed_ = file_ == nullptr;
}

Report::~Report() {
  if (file_) std::fclose(file_);
}

void Report::Line(const std::string& text) {
  Line(text, text);
}

void Report::Line(const std::string& console, const std::string& report) {
  Say(console);
  Note(report);
}

void Report::Say(const std::string& text) {
  std::fputs(text.c_str(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

void Report::Note(const std::string& text) {
  if (!file_) return;
  std::fputs(text.c_str(), file_);
  std::fputs("\r\n", file_);
}

}  // namespace outside
