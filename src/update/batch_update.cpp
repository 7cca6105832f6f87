/*
 * Takes the batch options out of the command line and runs one update without the screen. RunBatch
 * turns the given or default file names into DOS paths and checks the configuration name. It then
 * runs UpdateRun with a StreamOutput, which gathers Write text into one pending line and prints it
 * on WriteLn or before an error.
 */
#include "update/batch_update.h"

#include "base/host_texts.h"
#include "base/text/text_ops.h"
#include "update/update_steps.h"
#include "update/update_text.h"

namespace korvane::update {
namespace {

class StreamOutput : public RunOutput {
 public:
  StreamOutput(std::FILE* out, std::FILE* err) : out_(out), err_(err) {}

  void Write(std::string_view text) override { line_ += text; }
  // Empty lines only space the screen's output area; they are left out.
  void WriteLn(std::string_view text) override {
    line_ += text;
    EndLine();
  }
  void ReportUpdateError(std::string_view message) override {
    EndLine();
    std::fprintf(err_, "%.*s\n", static_cast<int>(message.size()), message.data());
  }
  void ShowCount(unsigned) override {}
  void ShowImportedName(std::string_view) override {}
  void Pause(unsigned) override {}

  // Ends a line begun ("Reading In Virus List . . .") before an error.
  void EndLine() {
    const std::string line = text::TrimRight(line_);
    // Trailing blanks are cut first, so a line of only spaces prints nothing. The flush puts
    // progress on `out` before any message that follows on `err`.
    if (!line.empty()) std::fprintf(out_, "%s\n", line.c_str());
    std::fflush(out_);
    line_.clear();
  }

 private:
  std::FILE* out_;
  std::FILE* err_;
  std::string line_;
};

}  // namespace

BatchArguments TakeBatchArguments(int argc, const char* const* argv) {
  BatchArguments a;
  bool batch = false;
  // A first pass, so "--batch" counts wherever it stands: in {"prog", "--list", "L.TXT",
  // "--batch"} the list option ahead of it is still taken.
  for (int i = 1; i < argc; ++i) batch = batch || std::string_view(argv[i]) == "--batch";
  if (argc > 0) a.rest.emplace_back(argv[0]);
  BatchOptions options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Without "--batch", every argument goes to `rest`, the batch ones too; with it, "--batch"
    // itself is dropped.
    if (!batch || arg == "--batch") {
      if (!batch) a.rest.push_back(arg);
    } else if (arg == "--all") {
      options.filters.IncludeAllViruses = true;
    } else if (arg == "--extinct") {
      options.filters.IncludeExtinctViruses = true;
    } else if (arg == "--config" || arg == "--list") {
      // A trailing "--config" or "--list" stops parsing at once, leaving `batch` unset and `rest`
      // partial. A repeated option keeps its last file.
      if (i + 1 >= argc) {
        a.error = arg + std::string(host_texts::kBatchNeedsAFile);
        return a;
      }
      (arg == "--config" ? options.config : options.list) = argv[++i];
    } else {
      a.rest.push_back(arg);
    }
  }
  if (batch) a.batch = options;
  return a;
}

std::string BatchUsage() {
  return std::string(host_texts::kBatchUsage);
}

int RunBatch(pc::Machine& machine, const BatchOptions& options, std::FILE* out, std::FILE* err) {
  pc::Dos& dos = machine.dos();
  // Without a given name, the file lies in the folder FolderOfFile reports for `name`. A given
  // host path must map to a DOS path, or a line naming it as given goes to `err`.
  const auto dos_file = [&](const std::optional<std::string>& given, std::string_view name,
                            std::string& file) {
    if (!given) {
      file = FolderOfFile(dos, name) + std::string(name);
      return true;
    }
    const std::optional<std::string> path = dos.DosPathOf(*given);
    if (!path) {
      std::fprintf(err, "korvane-update: %s%s\n", given->c_str(),
                   std::string(host_texts::kBatchOnNoDrive).c_str());
      return false;
    }
    file = *path;
    return true;
  };
  std::string config;
  std::string list;
  if (!dos_file(options.config, "KORVANE.CFG", config) ||
      !dos_file(options.list, "VIRLIST.TXT", list)) {
    return 2;
  }
  // The scratch file and the backup copy are named by changing the extension.
  const std::size_t dot = config.rfind('.');
  // The dot must be the last one and must lie in the file name itself. "C:\KV.D\CONFIG" fails on
  // the backslash after it, "A.CFG.BAK" on its extension, while "a.cfg" passes.
  if (dot == std::string::npos || config.find('\\', dot) != std::string::npos ||
      text::UpperCase(config.substr(dot)) != ".CFG") {
    std::fprintf(err, "korvane-update: %s\n", std::string(host_texts::kBatchConfigNotCfg).c_str());
    return 2;
  }

  ConfigConversion conversion;
  VirusImport import;
  UpdateRun steps(dos, conversion, import);
  StreamOutput output(out, err);
  try {
    return steps.Run(FilesOfRun(config, list), options.filters, output) ? 0 : 1;
  } catch (const pc::RunError& e) {
    // The run stopped part way, so its scratch file goes and the pending progress line is ended
    // before the report.
    steps.DropScratch();
    output.EndLine();
    std::fputs(RunErrorReport(e, "\n").c_str(), err);
    return 1;
  }
}

}  // namespace korvane::update
