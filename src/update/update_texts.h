/*
 * Constant texts of the update utility, read by the screen, the menu loop, the update steps and
 * the run-time error report. The order of each array is what the code indexes by: menu items by
 * item number minus one, setting labels by field number minus one. The error table is searched by
 * code, with the unknown text as the fallback.
 */
#pragma once
// The update utility's own texts, as its DOS program showed them: the screen,
// the menu, the settings, the steps of a run and the run-time error report.

#include <array>
#include <string_view>

namespace korvane::update::texts {

inline constexpr std::string_view kTitle = "VIRUS LIST UPDATE UTILITY 3.00";
inline constexpr std::string_view kMainMenu = "** MAIN MENU **";
inline constexpr std::string_view kSettings = "Settings:";
inline constexpr std::string_view kEscReturns = " Press [ESC] To Return To Main Menu ";
inline constexpr std::string_view kYesNo = "YES NO";
// Indexed by item - 1, so "Begin Update", "Change Settings" and "Return to DOS" are items 1, 2 and
// 3 of MenuLoop.
inline constexpr std::array<std::string_view, 3> kMenuItems = {"Begin Update", "Change Settings",
                                                               "Return to DOS"};
// Each label is 27 characters long, so written from column 31 it ends at column 57, just before
// the values at column 59. Their order is fields 1 to 6 of EditSettings.
inline constexpr std::array<std::string_view, 6> kSettingLabels = {
    "File path to config file  :", "File name of config file  :", "File path to virus list   :",
    "File name of virus list   :", "Include ALL viruses       :", "Include \"extinct\" viruses :",
};

// The steps of a run.
inline constexpr std::string_view kReadingConfig = "Reading In Korvane Configuration File . . .  ";
inline constexpr std::string_view kReadingList = "Reading In Virus List . . .  ";
inline constexpr std::string_view kWritingList = "Writing New Virus List . . .  ";
inline constexpr std::string_view kDone = "DONE";
// Followed by kCheckFilePath, for example "ERROR : Can't find C:\KORVANE.CFG! Check file path."
inline constexpr std::string_view kErrorCantFind = "ERROR : Can't find ";  // then the file
inline constexpr std::string_view kCheckFilePath = "! Check file path.";
inline constexpr std::string_view kErrorLead = "ERROR : ";
inline constexpr std::string_view kCantCorrectConfig = "ERROR : Can't correct configuration file.";
inline constexpr std::string_view kUpdated = "Virus List Successfully Updated!";
inline constexpr std::string_view kBackupKept = "Old Configuration File Kept As ";

// The run-time error report.
inline constexpr std::string_view kRunErrorHeading = "A DOS RUNTIME ERROR OCCURED!";
// The "=" is at character 15 in all three labels, so the report's values line up.
inline constexpr std::string_view kErrorAddress = "Error Address = $";
inline constexpr std::string_view kErrorCode = "Error Code    = ";
inline constexpr std::string_view kErrorDescription = "Description   = ";
struct RunErrorText {
  // RunErrorDescription compares this int with its std::uint16_t code.
  int code;
  std::string_view text;
};
// The size 11 must equal the number of entries; more initializers than that would not compile.
inline constexpr std::array<RunErrorText, 11> kRunErrorTexts = {{
    {2, "File Not Found"},
    {3, "Path Not Found"},
    {5, "File Access Denied"},
    {6, "Invalid File Handle"},
    {8, "Not Enough Memory"},
    {12, "Invalid File Access Code"},
    {15, "Invalid Drive Identifier"},
    {100, "Disk Read Error"},
    {101, "Disk Write Error"},
    {202, "Stack Overflow Error"},
    {203, "Heap Overflow Error"},
}};
// Returned for any code not in the table, for example 4.
inline constexpr std::string_view kUnknownRunError = "***";

}  // namespace korvane::update::texts
