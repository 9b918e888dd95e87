// Linked into every Windows test program. Under the test runner's watch
// (UV_CASE_WATCH set), the program writes its Windows process id to its error
// stream as it starts: the runner needs it to attach a debugger to a case
// that does not end. The runner takes the line out of the output again.
#include <windows.h>

#include <cstdio>

namespace {

struct ProcessIdNote {
  ProcessIdNote()
  {
    if (::GetEnvironmentVariableW(L"UV_CASE_WATCH", nullptr, 0) == 0)
      return;
    std::fprintf(stderr, "uv-test-pid %lu\n", static_cast<unsigned long>(::GetCurrentProcessId()));
    std::fflush(stderr);
  }
} g_processIdNote;

}  // namespace
