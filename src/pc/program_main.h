#pragma once
// The top of every program's main: whatever escapes the program (a library's
// exception, an error nobody expected) ends it with one line on standard error
// and exit status 1, once the program's objects are gone (the host among them,
// which puts the terminal back).

#include <functional>
#include <string>

namespace pc {

// Runs `body` and returns its status; `program` names the program in the line.
int GuardedMain(const std::string& program, const std::function<int()>& body);

}  // namespace pc
