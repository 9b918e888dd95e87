#include "StopWatcher.h"

#include <owners/HandleOwners.h>

#include <gtest/gtest.h>

namespace {

// An unnamed manual-reset event, as a run's stop event is.
struct StopEvent {
  CHandle owner{CreateEventW(nullptr, TRUE, FALSE, nullptr)};
  HANDLE handle = owner.Get();
};

// Asks until the watch answers a stop, for at most ten seconds: the watch's
// thread sees the event in its own time.
bool SeenWithin10s(CStopWatcher& watcher)
{
  const ULONGLONG deadline = GetTickCount64() + 10000;
  while (GetTickCount64() < deadline) {
    if (watcher.StopAsked())
      return true;
    SwitchToThread();
  }
  return false;
}

TEST(StopWatcher, AnswersAStopOnlyWhileTheEventIsSet)
{
  StopEvent stop;
  ASSERT_NE(stop.handle, nullptr);
  CStopWatcher watcher;
  watcher.Watch(stop.handle);
  EXPECT_FALSE(watcher.StopAsked());

  SetEvent(stop.handle);
  EXPECT_TRUE(SeenWithin10s(watcher));
  EXPECT_TRUE(watcher.StopAsked());

  // A stop reset since (one answered by an earlier run) is no stop, and the
  // watch goes on seeing the next one.
  ResetEvent(stop.handle);
  EXPECT_FALSE(watcher.StopAsked());
  EXPECT_FALSE(watcher.StopAsked());
  SetEvent(stop.handle);
  EXPECT_TRUE(SeenWithin10s(watcher));

  // Once the watch has ended nothing is answered, whatever the event.
  watcher.Stop();
  EXPECT_FALSE(watcher.StopAsked());
}

TEST(StopWatcher, AStopMarkedByTheSetterIsAnsweredAtOnce)
{
  StopEvent stop;
  CStopWatcher watcher;
  watcher.Watch(stop.handle);
  // Marked but not set: the event decides.
  watcher.MarkStopped();
  EXPECT_FALSE(watcher.StopAsked());
  // Set and marked by this thread: the next question answers it, whether or
  // not the watch's thread has run meanwhile.
  SetEvent(stop.handle);
  watcher.MarkStopped();
  EXPECT_TRUE(watcher.StopAsked());
}

TEST(StopWatcher, WithoutAnEventNothingIsAnswered)
{
  CStopWatcher watcher;
  EXPECT_FALSE(watcher.StopAsked());
  watcher.Watch(nullptr);
  watcher.MarkStopped();
  EXPECT_FALSE(watcher.StopAsked());
}

}  // namespace
