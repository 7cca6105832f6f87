/*
 * Runs the shell headless in a fresh folder, with one test program linked under each name it
 * calls. Give writes a setting into a file and exports the file's path to the environment. Run
 * writes the key script and starts the shell with a fixed clock and a text log. It then reads back
 * the logged calls, the drawn texts and the saved window rows.
 */
#include "support/headless_shell.h"

#include <filesystem>

namespace korvane::test {

HeadlessShellTest::HeadlessShellTest(std::initializer_list<const char*> programs) {
  for (const char* name : programs) Install(name);
  // Added once here, so every run shares one data folder.
  env_.push_back("XDG_DATA_HOME=" + data_home_.path());
}

void HeadlessShellTest::Install(const std::string& name) {
  std::filesystem::create_symlink(BinPath("korvane-testprog"), dir_ / name);
}

void HeadlessShellTest::HideBridge() {
  program_ = BinPathWithoutBridge("korvane", program_dir_.path());
}

void HeadlessShellTest::Give(const std::string& setting, const std::string& contents) {
  const std::string file = dir_ / ("fixture." + setting);
  WriteFile(file, contents);
  env_.push_back("KORVANE_TESTPROG_" + setting + "=" + file);
}

ProcessResult HeadlessShellTest::Run(const std::string& script, std::vector<std::string> args) {
  WriteFile(dir_ / "keys.txt", script);
  std::vector<std::string> all = {"--headless", "--keys",  "keys.txt",           "--text-log",
                                  "drawn.txt",  "--clock", "2026-12-10T21:05:00"};
  all.insert(all.end(), args.begin(), args.end());
  // A copy, so the PATH and log entries do not pile up in env_ over several runs.
  std::vector<std::string> env = env_;
  env.push_back("PATH=/nonexistent");
  env.push_back("KORVANE_TESTPROG_LOG=" + (dir_ / "calls.log"));
  return RunProcess(program_, all, dir_.path(), env);
}

std::vector<std::string> HeadlessShellTest::Calls() const {
  return SplitLines(ReadFile(dir_ / "calls.log"));
}

bool HeadlessShellTest::Drawn(const std::string& text) const {
  return ReadFile(dir_ / "drawn.txt").find(text) != std::string::npos;
}

std::vector<std::string> HeadlessShellTest::Window(const std::string& file) const {
  std::vector<std::string> rows = SplitLines(ReadFile(dir_ / file));
  // An all-blank row becomes empty: find_last_not_of gives npos, and npos + 1 wraps to 0.
  for (std::string& row : rows) row.erase(row.find_last_not_of(' ') + 1);
  return rows;
}

}  // namespace korvane::test
