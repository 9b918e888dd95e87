// Discovery of the drives, their set-up on both transports, removal.
#include "tessaline_fixture.h"

namespace {

using Strings = std::vector<std::string>;

// A drive already present is set up within the start itself, without a turn of the event loop,
// while one plugged in later needs the loop to deliver its notification. Of the five elements,
// cookies 1 and 7 are not queued. The queue runs before the LED is cleared.
TEST_F(ButtonManager, DrivePresentAtStartAndOneAddedLaterAreSetUp)
{
  MacSimDevice* early = AddUSBThreeButton(kLocation, 0x400);
  Start();
  EXPECT_EQ(Lines("hid 1: "),
            (Strings{"attached, product 0x400", "open", "queue created, depth 8", "queue element 2", "queue element 3",
                     "queue element 4", "queue started", "report type 1 id 0 [02 00] timeout 0xffffffff"}));
  MacSimLogClear();
  MacSimDevice* later = AddUSBThreeButton(0x1b000000, 0x405);
  Run(0.1);
  EXPECT_EQ(Reports(later), (Strings{"02 00"}));  // the LED is cleared at set-up
  EXPECT_TRUE(MacSimDeviceIsOpen(early));
  EXPECT_TRUE(MacSimDeviceIsOpen(later));
}

TEST_F(ButtonManager, EveryProductOfTheTableIsMatchedAndOthersAreNot)
{
  Start();
  // The last product, 0x407, is the one outside the table. Log numbers follow the order of adding,
  // so it is drive 11 and the ten matched ones are 1 to 10.
  for (UInt32 product : {0x400u, 0x401u, 0x404u, 0x405u, 0x406u, 0x902u, 0x903u, 0x904u, 0x905u, 0x906u, 0x407u})
    AddUSBThreeButton(kLocation, product);
  Run(0.1);
  for (int id = 1; id <= 10; id++)
    EXPECT_EQ(Lines("hid " + std::to_string(id) + ": open").size(), 1u) << "drive " << id;
  EXPECT_TRUE(Lines("hid 11: open").empty());
}

// Element A7 has cookie 3, so only 2 and 4 are queued. The power button still works because its
// bit (4) arrives in the value of cookie 2, not through a cookie of its own.
TEST_F(ButtonManager, ThreeButtonTreeWithoutA7QueuesTheCookiesFoundAndStillHearsCookie2)
{
  MacSimDevice* drive = AddUSBThreeButton(kLocation, 0x401, false);
  Start();
  EXPECT_EQ(Lines("hid 1: queue element "), (Strings{"2", "4"}));
  MacSimLogClear();
  MacSimHIDPress(drive, 2, 4);  // power button
  Run(0.1);
  EXPECT_EQ(Reports(drive), (Strings{"04 00"}));
}

TEST_F(ButtonManager, DriveWithoutHIDInterfaceIsDroppedOthersStay)
{
  // This drive is added without Keep because the test removes it itself; TearDown would otherwise
  // remove it a second time.
  MacSimDevice* broken = MacSimAddHIDDevice(TESSALINE_USB_VENDOR_ID, 0x400, kLocation, nullptr, 0);
  MacSimFail(broken, kMacSimFailQueryInterface);
  AddUSBThreeButton(0x1b000000);
  testing::internal::CaptureStderr();
  Start();
  std::string err = testing::internal::GetCapturedStderr();
  // The \xD5 escape ends before the t, which is no hex digit. The message is searched for rather
  // than compared, so other output around it does not matter.
  EXPECT_NE(err.find("Couldn\xD5t query HID class device interface from plugInInterface\nExecution Halted\n"),
            std::string::npos);
  EXPECT_TRUE(Lines("hid 1: open").empty());
  EXPECT_EQ(Lines("hid 2: open").size(), 1u);
  MacSimRemoveDevice(broken);  // no record: its removal reaches nothing
  Run(0.1);
  EXPECT_TRUE(Lines("hid 1: close").empty());
}

// Without properties the program knows neither the drive's location nor its elements. It still
// opens the drive and clears the LED, but nothing is queued, so the power press that follows goes
// unheard.
TEST_F(ButtonManager, DriveWhosePropertiesCannotBeReadIsSetUpWithoutLocationOrButtons)
{
  MacSimDevice* drive = AddUSBThreeButton();
  MacSimFail(drive, kMacSimFailProperties);
  AddVolume(-101, kUSBMedia);
  testing::internal::CaptureStderr();
  Start();
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Failed to create properties via IORegistryEntryCreateCFProperties.\nExecution Halted\n");
  EXPECT_TRUE(Lines("hid 1: queue element").empty());
  EXPECT_EQ(Reports(drive), (Strings{"02 00"}));
  MacSimLogClear();
  MacSimHIDPress(drive, 2, 4);
  Run(0.1);
  EXPECT_TRUE(Reports(drive).empty());  // no button element is queued
}

// Despite the words "Execution Halted" the calls return to the test. With the FireWire dictionary
// missing, the USB drive is not opened either.
TEST_F(ButtonManager, MissingMatchingDictionaryStopsDiscoveryWithItsMessage)
{
  AddUSBThreeButton();
  MacSimFailServiceMatching("IOFireWireHVHID");
  testing::internal::CaptureStderr();
  Start();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Can't find the matching fw nembra class\n\nExecution Halted\n");
  EXPECT_TRUE(Lines("hid 1: open").empty());
  MacSimFailServiceMatching("IOHIDDevice");
  testing::internal::CaptureStderr();
  // Called directly, the USB part reports the failure twice, once where the dictionary is made and
  // once in the caller that needed it.
  VireonStartDeviceInterface();
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Failed to get HID CFMutableDictionaryRef via IOServiceMatching.\nExecution Halted\n"
            "Couldn\xD5t create a vireon matching dictionary.\nExecution Halted\n");
}

// The class decides the family: IOFireWireHVBtn has an LED to clear (3 0x2), IOFireWireHVHID a
// gauge to set (2 0x800000) and a power-off to abort (4).
TEST_F(ButtonManager, FireWireDrivesAreOpenedAndSetUpByFamily)
{
  MacSimDevice* three = AddFireWireThreeButton();
  MacSimDevice* one = AddFireWireOneButton(0x1234);
  Start();
  EXPECT_EQ(Lines("fw 1: "), (Strings{"attached, class IOFireWireHVBtn", "connection opened, type 0", "selector 0",
                                      "async selector 0, 2 inputs", "selector 6, structure out", "selector 3 0x2"}));
  // The gauge shows nothing until the space timer has measured; a pending power-off is aborted.
  EXPECT_EQ(Selectors(one), (Strings{"0", "2 0x800000", "4"}));
  Run(0.1);
  EXPECT_EQ(Selectors(one).back(), "2 0x800000");  // the timer's first firing: no volume, 0 %
  MacSimLogClear();
  MacSimFireWireButtons(three, 4);
  Run(0.1);
  EXPECT_EQ(Selectors(three), (Strings{"3 0x1"}));  // powered off
}

// The three drives fail at successive steps. Without a GUID no connection is opened at all; the
// other two are opened first, so each must be closed again exactly once.
TEST_F(ButtonManager, FireWireDropsForMissingGuidFailedOpenOrRegistration)
{
  AddFireWireOneButton(0);
  MacSimDevice* refusing = MacSimAddFireWireDevice("IOFireWireHVBtn", kGuid);
  MacSimFailSelector(refusing, 0, kIOReturnNotResponding);
  MacSimDevice* unarmed = MacSimAddFireWireDevice("IOFireWireHVBtn", kGuid + 1);
  MacSimFailSelector(unarmed, 100, kIOReturnError);
  Start();
  EXPECT_TRUE(Lines("fw 1: connection").empty());
  EXPECT_EQ(Lines("fw 2: connection closed").size(), 1u);
  EXPECT_EQ(Lines("fw 3: connection closed").size(), 1u);
  MacSimRemoveDevice(refusing);
  MacSimRemoveDevice(unarmed);
  Run(0.1);  // nothing refers to the dropped records
  // Selector 1 is sent when a drive that was set up is removed, so its absence shows that the
  // removal found no record.
  EXPECT_TRUE(Lines("fw 2: selector 1").empty());
}

// The record is shared with the wait and poll threads, so removal has to end them before it is
// freed. That may take up to 1.5 s of virtual time, as a thread notices only when it wakes.
TEST_F(ButtonManager, RemovalWhileWaitAndPollThreadsRunFreesTheRecordOnce)
{
  MacSimDevice* drive = AddUSBThreeButton();
  AddVolume(-101, kUSBMedia);
  Start();
  MacSimHIDPress(drive, 2, 2);  // manual press: starts the wait thread beside the poll thread
  Run(2);
  ASSERT_EQ(ProbeThreadCount(), 1);
  MacSimLogClear();
  double before = MacSimElapsed();
  Remove(drive);
  EXPECT_LE(MacSimElapsed() - before, 1.5);
  EXPECT_EQ(ProbeThreadCount(), 0);
  // The exact list checks the order as well as the count: the queue is stopped and released before
  // the device is closed and its interface released.
  EXPECT_EQ(Lines("hid 1: "),
            (Strings{"detached", "queue stopped", "queue disposed", "queue released", "close", "interface released"}));
  MacSimHIDPress(drive, 2, 2);
  // 61 s would cover a poll and the end of a wait if either thread were still alive.
  Run(61);
  EXPECT_TRUE(Reports(drive).empty());  // no thread or callback reaches the freed record
  EXPECT_EQ(Requests(), (Strings{}));
}

// Three-button drives have no button delay or space timer, so removal must cope with timers that
// were never created.
TEST_F(ButtonManager, ThreeButtonDrivesWithoutTimersAreRemovedOnBothTransports)
{
  MacSimDevice* usb = AddUSBThreeButton();
  MacSimDevice* fw = AddFireWireThreeButton();
  Start();
  Remove(usb);
  Remove(fw);
  EXPECT_EQ(Lines("fw 2: selector 1").size(), 1u);
  EXPECT_EQ(Lines("fw 2: connection closed").size(), 1u);
}

// All drives get their notifications through one port. Releasing it along with the first drive
// would silence the second drive's buttons and the discovery of new drives, so both are tried
// afterwards.
TEST_F(ButtonManager, RemovingOneFireWireDriveKeepsNotificationsForTheOthers)
{
  MacSimDevice* first = AddFireWireThreeButton(kGuid);
  MacSimDevice* second = AddFireWireThreeButton(kGuid + 1);
  Start();
  Remove(first);
  EXPECT_TRUE(Lines("port ").empty());  // the shared port is not deallocated
  MacSimLogClear();
  MacSimFireWireButtons(second, 4);
  MacSimDevice* later = AddUSBThreeButton();
  Run(0.1);
  EXPECT_EQ(Selectors(second), (Strings{"3 0x1"}));
  EXPECT_EQ(Reports(later), (Strings{"02 00"}));
}

// The message at 2 s falls into the deaf time after set-up. Of the three sent at 3.5 s only the
// one with argument 0 is a press, so a single 0x1800000 is expected even 40 s later.
TEST_F(ButtonManager, FireWireOneButtonPressIsIgnoredForThreeSecondsThenOnceUntilSetUpAgain)
{
  MacSimDevice* drive = AddFireWireOneButton(0x1234);
  Start();
  MacSimLogClear();
  Run(2);
  MacSimDeviceMessage(drive, kIOMessageServicePropertyChange, 0);
  Run(1.5);
  EXPECT_TRUE(Lines("fw 1: selector 2 0x1800000").empty());
  MacSimDeviceMessage(drive, kIOMessageServicePropertyChange, 1);  // not a press
  MacSimDeviceMessage(drive, kIOMessageServicePropertyChange, 4);
  MacSimDeviceMessage(drive, kIOMessageServicePropertyChange, 0);
  Run(40);
  EXPECT_EQ(Lines("fw 1: selector 2 0x1800000").size(), 1u);
}

// Set-up has already sent selector 4 to the one-button drive, so the log is cleared first to count
// just the one caused by the message.
TEST_F(ButtonManager, TopologyChangeAbortsPowerOffOnlyOnFireWireOneButton)
{
  MacSimDevice* one = AddFireWireOneButton(0x1234);
  MacSimDevice* three = AddFireWireThreeButton();
  Start();
  MacSimLogClear();
  MacSimDeviceMessage(one, kIOFWMessageTopologyChanged, 0);
  MacSimDeviceMessage(three, kIOFWMessageTopologyChanged, 0);
  Run(0.1);
  EXPECT_EQ(Lines("fw 1: selector 4").size(), 1u);
  EXPECT_TRUE(Selectors(three).empty());
}

}  // namespace
