// The framework layer's own behaviour that the tools rely on: the virtual
// clock with the program's threads, run-loop timers, notifications and
// their port, and Apple Events within the process.
#include <gtest/gtest.h>

#include <mac/MacSim.h>

#include <atomic>
#include <pthread.h>
#include <string>
#include <unistd.h>

namespace {

// The tests expect virtual time to start at zero, so each one resets the simulation first.
class Layer : public testing::Test {
 protected:
  void SetUp() override { MacSimReset(); }
  static bool Logged(const std::string& line)
  {
    return std::string(MacSimLog()).find(line + "\n") != std::string::npos;
  }
};

// Atomic, because the counting thread and the test both use them.
std::atomic<int> g_ticks;
std::atomic<bool> g_stop;

void* CountSeconds(void*)
{
  // The flag is read only between sleeps, so the thread notices it after the clock has passed its
  // current second.
  while (!g_stop) {
    sleep(1);
    g_ticks++;
  }
  return nullptr;
}

TEST_F(Layer, ThreadSleepsRunOnVirtualTimeInStepWithTheDriver)
{
  g_ticks = 0;
  g_stop = false;
  pthread_t thread;
  ASSERT_EQ(pthread_create(&thread, nullptr, CountSeconds, nullptr), 0);
  MacSimAdvance(30);
  EXPECT_EQ(g_ticks.load(), 30);
  usleep(2500000);  // the driver's own sleep moves the clock too, and takes no real time
  // From 30 to 32.5 the thread completes the seconds 31 and 32; the half second left over does not
  // count.
  EXPECT_EQ(g_ticks.load(), 32);
  EXPECT_DOUBLE_EQ(MacSimElapsed(), 32.5);
  g_stop = true;
  // The thread is asleep until 33. Moving the clock to 33.5 wakes it, so that it sees the flag and
  // the join can finish.
  MacSimAdvance(1);
  pthread_join(thread, nullptr);
}

std::vector<double> g_fired;
void NoteFiring(CFRunLoopTimerRef, void*) { g_fired.push_back(MacSimElapsed()); }

TEST_F(Layer, RepeatingTimerFiresAtOnceThenEveryIntervalAndOneShotOnce)
{
  // The vector is global because the timer callback gets no context, so it has to be emptied by
  // hand.
  g_fired.clear();
  CFAbsoluteTime now = CFAbsoluteTimeGetCurrent();
  CFRunLoopTimerContext context = {0, nullptr, nullptr, nullptr, nullptr};
  CFRunLoopTimerRef repeating = CFRunLoopTimerCreate(nullptr, now, 30.0, 0, 0, NoteFiring, &context);
  // An interval of 0 makes a timer that fires once, here at 3.
  CFRunLoopTimerRef once = CFRunLoopTimerCreate(nullptr, now + 3.0, 0, 0, 0, NoteFiring, &context);
  CFRunLoopAddTimer(CFRunLoopGetCurrent(), repeating, kCFRunLoopDefaultMode);
  CFRunLoopAddTimer(CFRunLoopGetCurrent(), once, kCFRunLoopDefaultMode);
  // 61 seconds reach the firings at 0, 30 and 60 but not the one at 90. The repeating timer is
  // still scheduled then, so the run ends by its time limit.
  EXPECT_EQ(CFRunLoopRunInMode(kCFRunLoopDefaultMode, 61.0, false), kCFRunLoopRunTimedOut);
  EXPECT_EQ(g_fired, (std::vector<double>{0, 3, 30, 60}));
  // A one-shot timer invalidates itself after firing.
  EXPECT_FALSE(CFRunLoopTimerIsValid(once));
  EXPECT_TRUE(CFRunLoopTimerIsValid(repeating));
  CFRunLoopTimerInvalidate(repeating);
  // Invalidating takes the timer off the run loop, which gives up its reference; the one from
  // Create remains for the CFRelease below.
  EXPECT_EQ(CFGetRetainCount(repeating), 1);
  CFRelease(repeating);
  CFRelease(once);
}

TEST_F(Layer, NullObjectsStopTheProcessAsOnTheMac)
{
  // EXPECT_DEATH runs the call in a child process and matches the text against its error output,
  // so the test program itself survives.
  EXPECT_DEATH(CFRelease(nullptr), "CFRelease called with NULL");
  EXPECT_DEATH(CFRunLoopTimerInvalidate(nullptr), "CFRunLoopTimerInvalidate called with NULL");
}

std::vector<std::string> g_events;
std::vector<io_object_t> g_interests;
// Global because OnMatch needs the port to register interest and is given no context pointer.
IONotificationPortRef g_port;

void OnInterest(void*, io_service_t, natural_t type, void*)
{
  g_events.push_back(type == kIOMessageServiceIsTerminated ? "terminated" : "message");
}

void OnMatch(void*, io_iterator_t iterator)
{
  // The iterator has to be drained to the end: a matching notification is armed again only once
  // IOIteratorNext has returned 0.
  for (io_object_t service; (service = IOIteratorNext(iterator)) != 0;) {
    CFTypeRef product = IORegistryEntryCreateCFProperty(service, CFSTR("ProductID"), nullptr, 0);
    SInt32 id = 0;
    CFNumberGetValue(static_cast<CFNumberRef>(product), kCFNumberSInt32Type, &id);
    // The property comes from a Create function, so the caller owns it.
    CFRelease(product);
    g_events.push_back("match " + std::to_string(id));
    io_object_t interest;
    IOServiceAddInterestNotification(g_port, service, kIOGeneralInterest, OnInterest, nullptr, &interest);
    // The interest lasts only as long as this object is held, so it is kept for the test to
    // release.
    g_interests.push_back(interest);
    // IOIteratorNext hands over a reference to each service. Without this release the final count
    // of live objects would not reach zero.
    IOObjectRelease(service);
  }
}

TEST_F(Layer, NotificationsArriveThroughThePortUntilItsMachPortIsDeallocated)
{
  g_events.clear();
  g_interests.clear();
  MacSimDevice* present = MacSimAddHIDDevice(0x1234, 1, 0x100, nullptr, 0);
  g_port = IONotificationPortCreate(0);
  // Callbacks are delivered through this source, so nothing arrives until the run loop runs with
  // it.
  CFRunLoopAddSource(CFRunLoopGetCurrent(), IONotificationPortGetRunLoopSource(g_port), kCFRunLoopDefaultMode);
  io_iterator_t iterator;
  ASSERT_EQ(IOServiceAddMatchingNotification(g_port, kIOPublishNotification, IOServiceMatching("IOHIDDevice"), OnMatch,
                                             nullptr, &iterator),
            KERN_SUCCESS);
  OnMatch(nullptr, iterator);  // arms the notification and finds the device already there
  MacSimDevice* later = MacSimAddHIDDevice(0x1234, 2, 0x200, nullptr, 0);
  // A time of 0 handles what is already waiting and returns at once. "match 2" arrives here,
  // "match 1" came from the direct call.
  CFRunLoopRunInMode(kCFRunLoopDefaultMode, 0, false);
  EXPECT_EQ(g_events, (std::vector<std::string>{"match 1", "match 2"}));

  MacSimRemoveDevice(present);
  // Index 1 belongs to the device added later, since the interests were stored in match order.
  IOObjectRelease(g_interests[1]);  // no message after the interest is given back
  MacSimRemoveDevice(later);
  CFRunLoopRunInMode(kCFRunLoopDefaultMode, 0, false);
  EXPECT_EQ(g_events, (std::vector<std::string>{"match 1", "match 2", "terminated"}));

  // Once the Mach port is gone, the third device produces no event: the count stays at 3 and the
  // log notes the lost message.
  ASSERT_EQ(mach_port_deallocate(mach_task_self(), IONotificationPortGetMachPort(g_port)), KERN_SUCCESS);
  MacSimAddHIDDevice(0x1234, 3, 0x300, nullptr, 0);
  CFRunLoopRunInMode(kCFRunLoopDefaultMode, 0, false);
  EXPECT_EQ(g_events.size(), 3u);
  EXPECT_NE(std::string(MacSimLog()).find("message lost, the port is deallocated"), std::string::npos);

  // This interest is still held although its device has been removed, so it has to be released
  // before the count.
  IOObjectRelease(g_interests[0]);
  IOObjectRelease(iterator);
  CFRunLoopRemoveSource(CFRunLoopGetCurrent(), IONotificationPortGetRunLoopSource(g_port), kCFRunLoopDefaultMode);
  IONotificationPortDestroy(g_port);
  EXPECT_EQ(MacSimLiveIOObjects(), 0);
}

// Asks this very process about a volume. The result only says whether a reply came; an error
// raised by the handler travels inside the reply. The caller disposes of the reply.
OSErr SendIsScheduled(SInt16 vRefNum, SInt16* scheduled, AppleEvent* reply)
{
  ProcessSerialNumber self = {0, kCurrentProcess};
  AEAddressDesc target;
  AECreateDesc(typeProcessSerialNumber, &self, sizeof self, &target);
  AppleEvent event;
  AECreateAppleEvent('HVPy', 'IsSc', &target, kAutoGenerateReturnID, kAnyTransactionID, &event);
  AEPutParamPtr(&event, keyDirectObject, typeShortInteger, &vRefNum, sizeof vRefNum);
  // The timeout is in ticks of a sixtieth of a second, so 600 means 10 seconds.
  OSErr err = AESend(&event, reply, kAEWaitReply, kAENormalPriority, 600, nullptr, nullptr);
  AEGetParamPtr(reply, keyDirectObject, typeShortInteger, nullptr, scheduled, sizeof *scheduled, nullptr);
  AEDisposeDesc(&event);
  AEDisposeDesc(&target);
  return err;
}

TEST_F(Layer, ScriptingAdditionAnswersOnceLoadedAndTimesOutBefore)
{
  SInt16 scheduled = -1;
  AppleEvent reply;
  EXPECT_EQ(SendIsScheduled(-101, &scheduled, &reply), errAETimeout);
  // A timeout leaves a null descriptor, so there is no reply to dispose of before the variable is
  // used again.
  EXPECT_EQ(reply.descriptorType, typeNull);
  EXPECT_DOUBLE_EQ(MacSimElapsed(), 10.0);

  auto install = reinterpret_cast<OSErr (*)(void)>(CFBundleGetFunctionPointerForName(
      CFBundleGetBundleWithIdentifier(CFSTR("com.apple.openscripting")), CFSTR("OSAInstallStandardHandlers")));
  ASSERT_NE(install, nullptr);
  install();
  ProcessSerialNumber self = {0, kCurrentProcess};
  AEAddressDesc target;
  AECreateDesc(typeProcessSerialNumber, &self, sizeof self, &target);
  AppleEvent load, loadReply;
  // With the standard handlers installed, sending this event to the own process loads the
  // scripting additions. The same question is answered afterwards.
  AECreateAppleEvent(kASAppleScriptSuite, kGetAEUT, &target, kAutoGenerateReturnID, kAnyTransactionID, &load);
  EXPECT_EQ(AESend(&load, &loadReply, kAEWaitReply, kAENormalPriority, kAEDefaultTimeout, nullptr, nullptr), noErr);
  AEDisposeDesc(&load);
  AEDisposeDesc(&loadReply);
  AEDisposeDesc(&target);

  MacSimSetScheduled(-101, true);
  EXPECT_EQ(SendIsScheduled(-101, &scheduled, &reply), noErr);
  EXPECT_EQ(scheduled, 1);
  AEDisposeDesc(&reply);

  MacSimSetIsScheduledError(-1708);
  SInt16 errn = 0;
  // The send still succeeds when the handler fails; only the reply's error number tells.
  EXPECT_EQ(SendIsScheduled(-101, &scheduled, &reply), noErr);
  EXPECT_EQ(AEGetParamPtr(&reply, keyErrorNumber, typeShortInteger, nullptr, &errn, sizeof errn, nullptr), noErr);
  EXPECT_EQ(errn, -1708);
  AEDisposeDesc(&reply);
}

}  // namespace
