#pragma once
// Test suites that share one clamd of their own (it takes a moment to start), with
// two signature families and small limits, so that a file over them needs no large
// file (the local socket's answer for such a file is then a heuristic alert).

#include <gtest/gtest.h>

#include <string>

#include "support/clamd_fixture.h"
#include "support/test_string.h"

namespace korvane::test {

// A program caught by the second signature, of another family than the test string.
inline const std::string kSampleContent = "MZ a program that is caught by the second signature";

inline std::string TwoFamilySignatures() {
  return TestStringSignature() + "Win.Trojan.Sample-1234-0:0:0:" + HexOf(kSampleContent) + "\n";
}

class ClamdSuite : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!TestClamd::Installed()) return;
    server_ = new TestClamd(TwoFamilySignatures(),
                            "MaxFileSize 1M\nStreamMaxLength 1M\nAlertExceedsMax yes\n");
  }
  static void TearDownTestSuite() {
    delete server_;
    server_ = nullptr;
  }
  void SetUp() override {
    if (!server_) GTEST_SKIP() << "clamd is not installed (clamav-daemon)";
  }

  static inline TestClamd* server_ = nullptr;
};

}  // namespace korvane::test
