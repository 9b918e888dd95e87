/*
 * Keeps one start count for each library part and one engine option, with each access under the
 * framework lock, so starts and stops from several threads are not lost and a count cannot fall
 * below zero.
 */
#include "Lifetime.h"

#include "Object.h"

namespace vepcore {

namespace {
int g_starts[4] = {0, 0, 0, 0};
int g_engineOption = 0;
}  // namespace

int StartPart(LibraryPart part)
{
  FrameworkGuard guard(FrameworkLock());
  ++g_starts[part];
  return 1;
}

int StopPart(LibraryPart part)
{
  FrameworkGuard guard(FrameworkLock());
  if (g_starts[part] == 0)
    return 0;
  --g_starts[part];
  return 1;
}

bool IsPartStarted(LibraryPart part)
{
  FrameworkGuard guard(FrameworkLock());
  return g_starts[part] > 0;
}

int EngineOption()
{
  FrameworkGuard guard(FrameworkLock());
  return g_engineOption;
}

void SetEngineOption(int value)
{
  FrameworkGuard guard(FrameworkLock());
  g_engineOption = value;
}

}  // namespace vepcore
