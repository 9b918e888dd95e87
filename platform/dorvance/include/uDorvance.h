// The drive-inquiry library "uDorvance.dll".
//
// IDI_GetDriveInfo2 fills one record of kDriveInfoRecordBytes per drive letter
// from first to last ("A" = 65 ... "Z" = 90); record i describes the letter
// first + i. It answers the number of drives it found (0: none).
//
// Test hook: the environment variable UV_DORVANCE_DRIVES, read per call, gives
// descriptions by letter, such as "E=HV External Drive;F=Other Disk", for the
// drives that exist. Without it a drive is described by its volume label.
#pragma once
#include <windows.h>

#include <cstdint>

constexpr int kDriveInfoRecordBytes = 1032;
constexpr int kDriveInfoRecordCount = 32;
constexpr int kDriveInfoBufferBytes = kDriveInfoRecordBytes * kDriveInfoRecordCount;  // 33024

// Layout of one record.
struct DriveInfoRecord {
  uint32_t state;            // 0: a drive the default-drive search may take; 1: not usable
  uint32_t driveType;        // GetDriveTypeW of the root
  wchar_t description[512];  // terminated
};
static_assert(sizeof(DriveInfoRecord) == kDriveInfoRecordBytes, "record layout");

extern "C" {
typedef int(WINAPI* PFN_IDI_GetDriveInfo2)(int firstLetter, int lastLetter, void* buffer);
}
