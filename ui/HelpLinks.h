// The help file, the web links of the menus and the learn-more address.
// UI thread.
#pragma once

#include <windows.h>

#include <string>

// Opens the help file ([Help] HelpFile of "HelpFile.set"); a missing file
// gives no message. 1.
int ShowHelp();
int ShowHelpFile(HWND window);

// Every opener below tells the user, with the program's message, when the
// shell could not open its target (nothing on the computer opens it).
// ReportIfUnopened is that check: the shell's result, passed on.
HINSTANCE ReportIfUnopened(HINSTANCE result, const std::wstring& target);

// The message for a text report that the user asked for or that a run opens
// and that could not be written or that nothing could open; the report's
// path follows the text, and for one not written the system's words for the
// error of its write. Nothing when it was written and opened.
void ReportIfReportUnopened(HWND owner, const std::wstring& path, int written, int opened, DWORD error = 0);

// Web pages from [USER] of "HVBackup.set", opened with the shell; the shell's result.
HINSTANCE OpenRegistrationLink(HWND owner);
HINSTANCE OpenAccessoriesLink(HWND owner);
HINSTANCE OpenStoreLink(HWND owner);
HINSTANCE OpenUpdatesLink(HWND owner);
// [USER] LearnMore with its five values filled in; shows the wait cursor meanwhile.
void OpenLearnMoreLink();

// Fills each value, in order, into the first remaining "<value>" of the
// address; the placeholder is found in any case, the rest of the address is
// kept as it is, and every value is percent-encoded (UTF-8). Placeholders
// left over stay; values without a placeholder are dropped.
std::wstring FillLearnMoreAddress(const std::wstring& address, const std::wstring* values, int count);
// Percent-encoding of everything but letters, digits and - _ . ~ (UTF-8 bytes).
std::wstring PercentEncode(const std::wstring& value);

// The UI text that names the language of the program's version block.
std::wstring GetLanguageText();
// The UI text number for a language identifier; 0 for none.
UINT LanguageTextId(WORD languageId);
