// The scan: every file of the target ends infected (its path and a "  Found" line),
// clean, or not scanned with the reason, in the walk's order; the last line counts
// them. A file named by an alias has its real name on the lines below, after the
// "  Found" line: the shell takes the path from the line right above that one.

#include <cstdio>

#include "clamav/bridge_run.h"
#include "clamav/bridge_texts.h"
#include "clamav/engine_setup.h"
#include "clamav/flows.h"
#include "clamav/names.h"
#include "clamav/tally.h"

namespace outside {

int Scan(const CommandTail& tail) {
  if (tail.target.empty()) {
    std::fprintf(stderr, "%s\n", texts::kScanUsage);
    return 1;
  }
  BridgeRun run(tail, texts::kScanTitle);
  Report& report = run.report;
  run.SayIgnored(tail, {"M", "MANY", "UNATTEND", "AV", "RV", "CV"});
  if (tail.Has("D")) report.Line(texts::kNoDelete);
  EngineSetup setup;
  const auto data_files = DataFilesOf(tail, run.drives, report);
  if (!data_files) return 1;
  setup.data_files = *data_files;
  if (tail.Has("NLZ")) setup.options.push_back("--scan-archive=no");
  if (tail.Has("X")) setup.options.push_back("--detect-pua=yes");
  const auto limits = LimitOptions(report);
  if (!limits) return 1;
  setup.options.insert(setup.options.end(), limits->begin(), limits->end());

  FileChoice choice;
  choice.subfolders = tail.Has("SUB");
  choice.all_files = tail.Has("A");
  // The scan goes on without a quarantine it cannot trust; Clean Up will not.
  if (const std::string why = run.quarantine.Problem(); !why.empty()) {
    report.Line(texts::QuarantineRefused(PlainLine(why)));
  }
  const auto host = run.Target(tail);
  if (!host) return 1;
  run.quarantine.RememberDataFiles(setup.data_files);
  report.Line(texts::Scanning(run.Shown(*host), choice.subfolders));
  run.SayRealName(*host);

  Tally tally;
  const auto status =
      run.WalkAndScan(tail, *host, choice, setup, false,
                      [&](const std::string& path, const FileResult& result, int) {
                        tally.Count(result.verdict);
                        if (result.verdict == Verdict::kInfected) {
                          report.Line(texts::Infected(run.Shown(path)));
                          report.Line(FoundLine(result.detail, VirusIdFor(result.detail)));
                          run.SayRealName(path);
                        } else if (result.verdict == Verdict::kNotScanned) {
                          report.Line(texts::NotScanned(run.Shown(path), PlainLine(result.detail)));
                          run.SayRealName(path);
                        }
                      });
  if (status) return *status;
  tally.left = run.left();
  tally.excluded = run.excluded();
  report.Line("");
  report.Line(tally.Line());
  if (run.broken_off()) return run.SayBreak();
  if (run.stopped()) return 2;
  if (!tally.AllClean()) return 1;
  // A scan that found nothing with old signatures says little: its status says so.
  return run.signatures_old() ? kSignaturesOld : 0;
}

}  // namespace outside
