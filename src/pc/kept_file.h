#pragma once
// A small file a program keeps for its next start in the user's data folder (the
// Clean Up queue an unattended run leaves). It is read only when it can be trusted
// (TrustedFile), and written whole or not at all: under a name of its own, for its
// owner alone, synced, then renamed into place, so a kill never leaves half a file.

#include <string>
#include <string_view>

#include "pc/trusted_file.h"

namespace pc {

struct KeptFile {
  TrustedFile::Refusal refusal = TrustedFile::Refusal::kMissing;
  std::string why;       // why it is not used, to end a sentence about it
  std::string contents;  // while it is trusted
};
KeptFile ReadKeptFile(const std::string& path);

// Replaces `path` by a file of mode 0600 that holds `contents`; its folder is made
// (mode 0700) when missing. Empty on success, else why not.
std::string WriteKeptFile(const std::string& path, std::string_view contents);

// Removes `path`, whatever it is; nothing when it is not there.
void RemoveKeptFile(const std::string& path);

}  // namespace pc
