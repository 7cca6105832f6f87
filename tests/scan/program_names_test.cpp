/*
 * Checks the stored forms of a program name and folder: a name loses its folder, leading blanks
 * and everything from its first dot, is upper-cased and gains .EXE, and a folder gains a trailing
 * backslash.
 */
#include "scan/program_names.h"

#include <gtest/gtest.h>

namespace korvane {
namespace {

TEST(ProgramNames, FileNamesAlwaysEndInExe) {
  const std::pair<std::string, std::string> cases[] = {
      {"scan", "SCAN.EXE"},
      {"a:\\chk.com", "CHK.EXE"},
      {"C:\\A\\B\\x.y.z", "X.EXE"},
      {"  net ", "NET .EXE"},
      {"", ".EXE"},
      {"abcdefghijk.com", "ABCDEFGHIJK."},
  };
  // Results stop at twelve characters, so an eleven-letter name keeps only the dot of .EXE.
  for (const auto& [typed, stored] : cases) EXPECT_EQ(NormaliseProgramName(typed), stored) << typed;
}

TEST(ProgramNames, FoldersEndInABackslashWithinForty) {
  EXPECT_EQ(NormaliseProgramDir(""), "\\");
  EXPECT_EQ(NormaliseProgramDir("C:\\TOOLS"), "C:\\TOOLS\\");
  EXPECT_EQ(NormaliseProgramDir("C:\\TOOLS\\"), "C:\\TOOLS\\");
  const std::string forty(40, 'D');
  EXPECT_EQ(NormaliseProgramDir(forty), forty);
}

}  // namespace
}  // namespace korvane
