/*
 * Tests ParseHostOptions through a helper that puts the program name first, where argv has it. The
 * first test checks that each incomplete or malformed option gives no options and an exact error
 * text. It also checks that --help gives no options and an empty error. The second test checks
 * that the options the host knows are taken out and that the rest pass through to program_args in
 * their order. It also checks that the drive letter and the DOS version come back normalised.
 */
#include "pc/host_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pc {
namespace {

// Takes args by value so the name can be inserted; argv points into this copy, which outlives the
// call.
HostOptionsResult Parse(std::vector<std::string> args) {
  args.insert(args.begin(), "korvane");
  std::vector<const char*> argv;
  for (const std::string& a : args) argv.push_back(a.c_str());
  return ParseHostOptions(static_cast<int>(argv.size()), argv.data());
}

TEST(HostOptions, EveryErrorRefusesTheRunAndSaysWhy) {
  struct Case {
    std::vector<std::string> args;
    std::string error;  // empty: the usage alone
  };
  // Edges tried: 2049 and -1 pages, a 19-digit byte count, a major or minor version of 100, and a
  // version with no minor digits.
  const std::vector<Case> cases = {
      {{"--keys"}, "--keys needs a file"},
      {{"--text-log"}, "--text-log needs a file"},
      {{"--clock"}, "--clock needs YYYY-MM-DDTHH:MM:SS"},
      {{"--clock", "yesterday"},
       "--clock: not a date and time of the form YYYY-MM-DDTHH:MM:SS: yesterday"},
      {{"--clock", "2026-13-01T09:00:00"},
       "--clock: not a date and time of the form YYYY-MM-DDTHH:MM:SS: 2026-13-01T09:00:00"},
      {{"--drive"}, "--drive needs X=DIR"},
      {{"--drive", "C"}, "--drive: expected a letter, '=' and a folder: C"},
      {{"--drive", "C="}, "--drive: expected a letter, '=' and a folder: C="},
      {{"--drive", "1=/tmp"}, "--drive: expected a letter, '=' and a folder: 1=/tmp"},
      {{"--drive", "C:/tmp"}, "--drive: expected a letter, '=' and a folder: C:/tmp"},
      {{"--machine"}, "--machine needs a name"},
      {{"--machine", "ega128"}, "--machine: unknown adapter: ega128"},
      {{"--dos"}, "--dos needs a version such as 6.22"},
      {{"--dos", "six"}, "--dos: not a version: six"},
      {{"--dos", "6."}, "--dos: not a version: 6."},
      {{"--dos", "100.0"}, "--dos: not a version: 100.0"},
      {{"--dos", "6.100"}, "--dos: not a version: 6.100"},
      {{"--ems"}, "--ems needs a number of pages"},
      {{"--ems", "2049"}, "--ems: not a page count: 2049"},
      {{"--ems", "-1"}, "--ems: not a page count: -1"},
      {{"--free"}, "--free needs a number of bytes"},
      {{"--free", "12k"}, "--free: not a number of bytes: 12k"},
      {{"--free", "1234567890123456789"}, "--free: not a number of bytes: 1234567890123456789"},
      {{"--headless", "--bogus"}, "unknown option: --bogus"},
      {{"/AUTO=C", "--help"}, ""},
  };
  for (const Case& c : cases) {
    // The last argument names the failing case in the trace.
    SCOPED_TRACE(c.args.back());
    const HostOptionsResult r = Parse(c.args);
    EXPECT_FALSE(r.options.has_value());
    EXPECT_EQ(r.error, c.error);
  }
}

TEST(HostOptions, TheProgramSeesOnlyItsOwnParameters) {
  const HostOptionsResult r =
      Parse({"/AUTO=C,QUIT", "--headless", "--drive", "a=/tmp", "--dos", "2.1", "/nomouse"});
  ASSERT_TRUE(r.options.has_value());
  // --headless, --drive a=/tmp and --dos 2.1 are consumed; the two slash parameters stay in their
  // order.
  EXPECT_EQ(r.options->program_args, (std::vector<std::string>{"/AUTO=C,QUIT", "/nomouse"}));
  EXPECT_EQ(r.options->host, HostKind::kHeadless);
  ASSERT_EQ(r.options->drives.size(), 1u);
  // The lower-case drive letter a comes back upper case.
  EXPECT_EQ(r.options->drives[0].first, 'A');
  EXPECT_EQ(r.options->profile.dos_major, 2);
  EXPECT_EQ(r.options->profile.dos_minor, 10);  // "2.1" is 2.10
}

}  // namespace
}  // namespace pc
