/*
 * Turns the /EXT data file and KORVANE_SCAN_MAX into engine inputs. Each function returns an empty
 * list when its setting is absent, and the values when the setting is usable. When the setting is
 * unusable it reports one line and returns nothing (nullopt).
 */
#include "clamav/engine_setup.h"

#include <errno.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

#include "clamav/bridge_texts.h"
#include "clamav/names.h"

namespace outside {

std::optional<std::vector<std::string>> DataFilesOf(const CommandTail& tail, const DriveMap& drives,
                                                    Report& report) {
  const auto name = tail.Value("EXT");
  if (!name) return std::vector<std::string>{};
  const auto host = drives.ToHost(*name);
  struct stat info {};
  // A name that maps to no host path counts as missing; stat follows links, so a link to a regular
  // file is accepted.
  const int error = !host ? ENOENT : stat(host->c_str(), &info) == 0 ? 0 : errno;
  if (error == ENOENT || error == ENOTDIR) {
    report.Line(texts::DataFileMissing(PlainLine(*name)));
  } else if (error != 0) {
    report.Line(texts::DataFileUnusable(PlainLine(*name), std::strerror(error)));
  } else if (!S_ISREG(info.st_mode)) {
    report.Line(texts::DataFileUnusable(PlainLine(*name), texts::kNoFile));
  } else {
    return std::vector<std::string>{*host};
  }
  return std::nullopt;
}

std::optional<std::vector<std::string>> LimitOptions(Report& report) {
  const char* value = std::getenv("KORVANE_SCAN_MAX");
  if (!value || !*value) return std::vector<std::string>{};
  char* end = nullptr;
  errno = 0;
  unsigned long long megabytes = std::strtoull(value, &end, 10);
  const std::string unit = Upper(end ? end : "");
  // The leading-digit test rejects a sign or blank that strtoull would skip or accept; the unit is
  // compared upper-cased, so "500m" counts as "500M".
  if (end == value || !std::isdigit(static_cast<unsigned char>(*value)) || errno != 0 ||
      (unit != "" && unit != "M" && unit != "G") || megabytes == 0) {
    report.Line(texts::BadScanMax(PlainLine(value)));
    return std::nullopt;
  }
  // "2G" becomes 2048 here and 2047M below; more than 4096 G is held at 4096*1024 before any
  // multiply, so the product cannot wrap.
  if (unit == "G") megabytes = megabytes > 4096 ? 4096 * 1024 : megabytes * 1024;
  const std::string size = std::to_string(std::min<unsigned long long>(megabytes, 2047)) + "M";
  return std::vector<std::string>{"--max-filesize=" + size, "--max-scansize=" + size};
}

}  // namespace outside
