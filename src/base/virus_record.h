#pragma once
// The virus record as it is stored behind the configuration header, and the 30
// built-in entries every virus list starts with. Both programs include this
// header; it needs nothing but the text library's record types.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/text/fixed_string.h"
#include "base/text/record_bytes.h"

namespace korvane {

// 67 bytes, packed.
struct VirusRecord {
  text::FixedString<24> Name;          // mixed case allowed
  text::FixedString<12> VirusId;       // with its square brackets: "[JERU]"; "[]" for none
  text::FixedString<12> Disinfector;   // shown only
  text::FixedString<12> SizeIncrease;  // free text: "1808", "N/A", "???"
  text::Le16 Characteristics;          // bits 0-9
  std::uint8_t Damage = 0;             // bits 0-5
};
inline constexpr std::size_t kVirusRecordSize = 67;
static_assert(sizeof(VirusRecord) == kVirusRecordSize);
static_assert(offsetof(VirusRecord, VirusId) == 25);
static_assert(offsetof(VirusRecord, Disinfector) == 38);
static_assert(offsetof(VirusRecord, SizeIncrease) == 51);
static_assert(offsetof(VirusRecord, Characteristics) == 64);
static_assert(offsetof(VirusRecord, Damage) == 66);

// 30 bytes per entry: the identifier is kept without its brackets.
struct BuiltInVirusEntry {
  text::FixedString<13> Name;
  text::FixedString<7> Id;
  text::Le16 Characteristics;
  text::FixedString<4> SizeIncrease;
  std::uint8_t Damage = 0;
};
static_assert(sizeof(BuiltInVirusEntry) == 30);

inline constexpr std::uint16_t BuiltInVirusCount = 30;

inline constexpr std::array<BuiltInVirusEntry, BuiltInVirusCount> BuiltInVirusTable = {{
    {"1260", "1260", 0x0012, "1260", 0x20},         {"1701/Cascade", "170X", 0x0016, "1701", 0x30},
    {"1704 Format", "170X", 0x0016, "1704", 0x34},  {"1704/CASCADE", "170X", 0x0016, "1704", 0x30},
    {"4096", "4096", 0x007D, "4096", 0x3A},         {"Alameda", "ALAMEDA", 0x0084, "N/A", 0x01},
    {"Ashar", "BRAIN", 0x0084, "N/A", 0x01},        {"Brain", "BRAIN", 0x0084, "N/A", 0x01},
    {"CASCADE-B", "170X", 0x0016, "1704", 0x30},    {"Dark Avenger", "DAV", 0x007C, "1800", 0x38},
    {"Disk Killer", "KILLER", 0x0184, "N/A", 0x37}, {"EDV", "EDV", 0x0385, "N/A", 0x11},
    {"Fish-6", "FISH", 0x007F, "3584", 0x38},       {"Invader", "INVADER", 0x01F6, "4096", 0x3B},
    {"Jerusalem", "JERU", 0x0074, "1808", 0x30},    {"Jerusalem-B", "JERU", 0x0074, "1808", 0x30},
    {"Joshi", "JOSHI", 0x0385, "N/A", 0x13},        {"New Jerusalem", "JERU", 0x0074, "1808", 0x30},
    {"Payday", "PAYDAY", 0x0074, "1808", 0x20},     {"Ping Pong", "PING", 0x0084, "N/A", 0x11},
    {"Ping Pong-B", "PING", 0x0184, "NA", 0x11},    {"Slow", "SLOW", 0x0076, "1721", 0x38},
    {"Stoned", "STONED", 0x0284, "N/A", 0x19},      {"Sunday", "SUNDAY", 0x0074, "1636", 0x30},
    {"SURIV03", "SURIVB", 0x0074, "???", 0x30},     {"V800", "V800", 0x0017, "NONE", 0x38},
    {"VACSINA", "VACS", 0x0074, "1206", 0x30},      {"Vienna-B", "VIENNA", 0x0010, "648", 0x20},
    {"Vienna/648", "VIENNA", 0x0010, "648", 0x20},  {"Whale", "WHALE", 0x007F, "9216", 0x3A},
}};

// The record a built-in entry becomes: the identifier in brackets, the
// disinfector "CLEAN-UP".
inline VirusRecord BuiltInVirusRecord(const BuiltInVirusEntry& e) {
  VirusRecord r;
  r.Name = e.Name.view();
  r.VirusId = "[" + e.Id.str() + "]";
  r.Disinfector = "CLEAN-UP";
  r.SizeIncrease = e.SizeIncrease.view();
  r.Characteristics = e.Characteristics;
  r.Damage = e.Damage;
  return r;
}

}  // namespace korvane
