#include "pc/host/script_file.h"

#include <cerrno>
#include <cstring>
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
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    text.append(buffer, static_cast<std::size_t>(in.gcount()));
    if (text.size() > kMaxScriptBytes) {
      loaded.error =
          "--keys: " + path + " is larger than " + std::to_string(kMaxScriptBytes >> 20) + " MB";
      return loaded;
    }
  }
  loaded.script = ParseScript(text);
  for (const ScriptError& e : loaded.script.errors) {
    if (!loaded.error.empty()) loaded.error += '\n';
    loaded.error += path + ":" + std::to_string(e.line_number) + ": " + e.message;
  }
  return loaded;
}

}  // namespace pc
