// The Apple Events of the button manager: its requests to the backup
// scripting addition and the events it handles.
#include "tessaline_fixture.h"

namespace {

using Strings = std::vector<std::string>;

class Events : public ButtonManager {};

// The addition is loaded after the standard handlers. The request is answered straight after the
// start, without a turn of the event loop.
TEST_F(Events, ScriptingAdditionsAreLoadedAtStart)
{
  Start();
  EXPECT_EQ(Lines("osa: "), (Strings{"standard handlers installed", "scripting addition loaded"}));
  MacSimSetScheduled(-101, true);
  Boolean scheduled = FALSE;
  EXPECT_EQ(SendEvent('IsSc', -101, &scheduled), noErr);
  EXPECT_TRUE(scheduled);
}

// One reply to the schedule question: what the addition does, then the result, flag and time the
// caller should see.
struct ReplyCase {
  const char* name;
  bool addition;
  bool scheduled;
  OSErr handlerError;
  OSErr expected;
  Boolean expectedFlag;
  double seconds;  // virtual time the send takes
};

void PrintTo(const ReplyCase& c, std::ostream* os) { *os << c.name; }

class IsScheduledReply : public ButtonManager, public testing::WithParamInterface<ReplyCase> {};

TEST_P(IsScheduledReply, GivesTheFlagOrTheFailure)
{
  const ReplyCase& c = GetParam();
  MacSimInstallScriptingAddition(c.addition);
  Start();
  MacSimSetScheduled(-101, c.scheduled);
  MacSimSetIsScheduledError(c.handlerError);
  // 7 is neither TRUE nor FALSE, so the test can tell a flag that was written from one left alone.
  // A failed request is expected to write FALSE.
  Boolean scheduled = 7;
  double before = MacSimElapsed();
  EXPECT_EQ(SendEvent('IsSc', -101, &scheduled), c.expected);
  EXPECT_EQ(scheduled, c.expectedFlag);
  EXPECT_DOUBLE_EQ(MacSimElapsed() - before, c.seconds);
}

// The time-out of 600 ticks at 60 a second makes the 10 s of the last case. The others take no
// virtual time.
INSTANTIATE_TEST_SUITE_P(Replies, IsScheduledReply,
                         testing::Values(ReplyCase{"Scheduled", true, true, noErr, noErr, TRUE, 0},
                                         ReplyCase{"NotScheduled", true, false, noErr, noErr, FALSE, 0},
                                         ReplyCase{"HandlerError", true, true, -1708, -1708, FALSE, 0},
                                         // Nobody answers within the 600 ticks: a failure, not "not scheduled".
                                         ReplyCase{"NoAddition", false, true, noErr, errAETimeout, FALSE, 10}));

// The volume starts out unscheduled, so one toggle schedules it. These requests bring no flag
// back, hence the null pointer.
TEST_F(Events, BackupAndToggleRequestsGiveTheSendResult)
{
  Start();
  EXPECT_EQ(SendEvent('TgSc', -101, nullptr), noErr);
  EXPECT_TRUE(MacSimIsScheduled(-101));
  EXPECT_EQ(SendEvent('BkNw', -101, nullptr), noErr);
  EXPECT_EQ(Lines("addition: "), (Strings{"TgSc -101 -> scheduled", "BkNw -101"}));
}

// Without Open Scripting nothing answers the request, and the caller gets the time-out instead of
// a result.
TEST_F(Events, WithoutOpenScriptingNoAdditionIsLoadedAndRequestsTimeOut)
{
  MacSimSetOpenScriptingPresent(false);
  Start();
  EXPECT_EQ(Lines("osa: "), (Strings{}));
  EXPECT_EQ(SendEvent('BkNw', -101, nullptr), errAETimeout);
}

// A null descriptor holds no error and no flag. Success here does not mean that the flag was set,
// so a caller has to give it a value beforehand.
TEST_F(Events, NullReplyReadsAsNoError)
{
  AppleEvent reply;
  AEInitializeDesc(&reply);
  Boolean scheduled = 7;
  EXPECT_EQ(GetReturnParam(&reply, &scheduled), noErr);
  EXPECT_EQ(scheduled, 7);  // left as it was
}

struct IncomingCase {
  AEEventClass eventClass;
  AEEventID eventID;
  OSErr answer;
};

void PrintTo(const IncomingCase& c, std::ostream* os)
{
  // Two four-character codes, the slash and the closing zero fill the ten bytes exactly.
  char text[10];
  snprintf(text, sizeof text, "%c%c%c%c/%c%c%c%c", (char)(c.eventClass >> 24), (char)(c.eventClass >> 16),
           (char)(c.eventClass >> 8), (char)c.eventClass, (char)(c.eventID >> 24), (char)(c.eventID >> 16),
           (char)(c.eventID >> 8), (char)c.eventID);
  *os << text;
}

class Incoming : public ButtonManager, public testing::WithParamInterface<IncomingCase> {};

// The power press afterwards matters most for 'quit', which is answered without error and yet must
// not end the program.
TEST_P(Incoming, IsAnsweredAndTheProgramGoesOn)
{
  MacSimDevice* drive = AddUSBThreeButton();
  Start();
  MacSimPostAppleEvent(GetParam().eventClass, GetParam().eventID);
  Run(0.5);
  EXPECT_EQ(MacSimLastEventResult(), GetParam().answer);
  MacSimLogClear();
  MacSimHIDPress(drive, 2, 4);
  Run(0.1);
  EXPECT_EQ(Reports(drive), (Strings{"04 00"}));  // still serving its drives
}

// The last case has a known class with an unknown ID and must be refused, so that the sender
// learns nobody handled it.
INSTANTIATE_TEST_SUITE_P(Handlers, Incoming,
                         testing::Values(IncomingCase{'aevt', 'oapp', noErr}, IncomingCase{'aevt', 'odoc', noErr},
                                         IncomingCase{'aevt', 'pdoc', noErr}, IncomingCase{'aevt', 'quit', noErr},
                                         IncomingCase{'HVBM', 'ScCh', noErr},
                                         IncomingCase{'HVBM', 'Othr', errAEEventNotHandled}));

// A change that arrives with no wait running is not kept, otherwise it would end the next wait at
// once. While a wait runs the mark is set, and it stays set after the thread has ended.
TEST_F(Events, ScheduleChangeCountsOnlyWhileAWaitThreadRuns)
{
  MacSimDevice* drive = AddUSBThreeButton();
  AddVolume(-101, kUSBMedia);
  Start();
  MacSimPostAppleEvent('HVBM', 'ScCh');
  Run(0.5);
  EXPECT_EQ(ProbeScheduledEventChange(), 0);
  MacSimHIDPress(drive, 2, 2);  // a manual press starts the wait thread
  Run(0.5);
  ASSERT_EQ(ProbeThreadCount(), 1);
  MacSimPostAppleEvent('HVBM', 'ScCh');
  Run(0.1);
  EXPECT_EQ(ProbeScheduledEventChange(), 1);
  Run(1.5);  // the thread sees it within a second and answers
  EXPECT_EQ(ProbeThreadCount(), 0);
  EXPECT_EQ(ProbeScheduledEventChange(), 1) << "no thread takes the change from another";
}

TEST_F(Events, AScheduleChangeEndsTheWaitOfEveryDrive)
{
  MacSimDevice* first = AddUSBThreeButton();
  MacSimDevice* second = AddUSBThreeButton(0x1b000000);
  AddVolume(-101, kUSBMedia);
  // The path carries the second drive's location, 1b000000, which is what ties volume -102 to that
  // drive.
  AddVolume(-102, "IOService:/PCI0@0/EHC1@1d,7/Drive@1b000000/IOBlockStorageDriver/Media");
  Start();
  MacSimHIDPress(first, 2, 2);  // manual presses start each drive's wait thread,
  Run(0.5);
  MacSimHIDPress(second, 2, 2);  // the second one half a second after the first
  Run(0.2);
  ASSERT_EQ(ProbeThreadCount(), 2);
  MacSimLogClear();
  // The threads wake once a second, half a second apart. If the first cleared the mark on its way
  // out, the second would find nothing and wait for its full minute.
  MacSimPostAppleEvent('HVBM', 'ScCh');
  // The first thread wakes and ends before the second wakes; the second must
  // still see the change, not wait on for a minute.
  Run(1.5);
  EXPECT_EQ(ProbeThreadCount(), 0);
  // Each wait that ends asks once for its own drive's volume, so two drives make two questions.
  EXPECT_EQ(Lines("ae: send HVPy/IsSc").size(), 2u) << "each drive asked for its schedule";
}

}  // namespace
