#pragma once
// The steps of one update run, the same for the menu's "Begin Update" and for the
// batch form: the configuration file read (and converted), the catalogue
// imported into the scratch file, the old configuration file kept as a backup
// copy, and the configuration file written anew. Progress and errors go to an
// output that the caller chooses: the screen's output area or the standard streams.

#include <optional>
#include <string>
#include <string_view>

#include "base/text/dos_file.h"
#include "pc/dos/dos.h"
#include "update/config_conversion.h"
#include "update/virus_import.h"

namespace korvane::update {

class RunOutput : public ImportProgress {
 public:
  // Progress text without and with a line end.
  virtual void Write(std::string_view text) = 0;
  virtual void WriteLn(std::string_view text = {}) = 0;
  // An error that stops the run.
  virtual void ReportUpdateError(std::string_view message) = 0;
};

// The files of one run, as DOS paths.
struct RunFiles {
  std::string config;   // KORVANE.CFG
  std::string list;     // VIRLIST.TXT
  std::string scratch;  // KORVANE.$$$, beside the configuration file
  std::string backup;   // KORVANE.BAK, beside it too
};
RunFiles FilesOfRun(std::string config_file, std::string list_file);

// The folder where a run looks for `name` unless told: the current folder when
// the file is there, else the first folder along the DOS PATH that holds it,
// else the root ("\"); always ending in "\".
std::string FolderOfFile(pc::Dos& dos, std::string_view name);

class UpdateRun {
 public:
  UpdateRun(pc::Dos& dos, ConfigConversion& conversion, VirusImport& import)
      : dos_(dos), conversion_(conversion), import_(import) {}
  UpdateRun(const UpdateRun&) = delete;
  UpdateRun& operator=(const UpdateRun&) = delete;

  // One run; false when it reported an error (the configuration file is then
  // as it was, and no backup copy is made).
  bool Run(const RunFiles& files, const ImportSettings& filters, RunOutput& out);
  // Erases the scratch file of a run that ended part-way (the break chord, a
  // run-time error).
  void DropScratch();

 private:
  // Copies the configuration file as it is to the backup copy; the copy holds
  // the password, so only its owner may read it.
  void KeepBackup(const RunFiles& files);

  pc::Dos& dos_;
  ConfigConversion& conversion_;
  VirusImport& import_;
  // Kept open from the run's start to its end.
  std::optional<text::DosFile> scratch_;
  std::string scratch_path_;
};

}  // namespace korvane::update
