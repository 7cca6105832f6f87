#pragma once
// One field of a dialog, as a row of the dialog's table: its label, its kind,
// what its editor takes, how its value is shown, its click zone and the
// configuration value it edits. The Virus/Net Scan and Clean Up options and the
// Program set-up are each a table of these rows. A row's place in its table is
// its line in the window and the number its click reports; nothing else hangs
// on that place, so a row can stand anywhere in its table.

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "base/config_record.h"
#include "base/key_codes.h"
#include "base/message_table.h"

namespace pc {
class Dos;
}

namespace korvane {

namespace screen {
class Dialogs;
}

enum class FieldKind {
  kDrive,   // a drive letter from the drive lists; run mode only
  kPath,    // the path of the target: stored at once, not a working copy; run mode only
  kFlag,    // YES or NO
  kText,    // a text of at most `capacity` characters
  kNumber,  // a number of at most `capacity` digits, from 0 to `most`
  kList,    // a virus chosen from the virus list
};

// When a field can be reached.
enum class FieldReach {
  kAlways,
  kLocalDrive,    // in run mode only while the drive is local
  kNetworkDrive,  // in run mode only while it is a network drive
  kNever,         // shown only: dimmed, its value right behind its label
};

// What a changed value does when the dialog is confirmed: marks the
// configuration changed, moves the outside programs (they are sought again),
// or neither.
enum class ChangeEffect { kChanges, kMovesPrograms, kQuiet };

// A value of the configuration record, read and written in the dialog's working
// copy of the record: copied in when the dialog opens, compared with the record
// and copied back when it is confirmed. One pair of the accessors is set.
struct ConfigValue {
  bool (*yes)(const ConfigRecord&) = nullptr;  // a flag
  void (*set_yes)(ConfigRecord&, bool) = nullptr;
  std::string_view (*text)(const ConfigRecord&) = nullptr;  // a text
  void (*set_text)(ConfigRecord&, std::string_view) = nullptr;
  int (*number)(const ConfigRecord&) = nullptr;  // a number
  void (*set_number)(ConfigRecord&, int) = nullptr;
  // A text the record keeps scrambled: the working copy holds it in the clear,
  // compared in the clear and scrambled anew with every store.
  std::string (*decode)(std::string_view stored) = nullptr;
  std::string (*encode)(std::string_view clear, std::uint32_t seed) = nullptr;
};

// The working copy of `value` taken from `record`.
void LoadValue(const ConfigValue& value, ConfigRecord& working, const ConfigRecord& record);
bool ValueDiffers(const ConfigValue& value, const ConfigRecord& working,
                  const ConfigRecord& record);
void StoreValue(const ConfigValue& value, const ConfigRecord& working, ConfigRecord& record,
                std::uint32_t seed);

// The values of the record by member; a switch by its number (from 1).
template <auto Member>
inline constexpr ConfigValue kFlagValue = {
    .yes = [](const ConfigRecord& r) -> bool { return r.*Member; },
    .set_yes = [](ConfigRecord& r, bool yes) { r.*Member = yes; }};
template <std::size_t K>
inline constexpr ConfigValue kScanSwitch = {
    .yes = [](const ConfigRecord& r) -> bool { return r.ScanSwitches[K - 1]; },
    .set_yes = [](ConfigRecord& r, bool yes) { r.ScanSwitches[K - 1] = yes; }};
template <std::size_t K>
inline constexpr ConfigValue kCleanSwitch = {
    .yes = [](const ConfigRecord& r) -> bool { return r.CleanSwitches[K - 1]; },
    .set_yes = [](ConfigRecord& r, bool yes) { r.CleanSwitches[K - 1] = yes; }};
template <auto Member>
inline constexpr ConfigValue kTextValue = {
    .text = [](const ConfigRecord& r) { return (r.*Member).view(); },
    .set_text = [](ConfigRecord& r, std::string_view text) { r.*Member = text; }};
template <auto Member>
inline constexpr ConfigValue kNumberValue = {
    .number = [](const ConfigRecord& r) -> int { return r.*Member; },
    .set_number = [](ConfigRecord& r, int n) { r.*Member = static_cast<std::uint16_t>(n); }};

// The characters a file name or path field of the options takes: letters come
// in upper case, and blanks and colons cannot be typed.
inline constexpr std::string_view kOptionTextChars =
    "$@.!&#%'()-@^{}~0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ\\";
inline std::string OptionTextChars(const ConfigRecord&) {
  return std::string(kOptionTextChars);
}
// A typed text without its blanks.
std::string WithoutBlanks(std::string_view typed);
// A typed path without its blanks, with a "\" in front when it has none.
std::string NormalisePath(std::string_view typed);

struct FieldRow {
  MessageId label{};
  FieldKind kind = FieldKind::kFlag;
  // The record's value it edits; none for the drive, the path and the list,
  // which the dialog keeps itself.
  const ConfigValue* value = nullptr;
  int capacity = 0;    // characters (digits) its editor takes
  int visible = 20;    // characters its editor shows
  int shown = 20;      // characters its value is shown in, padded with blanks
  int most = 0;        // kNumber: the largest value taken
  int zone_width = 0;  // pixels of its click zone from the value's left; 0: none
  // What can be typed, from the working values (a drive list takes the letters
  // the other list lacks).
  std::string (*letters)(const ConfigRecord& working) = OptionTextChars;
  // The typed text as it is kept; as typed when null.
  std::string (*tidy)(std::string_view typed) = nullptr;
  // A tidied text this refuses is not kept (a folder that holds nothing).
  bool (*takes)(pc::Dos& dos, std::string_view text) = nullptr;
  bool masked = false;  // typed and shown as X's
  // A flag that can be YES only while this text is not empty, and turns NO when
  // that text's editor leaves it empty.
  const ConfigValue* needs = nullptr;
  FieldReach reach = FieldReach::kAlways;
  ChangeEffect effect = ChangeEffect::kChanges;
};

// The rows of the options dialogs: a drive or a flag has a short click zone.
inline constexpr int kShortZoneWidth = 48;
constexpr FieldRow DriveRow(MessageId label) {
  return {.label = label, .kind = FieldKind::kDrive, .zone_width = kShortZoneWidth};
}
constexpr FieldRow FlagRow(MessageId label, const ConfigValue& value,
                           FieldReach reach = FieldReach::kAlways) {
  return {.label = label,
          .kind = FieldKind::kFlag,
          .value = &value,
          .shown = 3,
          .zone_width = kShortZoneWidth,
          .reach = reach};
}
// A text row for a member of the record, as long as the member holds.
template <auto Member>
constexpr FieldRow TextRow(MessageId label, int zone_width) {
  using Field = std::remove_reference_t<decltype(std::declval<ConfigRecord&>().*Member)>;
  return {.label = label,
          .kind = FieldKind::kText,
          .value = &kTextValue<Member>,
          .capacity = static_cast<int>(Field::kCapacity),
          .zone_width = zone_width};
}
constexpr FieldRow PathRow(MessageId label, int capacity, int zone_width) {
  return {.label = label,
          .kind = FieldKind::kPath,
          .capacity = capacity,
          .zone_width = zone_width,
          .tidy = NormalisePath};
}
constexpr FieldRow ListRow(MessageId label, int zone_width) {
  return {.label = label, .kind = FieldKind::kList, .zone_width = zone_width};
}

// A flag, text or number row's working value as its field shows it, not yet
// padded: YES or NO, the text (an X for each character of a masked one), the
// number.
std::string ValueText(const FieldRow& row, const ConfigRecord& working,
                      const screen::Dialogs& dialogs);
// `text` cut and padded to the row's `shown` width.
std::string ShownIn(const FieldRow& row, std::string_view text);
// A field that cannot be reached: its label, a blank and the first `shown`
// characters of `text`.
std::string ShownBehindLabel(const FieldRow& row, std::string_view text);

// Whether a flag row may be YES with these working values.
bool MayBeYes(const FieldRow& row, const ConfigRecord& working);
// Runs a text row's editor at (x, y) on the working copy and keeps what the row
// takes; then each flag of `rows` that needs this text, now empty, turns NO and
// `turned_no` is told its field number (from 1). The key that ended the editor.
keys::KeyCodeValue EditTextRow(screen::Dialogs& dialogs, pc::Dos& dos,
                               std::span<const FieldRow> rows, int field, int x, int y,
                               ConfigRecord& working,
                               const std::function<void(int field)>& turned_no);

}  // namespace korvane
