#pragma once
// The bridge's own texts: what the outside programs print and write in their
// reports beyond the words of the shell's command lines. The bridge links
// nothing of the shell, so its texts live here, in one place, never as
// literals scattered in the code.

#include <string_view>

namespace outside::texts {

// New texts of the bridge go here.

}  // namespace outside::texts
