// Clean Up: the target is scanned again and each file whose signature gives the
// identifier the shell handed over is moved into the quarantine, the very file the
// engine scanned.

#include <cstdio>

#include "clamav/bridge_run.h"
#include "clamav/bridge_texts.h"
#include "clamav/engine_setup.h"
#include "clamav/flows.h"
#include "clamav/names.h"

namespace outside {

int CleanUp(const CommandTail& tail) {
  if (tail.target.empty() || tail.virus_id.size() < 3 || tail.virus_id.back() != ']') {
    std::fprintf(stderr, "%s\n", texts::kCleanUsage);
    return 1;
  }
  BridgeRun run(tail, texts::kCleanTitle);
  Report& report = run.report;
  run.SayIgnored(tail, {"MANY"});
  const std::string id = Upper(tail.virus_id.substr(1, tail.virus_id.size() - 2));
  // A quarantine someone else could write is refused before anything is scanned: its
  // aliases and data files would decide what is taken, and where to.
  if (const std::string why = run.quarantine.Problem(true); !why.empty()) {
    report.Line(texts::QuarantineRefused(PlainLine(why)));
    return 1;
  }
  EngineSetup setup;
  const auto data_files = DataFilesOf(tail, run.drives, report);
  if (!data_files) return 1;
  // Without /EXT of its own, Clean Up uses the data files the scan used.
  setup.data_files = tail.Has("EXT") ? *data_files : run.quarantine.DataFiles();
  const auto limits = LimitOptions(report);
  if (!limits) return 1;
  setup.options = *limits;

  FileChoice choice;
  choice.subfolders = true;
  choice.all_files = tail.Has("A");
  const auto host = run.Target(tail);
  if (!host) return 1;
  report.Line(texts::LookingFor(PlainLine(id), run.Shown(*host)));
  run.SayRealName(*host);

  std::size_t moved = 0, earlier = 0, failed = 0, not_scanned = 0;
  const BridgeRun::OnResult take = [&](const std::string& path, const FileResult& result,
                                       int scanned) {
    if (result.verdict == Verdict::kNotScanned) {
      ++not_scanned;
      report.Line(texts::NotScanned(run.Shown(path), PlainLine(result.detail)));
      run.SayRealName(path);
      return;
    }
    if (result.verdict != Verdict::kInfected || VirusIdFor(result.detail) != id) return;
    // The very file the servers scanned is the one that is hashed and moved.
    const Taken taken = run.quarantine.Take(path, result.detail, id, scanned);
    if (taken.earlier) {
      ++earlier;  // safe already: another Clean Up took it while this one scanned it
      report.Line(texts::TakenEarlier(run.Shown(path), taken.number));
    } else if (taken.number != 0) {
      ++moved;
      report.Line(texts::Moved(run.Shown(path), taken.number));
    } else {
      ++failed;
      report.Line(texts::Stays(run.Shown(path), id, PlainLine(taken.why)));
    }
    run.SayRealName(path);
  };
  const auto status = run.WalkAndScan(tail, *host, choice, setup, true, take);
  if (status) return *status;
  if (moved == 0 && earlier == 0 && failed == 0) {
    // After a break or a stop, "nothing found" would claim more than was looked at.
    if (!run.broken_off() && !run.stopped()) report.Line(texts::NoneFound(PlainLine(id)));
  } else {
    report.Line(texts::MovedCount(moved, PlainLine(run.quarantine.folder())));
  }
  if (run.excluded() != 0) report.Line(texts::ExcludedNotLookedAt(run.excluded()));
  if (run.broken_off()) return run.SayBreak();
  if (run.stopped()) return 2;
  return failed == 0 && not_scanned == 0 ? 0 : 1;
}

}  // namespace outside
