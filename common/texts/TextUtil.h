// Text helpers over wide and ANSI texts, and the element search of a libxml2
// tree. Callable from any thread.
#pragma once

#include <windows.h>

#include <libxml/tree.h>

#include <cstdarg>
#include <cwchar>
#include <string>

// MultiByteToWideChar (CP_ACP) of a terminated ANSI text into the buffer of
// `capacity` characters; returns the count converted including the terminator.
// A text that does not fit or cannot be converted leaves an empty text and 0.
// With a null buffer and capacity 0 returns the count that would be needed.
int AnsiToWide(wchar_t* buffer, const char* text, int capacity);

// Copies the text into a field of `capacity` characters, always terminated; a
// longer text is cut, and never between the two halves of a surrogate pair.
// A null text gives an empty field.
void CopyTextCut(wchar_t* field, size_t capacity, const wchar_t* text);
// The length of the first `length` characters of text, shortened by one when
// they end in the first half of a surrogate pair.
size_t LengthKeepingPairs(const wchar_t* text, size_t length);

// The text without leading and trailing white space.
void TrimString(const wchar_t* text, std::wstring& trimmed);

// The first ch in text, or null.
const wchar_t* FindCharW(const wchar_t* text, wchar_t ch);

inline size_t StrLen(const wchar_t* text) { return wcslen(text); }
inline size_t StrLenA(const char* text) { return strlen(text); }
inline wchar_t* StrNCopy(wchar_t* target, const wchar_t* source, size_t count)
{
  return wcsncpy(target, source, count);
}
inline int StrCmp(const wchar_t* a, const wchar_t* b) { return wcscmp(a, b); }
inline int StrICmp(const wchar_t* a, const wchar_t* b) { return _wcsicmp(a, b); }
inline wchar_t* StrCopy(wchar_t* target, const wchar_t* source) { return wcscpy(target, source); }
inline const wchar_t* StrStr(const wchar_t* text, const wchar_t* part) { return wcsstr(text, part); }
inline wchar_t* StrCat(wchar_t* target, const wchar_t* source) { return wcscat(target, source); }
inline wchar_t* StrUpper(wchar_t* text) { return _wcsupr(text); }
inline wchar_t* StrLower(wchar_t* text) { return _wcslwr(text); }
inline int StrToInt(const wchar_t* text) { return _wtoi(text); }
// vswprintf into a buffer of `capacity` characters, always terminated; the
// count written, or -1 when the text was cut. Wide texts are "%ls".
int StrPrintf(wchar_t* buffer, size_t capacity, const wchar_t* format, ...);

// Searches node and its following siblings, then each child of node the same
// way, for an element named `name` and, when attribute and value are both
// given, whose attribute has that value. On a match *found becomes 1.
// A null node or name gives null and leaves *found as it was.
xmlNodePtr FindXmlElement(xmlNodePtr node, int* found, const xmlChar* name, const xmlChar* attribute,
                          const xmlChar* value);

// The system's own words for one of its error codes (FormatMessage), without
// the line end it ends with; "error <code>" when it has none.
std::wstring SystemErrorText(DWORD error);
