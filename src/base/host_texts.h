#pragma once
// The texts of both programs that the DOS programs never had: what this
// system's own additions (the batch form, command-line checks, new refusals)
// print. New texts of that kind go here, never as literals in the code; the
// DOS programs' own texts stay in the message table and the utility's text file.

#include <string_view>

namespace korvane::host_texts {

// The update utility's batch form.
inline constexpr std::string_view kBatchUsage =
    "batch form (no screen; exit status 0 success, 1 error of the run, 2 wrong usage):\n"
    "  --batch               one update run, progress on standard output\n"
    "  --config FILE         the configuration file (*.CFG; else found as the menu finds it)\n"
    "  --list FILE           the virus list (else found as the menu finds it)\n"
    "  --all, --extinct      include all viruses, include extinct ones\n";
inline constexpr std::string_view kBatchNeedsAFile = " needs a file";  // after the option
inline constexpr std::string_view kBatchWithoutScreen = "--batch runs without a screen or a script";
inline constexpr std::string_view kBatchOnNoDrive = " lies on no drive";  // after the file
inline constexpr std::string_view kBatchConfigNotCfg =
    "the configuration file's name must end in .CFG";

// A virus list without its start line: the run stops instead of importing nothing.
inline constexpr std::string_view kNotAVirusList =
    " is not a virus list: it has no \"V V V\" line.";

}  // namespace korvane::host_texts
