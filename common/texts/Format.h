// Formatting of sizes, numbers, dates and GUID texts for lists, reports and
// stored documents. Callable from any thread.
#pragma once

#include <windows.h>

#include <string>

// Characters in every text buffer filled here unless a capacity is given.
constexpr int kFormatBufferChars = MAX_PATH;

// StrFormatByteSizeW of the size ("1.45 MB") into a buffer of kFormatBufferChars.
void FormatByteSize(LONGLONG size, wchar_t* buffer);

// The size in kilobytes with its unit, as the shell writes it ("12 KB").
void FormatKBSize(LONGLONG size, std::wstring& text);

// The Windows 9x form of FormatKBSize: the kilobytes rounded up (a negative
// size counts as 0), grouped, a blank and kKilobyteUnitText.
void FormatKBSizeAsGroupedNumber(LONGLONG size, std::wstring& text);

// The value as a whole number with the user's digit grouping ("1.234.567").
void FormatNumberGrouped(LONGLONG value, std::wstring& text);

// FormatNumberGrouped with the two locale answers given: the thousands
// separator (LOCALE_STHOUSAND) and the grouping text (LOCALE_SGROUPING, such as
// "3;0"); a null answer stands for a failed query.
void FormatNumberWithSeparators(LONGLONG value, const wchar_t* thousand, const wchar_t* grouping, std::wstring& text);

// "<date> <time>" in the user's default formats, of the time as it is (no
// conversion to local time). 0, with the buffer untouched, when the value is no
// valid time. The buffer holds kFormatBufferChars; a longer text is cut.
int FormatFileTime(const FILETIME& time, wchar_t* buffer);

// FormatFileTime of the time converted to local time.
int FormatFileTimeLocal(const FILETIME& time, wchar_t* buffer);
// The local time now, as a FILETIME (the form a run's record keeps).
FILETIME LocalFileTimeNow();

// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" in upper-case hexadecimal; the buffer
// holds at least kGuidTextChars. Returns the length, 38.
constexpr int kGuidTextChars = 39;
int FormatGuid(const GUID& guid, wchar_t* buffer);
std::wstring FormatGuidStr(const GUID& guid);

// Reads a text of the form FormatGuid writes. The text is a scratch copy: it is
// cut in place at its dashes. A text shorter than 38 characters gives the nil GUID.
void ParseGuidText(wchar_t* text, GUID& guid);
