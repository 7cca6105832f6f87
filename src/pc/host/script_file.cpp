/*
 * Reads a script file into memory under a size cap, parses it and folds the parse errors into one
 * message of "path:line: message" lines. A second check makes sure each `shot` and `text` line
 * writes into a folder that exists. Callers run CheckScriptOutputs on the script that LoadScript
 * returned.
 */
#include "pc/host/script_file.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace pc {

LoadedScript LoadScript(const std::string& path) {
  LoadedScript loaded;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    loaded.error = "--keys: cannot read " + path + ": " + std::strerror(errno);
    return loaded;
  }
  // A script is a few lines; a device that never ends (/dev/zero) must not fill
  // the memory.
  std::string text;
  char buffer[65536];
  // The last, partial read fails, but its gcount is above zero, so its bytes are still appended;
  // the loop ends once a read brings nothing.
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    text.append(buffer, static_cast<std::size_t>(in.gcount()));
    // The size is checked after each chunk, so at most kMaxScriptBytes plus one buffer is ever
    // held; with the cap of 16 << 20 bytes the message says "16 MB".
    if (text.size() > kMaxScriptBytes) {
      loaded.error =
          "--keys: " + path + " is larger than " + std::to_string(kMaxScriptBytes >> 20) + " MB";
      return loaded;
    }
  }
  // The text is parsed even when it has errors; the caller must look at `error` before playing
  // `script`.
  loaded.script = ParseScript(text);
  for (const ScriptError& e : loaded.script.errors) {
    if (!loaded.error.empty()) loaded.error += '\n';
    loaded.error += path + ":" + std::to_string(e.line_number) + ": " + e.message;
  }
  return loaded;
}

std::string CheckScriptOutputs(const Script& script, const std::string& path) {
  std::string errors;
  for (const ScriptLine& line : script.lines) {
    if (line.op != ScriptOp::kShot && line.op != ScriptOp::kText) continue;
    const std::filesystem::path folder = std::filesystem::path(line.text).parent_path();
    std::error_code ignored;
    // A bare file name has an empty parent and is written into the current folder; an is_directory
    // failure counts as a missing folder.
    if (folder.empty() || std::filesystem::is_directory(folder, ignored)) continue;
    if (!errors.empty()) errors += '\n';
    errors += path + ":" + std::to_string(line.line_number) + ": no folder to write " + line.text +
              " into";
  }
  return errors;
}

}  // namespace pc
