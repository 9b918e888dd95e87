// The three buttons: manual backup, auto backup (the schedule toggle) and
// power, with the LED, the debounce and the wait and poll threads.
#include "tessaline_fixture.h"

namespace {

using Strings = std::vector<std::string>;
constexpr UInt32 kAuto = 1, kManual = 2, kPower = 4;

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
  static void Press(MacSimDevice* drive, UInt32 bits)
  {
    MacSimHIDPress(drive, 2, (SInt32)bits);
    Run(0.1);
  }
};

TEST_F(Buttons, ManualPressAsksForABackupOfTheDrivesVolume)
{
  MacSimDevice* drive = StartUSB(false);
  Press(drive, kManual);
  EXPECT_EQ(Requests(), (Strings{"IsSc -101", "BkNw -101"}));
  EXPECT_EQ(ProbeThreadCount(), 1);
}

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
  ASSERT_EQ(Reports(drive), (Strings{"02 00", "03 00"}));
  MacSimLogClear();
  Press(drive, kAuto);
  EXPECT_EQ(Reports(drive), (Strings{"40 00"}));
  EXPECT_EQ(Requests(), (Strings{"IsSc -101", "IsSc -101", "TgSc -101"}));
  EXPECT_FALSE(MacSimIsScheduled(-101));
  Run(59);
  EXPECT_EQ(Reports(drive), (Strings{"40 00"}));  // still blinking
  Run(1.5);
  EXPECT_EQ(Reports(drive), (Strings{"40 00", "02 00"}));
}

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

void PrintTo(const Disagreement& c, std::ostream* os)
{
  *os << (c.firstScheduled ? "first" : "second") << " volume scheduled";
}

class AutoDisagreement : public Buttons, public testing::WithParamInterface<Disagreement> {};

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

INSTANTIATE_TEST_SUITE_P(
    Branches, AutoDisagreement,
    testing::Values(Disagreement{false, true, {"03 00", "40 00", "02 00"}},  // LED solid, volume not scheduled
                    Disagreement{true, false, {"03 00", "02 00", "40 00", "03 00"}}));  // LED clear, scheduled

TEST_F(Buttons, AutoPressWhoseScheduleQuestionFailsLeavesLedAndScheduleAsTheyWere)
{
  MacSimDevice* drive = StartUSB(true);
  Run(61);
  ASSERT_EQ(Reports(drive), (Strings{"03 00"}));
  MacSimSetIsScheduledError(-1708);
  MacSimLogClear();
  Press(drive, kAuto);
  EXPECT_EQ(Reports(drive), (Strings{"40 00", "03 00"}));
  EXPECT_TRUE(MacSimIsScheduled(-101));
  EXPECT_TRUE(Lines("ae: send HVPy/TgSc").empty());
  Run(60);  // the poll thread does not read the failure as "not scheduled" either
  EXPECT_EQ(Reports(drive), (Strings{"40 00", "03 00"}));
}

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
  MacSimFireWireButtons(drive, kManual | kAuto);  // manual wins over auto
  Run(0.1);
  EXPECT_EQ(Requests(), (Strings{"IsSc -101", "BkNw -101"}));
}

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
