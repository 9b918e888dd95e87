#pragma once
// Paths on the install medium, all built from the program folder: the
// program's own folder without its last backslash ("M:" when the program
// lies in a drive's root). An empty program folder gives no paths at all, so
// that nothing is started or copied from some other place.

#include <string>

// The program folder of a module path; false when the path holds no backslash.
bool ProgramFolderFromModulePath(const std::wstring& modulePath, std::wstring& folder);

// The full path of `relative` on the medium; empty for an empty program folder.
std::wstring MediumPath(const std::wstring& programFolder, const std::wstring& relative);

// A folder of the medium (the program folder itself for an empty `relative`)
// as a current directory, with its trailing backslash: "M:\" names the root,
// where "M:" would name the drive's current folder. Empty for an empty
// program folder.
std::wstring MediumDirectory(const std::wstring& programFolder, const std::wstring& relative = L"");

// The drive of the program folder: its text before the first backslash.
std::wstring MediumDrive(const std::wstring& programFolder);

// The medium's own autorun file, and the root's one it replaces on Quit;
// both empty when the program folder names no drive.
std::wstring AutorunSourcePath(const std::wstring& programFolder);
std::wstring AutorunTargetPath(const std::wstring& programFolder);

// The user guide's path on the medium for a language folder.
std::wstring UserGuideRelativePath(const std::wstring& languageFolder);

// The switches of the silent installs: eleven characters, /s /v" /qn".
extern const wchar_t kSilentInstallSwitches[];

// The command line of a silent install: the quoted program path and the switches.
std::wstring SilentInstallCommandLine(const std::wstring& programPath);

// The product-registration page on `host`; a host that is not a plain host
// name (letters, digits, dots, hyphens, an optional port) gives the default.
std::wstring RegistrationAddress(const std::wstring& host);
extern const wchar_t kDefaultRegistrationHost[];
