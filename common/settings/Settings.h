// The two settings files: "HVBackup.set" beside the program (read only) and
// "HVBackup.ini" in the per-user product folder. Nothing is cached: every call
// reads the file again. The accessors may be called from any thread; the paths
// are fixed on the UI thread at start, before a second thread exists.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "ProfileFile.h"

#include "SettingKeys.h"

constexpr const wchar_t kProductSettingsFileName[] = L"HVBackup.set";
constexpr const wchar_t kUserSettingsFileName[] = L"HVBackup.ini";

// Fixes both full paths: the program folder followed by "HVBackup.set", and
// "HVBackup.ini" in the per-user product folder. The first call of the program.
void InitSettingsFileNames();

// Points the accessors at two given files (the program's start and tests).
// A null or empty path stands for a missing file.
void SetSettingsFilePaths(const wchar_t* productPath, const wchar_t* userPath);

const wchar_t* GetProductSettingsPath();
const wchar_t* GetUserSettingsPath();

// "HVBackup.set". Sections and keys match without regard to case; a missing
// file, section or key gives the default.
int GetProductSettingInt(const wchar_t* section, const wchar_t* key, int defaultValue);
int GetProductSettingBool(const wchar_t* section, const wchar_t* key, int defaultValue);
// Copies at most capacity - 1 characters and always terminates; returns the count copied.
int GetProductSettingString(const wchar_t* section, const wchar_t* key, const wchar_t* defaultValue, wchar_t* buffer,
                            int capacity);

// The same accessors over the keys of SettingKeys.h, with their defaults.
int GetProductSetting(const IntSettingKey& key);
bool IsProductSettingOn(const BoolSettingKey& key);
// The text cut to the key's capacity.
std::wstring GetProductSettingText(const TextSettingKey& key);
// Into a buffer: at most the key's capacity or the buffer's, whichever is
// less; the count copied.
int GetProductSettingText(const TextSettingKey& key, wchar_t* buffer, int capacity);
template <size_t N>
int GetProductSettingText(const TextSettingKey& key, wchar_t (&buffer)[N])
{
  return GetProductSettingText(key, buffer, static_cast<int>(N));
}

// Whether a finished backup marks its target folder, and so whether a search
// passes over marked folders.
inline bool BackupTargetsAreMarked() { return IsProductSettingOn(settings::kSupportBackupedFlag); }

// "HVBackup.ini", the same rules.
int GetUserSettingInt(const wchar_t* section, const wchar_t* key, int defaultValue);
int GetUserSettingString(const wchar_t* section, const wchar_t* key, const wchar_t* defaultValue, wchar_t* buffer,
                         int capacity);
// Writes one key, creating the file and the section when missing (a null
// value removes the key); nonzero on success. The file is written as every
// stored file is (ProfileFile.h): made new whole with every other key kept,
// and put in place only then; 0 leaves the old file as it was, the system's
// code in *error when given.
int WriteUserSettingString(const wchar_t* section, const wchar_t* key, const wchar_t* value, DWORD* error = nullptr);
// Several keys in one new file: all of them or none.
int WriteUserSettings(const std::vector<ProfileKeyValue>& changes, DWORD* error = nullptr);

std::wstring GetUserSettingText(const TextSettingKey& key);
int WriteUserSetting(const TextSettingKey& key, const wchar_t* value, DWORD* error = nullptr);

// A column width of section "ColumnWidth": the user file's value, else the
// product file's, else the fallback.
int GetColumnWidthSetting(const wchar_t* columnKey, int fallback);
