/*
 * Turns sizes, numbers, file times and GUIDs into text, mostly through the shell and locale
 * functions of Windows, and reads GUID text back. A kilobyte count on Windows 9x passes through
 * FormatNumberGrouped, which asks for the user's separators, to FormatNumberWithSeparators, which
 * applies them. Local times are converted first and then take the same path as any other time. The
 * functions share no state.
 */
#include "Format.h"

#include "SysUtil.h"
#include "UiText.h"
#include "UiTextIds.h"

#include <shlwapi.h>

#include <cwchar>
#include <cwctype>

namespace {

// wcsncpy fills the unused rest with zeros, so the buffer must really hold capacity characters,
// and at least one. It adds no terminator to a text it cuts, hence the last line.
void CopyCut(const wchar_t* text, wchar_t* buffer, int capacity)
{
  wcsncpy(buffer, text, static_cast<size_t>(capacity) - 1);
  buffer[capacity - 1] = L'\0';
}

// LOCALE_SGROUPING lists the group sizes from the right, ending in 0 when the
// last size repeats ("3;0", "3;2;0"); NUMBERFMT wants the same sizes as the
// decimal digits of one number with that trailing 0 left out (3, 32).
UINT GroupingFromLocaleText(const wchar_t* grouping)
{
  UINT value = 0;
  bool any = false;
  for (const wchar_t* p = grouping; *p; ++p) {
    if (*p == L';')
      continue;
    if (!iswdigit(*p))
      break;
    value = value * 10 + static_cast<UINT>(*p - L'0');
    any = true;
  }
  // "3;2;0" was read as 320, and the division drops the last digit to give 32. A text without
  // digits counts as groups of three.
  return any ? value / 10 : 3;
}

}  // namespace

void FormatByteSize(LONGLONG size, wchar_t* buffer)
{
  wchar_t text[kFormatBufferChars] = {};
  if (!StrFormatByteSizeW(size, text, kFormatBufferChars))
    text[0] = L'\0';
  CopyCut(text, buffer, kFormatBufferChars);
}

void FormatKBSizeAsGroupedNumber(LONGLONG size, std::wstring& text)
{
  // Rounds up without adding to size, which could overflow near the largest value: 1 and 1024 give
  // 1, 1025 gives 2.
  const LONGLONG kilobytes = size <= 0 ? 0 : (size - 1) / 1024 + 1;
  FormatNumberGrouped(kilobytes, text);
  text += L" ";
  text += LoadUiText(kKilobyteUnitText);
}

void FormatKBSize(LONGLONG size, std::wstring& text)
{
  if (IsWindows9xFamily()) {
    FormatKBSizeAsGroupedNumber(size, text);
    return;
  }
  wchar_t buffer[kFormatBufferChars] = {};
  if (!StrFormatKBSizeW(size, buffer, kFormatBufferChars))
    buffer[0] = L'\0';
  text = buffer;
}

void FormatNumberWithSeparators(LONGLONG value, const wchar_t* thousand, const wchar_t* grouping, std::wstring& text)
{
  wchar_t digits[32];
  swprintf(digits, 32, L"%lld", value);

  wchar_t thousandText[8];
  CopyCut(thousand ? thousand : L",", thousandText, 8);
  wchar_t decimalText[1] = {L'\0'};

  NUMBERFMTW format = {};
  format.NumDigits = 0;
  format.LeadingZero = 0;
  format.Grouping = grouping ? GroupingFromLocaleText(grouping) : 3;
  format.lpDecimalSep = decimalText;
  format.lpThousandSep = thousandText;
  // Order 0 puts a negative number in parentheses, so -1234 becomes "(1,234)" with a comma and
  // groups of three; the fallback below keeps the minus sign.
  format.NegativeOrder = 0;

  wchar_t buffer[kFormatBufferChars] = {};
  // Without a leading zero some systems format the value 0 as an empty text.
  if (GetNumberFormatW(LOCALE_USER_DEFAULT, 0, digits, &format, buffer, kFormatBufferChars) == 0 || buffer[0] == L'\0')
    text = digits;
  else
    text = buffer;
}

void FormatNumberGrouped(LONGLONG value, std::wstring& text)
{
  wchar_t thousand[8] = {};
  wchar_t grouping[16] = {};
  // The two queries fail independently; a null passed on makes the separator a comma or the groups
  // three digits long.
  const bool haveThousand = GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_STHOUSAND, thousand, 8) != 0;
  const bool haveGrouping = GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SGROUPING, grouping, 16) != 0;
  FormatNumberWithSeparators(value, haveThousand ? thousand : nullptr, haveGrouping ? grouping : nullptr, text);
}

int FormatFileTime(const FILETIME& time, wchar_t* buffer)
{
  SYSTEMTIME system;
  if (!FileTimeToSystemTime(&time, &system))
    return 0;
  // Both parts are made in local buffers, so a failure of either leaves the caller's buffer as it
  // was.
  wchar_t date[kFormatBufferChars];
  wchar_t clock[kFormatBufferChars];
  if (GetDateFormatW(LOCALE_USER_DEFAULT, 0, &system, nullptr, date, kFormatBufferChars) == 0)
    return 0;
  if (GetTimeFormatW(LOCALE_USER_DEFAULT, 0, &system, nullptr, clock, kFormatBufferChars) == 0)
    return 0;
  std::wstring text = date;
  text += L' ';
  text += clock;
  CopyCut(text.c_str(), buffer, kFormatBufferChars);
  return 1;
}

// The conversion uses the daylight saving state in force now, not that of the given date, so a
// January time shown in July gets the summer offset where there is one.
int FormatFileTimeLocal(const FILETIME& time, wchar_t* buffer)
{
  FILETIME local;
  if (!FileTimeToLocalFileTime(&time, &local))
    return 0;
  return FormatFileTime(local, buffer);
}

// The result already holds local time: show it with FormatFileTime, since FormatFileTimeLocal
// would shift it a second time.
FILETIME LocalFileTimeNow()
{
  SYSTEMTIME now;
  GetLocalTime(&now);
  FILETIME time = {};
  SystemTimeToFileTime(&now, &time);
  return time;
}

int FormatGuid(const GUID& guid, wchar_t* buffer)
{
  return swprintf(buffer, kGuidTextChars, L"{%08lX-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                  static_cast<unsigned long>(guid.Data1), guid.Data2, guid.Data3, guid.Data4[0], guid.Data4[1],
                  guid.Data4[2], guid.Data4[3], guid.Data4[4], guid.Data4[5], guid.Data4[6], guid.Data4[7]);
}

std::wstring FormatGuidStr(const GUID& guid)
{
  wchar_t buffer[kGuidTextChars];
  FormatGuid(guid, buffer);
  return buffer;
}

// Fields are found by position alone: dashes at 9, 14, 19 and 24, braces at 0 and 37. Only the
// length is checked, and characters after the 38th are ignored.
void ParseGuidText(wchar_t* text, GUID& guid)
{
  guid = GUID();
  if (text == nullptr || wcsnlen(text, 38) < 38)
    return;
  // The dashes end the fields that wcstoul would otherwise run on into.
  text[9] = text[14] = text[19] = text[24] = L'\0';
  guid.Data1 = static_cast<unsigned long>(wcstoul(text + 1, nullptr, 16));
  guid.Data2 = static_cast<unsigned short>(wcstoul(text + 10, nullptr, 16));
  guid.Data3 = static_cast<unsigned short>(wcstoul(text + 15, nullptr, 16));
  // The byte pairs have no separator between them; each is read from a copy.
  auto readByte = [](const wchar_t* at) {
    wchar_t pair[3] = {at[0], at[1], L'\0'};
    return static_cast<unsigned char>(wcstoul(pair, nullptr, 16));
  };
  guid.Data4[0] = readByte(text + 20);
  guid.Data4[1] = readByte(text + 22);
  // The last six bytes start at 25, after the fourth dash; i = 5 reads characters 35 and 36, just
  // before the closing brace.
  for (int i = 0; i < 6; ++i)
    guid.Data4[2 + i] = readByte(text + 25 + 2 * i);
}
