#pragma once
// The virus list browser: a scrolling window of virus names with a scroll bar.
// As a picker (anywhere but the Set Up menu's place) it only moves a cursor and
// hands back the record chosen with F10.

#include <cstdint>

namespace korvane {

class Shell;

// The Set Up menu opens the browser here, as the virus list editor.
inline constexpr int kVirusEditorX = 80;
inline constexpr int kVirusEditorY = 48;

// `number`: on entry the record to start on (brought into the list), on an F10
// exit the record under the cursor; unchanged on Esc.
void BrowseVirusList(Shell& shell, int x, int y, std::uint16_t& number);

}  // namespace korvane
