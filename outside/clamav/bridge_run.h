#pragma once
// What the scan and Clean Up share: the drive map, the report after /REPORT, the
// quarantine, the names shown for files, and the walk whose files an engine scans,
// each file's result handed on once and in the walk's order.

#include <cstddef>
#include <deque>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>

#include "clamav/engine.h"
#include "clamav/quarantine.h"
#include "clamav/results.h"
#include "common/dos_path.h"
#include "common/folder_walk.h"
#include "common/report.h"
#include "common/tail.h"

namespace outside {

class EngineChoice;

class BridgeRun {
 public:
  // Says the run's title, on the console and (as "<title> report") in the report.
  BridgeRun(const CommandTail& tail, const std::string& title);

  // Switches that have no meaning for files on Linux: one line names those given.
  void SayIgnored(const CommandTail& tail, std::initializer_list<const char*> names);

  // The host path of the command tail's target (an alias the scanner printed stands
  // for its file), with the drive's folder resolved so that no path of the walk holds
  // a link. Nothing when a line said why there is none. The target's drive is the one
  // shown for names that have no DOS path.
  std::optional<std::string> Target(const CommandTail& tail);
  // The word that names a file on the shell's screen: its DOS path, or an alias that
  // the disinfector maps back.
  std::string Shown(const std::string& host_path);
  // Under a line that named a file by an alias: its real path (code page 437 on the
  // console, as the shell's window shows it, UTF-8 in the report). Nothing for a file
  // shown by its DOS path.
  void SayRealName(const std::string& host_path);

  // The result of a file, with the descriptor the servers scanned for an infected
  // file (else -1; the run closes it after).
  using OnResult = std::function<void(const std::string& path, const FileResult&, int scanned)>;

  // Walks the target `host` and has the chosen engine scan its files (Clean Up:
  // `clean_up`), leaving out below it what the list of what to leave out names (counted
  // in excluded()). Returns the exit status when the run cannot go on. A break stops the
  // walk and the engine at once: the results already in are handed on, the files
  // walked and not answered counted in left(), and broken_off() says so.
  std::optional<int> WalkAndScan(const CommandTail& tail, const std::string& host,
                                 FileChoice choice, const EngineSetup& setup, bool clean_up,
                                 const OnResult& on_result);
  bool broken_off() const { return broken_off_; }
  // The engines were lost on the way and the scan stopped (a line said where and why).
  bool stopped() const { return stopped_; }
  // The signatures the engines used are over seven days old (a line said so).
  bool signatures_old() const { return signatures_old_; }
  std::size_t left() const { return left_; }
  // The folders and files below the target that the list of what to leave out named.
  std::size_t excluded() const { return excluded_; }
  // The mark of a run broken off, after its last line; the exit status.
  int SayBreak();

  DriveMap drives;
  Report report;
  Quarantine quarantine;

 private:
  // A file of the walk not yet handed on, from the first without a result.
  struct Pending {
    std::string path;
    std::optional<FileResult> result;
  };
  // File `index` has its result: every file up to the first without one goes on.
  void Settle(std::size_t index, const FileResult& result);
  // The first file of the walk not handed on yet goes on with its result, and the
  // descriptor an engine scanned an infected file through.
  void HandOnFront();
  // The walk ended early: in the walk's order, each result in hand goes on (with
  // `hand_on`); the rest are counted as left, and with `name_left` named in the
  // report.
  void SettleRest(bool hand_on, bool name_left);

  char drive_ = 'C';
  bool broken_off_ = false;
  bool stopped_ = false;
  bool signatures_old_ = false;
  std::size_t left_ = 0;
  std::size_t excluded_ = 0;
  std::deque<Pending> pending_;
  std::size_t settled_ = 0;  // the index of pending_'s front
  const OnResult* on_result_ = nullptr;
  EngineChoice* engines_ = nullptr;
};

}  // namespace outside
