// Every key of both settings files, with the section it lies in and the
// default its readers pass: the one list of them. Code reads and writes a
// setting through these names (Settings.h), never through its texts.
//
// "HVBackup.set" is only read; of "HVBackup.ini" only section "BACKUP" is
// written. Sections and keys match without regard to case, so "USER" and
// "User" below are one section, spelled as their readers always spelled it.
#pragma once

#include <windows.h>

#include "ProductIdentity.h"

// An integer read as it stands.
struct IntSettingKey {
  const wchar_t* section;
  const wchar_t* key;
  int defaultValue;
};

// A Boolean: on for any value but 0.
struct BoolSettingKey {
  const wchar_t* section;
  const wchar_t* key;
  int defaultValue;
};

// A text read into at most `capacity` characters, the terminator included.
struct TextSettingKey {
  const wchar_t* section;
  const wchar_t* key;
  const wchar_t* defaultValue;
  int capacity;
};

// The capacities of the texts of both files.
constexpr int kSettingTextChars = MAX_PATH;
// A destination path and the drive names it may start with.
constexpr int kSettingPathChars = 2 * MAX_PATH;

namespace settings {

constexpr wchar_t kCommonSection[] = L"Common";
constexpr wchar_t kIdentitySection[] = L"KVBackup";
constexpr wchar_t kUserSection[] = L"USER";
// The same section as kUserSection; the schedule list's keys are spelled so.
constexpr wchar_t kUserSectionMixedCase[] = L"User";
constexpr wchar_t kShadowCopySection[] = L"ShadowCopy";
constexpr wchar_t kScheduleSection[] = L"Schedule";
constexpr wchar_t kMonitorSection[] = L"Monitor";
// Keyed by the four characters of a window-menu item's code ("MI03").
constexpr wchar_t kInternetMenuSection[] = L"MENUINTERNET";
constexpr wchar_t kColumnWidthSection[] = L"ColumnWidth";
constexpr wchar_t kBackupSection[] = L"BACKUP";

// "HVBackup.set": the product's identity.
constexpr BoolSettingKey kUseSettingsFileIdentity{kCommonSection, L"UseRes", 0};
constexpr TextSettingKey kWindowName{kIdentitySection, L"WindowName", kDefaultWindowName, kSettingTextChars};
constexpr TextSettingKey kWindowClassName{kIdentitySection, L"ClassName", kDefaultWindowClassName, kSettingTextChars};

// "HVBackup.set": the run-now page.
constexpr BoolSettingKey kShowProgressBar{kUserSection, L"ShowProgressBar", 1};
constexpr BoolSettingKey kDeleteTemporaryAfterFailure{kUserSection, L"DeleteTmp", 1};

// "HVBackup.set": the default destination.
constexpr BoolSettingKey kSpecialDriveFirst{kUserSection, L"SPECIALDRIVEFIRST", 0};
constexpr TextSettingKey kDefaultDrive{kUserSection, L"DEFAULTDRIVE", L"HV", kSettingPathChars};

// "HVBackup.set": the schedule list.
constexpr BoolSettingKey kShowLastResult{kUserSection, L"ShowLastResult", 1};
constexpr TextSettingKey kLastResultFormat{kUserSection, L"LastResultFormat", L" (%s)", kSettingTextChars};
constexpr BoolSettingKey kAutoDeleteProject{kUserSectionMixedCase, L"AutoDeleteProject", 0};
constexpr BoolSettingKey kAutoRefreshPath{kUserSectionMixedCase, L"AutoRefreshPath", 0};

// "HVBackup.set": the selection, the search and the finishing of a backup.
constexpr BoolSettingKey kFilterTemp{kUserSection, L"FilterTemp", 1};
constexpr BoolSettingKey kFilterAllUserTemp{kUserSection, L"FilterAllUserTemp", 1};
constexpr BoolSettingKey kFilterRecycledBin{kUserSection, L"FilterRecycledBin", 1};
constexpr BoolSettingKey kSupportBackupedFlag{kUserSection, L"SupportBackupedFlag", 1};
constexpr BoolSettingKey kHideBackupedFlag{kUserSection, L"HideBackupedFlag", 0};
constexpr BoolSettingKey kCopyCategories{kUserSection, L"CopyCatagory", 1};
constexpr BoolSettingKey kCopyRestore{kUserSection, L"CopyRestore", 1};
constexpr BoolSettingKey kDeleteTempFile{kUserSection, L"DeleteTempFile", 1};

// "HVBackup.set": shadow copies, two switches.
constexpr BoolSettingKey kForceShadowCopy{kUserSection, L"SupportShadowCopy", 0};
constexpr BoolSettingKey kAllowShadowCopy{kShadowCopySection, L"SupportShadowCopy", 1};

// "HVBackup.set": the main window and its links.
constexpr BoolSettingKey kShowDialogAlways{kUserSection, L"ShowDlgAlways", 1};
constexpr TextSettingKey kSerialNumber{kUserSection, L"Serial_Number", L"", kSettingTextChars};
constexpr TextSettingKey kStatus{kUserSection, L"Status", L"", kSettingTextChars};
constexpr TextSettingKey kLearnMore{kUserSection, L"LearnMore", L"", kSettingTextChars};
// Configuration: the built-in addresses of the four links of the window menu.
constexpr TextSettingKey kProductRegistration{kUserSection, L"HVBackupProductRegistration",
                                              L"https://www.halvenor.com/support/register", kSettingTextChars};
constexpr TextSettingKey kViewAccessories{kUserSection, L"HVBackupViewAccessories",
                                          L"https://www.halvenor.com/accessories", kSettingTextChars};
constexpr TextSettingKey kVisitStore{kUserSection, L"HVBackupVisitHVStore", L"https://store.halvenor.com/",
                                     kSettingTextChars};
constexpr TextSettingKey kProductUpdates{kUserSection, L"HVBackupProductUpdates",
                                         L"https://www.halvenor.com/support/downloads", kSettingTextChars};
// Configuration: where a window-menu item without a link of its own leads.
constexpr wchar_t kInternetMenuDefault[] = L"https://www.tovelin.com/";
constexpr int kInternetMenuLinkChars = kSettingTextChars;

// "HVBackup.set": the schedule panel's defaults.
constexpr IntSettingKey kScheduleType{kScheduleSection, L"ScheduleType", 2};  // weekly
constexpr IntSettingKey kScheduleWeekDay{kScheduleSection, L"ScheduleWeekDate", 1};
constexpr IntSettingKey kScheduleHour{kScheduleSection, L"ScheduleHour", 5};
constexpr IntSettingKey kScheduleMinute{kScheduleSection, L"ScheduleMinute", 0};

// "HVBackup.set": the program start.
constexpr TextSettingKey kMonitorName{kMonitorSection, L"Name", L"dURIrizuva.exe", kSettingTextChars};

// Both files, section "ColumnWidth": the schedule list's column widths. The
// user file's value wins; the product file's stands in for it, and the
// column's own width for both.
constexpr wchar_t kNameColumnWidth[] = L"Name";
constexpr wchar_t kNextRunColumnWidth[] = L"NextRun";
constexpr wchar_t kScheduledTimeColumnWidth[] = L"ScheduledTime";
constexpr wchar_t kExecutionStatusColumnWidth[] = L"ExecutionStatus";
constexpr wchar_t kStatusColumnWidth[] = L"Status";
constexpr wchar_t kTargetPathColumnWidth[] = L"TargetPath";

// "HVBackup.ini": the last destination chosen and the drive it lay on.
constexpr TextSettingKey kLastBackupPath{kBackupSection, L"Path", L"", kSettingPathChars};
constexpr TextSettingKey kLastBackupDiscGuid{kBackupSection, L"DiscGUID", L"", kSettingTextChars};

}  // namespace settings
