#include "pc/program_main.h"

#include <cstdio>
#include <exception>
#include <new>

namespace pc {

int GuardedMain(const std::string& program, const std::function<int()>& body) {
  const char* what = nullptr;
  try {
    return body();
  } catch (const std::bad_alloc&) {
    // The program reports its own heap overflow (run-time error 203) where it
    // can; this one came before or after that.
    what = "out of memory (run-time error 203, heap overflow)";
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: ended by an unexpected error: %s\n", program.c_str(), e.what());
    return 1;
  } catch (...) {
    what = "ended by an unexpected error";
  }
  std::fprintf(stderr, "%s: %s\n", program.c_str(), what);
  return 1;
}

}  // namespace pc
