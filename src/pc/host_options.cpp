/*
 * Turns the command line into HostOptions: arguments starting with "--" are host options, every
 * other argument goes to the program in order. Options taking a value consume the next argument; a
 * missing or bad value, an unknown option or --help ends parsing with no options and a message,
 * empty for --help. Each drive folder must exist, be a folder and resolve to a path without ';',
 * and the start folder is checked the same way when no --drive maps C:.
 */
#include "pc/host_options.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>

namespace pc {
namespace {

// Plain digits only, at most 18 of them, so strtoull cannot overflow: eighteen nines stay below
// 2^64. Signs, spaces and the empty string give nullopt.
std::optional<unsigned long long> ParseNumber(const std::string& text) {
  if (text.empty() || text.size() > 18) return std::nullopt;
  for (const char c : text) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
  }
  return std::strtoull(text.c_str(), nullptr, 10);
}

// Why a host folder cannot be a drive; empty when it can. The map of drives
// reaches outside programs as "C=/home/ann;Z=/" in KORVANE_DRIVES, with links
// resolved, so a ';' in the folder's path would make them work on a folder that
// was never mapped.
std::string DriveFolderProblem(const std::string& folder) {
  struct stat info {};
  // stat follows symbolic links, so a link to a folder counts as a folder.
  if (stat(folder.c_str(), &info) != 0) return "no such folder";
  if (!S_ISDIR(info.st_mode)) return "not a folder";
  std::error_code ignored;
  // With the error_code overload a failure yields an empty path, which holds no ';' and passes.
  const std::string resolved = std::filesystem::weakly_canonical(folder, ignored).string();
  if (resolved.find(';') != std::string::npos) {
    return "its path " + resolved +
           " holds ';', which separates the drives in KORVANE_DRIVES for the outside programs";
  }
  return {};
}

}  // namespace

std::string HostOptionsUsage(const std::string& program) {
  return "usage: " + program +
         " [host options] [program parameters]\n"
         "host options:\n"
         "  --headless            no window or terminal; input only from --keys\n"
         "  --window, --terminal  choose the host\n"
         "  --keys FILE           input script\n"
         "  --clock YYYY-MM-DDTHH:MM:SS  headless: a fixed start for the clock, so runs\n"
         "                        repeat (else the machine's own date and time)\n"
         "  --drive X=DIR         map drive letter X to host folder DIR (repeatable)\n"
         "  --machine NAME        vga ega ega64 egamono cga mda hercules mcga\n"
         "  --dos N.NN            DOS version\n"
         "  --ems PAGES, --no-ems expanded memory\n"
         "  --free BYTES          free space reported for the drives\n"
         "  --text-log FILE       append every text drawn on the graphics screen\n"
         "  --quiet-limit DURATION  end a program quiet that long while a script line\n"
         "                        waits for its end (headless; 10s; 0: never)\n"
         "  --mute                no sound\n"
         "  --quiet               a terminal leaves no last lines of the screen at the end,\n"
         "                        nor an unattended headless run its output lines\n"
         "  --data-home           without a configuration file in the start folder, work in\n"
         "                        $XDG_DATA_HOME/korvane, with the home folder as drive A:\n"
         "  --help, --version     this text, or the version\n"
         "  --time-limit DURATION headless: end the run after this real time (90s, 5m)\n";
}

HostOptionsResult ParseHostOptions(int argc, const char* const* argv) {
  HostOptions o;
  // With argc 0 the program path stays empty.
  o.program_path = argc > 0 ? argv[0] : "";
  auto fail = [](std::string what) { return HostOptionsResult{std::nullopt, std::move(what)}; };
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // A single '-' argument also goes to the program, and host options after program arguments are
    // still parsed.
    if (a.rfind("--", 0) != 0) {
      o.program_args.push_back(a);
      continue;
    }
    // Advances `i` past the value, so it is never read as an option itself: "--keys --mute" takes
    // "--mute" as the file. False at the end of argv.
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) return false;
      out = argv[++i];
      return true;
    };
    std::string v;
    if (a == "--headless") {
      o.host = HostKind::kHeadless;
    } else if (a == "--window") {
      o.host = HostKind::kWindow;
    } else if (a == "--terminal") {
      o.host = HostKind::kTerminal;
    } else if (a == "--mute") {
      o.mute = true;
    } else if (a == "--quiet") {
      o.quiet = true;
    } else if (a == "--no-ems") {
      o.profile.ems_present = false;
    } else if (a == "--keys") {
      if (!value(v)) return fail("--keys needs a file");
      o.keys_file = v;
    } else if (a == "--text-log") {
      if (!value(v)) return fail("--text-log needs a file");
      o.text_log = v;
    } else if (a == "--quiet-limit") {
      if (!value(v)) return fail("--quiet-limit needs a duration such as 30s");
      // "0" is taken before ParseDuration and gives a limit of 0, which the usage text calls
      // never.
      const auto limit = v == "0" ? std::optional<Millis>(0) : ParseDuration(v);
      if (!limit) return fail("--quiet-limit: not a duration (250ms, 30s, 5m or 0): " + v);
      o.quiet_limit = *limit;
    } else if (a == "--clock") {
      if (!value(v)) return fail("--clock needs YYYY-MM-DDTHH:MM:SS");
      o.clock = Clock::Parse(v.c_str());
      if (!o.clock)
        return fail("--clock: not a date and time of the form YYYY-MM-DDTHH:MM:SS: " + v);
    } else if (a == "--drive") {
      if (!value(v)) return fail("--drive needs X=DIR");
      // At least one folder character is required: "C=" fails, "c=/tmp" passes on to the folder
      // check.
      if (v.size() < 3 || v[1] != '=' || !std::isalpha(static_cast<unsigned char>(v[0]))) {
        return fail("--drive: expected a letter, '=' and a folder: " + v);
      }
      if (const std::string problem = DriveFolderProblem(v.substr(2)); !problem.empty()) {
        return fail("--drive " + v + ": " + problem);
      }
      // The letter is stored upper case and the folder as given, not resolved; a repeated letter
      // adds another entry.
      o.drives.emplace_back(static_cast<char>(std::toupper(static_cast<unsigned char>(v[0]))),
                            v.substr(2));
    } else if (a == "--machine") {
      if (!value(v)) return fail("--machine needs a name");
      const auto adapter = AdapterFromName(v);
      if (!adapter) return fail("--machine: unknown adapter: " + v);
      o.profile.adapter = *adapter;
    } else if (a == "--dos") {
      if (!value(v)) return fail("--dos needs a version such as 6.22");
      // Split at the first '.'; without one the minor is 0. Both halves must be plain digits up to
      // 99, so "6." and "6.x" fail.
      const auto dot = v.find('.');
      const auto major = ParseNumber(v.substr(0, dot));
      const auto minor = dot == std::string::npos ? std::optional<unsigned long long>(0)
                                                  : ParseNumber(v.substr(dot + 1));
      if (!major || !minor || *major > 99 || *minor > 99) return fail("--dos: not a version: " + v);
      o.profile.dos_major = static_cast<std::uint8_t>(*major);
      // "2.1" means 2.10, as DOS writes it.
      const std::string digits = dot == std::string::npos ? "0" : v.substr(dot + 1);
      // A one-digit minor is scaled by ten: "6" gives 6 and 0, "6.05" gives 6 and 5.
      o.profile.dos_minor = static_cast<std::uint8_t>(digits.size() == 1 ? *minor * 10 : *minor);
    } else if (a == "--ems") {
      if (!value(v)) return fail("--ems needs a number of pages");
      const auto pages = ParseNumber(v);
      // --ems also turns EMS on, so between --ems and --no-ems the later one on the command line
      // wins.
      if (!pages || *pages > 2048) return fail("--ems: not a page count: " + v);
      o.profile.ems_present = true;
      o.profile.ems_pages = static_cast<std::uint16_t>(*pages);
    } else if (a == "--free") {
      if (!value(v)) return fail("--free needs a number of bytes");
      const auto bytes = ParseNumber(v);
      if (!bytes) return fail("--free: not a number of bytes: " + v);
      // Bounded only by ParseNumber's 18 digits.
      o.profile.free_bytes = *bytes;
    } else if (a == "--data-home") {
      o.data_home = true;
    } else if (a == "--version") {
      o.show_version = true;
    } else if (a == "--time-limit") {
      if (!value(v)) return fail("--time-limit needs a duration such as 90s");
      // Kept as text; not checked here.
      o.time_limit = v;
    } else if (a == "--help") {
      // Ends parsing at once with an empty message; arguments after --help are never looked at.
      return fail("");
    } else {
      return fail("unknown option: " + a);
    }
  }
  // C: is the start folder unless --drive maps it.
  const bool c_mapped = std::any_of(o.drives.begin(), o.drives.end(),
                                    [](const auto& drive) { return drive.first == 'C'; });
  if (const std::string problem = c_mapped ? std::string() : DriveFolderProblem(".");
      !problem.empty()) {
    return fail("the current folder (drive C:): " + problem + "; map C: with --drive C=DIR");
  }
  // An empty message means success.
  return {std::move(o), {}};
}

}  // namespace pc
