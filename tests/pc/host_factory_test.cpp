/*
 * Checks that MakeHost returns no host while no display variable is set, and says why. A keys file
 * that does not exist is an options failure, whichever host is named. A window that cannot be
 * reached is an unavailable host. Only the bare run, which names no host, gets the hint to run
 * with --headless --keys FILE.
 */
#include "pc/host/host_factory.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <string>
#include <vector>

#include "support/process.h"

namespace pc {
namespace {

// The display variables unset while it lives.
class NoDisplay {
 public:
  // Records each variable's value, or that it had none, before unsetting it, so the destructor
  // knows what to put back.
  NoDisplay() {
    for (const char* name : kNames) {
      const char* value = getenv(name);
      saved_.push_back(value ? std::optional<std::string>(value) : std::nullopt);
      unsetenv(name);
    }
  }
  // Restores only the variables that had a value; those that were unset before stay unset.
  ~NoDisplay() {
    for (std::size_t i = 0; i < saved_.size(); ++i) {
      if (saved_[i]) setenv(kNames[i], saved_[i]->c_str(), 1);
    }
  }

 private:
  static constexpr const char* kNames[] = {"DISPLAY", "WAYLAND_DISPLAY"};
  std::vector<std::optional<std::string>> saved_;
};

TEST(HostFactory, AFailureSaysWhetherTheOptionsOrTheHostItselfCannotBeHad) {
  korvane::test::TempDir dir;
  const std::string missing = dir / "missing.txt";
  // With both display variables gone, the window cases end as unavailable.
  NoDisplay no_display;
  const struct {
    std::vector<const char*> args;
    HostKind preferred;
    HostFailure failure;
    bool how_to;  // the error says how to run without the host
  } cases[] = {
      {{"korvane", "--headless", "--keys", missing.c_str()},
       HostKind::kWindow,
       HostFailure::kOptions,
       false},
      {{"korvane"}, HostKind::kWindow, HostFailure::kUnavailable, true},
      {{"korvane", "--window", "--keys", missing.c_str()},
       HostKind::kWindow,
       HostFailure::kOptions,
       false},
      {{"korvane", "--window"}, HostKind::kWindow, HostFailure::kUnavailable, false},
  };
  for (const auto& c : cases) {
    // Parsing succeeds in every case, even with a missing keys file, so the failure under test
    // comes from MakeHost alone.
    const auto parsed = ParseHostOptions(static_cast<int>(c.args.size()), c.args.data());
    ASSERT_TRUE(parsed.options) << parsed.error;
    const HostChoice choice = MakeHost(*parsed.options, c.preferred);
    EXPECT_FALSE(choice.host) << c.args.size();
    EXPECT_EQ(choice.failure, c.failure) << choice.error;
    EXPECT_EQ(choice.error.find("--headless --keys FILE") != std::string::npos, c.how_to)
        << choice.error;
  }
}

}  // namespace
}  // namespace pc
