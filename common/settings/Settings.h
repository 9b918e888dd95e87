// The two settings files: "HVBackup.set" beside the program (read only) and
// "HVBackup.ini" in the per-user product folder. Nothing is cached: every call
// reads the file again. The accessors may be called from any thread; the paths
// are fixed on the UI thread at start, before a second thread exists.
#pragma once

#include <windows.h>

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

// "HVBackup.ini", the same rules.
int GetUserSettingInt(const wchar_t* section, const wchar_t* key, int defaultValue);
int GetUserSettingString(const wchar_t* section, const wchar_t* key, const wchar_t* defaultValue, wchar_t* buffer,
                         int capacity);
// Writes one key, creating the file and the section when missing; nonzero on success.
int WriteUserSettingString(const wchar_t* section, const wchar_t* key, const wchar_t* value);
