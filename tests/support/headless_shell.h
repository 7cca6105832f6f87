#pragma once
// The shell run headless in a fresh folder, with the test program standing in
// for the outside programs it calls: the test program's settings, the calls it
// logged, the texts the shell drew and the output window's text.

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "support/process.h"

namespace korvane::test {

class HeadlessShellTest : public ::testing::Test {
 protected:
  // The test program is installed under each of `programs` (such as "SCAN.EXE").
  explicit HeadlessShellTest(std::initializer_list<const char*> programs);

  void Install(const std::string& name);
  // Runs the shell where it finds no ClamAV bridge after the folders of PATH.
  void HideBridge();
  // What the test program does: `setting` such as "OUTPUT_SCAN", given as the
  // contents of a file.
  void Give(const std::string& setting, const std::string& contents);
  // Runs the shell with `script` and the text log; returns what it printed.
  ProcessResult Run(const std::string& script, std::vector<std::string> args = {});

  // The programs run, one line each: "NAME|arg|arg".
  std::vector<std::string> Calls() const;
  // Whether a text was drawn on the graphics screen.
  bool Drawn(const std::string& text) const;
  // The output window's text as a `text` line saved it, trailing blanks gone.
  std::vector<std::string> Window(const std::string& file) const;

  TempDir dir_;
  // The user's data folder (XDG_DATA_HOME) of every run, where a run started with
  // /AUTO= keeps the Clean Up queue it leaves.
  TempDir data_home_;
  std::vector<std::string> env_;

 private:
  TempDir program_dir_;
  std::string program_ = BinPath("korvane");
};

}  // namespace korvane::test
