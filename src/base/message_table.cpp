/*
 * Builds the message block at compile time and reads texts out of it. The block starts with eight
 * signature bytes and a little-endian block size at byte 16, then an offset table at
 * kMessageOffsetsAt, then the texts' bytes without separators from kMessageTextsAt. GetMessage
 * turns a section and item into a text number through kMessageSectionBase and cuts the text out
 * between two neighbouring offsets. ReplaceFirst, HexWord, WeightedChecksum and ErrorText build
 * the programs' messages and error reports on these texts.
 */
#include "base/message_table.h"

#include "base/message_ids.h"

namespace korvane {
namespace {

// The texts in their order; text k of the block is entry k - 1.
constexpr std::array<std::string_view, kMessageTextCount> kTexts = {
    "",  // 1: no section
    // Section 0: Scanner switches (from text 2)
    "NLZ",
    "D",
    "M",
    "A",
    "E",
    "NOMEM",
    "MANY",
    "UNATTEND",
    "SUB",
    "AV",
    "RV",
    "CV",
    "X",
    "REPORT",
    "EXT",
    "NOPAUSE",
    // Section 1: Disinfector switches (from text 18)
    "A",
    "E",
    "NOMEM",
    "MANY",
    "REPORT",
    "NOPAUSE",
    // Section 2: Main menu items (from text 24)
    "Virus/Net Scan",
    "Clean Up",
    "Information",
    "Set Up",
    "DOS Shell",
    "Quit",
    // Section 3: Quick-key labels (from text 30)
    "F1:Scan Drive *",
    "F2:Scan Drive *",
    "F3:Scan Drive *",
    "F4:Scan Drive *",
    // Section 4: Virus/Net Scan option labels (from text 34)
    "Disk Drive....................... :",
    "Skip inside scan of LZEXE files.. :",
    "Overwrite & delete infected files :",
    "Scan memory for all viruses...... :",
    "Scan all files................... :",
    "Scan listed overlays............. :",
    "Skip memory scan................. :",
    "Scan Multiple floppies........... :",
    "Scan network using error handler. :",
    "Scan subdirectories.............. :",
    "Add validation codes............. :",
    "Remove validation codes.......... :",
    "Check validation codes........... :",
    "Search for extinct viruses....... :",
    "Generate Scan report............. :",
    "Use external virus data file..... :",
    "Pause on full screen............. :",
    "Attempt automatic Clean Up....... :",
    "Overlay extension list........... :",
    "Report file name................. :",
    "External virus data file name.... :",
    "File path to scan................ :",
    // Section 5: Clean Up option labels (from text 56)
    "Disk Drive............. :",
    "Check all files........ :",
    "Clean listed overlays.. :",
    "Skip memory scan....... :",
    "Clean multiple floppies :",
    "Generate CleanUp report :",
    "Pause on full screen... :",
    "Virus Name............. :",
    "Overlay extension list. :",
    "Report file name....... :",
    "File path to clean..... :",
    // Section 6: Information screen key labels (from text 67)
    "F10: List",
    "Esc: Return",
    // Section 7: Information screen labels (from text 69)
    "Virus Name........... :",
    "Virus ID............. :",
    "Disinfector.......... :",
    "Increase in file size :",
    "Characteristics :",
    "Damage done by virus :",
    // Section 8: Characteristics and damage texts (from text 75)
    "Virus Uses STEALTH Techniques",
    "Virus Uses Self-Encryption",
    "Virus Remains Resident",
    "Infects COMMAND.COM",
    "Infects COM Files",
    "Infects EXE Files",
    "Infects COM and EXE Files",
    "Infects Overlay Files",
    "Infects COM and Overlay Files",
    "Infects EXE and Overlay Files",
    "Infects COM, EXE and Overlay Files",
    "Infects Floppy Disk Boot Sector",
    "Infects Fixed Disk Boot Sector",
    "Infects Floppy and Fixed Disk Boot Sector",
    "Infects Fixed Disk Partition Table",
    "Corrupts or overwrites the boot sector",
    "Corrupts data files",
    "Formats or overwrites all/part of disk",
    "Directly or indirectly corrupts file linkage",
    "Affects system run-time operation",
    "Corrupts program or overlay files",
    // Section 9: Set Up menu items (from text 96)
    "Program",
    "Virus/Net Scan",
    "Clean Up",
    "Virus List",
    "Save Set Up",
    // Section 10: Program set-up labels (from text 101)
    "Virus Scan/Net Scan/Clean Up directory path :",
    "Virus Scan program file name............... :",
    "Net Scan program file name................. :",
    "Clean Up program file name................. :",
    "Password................................... :",
    "Lock configuration options................. :",
    "Local disk drive list...................... :",
    "Network disk drive list.................... :",
    "Quick-key Scan disk drives................. :",
    "Color setting.............................. :",
    "Screen saver time lapse (minutes).......... :",
    // Section 11: Virus list editor key labels (from text 112)
    "F1 : Add",
    "F2 : Edit",
    "F3 : Remove",
    // Section 12: Virus record form labels (from text 115)
    "Name........... :",
    "ID............. :",
    "Disinfector.... :",
    "Characteristics :",
    "Size Increase.. :",
    "Damage......... :",
    // Section 13: Virus list editor titles (from text 121)
    "Virus To Add",
    "Virus To Edit",
    "Virus To Remove",
    // Section 14: Button texts (from text 124)
    "Yes",
    "No",
    "Continue",
    "F10: Okay",
    "Esc: Cancel",
    // Section 15: Start-up text (from text 129)
    "Korvane &",
    "Version *",
    "Menu shell for virus scanners and disinfectors",
    "Scan, clean up and keep your virus list in one place",
    "",
    // Section 16: Status panel and progress texts (from text 134)
    "VIRUS DETECTED!",
    "Execute Clean Up",
    "sequence?",
    "Writing",
    "Configuration",
    "File...",
    "QUIT",
    "Are you sure?",
    "Running",
    "Virus Scan...",
    "Net Scan...",
    "Running",
    "Clean Up...",
    // Section 17: Message box texts (from text 147)
    "Sorry, but I can't do that.",
    "* is not in the specified",
    "directory or DOS search path.",
    "Sorry, but I can't do that.",
    "A DOS ERROR OCCURED!",
    "User aborted Clean Up with Ctrl-Break",
    "CLEAN UP QUEUE STILL HAS DATA!",
    "Do you wish to continue with the",
    "Clean Up sequence?",
    "KORVANE OPTIONS ARE LOCKED!",
    "PASSWORD ACCESS IS REQUIRED.",
    "Password",
    "Korvane configuration has changed.",
    "Do you wish to save new configuration?",
    // Section 18: Start-up failure texts (from text 161)
    "Sorry. Can't run program.",
    "* compatible video adapter required",
    "DOS 2.1 or later required",
    "Insufficient memory for video buffering",
    "Obsolete configuration file, use UPDATE utility",
    // Section 19: Run-time error screen labels (from text 166)
    "A DOS RUNTIME ERROR OCCURED!",
    "Error Address =",
    "Error Code    =",
    "Description   =",
    // Section 20: Error descriptions (from text 170)
    "Invalid DOS function code",
    "File not found",
    "Path not found",
    "Too many open files",
    "File access denied",
    "Invalid file handle",
    "Memory control blocks destroyed",
    "Not enough memory",
    "Invalid memory block address",
    "Invalid environment",
    "Invalid format",
    "Invalid file access code",
    "Invalid data",
    "Unknown unit",
    "Invalid disk drive",
    "Cannot remove current directory",
    "Cannot rename across drives",
    "No more files",
    "Disk is write-protected",
    "Drive not ready",
    "Unknown command",
    "CRC error in data",
    "Bad drive request structure length",
    "Disk seek error",
    "Unknown media type",
    "Sector not found",
    "Printer out of paper",
    "Device write fault",
    "Device read fault",
    "Hardware failure",
    "File sharing violation",
    "File lock violation",
    "Invalid disk change",
    "FCB unavailable",
    "File sharing buffer exceeded",
    "Disk read error",
    "Disk write error",
    "File not assigned",
    "File not open",
    "File not open for input",
    "File not open for output",
    "Invalid numeric format",
    "Division by zero",
    "Range checking error",
    "Stack overflow error",
    "Heap overflow error",
    "Invalid pointer operation",
    "Floating point overflow",
    "Floating point underflow",
    "Invalid floating point operation",
    "Overlay manager not installed",
    "Overlay file read error",
    // Section 21: DOS shell and report header texts (from text 222)
    "Type EXIT to return to Korvane ...",
    "Report Date : MM/DD/YYYY",
    "       Time :",
    // Section 22: Output recognition texts (from text 225)
    "  Found",
    "active in memory.",
    "in",
    "(H = Help)",
    "Scanning",
    "^C",
};

// Stores a 16-bit value low byte first, the order OffsetEntry reads back.
constexpr void Put16(std::array<std::uint8_t, kMessageBlockSize>& b, std::size_t at,
                     std::size_t v) {
  b[at] = static_cast<std::uint8_t>(v & 0xFF);
  b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

// Each offset is the running sum of the lengths of the texts before it.
constexpr std::array<std::uint8_t, kMessageBlockSize> BuildBlock() {
  // Bytes not written below stay 0, among them bytes 8 to 15 and the space after the texts.
  std::array<std::uint8_t, kMessageBlockSize> b{};
  // The same eight characters as kConfigSignature.
  constexpr std::string_view kSignature = "KV-03.00";
  for (std::size_t i = 0; i < kSignature.size(); ++i) {
    b[i] = static_cast<std::uint8_t>(kSignature[i]);
  }
  Put16(b, 16, kMessageBlockSize);
  // Entry k holds where text k + 1 begins, counted from kMessageTextsAt: for the first texts, ""
  // then "NLZ" then "D", entries 0, 1 and 2 hold 0, 0 and 3.
  std::size_t offset = 0;
  for (std::size_t k = 0; k < kTexts.size(); ++k) {
    Put16(b, kMessageOffsetsAt + 2 * k, offset);
    for (const char c : kTexts[k]) b[kMessageTextsAt + offset++] = static_cast<std::uint8_t>(c);
  }
  // One entry past the last text holds the total length, so every text, the last included, has an
  // end offset and its length is always the next entry minus its own.
  Put16(b, kMessageOffsetsAt + 2 * kTexts.size(), offset);
  return b;
}

constexpr std::size_t TextAreaUsed() {
  std::size_t n = 0;
  for (const auto t : kTexts) n += t.size();
  return n;
}
// Keeps every text byte BuildBlock writes inside the block, so texts added to kTexts that overflow
// it stop the build.
static_assert(TextAreaUsed() <= kMessageBlockSize - kMessageTextsAt);

constexpr std::array<std::uint8_t, kMessageBlockSize> kBlock = BuildBlock();

std::size_t OffsetEntry(std::size_t k) {
  // Reads entry k back, low byte first.
  return kBlock[kMessageOffsetsAt + 2 * k] |
         static_cast<std::size_t>(kBlock[kMessageOffsetsAt + 2 * k + 1]) << 8;
}

}  // namespace

const std::array<std::uint8_t, kMessageBlockSize>& MessageBlock() {
  return kBlock;
}

std::string_view MessageSignature() {
  // The first eight bytes, with no length byte or terminator.
  return {reinterpret_cast<const char*>(kBlock.data()), 8};
}

std::string GetMessage(int section, int item) {
  // Callers pass items of the section; anything else reads an empty text rather
  // than outside the block.
  if (section < 0 || section >= static_cast<int>(kMessageSectionBase.size())) return {};
  // Text number n is the section's base plus the item; an item past the section's end is not
  // refused here and reads a text of a later section.
  const int n = kMessageSectionBase[static_cast<std::size_t>(section)] + item;
  if (n < 1 || n > static_cast<int>(kMessageTextCount)) return {};
  // Text n runs from entry n - 1 to entry n: in a section whose base is 1, item 1 is text 2 and
  // reads offsets 0 to 3, "NLZ". Equal entries give an empty text, as for text 1.
  const std::size_t start = OffsetEntry(static_cast<std::size_t>(n - 1));
  const std::size_t end = OffsetEntry(static_cast<std::size_t>(n));
  return std::string(reinterpret_cast<const char*>(kBlock.data() + kMessageTextsAt + start),
                     end - start);
}

std::string ReplaceFirst(std::string_view pattern, std::string_view replacement,
                         std::string_view text) {
  std::string out(text);
  // An empty pattern counts as no match; without a match the text comes back unchanged and not
  // shortened.
  const auto at = pattern.empty() ? std::string::npos : out.find(pattern);
  if (at == std::string::npos) return out;
  // Only the first match is replaced: "*" in "* compatible video adapter required" with "VGA"
  // gives "VGA compatible video adapter required".
  out.replace(at, pattern.size(), replacement);
  // A replacement that makes the text longer than 255 characters is cut to 255.
  if (out.size() > 255) out.resize(255);
  return out;
}

std::string HexWord(std::uint16_t value) {
  constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out = "$";
  // Four uppercase digits, highest nibble first and always with leading zeros: 255 gives "$00FF",
  // 0x1A2B gives "$1A2B".
  for (int shift = 12; shift >= 0; shift -= 4) out += kDigits[(value >> shift) & 0xF];
  return out;
}

std::uint16_t WeightedChecksum(std::string_view text) {
  std::uint16_t sum = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Each byte, read as unsigned so characters above 127 count 128 to 255, is weighted by its
    // position from 1, and the sum wraps at 65536: "AB" gives 1 × 65 + 2 × 66 = 197; an empty text
    // gives 0.
    sum = static_cast<std::uint16_t>(sum + (i + 1) * static_cast<unsigned char>(text[i]));
  }
  return sum;
}

std::string ErrorText(std::uint16_t code) {
  // Maps each known error code onto an item of section 20; the items follow the texts' order
  // there, so several code ranges are shifted to reach them.
  int item = 0;
  if (code >= 1 && code <= 19) {
    // Codes 1 to 19 are their own items, 19 being "Disk is write-protected".
    item = code;
  } else if (code == 20 || code == 151) {
    // Codes 20 and 151 share item 14, "Unknown unit".
    item = 14;
  } else if (code >= 21 && code <= 36) {
    // Codes 21 to 36 give items 20 to 35: 21 is "Drive not ready", 36 "File sharing buffer
    // exceeded".
    item = code - 1;
  } else if (code >= 100 && code <= 106) {
    // Codes 100 to 106 give items 36 to 42: 104 is "File not open for input".
    item = code - 64;
  } else if (code == 150) {
    // Code 150 shares item 19 with code 19.
    item = 19;
  } else if (code >= 152 && code <= 162) {
    // Codes 152 to 162 give items 20 to 30, the same texts as codes 21 to 31: 152 is "Drive not
    // ready".
    item = code - 132;
  } else if (code >= 200 && code <= 209) {
    // Codes 200 to 209 give the last ten items, 43 to 52: 200 is "Division by zero".
    item = code - 157;
  } else {
    return "???";
  }
  return GetMessage(kMsgRunErrorTexts, item);
}

}  // namespace korvane
