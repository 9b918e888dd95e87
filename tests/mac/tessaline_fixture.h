// A button manager started on the simulation, with helpers to add drives
// and volumes, run its event loop on virtual time and read the log.
#ifndef TESSALINE_FIXTURE_H
#define TESSALINE_FIXTURE_H

#include <gtest/gtest.h>

#include <mac/MacSim.h>

#include "tessaline.h"

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

extern "C" {
// Counts the wait threads that are running. The poll thread is not included, so 0 is also right
// for a drive that is still being polled.
int ProbeThreadCount(void);
int ProbeScheduledEventChange(void);
int ProbeDialogPosted(void);
void ProbeSetRunningVersion(SInt32 version);
}

// USB location 0x1a200000 and FireWire GUID 0x30e0f4e0123456 appear in the
// registry paths of their volumes; the internal disk's path has "@0" pieces.
constexpr UInt32 kLocation = 0x1a200000;
constexpr UInt64 kGuid = 0x0030e0f4e0123456ull;
constexpr const char* kUSBMedia = "IOService:/PCI0@0/EHC1@1d,7/Drive@1a200000/IOBlockStorageDriver/Media";
constexpr const char* kFireWireMedia =
    "IOService:/PCI0@0/FRWR@1c/IOFireWireController/IOFireWireDevice@30e0f4e0123456/IOFireWireUnit/Media";
constexpr const char* kInternalMedia = "IOService:/PCI0@0/SATA@1f,2/PRT0@0/IOBlockStorageDriver/Internal Media";

class ButtonManager : public testing::Test {
 public:
  // The reset comes first, so each test starts with no devices, volumes or log of an earlier one.
  // The version is the packed word for 10.4.8 and is in place before Start.
  void SetUp() override
  {
    MacSimReset();
    ProbeSetRunningVersion(0x1048);
  }

  // Removing the drives ends their threads, and the short run lets the program handle the removals
  // before the count is checked. A wait thread still alive here would run on into the next test.
  void TearDown() override
  {
    for (MacSimDevice* device : m_devices)
      MacSimRemoveDevice(device);
    Run(0.1);
    EXPECT_EQ(ProbeThreadCount(), 0);
    MacSimSetAlertResponder(nullptr, nullptr);
  }

  void Start() { TessalineStartUp(); }

  // Serves the event loop as main does, for seconds of virtual time.
  static void Run(double seconds)
  {
    // The body runs once even for Run(0), which serves one event if there is one. Waits are in
    // ticks of 1/60 s, from 1 to 15: 0.1 s left gives 6, and 0.005 s rounds to 0 and is raised to
    // 1, so time always moves on. The 1e-6 absorbs rounding in the sums of seconds.
    double end = MacSimElapsed() + seconds;
    do {
      double left = end - MacSimElapsed();
      UInt32 ticks = left <= 1e-6 ? 0 : (UInt32)std::max(1.0, std::min(15.0, std::round(left * 60)));
      EventRecord event;
      if (WaitNextEvent(everyEvent, &event, ticks, nullptr))
        doEvents(&event);
    } while (MacSimElapsed() < end - 1e-6);
  }

  MacSimDevice* AddUSBThreeButton(UInt32 location = kLocation, UInt32 product = 0x400, bool withA7 = true)
  {
    std::vector<MacSimHIDElement> elements = {
        {1, 0xFFA0, 0x01, -1}, {2, 0xFFA0, 0xA6, 0}, {4, 0xFFA0, 0xA9, 0}, {7, 0x0C, 0xE9, -1}};
    // Cookie 3 is added last, so the order of the elements here differs from that of their
    // cookies.
    if (withA7)
      elements.push_back({3, 0xFFA0, 0xA7, 0});
    return Keep(MacSimAddHIDDevice(TESSALINE_USB_VENDOR_ID, product, location, elements.data(), (int)elements.size()));
  }
  MacSimDevice* AddUSBOneButton(UInt32 location = kLocation, UInt32 product = 0x902)
  {
    MacSimHIDElement elements[] = {{1, 9, 0, -1}, {5, 9, 3, 0}, {6, 9, 1, 0}};
    return Keep(MacSimAddHIDDevice(TESSALINE_USB_VENDOR_ID, product, location, elements, 3));
  }
  MacSimDevice* AddFireWireThreeButton(UInt64 guid = kGuid)
  {
    return Keep(MacSimAddFireWireDevice("IOFireWireHVBtn", guid));
  }
  MacSimDevice* AddFireWireOneButton(UInt64 guid = kGuid)
  {
    return Keep(MacSimAddFireWireDevice("IOFireWireHVHID", guid));
  }
  // Whatever passes through here is removed by TearDown, so a test must take such a drive away
  // with Remove and not by itself.
  MacSimDevice* Keep(MacSimDevice* device)
  {
    m_devices.push_back(device);
    return device;
  }
  // The device must have come from Keep, since erasing the end of the vector is undefined. It
  // leaves the list first so that TearDown does not remove it again.
  void Remove(MacSimDevice* device)
  {
    m_devices.erase(std::find(m_devices.begin(), m_devices.end(), device));
    MacSimRemoveDevice(device);
    Run(0);
  }

  // The reference number is negative and its sign is dropped in the names: -101 becomes "Volume
  // 101" on disk101s1. The media path decides which drive the volume belongs to.
  static MacSimVolume* AddVolume(FSVolumeRefNum vRefNum, const char* media, UInt64 total = 1000, UInt64 free = 500)
  {
    std::string bsd = "disk" + std::to_string(-vRefNum) + "s1";
    return MacSimAddVolume(("Volume " + std::to_string(-vRefNum)).c_str(), vRefNum, bsd.c_str(), media, total, free);
  }

  // Reads the whole log since it was last cleared and cuts the prefix off: "ae: send HVPy/" turns
  // "ae: send HVPy/IsSc -101" into "IsSc -101".
  static std::vector<std::string> Lines(const std::string& prefix)
  {
    std::vector<std::string> lines;
    std::istringstream log(MacSimLog());
    for (std::string line; std::getline(log, line);)
      if (line.compare(0, prefix.size(), prefix) == 0)
        lines.push_back(line.substr(prefix.size()));
    return lines;
  }
  // The bytes of every output report of a HID drive ("02 00").
  static std::vector<std::string> Reports(MacSimDevice* device)
  {
    std::vector<std::string> bytes;
    for (const std::string& line : Lines("hid " + std::to_string(MacSimDeviceId(device)) + ": report type 1 id 0 [")) {
      // Cuts "02 00] timeout 0xffffffff" down to "02 00".
      bytes.push_back(line.substr(0, line.find(']')));
    }
    return bytes;
  }
  // The scalar selectors of a FireWire drive ("2 0x2", "7").
  static std::vector<std::string> Selectors(MacSimDevice* device)
  {
    // Lines that begin with "async selector" do not match this prefix and are left out.
    return Lines("fw " + std::to_string(MacSimDeviceId(device)) + ": selector ");
  }
  static std::vector<std::string> Requests() { return Lines("ae: send HVPy/"); }

  std::vector<MacSimDevice*> m_devices;
};

#endif
