// The name patterns of the list of what to leave out: `*` and `?` against a file or
// folder name, letters in any case.

#include <gtest/gtest.h>

#include "common/leave_out_list.h"

namespace korvane::test {
namespace {

TEST(LeaveOutList, NamePatternsMatchWholeNamesWithStarsAndMarks) {
  const struct {
    const char* pattern;
    const char* name;
    bool matches;
  } cases[] = {
      {"*.vdi", "Disk.VDI", true},
      {"*.vdi", "disk.vdi.bak", false},
      {"*.tar.gz", "a.tar.tar.gz", true},  // the star gives back what the rest needs
      {"b?ckup", "BACKUP", true},
      {"b?ckup", "bckup", false},
      {"R?sum?.exe", "R\xC3\xA9sum\xC3\xA9.exe", true},  // one mark, one character of UTF-8
      {"R??sum.exe", "R\xC3\xA9sum.exe", false},
      {"*", "", true},
      {"**a*", "xyza", true},
      {"a*", "", false},
      {"br[1].com", "br[1].com", true},  // brackets are no set
      {"VMs", "VMs2", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(outside::NameMatches(c.pattern, c.name), c.matches) << c.pattern << " " << c.name;
  }
}

}  // namespace
}  // namespace korvane::test
