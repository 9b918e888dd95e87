// Which volumes belong to a drive, their eject before power-down, the
// space gauge and the refusal alert.
#include "tessaline_fixture.h"

namespace {

using Strings = std::vector<std::string>;

struct TokenCase {
  const char* path;
  const char* token;
  // The function must return exactly this value: 1 when the token is a whole piece of the path, 0
  // otherwise.
  int matches;
};

// GoogleTest calls this to name the parameter in its output; without it the struct would be
// printed as raw bytes.
void PrintTo(const TokenCase& c, std::ostream* os) { *os << '"' << c.token << '"'; }

class TokenMatch : public testing::TestWithParam<TokenCase> {};

TEST_P(TokenMatch, ComparesWholePiecesOfThePath)
{
  EXPECT_EQ(hvcFindLocationFromString(GetParam().path, GetParam().token), GetParam().matches);
}

INSTANTIATE_TEST_SUITE_P(Paths, TokenMatch,
                         testing::Values(TokenCase{kUSBMedia, "1a200000", 1},  // between an at sign and a slash
                                         TokenCase{kUSBMedia, "1a2", 0},       // a part of a piece is no match
                                         TokenCase{kUSBMedia, "1A200000", 0},  // tokens are lower-case hexadecimal
                                         TokenCase{kFireWireMedia, "30e0f4e0123456", 1},
                                         TokenCase{"IOService:/A/B C\r\nD", "C",
                                                   1},                       // blank, carriage return, line feed
                                         TokenCase{kInternalMedia, "0", 0},  // a drive without location owns nothing
                                         TokenCase{kInternalMedia, "", 0}));

class Volumes : public ButtonManager {
 protected:
  // Sends the button bits and then runs the loop for 0.1 s, so that the manager has handled them
  // when the test reads the log. In these tests 4 is the power button and 2 the backup button. The
  // 0.1 s count in the tests that add up times.
  static void Press(MacSimDevice* drive, UInt32 bits)
  {
    MacSimHIDPress(drive, 2, (SInt32)bits);
    Run(0.1);
  }
};

// A drive that can't be identified must not claim a stranger's volume. The USB drive has location
// 0 and the FireWire drive's GUID can't be read, so neither owns the internal disk's volume. It
// stays mounted, and both drives still power down because they have nothing to unmount.
TEST_F(Volumes, DrivesWithoutLocationOrGuidEjectNoOtherDisksVolumes)
{
  MacSimDevice* usb = AddUSBThreeButton(0);
  MacSimDevice* fw = AddFireWireThreeButton();
  MacSimFailSelector(fw, 6, kIOReturnError);  // GUID unreadable
  MacSimVolume* internal = AddVolume(-103, kInternalMedia);
  Start();
  // Clears what Start logged, so that the exact comparisons below see the press alone.
  MacSimLogClear();
  Press(usb, 4);
  MacSimFireWireButtons(fw, 4);
  Run(0.1);
  EXPECT_TRUE(MacSimVolumeIsMounted(internal));
  EXPECT_EQ(Lines("volume "), (Strings{}));
  EXPECT_EQ(Reports(usb), (Strings{"04 00"}));
  EXPECT_EQ(Selectors(fw), (Strings{"3 0x1"}));
}

// The walk takes the volumes one after the other and gives up at the first refusal. Volume -101 is
// already gone by then and is not mounted again, -104 is not touched, and the drive gets no
// power-down report.
TEST_F(Volumes, EjectStopsAtTheFirstBusyVolumeAndShowsTheAlert)
{
  MacSimDevice* drive = AddUSBThreeButton();
  MacSimVolume* first = AddVolume(-101, kUSBMedia);
  MacSimVolume* busy = AddVolume(-102, kUSBMedia);
  MacSimVolume* third = AddVolume(-104, kUSBMedia);
  MacSimSetVolumeBusy(busy, true);
  Start();
  MacSimLogClear();
  Press(drive, 4);
  // Lines returns the log lines that begin with the prefix, with the prefix cut off.
  EXPECT_EQ(Lines("volume "), (Strings{"-101: unmount", "-101: eject", "-102: unmount refused, busy"}));
  EXPECT_FALSE(MacSimVolumeIsMounted(first));
  EXPECT_TRUE(MacSimVolumeIsMounted(third));
  EXPECT_EQ(Lines("alert: item").size(), 1u);
  EXPECT_EQ(Reports(drive), (Strings{}));
}

// What holds a drive on when its power button is pressed: the drive goes off
// only once every volume that may lie on it was found and unmounted.
struct HeldCase {
  const char* what;
  bool fireWire;
  bool onlyVolume;  // the held volume is the only one mounted
  // Applied to the held volume before Start; it makes the volume busy or unreadable.
  void (*hold)(MacSimVolume* volume);
  const char* logged;  // the system log's line, after "syslog 4: "
};

void PrintTo(const HeldCase& c, std::ostream* os) { *os << c.what; }

class HeldDrive : public Volumes, public testing::WithParamInterface<HeldCase> {};

TEST_P(HeldDrive, StaysOnShowsTheAlertAndLogsTheVolume)
{
  const HeldCase& c = GetParam();
  MacSimDevice* drive = c.fireWire ? AddFireWireThreeButton() : AddUSBThreeButton();
  const char* media = c.fireWire ? kFireWireMedia : kUSBMedia;
  // The volumes are walked in the order they are added here, so the held one lies between one that
  // is unmounted and one that must stay untouched. Both neighbours are null when the held volume
  // is the only one, and the checks at the end skip them.
  MacSimVolume* first = c.onlyVolume ? nullptr : AddVolume(-101, media);
  MacSimVolume* held = AddVolume(-102, media);
  MacSimVolume* third = c.onlyVolume ? nullptr : AddVolume(-104, media);
  c.hold(held);
  Start();
  // Lets the traffic of the start finish before the log is cleared; a late selector call or report
  // would otherwise look like a power-off.
  Run(0.1);
  MacSimLogClear();
  if (c.fireWire)
    MacSimFireWireButtons(drive, 4);
  else
    MacSimHIDPress(drive, 2, 4);
  Run(0.1);
  // A power-off shows as a selector call on FireWire and as a report on USB, so an empty list
  // means that the drive stays on.
  if (c.fireWire) {
    EXPECT_EQ(Selectors(drive), (Strings{})) << "no power-off";
  } else {
    EXPECT_EQ(Reports(drive), (Strings{})) << "no power-down";
  }
  EXPECT_EQ(Lines("alert: item").size(), 1u) << "the drive is busy";
  EXPECT_EQ(Lines("syslog 4: "), (Strings{c.logged}));
  EXPECT_TRUE(MacSimVolumeIsMounted(held));
  if (first) {
    EXPECT_FALSE(MacSimVolumeIsMounted(first)) << "the volume before it was unmounted";
  }
  if (third) {
    EXPECT_TRUE(MacSimVolumeIsMounted(third)) << "the walk stopped at the held volume";
  }
}

void Busy(MacSimVolume* v) { MacSimSetVolumeBusy(v, true); }
// A volume whose information can't be read has no known name or number, so the log gives its place
// in the list instead.
void InfoUnreadable(MacSimVolume* v) { MacSimSetVolumeInfoResult(v, -36); }
// Here the information is still readable and just the parameters fail, so the log can name the
// volume.
void ParmsUnreadable(MacSimVolume* v) { MacSimSetVolumeParmsResult(v, -36); }

// The list place counts from 1 and is taken at the time of the failure. In the "information
// unreadable" case -102 starts second, but -101 has been unmounted and has left the list, so the
// log says number 1, the same as when -102 is the only volume.
INSTANTIATE_TEST_SUITE_P(
    Causes, HeldDrive,
    testing::Values(HeldCase{"busy", false, false, Busy,
                             "the drive stays on: volume -102 \"Volume 102\" could not be unmounted (error -47)"},
                    HeldCase{"information unreadable", false, false, InfoUnreadable,
                             "the drive stays on: volume number 1 of the list could not be read (error -36)"},
                    HeldCase{"parameters unreadable", false, false, ParmsUnreadable,
                             "the drive stays on: volume -102 \"Volume 102\" could not be read (error -36)"},
                    HeldCase{"the only volume unreadable", false, true, InfoUnreadable,
                             "the drive stays on: volume number 1 of the list could not be read (error -36)"},
                    HeldCase{"FireWire, parameters unreadable", true, false, ParmsUnreadable,
                             "the drive stays on: volume -102 \"Volume 102\" could not be read (error -36)"},
                    HeldCase{"FireWire, the only volume busy", true, true, Busy,
                             "the drive stays on: volume -102 \"Volume 102\" could not be unmounted (error -47)"}));

// Only a failed unmount holds the drive on. Once the volume is unmounted, an eject that fails with
// the same error -47 is logged and the power-down report still goes out.
TEST_F(Volumes, FailedEjectAfterUnmountStillPowersDown)
{
  MacSimDevice* drive = AddUSBThreeButton();
  MacSimSetVolumeEjectResult(AddVolume(-101, kUSBMedia), -47);
  Start();
  MacSimLogClear();
  Press(drive, 4);
  EXPECT_EQ(Lines("volume "), (Strings{"-101: unmount", "-101: eject failed"}));
  EXPECT_EQ(Reports(drive), (Strings{"04 00"}));
}

TEST_F(Volumes, SystemsUpToTenOneUseTheClassicUnmountWithoutEject)
{
  // The version is hexadecimal with one digit each for the minor and the patch number, so 0x101F
  // is the highest value below 10.2 (0x1020).
  ProbeSetRunningVersion(0x101F);
  MacSimDevice* drive = AddUSBThreeButton();
  AddVolume(-101, kUSBMedia);
  Start();
  MacSimLogClear();
  Press(drive, 4);
  EXPECT_EQ(Lines("volume "), (Strings{"-101: classic unmount"}));
}

// A backup press treats unreadable volumes differently from a power press: it passes over them and
// goes on. Neither -101 nor -102 gets a request, and -104 is asked for its schedule state before
// its backup is started.
TEST_F(Volumes, UnreadableVolumesAreSkipped)
{
  MacSimDevice* drive = AddUSBThreeButton();
  MacSimSetVolumeInfoResult(AddVolume(-101, kUSBMedia), -36);
  MacSimSetVolumeParmsResult(AddVolume(-102, kUSBMedia), -36);
  AddVolume(-104, kUSBMedia);
  Start();
  MacSimLogClear();
  Press(drive, 2);
  EXPECT_EQ(Requests(), (Strings{"IsSc -104", "BkNw -104"}));
}

// The LED report is 03 for on and 02 for off. A walk over the volumes sends one report per volume,
// so with -101 scheduled and -102 not it ends on 02. The poll afterwards asks whether any volume
// is scheduled and sends 03.
TEST_F(Volumes, LedFollowsTheLastVolumeAndThePollThreadTheAnyScheduledFlag)
{
  MacSimDevice* drive = AddUSBThreeButton();
  AddVolume(-101, kUSBMedia);
  AddVolume(-102, kUSBMedia);
  MacSimSetScheduled(-101, true);
  Start();
  Run(0.5);  // the press's wait then ends half a second after the poll, not with it
  MacSimLogClear();
  Press(drive, 2);
  EXPECT_EQ(Reports(drive), (Strings{"03 00", "02 00"}));  // left clear although one volume is scheduled
  // The press came at 0.5 s and its wait lasts 60 s. This run goes from 0.6 s to 60.2 s, past the
  // poll at 60 s but short of the wait's end at 60.5 s; the next run reaches 60.7 s and picks up
  // the last 03.
  Run(59.6);
  // The poll at 60 s follows the volumes, then makes the LED solid; the wait's end keeps it solid.
  EXPECT_EQ(Reports(drive), (Strings{"03 00", "02 00", "03 00", "02 00", "03 00"}));
  Run(0.5);
  EXPECT_EQ(Reports(drive), (Strings{"03 00", "02 00", "03 00", "02 00", "03 00", "03 00"}));
}

struct GaugeCase {
  int percentUsed;
  const char* usbByte;
  // The USB byte moved up by 16 bits: 0x81 becomes 0x810000.
  const char* fireWireValue;
};

void PrintTo(const GaugeCase& c, std::ostream* os) { *os << c.percentUsed << " %"; }

class Gauge : public Volumes, public testing::WithParamInterface<GaugeCase> {};

TEST_P(Gauge, ShowsTheUsedShareInSixSegmentsOnBothTransports)
{
  MacSimDevice* usb = AddUSBOneButton();
  MacSimDevice* fw = AddFireWireOneButton(kGuid);
  // The percentages are multiples of 5, so the integer divisions below lose nothing: 15 % used
  // leaves 85 free, split into 51 of 60 and 34 of 40. A value such as 16 % would be rounded down
  // in both volumes and shift the share.
  UInt64 free = 100 - (UInt64)GetParam().percentUsed;
  AddVolume(-101, kUSBMedia, 60, free * 60 / 100);
  AddVolume(-102, kUSBMedia, 40, free * 40 / 100);  // both volumes of the drive count
  AddVolume(-104, kFireWireMedia, 100, free);
  Start();
  Run(0.1);
  EXPECT_EQ(Reports(usb).back(), std::string("00 ") + GetParam().usbByte);
  EXPECT_EQ(Selectors(fw).back(), std::string("2 ") + GetParam().fireWireValue);
}

// The top bit is set in each value and the low six bits fill from the bottom, one per lit segment:
// 80 has none, 87 has three (35 % and 50 %), bf has all six. The exact edge between one and two
// segments is tested below with 16 % and 17 %.
INSTANTIATE_TEST_SUITE_P(Thresholds, Gauge,
                         testing::Values(GaugeCase{0, "80", "0x800000"}, GaugeCase{5, "81", "0x810000"},
                                         GaugeCase{15, "81", "0x810000"}, GaugeCase{20, "83", "0x830000"},
                                         GaugeCase{35, "87", "0x870000"}, GaugeCase{50, "87", "0x870000"},
                                         GaugeCase{55, "8f", "0x8f0000"}, GaugeCase{70, "9f", "0x9f0000"},
                                         GaugeCase{85, "bf", "0xbf0000"}, GaugeCase{100, "bf", "0xbf0000"}));

TEST_F(Volumes, GaugeEdgesAndItsThirtySecondRefresh)
{
  MacSimDevice* drive = AddUSBOneButton();
  MacSimVolume* volume = AddVolume(-101, kUSBMedia, 100, 84);  // 16 % used
  Start();
  Run(0.1);
  EXPECT_EQ(Reports(drive), (Strings{"00 81"}));
  // From here on the first volume can't be read and drops out, so the 17 % volume alone decides
  // the gauge. Counted together they would be 33 of 200 used, which is 16.5 % and lies between the
  // two edges.
  MacSimSetVolumeInfoResult(volume, -36);
  AddVolume(-102, kUSBMedia, 100, 83);  // 17 %
  // The clock stands at 29.9 s after this run, just before the refresh, and at 30.1 s after the
  // next one.
  Run(29.8);
  EXPECT_EQ(Reports(drive).size(), 1u);
  Run(0.2);
  EXPECT_EQ(Reports(drive), (Strings{"00 81", "00 83"}));
}

// The internal volume is completely full. If it were counted for this drive the gauge would show
// bf instead of 80.
TEST_F(Volumes, DriveWithoutVolumesShowsAnEmptyGauge)
{
  MacSimDevice* drive = AddUSBOneButton();
  AddVolume(-103, kInternalMedia, 100, 0);
  Start();
  Run(0.1);
  EXPECT_EQ(Reports(drive), (Strings{"00 80"}));
}

// Globals, because the responder is a plain function and can't capture the test's variables. The
// test checks the two results after the first press has returned.
MacSimDevice* g_second;
SInt16 g_second_result_hits;
SInt16 g_nested_answer;

// Runs while the first alert is up. It presses the second drive's power button, lets the loop
// handle that press, counts the alerts so far and then asks for another alert directly.
SInt16 PressTheSecondDrive(void*)
{
  MacSimHIDPress(g_second, 2, 4);
  CFRunLoopRunInMode(kCFRunLoopDefaultMode, 0, false);  // the alert's loop serves the drives meanwhile
  g_second_result_hits = (SInt16)ButtonManager::Lines("alert: type").size();
  // While an alert is posted CreateAlert shows nothing and returns 2, which the test can tell from
  // the 1 returned below.
  g_nested_answer = CreateAlert(CFSTR(kPowerDownRefusedKey), 1);
  return 1;
}

TEST_F(Volumes, SecondRefusalWhileTheAlertIsUpShowsNothing)
{
  MacSimDevice* first = AddUSBThreeButton(kLocation);
  g_second = AddUSBThreeButton(0x1b000000);
  MacSimSetVolumeBusy(AddVolume(-101, kUSBMedia), true);
  // The piece between the at sign and the slash is the second drive's location in hexadecimal, so
  // this volume belongs to that drive and its press is refused too.
  MacSimSetVolumeBusy(AddVolume(-102, "IOService:/PCI0@0/EHC1@1d,7/Drive@1b000000/Media"), true);
  MacSimSetLocalizedString(kPowerDownRefusedKey, "Das Laufwerk kann wegen offener Dateien nicht ausgeschaltet werden.");
  Start();
  MacSimLogClear();
  // Must be set before the press, because the alert appears and is answered inside Press.
  MacSimSetAlertResponder(PressTheSecondDrive, nullptr);
  Press(first, 4);
  EXPECT_EQ(g_second_result_hits, 1);
  EXPECT_EQ(g_nested_answer, 2);
  EXPECT_EQ(Lines("volume -102: unmount refused").size(), 1u);  // the second press ran
  Strings alerts = Lines("alert: type");
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_NE(alerts[0].find("text \"Das Laufwerk kann wegen offener Dateien nicht ausgeschaltet werden.\""),
            std::string::npos);
  // The flag must be cleared once the alert is closed; if it stayed set, later refusals would show
  // no alert.
  EXPECT_EQ(ProbeDialogPosted(), 0);
  EXPECT_EQ(Reports(first), (Strings{}));
  EXPECT_EQ(Reports(g_second), (Strings{}));
}

}  // namespace
