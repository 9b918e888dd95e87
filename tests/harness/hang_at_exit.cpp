// A test program that passes its one case and then does not end: a static
// object waits in its destructor for an event that nobody sets. The harness
// test runs it under the case watch, which must stop it and show the wait.
#include <windows.h>

#include <gtest/gtest.h>

namespace {

struct WaitsAtExit {
  ~WaitsAtExit() { WaitForTheEventNobodySets(); }

  __attribute__((noinline)) static void WaitForTheEventNobodySets()
  {
    HANDLE never = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    ::WaitForSingleObject(never, INFINITE);
    ::CloseHandle(never);
  }
} g_waitsAtExit;

TEST(HangAtExit, PassesItsOnlyCase) { SUCCEED(); }

}  // namespace
