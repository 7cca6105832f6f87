#include "update/update_steps.h"

#include <array>

#include "base/host_texts.h"
#include "base/text/file_ops.h"
#include "update/update_text.h"
#include "update/update_texts.h"

namespace korvane::update {

RunFiles FilesOfRun(std::string config_file, std::string list_file) {
  const std::size_t slash = config_file.rfind('\\');
  const std::string folder =
      slash == std::string::npos ? std::string() : config_file.substr(0, slash + 1);
  RunFiles files;
  files.scratch = folder + ChangeExtension(config_file, "$$$");
  files.backup = folder + ChangeExtension(config_file, "BAK");
  files.config = std::move(config_file);
  files.list = std::move(list_file);
  files.shown = {files.config, files.list, files.scratch, files.backup};
  return files;
}

void ShowFilesAs(RunFiles& files, const std::string& config, const std::string& list) {
  const std::string stem = config.substr(0, config.rfind('.'));
  files.shown = {config, list, stem + ".$$$", stem + ".BAK"};
}

std::string FolderOfFile(pc::Dos& dos, std::string_view name) {
  std::string folder = text::ProgramDirectory(dos, dos.GetEnv("PATH"), name);
  if (folder.empty() || folder.back() != '\\') folder += '\\';
  return folder;
}

bool UpdateRun::Run(const RunFiles& files, const ImportSettings& filters, RunOutput& out) {
  // What a killed run left, in either form of the utility: a whole copy of the
  // configuration file still to be put in place, half-written copies. A whole
  // copy that is not put back is said in a line of the run's output.
  for (const std::string* file : {&files.config, &files.backup}) {
    const std::string note = dos_.RemoveStagedLeftovers(*file);
    if (!note.empty()) out.WriteLn(note);
  }

  bool ok = true;
  const auto fail = [&](std::string_view message) {
    out.ReportUpdateError(message);
    ok = false;
  };
  const auto done = [&] {
    out.WriteLn(texts::kDone);
    out.WriteLn();
  };
  out.Write(texts::kReadingConfig);
  file_at_work_ = files.shown.config;
  switch (LoadConfiguration(dos_, files.config, conversion_, [&out] { out.BetweenBlocks(); })) {
    case ConfigLoad::kMissing:
      fail(std::string(texts::kErrorCantFind) + files.shown.config +
           std::string(texts::kCheckFilePath));
      break;
    case ConfigLoad::kCannotCorrect:
      fail(std::string(texts::kCantCorrectConfig));
      break;
    case ConfigLoad::kLoaded:
      done();
      break;
  }
  // The scratch file is made once the configuration file was found: a folder
  // that is not there is then reported as the missing file it holds.
  if (ok) {
    scratch_path_ = files.scratch;
    file_at_work_ = files.shown.scratch;
    scratch_.emplace(dos_);
    scratch_->Assign(scratch_path_);
    // One left by a run that was killed goes; whatever else is at the name (a
    // link to someone's file) is not written through.
    dos_.Erase(scratch_path_);
    scratch_->RewriteNew();
  }
  if (ok) {
    out.Write(texts::kReadingList);
    file_at_work_ = files.shown.list;
    switch (import_.ImportVirusList(dos_, files.list, *scratch_, filters, out)) {
      case ListImport::kMissing:
        fail(std::string(texts::kErrorCantFind) + files.shown.list +
             std::string(texts::kCheckFilePath));
        break;
      case ListImport::kNotVirusList:
        fail(std::string(texts::kErrorLead) + files.shown.list +
             std::string(host_texts::kNotAVirusList));
        break;
      case ListImport::kNoEntry:
        fail(std::string(texts::kErrorLead) + files.shown.list +
             std::string(host_texts::kNoVirusEntry));
        break;
      case ListImport::kImported:
        done();
        break;
    }
  }
  if (ok) {
    file_at_work_ = files.shown.backup;
    KeepBackup(files);
    out.Write(texts::kWritingList);
    file_at_work_ = files.shown.config;
    import_.WriteNewVirusList(dos_, files.config, conversion_.UpdateConfig,
                              conversion_.OldCleanVirusName.view(), *scratch_, out);
    done();
    out.WriteLn(texts::kUpdated);
    out.WriteLn(std::string(texts::kBackupKept) + ChangeExtension(files.backup, "BAK"));
    out.WriteLn();
  }
  if (scratch_) {
    scratch_->Close();
    scratch_->Erase();
    scratch_.reset();
  }
  return ok;
}

void UpdateRun::DropScratch() {
  if (!scratch_) return;
  scratch_.reset();
  dos_.Erase(scratch_path_);
}

void UpdateRun::KeepBackup(const RunFiles& files) {
  text::DosFile from(dos_);
  from.Assign(files.config);
  from.Reset(pc::OpenMode::kRead);
  text::DosFile to(dos_);
  to.Assign(files.backup);
  to.RewriteStaged(pc::NewFileAccess::kOwnerOnly);
  std::array<std::uint8_t, 4096> block{};
  while (const std::uint32_t n = from.BlockReadSome(block.data(), block.size())) {
    to.BlockWrite(block.data(), n);
  }
  to.Close();
  from.Close();
}

}  // namespace korvane::update
