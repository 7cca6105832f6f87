#pragma once
// The ClamAV bridge's end-to-end fixture: a start folder C: with the bridge under its
// three names and a signature file written here, and a drive A: to scan.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "base/config_record.h"
#include "support/process.h"
#include "support/test_string.h"

namespace korvane::test {

namespace fs = std::filesystem;

// A second signature of another family, for a file that is no test file.
const std::string kOtherContent = "MZ a program that is caught by the second signature";

inline std::size_t Count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

class ClamAVBridge : public ::testing::Test {
 protected:
  ClamAVBridge() {
    fs::create_directories(drive_ / "GAMES");
    fs::create_directories(dir_ / "db");
    WriteFile(dir_ / "SIGS.NDB", TestStringSignature() +
                                     "Win.Trojan.Sample-1234-0:0:0:" + HexOf(kOtherContent) + "\n");
    for (const char* name : {"SCAN.EXE", "NETSCAN.EXE", "CLEAN.EXE", "korvane-clamav"}) {
      fs::create_symlink(BinPath("korvane-clamav"), dir_ / name);
    }
  }

  std::vector<std::string> Env() const {
    // No clamd of the machine's own: clamscan scans.
    return {"KORVANE_DRIVES=C=" + dir_.path() + ";A=" + drive_.path() + ";Z=/",
            "KORVANE_CLAMAV_DATABASE=" + (dir_ / "db"), "KORVANE_CLAMD_CONF=" + (dir_ / "none"),
            "KORVANE_CLAMD=", "PATH=/usr/bin:/bin"};
  }
  // The bridge under one of its names, in the start folder.
  ProcessResult Bridge(const std::string& name, const std::vector<std::string>& args,
                       std::vector<std::string> env = {}) {
    return BridgeVia({}, name, args, std::move(env));
  }
  // The same, started by a program that sets up its process (`prefix`: the program
  // and its arguments before the bridge's path).
  ProcessResult BridgeVia(const std::vector<std::string>& prefix, const std::string& name,
                          const std::vector<std::string>& args, std::vector<std::string> env = {}) {
    // An entry of `env` wins over the same name in Env().
    for (const auto& entry : Env()) {
      const std::string name_part = entry.substr(0, entry.find('=') + 1);
      if (std::none_of(env.begin(), env.end(),
                       [&](const std::string& e) { return e.rfind(name_part, 0) == 0; })) {
        env.push_back(entry);
      }
    }
    if (prefix.empty()) return RunProcess(dir_ / name, args, dir_.path(), env);
    std::vector<std::string> all(prefix.begin() + 1, prefix.end());
    all.push_back(dir_ / name);
    all.insert(all.end(), args.begin(), args.end());
    return RunProcess(prefix.front(), all, dir_.path(), env);
  }

  // An engine of the test's own in place of clamscan: `script` (sh) is given clamscan's
  // arguments. Returns the environment entry that puts it first along PATH.
  std::string WithEngine(const std::string& script) {
    fs::create_directories(dir_ / "engine");
    WriteFile(dir_ / "engine/clamscan", "#!/bin/sh\n" + script);
    fs::permissions(dir_ / "engine/clamscan", fs::perms::owner_all);
    WriteFile(dir_ / "db/sigs.ndb", TestStringSignature());
    return "PATH=" + (dir_ / "engine") + ":/usr/bin:/bin";
  }

  // What starts the bridge as an ordinary user when the test runs as root (C: then
  // belongs to that user and both drives are open to it); empty when the test runs as
  // one already. Nothing when that user cannot run the bridge.
  std::optional<std::vector<std::string>> AsOrdinaryUser() {
    if (geteuid() != 0) return std::vector<std::string>{};
    if (access("/usr/bin/setpriv", X_OK) != 0) return std::nullopt;
    const std::vector<std::string> prefix = {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534",
                                             "--clear-groups"};
    if (chmod(dir_.path().c_str(), 0755) != 0 || chmod(drive_.path().c_str(), 0755) != 0 ||
        chown(dir_.path().c_str(), 65534, 65534) != 0) {
      return std::nullopt;
    }
    if (BridgeVia(prefix, "korvane-clamav", {"--version"}).exit_code != 0) return std::nullopt;
    return prefix;
  }

  // The shell's options, in a KORVANE.CFG a first start with `host_args` (the keys
  // file among them) made in C:: every file, subfolders, the signature file, the reports
  // C:\SCAN.REP and C:\CLEAN.REP, and Clean Up without a question unless
  // `auto_clean_up` is false.
  void ConfigureShell(const std::vector<std::string>& host_args, bool auto_clean_up = true) {
    WriteFile(dir_ / "keys.txt", "");
    ASSERT_EQ(RunProcess(BinPath("korvane"), host_args, dir_.path(), Env()).exit_code, 0);
    std::string file = ReadFile(dir_ / "KORVANE.CFG");
    std::array<std::uint8_t, kConfigRecordSize> bytes{};
    std::copy_n(file.begin(), kConfigRecordSize, bytes.begin());
    auto record = text::FromBytes<ConfigRecord>(bytes);
    for (const std::size_t k : {4, 9, 14, 15}) record.ScanSwitches[k - 1] = true;
    record.ScanVirusDataFile = "C:\\SIGS.NDB";
    record.ScanReportFile = "C:\\SCAN.REP";
    record.CleanSwitches[5 - 1] = true;
    record.CleanReportFile = "C:\\CLEAN.REP";
    record.AutoCleanUp = auto_clean_up;
    const auto out = text::ToBytes(record);
    std::copy(out.begin(), out.end(), file.begin());
    WriteFile(dir_ / "KORVANE.CFG", file);
  }

  // The records of the quarantine, one line per file.
  std::vector<std::string> Records() const {
    return SplitLines(ReadFile(dir_ / "QUARANT/RECORDS"));
  }
  std::vector<std::string> QuarantinedPaths() const {
    std::vector<std::string> paths;
    for (const auto& line : Records()) {
      const auto start = line.find('\t') + 1;
      paths.push_back(line.substr(start, line.find('\t', start) - start));
    }
    std::sort(paths.begin(), paths.end());
    return paths;
  }

  TempDir dir_;    // C:, the start folder with the programs and KORVANE.CFG
  TempDir drive_;  // A:
};

}  // namespace korvane::test
