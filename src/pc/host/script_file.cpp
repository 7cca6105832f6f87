#include "pc/host/script_file.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

namespace pc {

LoadedScript LoadScript(const std::string& path) {
  LoadedScript loaded;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    loaded.error = "--keys: cannot read " + path + ": " + std::strerror(errno);
    return loaded;
  }
  std::ostringstream text;
  text << in.rdbuf();
  loaded.script = ParseScript(text.str());
  for (const ScriptError& e : loaded.script.errors) {
    if (!loaded.error.empty()) loaded.error += '\n';
    loaded.error += path + ":" + std::to_string(e.line_number) + ": " + e.message;
  }
  return loaded;
}

}  // namespace pc
