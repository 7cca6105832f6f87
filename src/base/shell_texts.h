#pragma once
// The shell's own texts that stand outside the message table, as its DOS
// program had them: the panel's fixed words, the edition and version in the
// start-up lines, and the lines printed while the configuration is read.

#include <string_view>

namespace korvane::shell_texts {

inline constexpr std::string_view kPanelTitle = "Korvane";
inline constexpr std::string_view kPanelMainMenu = "Main Menu";
inline constexpr std::string_view kPanelScreen = "Screen";
inline constexpr std::string_view kPanelMenu = "Menu";
inline constexpr std::string_view kEditionName = "EGA";  // also the adapter it needs
inline constexpr std::string_view kVersionText = "3.00";

inline constexpr std::string_view kReadingConfig = "Reading Configuration File . . .\r\n";
inline constexpr std::string_view kCreatingConfig = "Creating Configuration File . . .\r\n";
inline constexpr std::string_view kNoOverlay = "Can't find program overlay file";

}  // namespace korvane::shell_texts
