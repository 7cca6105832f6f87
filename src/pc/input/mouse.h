#pragma once
// The mouse driver's functions as the programs call them. (Placeholder.)

namespace pc {

class Mouse {};

}  // namespace pc
