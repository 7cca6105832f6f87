#pragma once
// The password prompt of the locked options: a message box with a field that
// shows one "X" per typed character. A wrong password empties the field for the
// next attempt; Esc gives up.

#include <cstdint>
#include <optional>
#include <string_view>

namespace pc {
class Machine;
}

namespace korvane {

namespace screen {
class Dialogs;
class GraphicsScreen;
}  // namespace screen

// True when the typed password equals the stored one (`stored` in its
// scrambled form) or its weighted checksum equals `master`; false on Esc.
// Letters are taken in upper case, with every character the set-up's
// password takes; at most ten.
bool AskPassword(pc::Machine& machine, screen::GraphicsScreen& graphics, screen::Dialogs& dialogs,
                 std::string_view stored, std::optional<std::uint16_t> master);

}  // namespace korvane
