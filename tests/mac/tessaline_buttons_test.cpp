// The three buttons: manual backup, auto backup (the schedule toggle) and
// power, with the LED, the debounce and the wait and poll threads.
#include "tessaline_fixture.h"

namespace {

using Strings = std::vector<std::string>;
// The values are bits of one word, so a single report can carry several buttons: kAuto | kManual
// is 3.
constexpr UInt32 kAuto = 1, kManual = 2, kPower = 4;

// The helpers leave the log empty after set-up, so the reports and requests a test reads come from
// its own presses and from the threads.
class Buttons : public ButtonManager {
 protected:
  // A USB three-button drive with volume -101, set up and its log cleared.
  MacSimDevice* StartUSB(bool scheduled)
  {
    MacSimDevice* drive = AddUSBThreeButton();
    AddVolume(-101, kUSBMedia);
    MacSimSetScheduled(-101, scheduled);
    Start();
    MacSimLogClear();
    return drive;
  }
  // The button is told by the bits of the value, not by the element: all three go through cookie
  // 2. The callback needs the event loop, so the press is followed by a tenth of a second of it.
  // No release is sent.
  static void Press(MacSimDevice* drive, UInt32 bits)
  {
    MacSimHIDPress(drive, 2, (SInt32)bits);
    Run(0.1);
  }
};

// The press first asks for the schedule, which sets the LED, and then for the backup. The count of
// 1 is the wait thread; the poll thread is not part of it.
TEST_F(Buttons, ManualPressAsksForABackupOfTheDrivesVolume)
{
  MacSimDevice* drive = StartUSB(false);
  Press(drive, kManual);
  EXPECT_EQ(Requests(), (Strings{"IsSc -101", "BkNw -101"}));
  EXPECT_EQ(ProbeThreadCount(), 1);
}

// The internal disk's registry path does not contain the drive's location, so its volume is not
// taken for the drive's.
TEST_F(Buttons, ManualPressWithoutMountedVolumeSendsNothingAndStartsNoThread)
{
  MacSimDevice* drive = AddUSBThreeButton();
  AddVolume(-102, kInternalMedia);
  Start();
  MacSimLogClear();
  Press(drive, kManual);
  EXPECT_EQ(Requests(), (Strings{}));
  EXPECT_EQ(ProbeThreadCount(), 0);
}

// The presses fall at about 0, 2.1, 5.7 and 6.8 s. The wait is still running at 64.9 s, past the
// 60 s that the first press alone would give, and is over at 67.9 s.
TEST_F(Buttons, PressesWithinFiveCountedSecondsOnlyExtendTheWait)
{
  MacSimDevice* drive = StartUSB(false);
  Press(drive, kManual);
  Run(2);
  Press(drive, kManual);  // 2 s counted: ignored
  EXPECT_EQ(Lines("ae: send HVPy/BkNw").size(), 1u);
  Run(3.5);
  Press(drive, kManual);  // 5 s counted: sent again, count restarts
  EXPECT_EQ(Lines("ae: send HVPy/BkNw").size(), 2u);
  Run(1);
  Press(drive, kManual);
  EXPECT_EQ(Lines("ae: send HVPy/BkNw").size(), 2u);
  // The wait ends 60 s after the last press (counted in whole seconds), not after the first.
  Run(58);
  EXPECT_EQ(ProbeThreadCount(), 1);
  Run(3);
  EXPECT_EQ(ProbeThreadCount(), 0);
}

TEST_F(Buttons, AutoPressWithLedAndScheduleAgreeingTogglesAndSetsTheLedFromTheNewAnswer)
{
  MacSimDevice* drive = AddUSBThreeButton();
  AddVolume(-101, kUSBMedia);
  MacSimSetScheduled(-101, true);
  Start();
  Run(61);  // the poll thread has made the LED solid
  // The first report comes from set-up, which clears the LED, the second from the poll at 60 s.
  ASSERT_EQ(Reports(drive), (Strings{"02 00", "03 00"}));
  MacSimLogClear();
  Press(drive, kAuto);
  EXPECT_EQ(Reports(drive), (Strings{"40 00"}));
  // The schedule is asked twice, once by the volume lookup and once by the check after blinking
  // has begun. The toggle goes out because that second answer agrees with the LED as the lookup
  // left it.
  EXPECT_EQ(Requests(), (Strings{"IsSc -101", "IsSc -101", "TgSc -101"}));
  EXPECT_FALSE(MacSimIsScheduled(-101));
  Run(59);
  EXPECT_EQ(Reports(drive), (Strings{"40 00"}));  // still blinking
  // This passes the 60 s of the wait, whose end asks for the schedule again. The toggle has turned
  // it off, so the blinking gives way to a clear LED.
  Run(1.5);
  EXPECT_EQ(Reports(drive), (Strings{"40 00", "02 00"}));
}

// Without the event the LED would blink for the full minute. The wait thread looks for the change
// about once a second, so 1.5 s is enough for it to ask again, set the LED and end.
TEST_F(Buttons, ScheduleChangeEventEndsTheWaitAtOnce)
{
  MacSimDevice* drive = StartUSB(false);
  Press(drive, kAuto);
  ASSERT_EQ(Requests().back(), "TgSc -101");
  Run(5);
  MacSimPostAppleEvent('HVBM', 'ScCh');
  Run(1.5);
  EXPECT_EQ(Reports(drive), (Strings{"40 00", "03 00"}));  // toggled on: solid
  EXPECT_EQ(ProbeThreadCount(), 0);
}

// Blinking starts before the missing volume is noticed, so a blink report comes ahead of the one
// that clears the LED. With no volume there is nothing to ask about or to wait for.
TEST_F(Buttons, AutoPressWithoutVolumeClearsTheLed)
{
  MacSimDevice* drive = AddUSBThreeButton();
  Start();
  MacSimLogClear();
  Press(drive, kAuto);
  EXPECT_EQ(Reports(drive), (Strings{"40 00", "02 00"}));
  EXPECT_EQ(Requests(), (Strings{}));
  EXPECT_EQ(ProbeThreadCount(), 0);
}

// Two volumes: the lookup leaves the LED following the last one, the check
// after blinking asks about the first one.
struct Disagreement {
  bool firstScheduled, secondScheduled;
  Strings reports;
};

// The first flag is enough for the name, since in both cases exactly one of the two volumes is
// scheduled.
void PrintTo(const Disagreement& c, std::ostream* os)
{
  *os << (c.firstScheduled ? "first" : "second") << " volume scheduled";
}

class AutoDisagreement : public Buttons, public testing::WithParamInterface<Disagreement> {};

// A toggle is sent only when the LED and the checked volume agree. Otherwise the press just brings
// the LED in line with the schedule, and no wait is started.
TEST_P(AutoDisagreement, FollowsTheScheduleWithoutToggling)
{
  MacSimDevice* drive = AddUSBThreeButton();
  AddVolume(-101, kUSBMedia);
  AddVolume(-102, kUSBMedia);
  MacSimSetScheduled(-101, GetParam().firstScheduled);
  MacSimSetScheduled(-102, GetParam().secondScheduled);
  Start();
  MacSimLogClear();
  Press(drive, kAuto);
  EXPECT_EQ(Reports(drive), GetParam().reports);
  EXPECT_TRUE(Lines("ae: send HVPy/TgSc").empty());
  EXPECT_EQ(ProbeThreadCount(), 0);
}

// In the first case the lookup ends on -102 and makes the LED solid (03), it blinks (40), then
// -101 answers "not scheduled" and it is cleared (02). In the second the lookup sets it for -101
// (03) and clears it for -102 (02); after the blink -101 answers "scheduled" and it is solid
// again.
INSTANTIATE_TEST_SUITE_P(
    Branches, AutoDisagreement,
    testing::Values(Disagreement{false, true, {"03 00", "40 00", "02 00"}},  // LED solid, volume not scheduled
                    Disagreement{true, false, {"03 00", "02 00", "40 00", "03 00"}}));  // LED clear, scheduled

// A failed answer counts as "not scheduled" for the LED but never leads to a toggle: the lookup
// clears the LED, it blinks, and the failed check clears it again.
TEST_F(Buttons, AutoPressWhoseScheduleQuestionFailsClearsTheLedAndLeavesTheSchedule)
{
  MacSimDevice* drive = StartUSB(true);
  Run(61);
  ASSERT_EQ(Reports(drive), (Strings{"03 00"}));
  MacSimSetIsScheduledError(-1708);
  MacSimLogClear();
  Press(drive, kAuto);
  EXPECT_EQ(Reports(drive), (Strings{"02 00", "40 00", "02 00"}));
  EXPECT_TRUE(MacSimIsScheduled(-101));
  EXPECT_TRUE(Lines("ae: send HVPy/TgSc").empty());
  Run(60);  // the poll finds the LED clear already
  EXPECT_EQ(Reports(drive), (Strings{"02 00", "40 00", "02 00"}));
}

// A drive whose only volume is scheduled, its LED made solid by the poll;
// then the schedule cannot be asked or the volume goes: the LED shows "not
// scheduled" on the next press, poll or end of the wait.
enum class Trouble { QueryFails, QueryFailsAfterOneAnswer, Unmounted, InfoUnreadable, ParmsUnreadable };
// The moment at which the program next has reason to look at the schedule, after the trouble has
// set in.
enum class Then { ManualPress, AutoPress, NextPoll, WaitEnd };

struct LightCase {
  const char* name;
  bool fireWire;
  Trouble trouble;
  Then then;
  Strings light;  // USB reports or FireWire selectors from the trouble on
};

void PrintTo(const LightCase& c, std::ostream* os) { *os << c.name; }

class LightWithoutAnswer : public Buttons, public testing::WithParamInterface<LightCase> {
 protected:
  // The same states read differently on the two transports: solid is "03 00" or "2 0x2", clear is
  // "02 00" or "3 0x2". Blinking is "40 00" on USB, while FireWire has one selector to begin it
  // (7) and one to stop it (8).
  Strings Light(MacSimDevice* drive) { return GetParam().fireWire ? Selectors(drive) : Reports(drive); }
};

TEST_P(LightWithoutAnswer, ShowsTheVolumeNotScheduled)
{
  const LightCase& c = GetParam();
  MacSimDevice* drive = c.fireWire ? AddFireWireThreeButton() : AddUSBThreeButton();
  MacSimVolume* volume = AddVolume(-101, c.fireWire ? kFireWireMedia : kUSBMedia);
  MacSimSetScheduled(-101, true);
  Start();
  Run(61);
  ASSERT_EQ(Light(drive).back(), c.fireWire ? "2 0x2" : "03 00");
  // The wait has to be started while the schedule can still be asked. A press after the trouble
  // would clear the LED by itself and hide what the end of the wait does.
  if (c.then == Then::WaitEnd) {
    Press(drive, kManual);  // answered: the LED stays solid, the wait starts
    ASSERT_EQ(Lines("ae: send HVPy/BkNw").size(), 1u);
  }
  MacSimLogClear();
  switch (c.trouble) {
    case Trouble::QueryFails:
      MacSimSetIsScheduledError(-1708);
      break;
    case Trouble::QueryFailsAfterOneAnswer:
      // One more question is answered before the failures begin. On an auto press that is the
      // lookup's, so the check fails; at the end of a wait it is the poll's.
      MacSimSetIsScheduledErrorAfter(1, -1708);
      break;
    case Trouble::Unmounted:
      MacSimUnmountVolume(volume);
      break;
    case Trouble::InfoUnreadable:
      MacSimSetVolumeInfoResult(volume, -36);
      break;
    case Trouble::ParmsUnreadable:
      MacSimSetVolumeParmsResult(volume, -36);
      break;
  }
  switch (c.then) {
    case Then::ManualPress:
    case Then::AutoPress:
      if (c.fireWire) {
        MacSimFireWireButtons(drive, c.then == Then::ManualPress ? kManual : kAuto);
        Run(0.1);
      } else {
        Press(drive, c.then == Then::ManualPress ? kManual : kAuto);
      }
      break;
    case Then::NextPoll:
      // The poll made the LED solid at 60 s and 61 s have run, so 59.5 s more reach 120.5 s, just
      // past the next poll.
      Run(59.5);  // the poll of 120 s
      break;
    case Then::WaitEnd:
      Run(61);  // the poll of 120 s is answered, the wait's end is not
      break;
  }
  EXPECT_EQ(Light(drive), c.light);
  // Only the light may change. A toggle sent on a failed answer would turn the user's backup
  // schedule off.
  EXPECT_TRUE(MacSimIsScheduled(-101));
}

// A manual press on an unmounted volume expects no report at all: with no volume found nothing is
// asked, and the LED stays solid until the poll clears it. The FireWire auto press reads as
// cleared by the lookup (3 0x2), blink on (7), blink off (8), cleared by the failed check (3 0x2).
INSTANTIATE_TEST_SUITE_P(
    Cases, LightWithoutAnswer,
    testing::Values(
        LightCase{"UsbManualPressQueryFails", false, Trouble::QueryFails, Then::ManualPress, {"02 00"}},
        LightCase{"UsbAutoPressQueryFails", false, Trouble::QueryFails, Then::AutoPress, {"02 00", "40 00", "02 00"}},
        LightCase{
            "UsbAutoPressCheckFails", false, Trouble::QueryFailsAfterOneAnswer, Then::AutoPress, {"40 00", "02 00"}},
        LightCase{"UsbPollQueryFails", false, Trouble::QueryFails, Then::NextPoll, {"02 00"}},
        LightCase{"UsbWaitEndQueryFails", false, Trouble::QueryFailsAfterOneAnswer, Then::WaitEnd, {"02 00"}},
        LightCase{"UsbManualPressUnmounted", false, Trouble::Unmounted, Then::ManualPress, {}},
        LightCase{"UsbAutoPressUnmounted", false, Trouble::Unmounted, Then::AutoPress, {"40 00", "02 00"}},
        LightCase{"UsbPollUnmounted", false, Trouble::Unmounted, Then::NextPoll, {"02 00"}},
        LightCase{"UsbPollInfoUnreadable", false, Trouble::InfoUnreadable, Then::NextPoll, {"02 00"}},
        LightCase{"UsbPollParmsUnreadable", false, Trouble::ParmsUnreadable, Then::NextPoll, {"02 00"}},
        LightCase{"FireWireManualPressQueryFails", true, Trouble::QueryFails, Then::ManualPress, {"3 0x2"}},
        LightCase{
            "FireWireAutoPressQueryFails", true, Trouble::QueryFails, Then::AutoPress, {"3 0x2", "7", "8", "3 0x2"}},
        LightCase{"FireWirePollUnmounted", true, Trouble::Unmounted, Then::NextPoll, {"3 0x2"}}),
    [](const testing::TestParamInfo<LightCase>& param) { return std::string(param.param.name); });

// The log shows the blink report although it fails. The single question is the lookup's; the
// check, the toggle and the wait that would follow are all given up.
TEST_F(Buttons, FailedBlinkReportEndsTheAutoPressWithNothingChanged)
{
  MacSimDevice* drive = StartUSB(false);
  MacSimFailReport(drive, 0x40, kIOReturnNotResponding);
  Press(drive, kAuto);
  EXPECT_EQ(Reports(drive), (Strings{"40 00"}));
  EXPECT_EQ(Requests(), (Strings{"IsSc -101"}));
}

TEST_F(Buttons, UsbValueWithAutoAndManualBitsRunsAutoThenManual)
{
  MacSimDevice* drive = StartUSB(false);
  Press(drive, kAuto | kManual);
  // The manual press falls into the wait the auto press started.
  EXPECT_EQ(Requests(), (Strings{"IsSc -101", "IsSc -101", "TgSc -101", "IsSc -101"}));
}

// No button is pressed here, so the LED follows the schedule through the poll alone, at about 60 s
// and 120 s. A change can therefore take up to a minute to show.
TEST_F(Buttons, PollThreadKeepsTheLedInLineWithTheSchedule)
{
  MacSimDevice* drive = StartUSB(false);
  MacSimSetScheduled(-101, true);
  Run(59);
  EXPECT_EQ(Reports(drive), (Strings{}));
  Run(2);
  EXPECT_EQ(Reports(drive), (Strings{"03 00"}));
  MacSimSetScheduled(-101, false);
  Run(60);
  EXPECT_EQ(Reports(drive), (Strings{"03 00", "02 00"}));
}

// The volumes are found by the drive's location in their registry path, so the internal disk stays
// mounted while -101 is unmounted and ejected.
TEST_F(Buttons, PowerPressEjectsTheVolumesThenPowersDown)
{
  MacSimDevice* drive = AddUSBThreeButton();
  MacSimVolume* volume = AddVolume(-101, kUSBMedia);
  MacSimVolume* internal = AddVolume(-103, kInternalMedia);
  Start();
  MacSimLogClear();
  Press(drive, kPower);
  EXPECT_EQ(Lines("volume "), (Strings{"-101: unmount", "-101: eject"}));
  EXPECT_EQ(Reports(drive), (Strings{"04 00"}));
  EXPECT_FALSE(MacSimVolumeIsMounted(volume));
  EXPECT_TRUE(MacSimVolumeIsMounted(internal));
}

// A volume in use keeps the drive from being switched off, so no report goes out. The program
// brings itself to the front for the alert and hands the front to process 0x500 afterwards.
TEST_F(Buttons, PowerPressWithOpenFilesShowsTheAlertAndLeavesTheDriveOn)
{
  MacSimDevice* drive = AddUSBThreeButton();
  MacSimSetVolumeBusy(AddVolume(-101, kUSBMedia), true);
  Start();
  MacSimLogClear();
  Press(drive, kPower);
  EXPECT_EQ(Reports(drive), (Strings{}));
  EXPECT_EQ(Lines("alert: "),
            (Strings{"type 2, title \"Halvenor\", text \"" kPowerDownRefusedKey "\", default button \"OK\" (1), "
                     "cancel button \"none\" (0), movable 0, help 0, position 0",
                     "item 1"}));
  EXPECT_EQ(Lines("process: "), (Strings{"front 0x1234 (own)", "front 0x500"}));
}

// With no volume to eject neither transport has anything to wait for. Powering down is report "04
// 00" on USB and selector 3 with 0x1 on FireWire.
TEST_F(Buttons, PowerPressWithoutVolumePowersDownAtOnce)
{
  MacSimDevice* usb = AddUSBThreeButton();
  MacSimDevice* fw = AddFireWireThreeButton();
  Start();
  MacSimLogClear();
  Press(usb, kPower);
  MacSimFireWireButtons(fw, kPower | kManual);  // power wins: one handler per completion
  Run(0.1);
  EXPECT_EQ(Reports(usb), (Strings{"04 00"}));
  EXPECT_EQ(Selectors(fw), (Strings{"3 0x1"}));
  EXPECT_EQ(Requests(), (Strings{}));
}

// At the end of the wait, blinking is stopped (8) before the LED is set (2 0x2).
TEST_F(Buttons, FireWireAutoPressBlinksTogglesAndStopsBlinkingAtTheEnd)
{
  MacSimDevice* drive = AddFireWireThreeButton();
  AddVolume(-101, kFireWireMedia);
  Start();
  MacSimLogClear();
  MacSimFireWireButtons(drive, kAuto);
  Run(0.1);
  EXPECT_EQ(Selectors(drive), (Strings{"7"}));
  EXPECT_EQ(Requests(), (Strings{"IsSc -101", "IsSc -101", "TgSc -101"}));
  Run(61);
  EXPECT_EQ(Selectors(drive), (Strings{"7", "8", "2 0x2"}));  // now scheduled: solid
  MacSimLogClear();
  // The wait is over by now, so the backup request is not held back by the five-second rule.
  // Unlike the USB value with both bits, which runs two handlers, this one leaves the schedule
  // alone.
  MacSimFireWireButtons(drive, kManual | kAuto);  // manual wins over auto
  Run(0.1);
  EXPECT_EQ(Requests(), (Strings{"IsSc -101", "BkNw -101"}));
}

// The first press comes right after set-up and has no effect. At 3.1 s cookie 6 is still ignored,
// and of the two values from cookie 5 it is the 1 that brings the "01 80" report; the 0 is a
// release.
TEST_F(Buttons, OneButtonUsbDriveHearsItsButtonOnlyAfterThreeSecondsAndOncePerSetUp)
{
  MacSimDevice* drive = AddUSBOneButton();
  Start();
  MacSimLogClear();
  MacSimHIDPress(drive, 5, 1);
  Run(2.9);
  EXPECT_EQ(Reports(drive), (Strings{"00 80"}));  // the gauge only
  Run(0.2);
  MacSimHIDPress(drive, 6, 1);  // another element
  MacSimHIDPress(drive, 5, 1);
  MacSimHIDPress(drive, 5, 0);
  Run(0.1);
  EXPECT_EQ(Reports(drive), (Strings{"00 80", "01 80"}));
}

}  // namespace
