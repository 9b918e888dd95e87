/*
 * Splits a command line into tokens and keeps them as a map from switch name to value. Parse pulls
 * tokens through NextCommandLineToken, which relies on FindCommandLineToken for the limits and
 * moves the cursor on. Lookups turn the requested name into a key with LookupKey, which must treat
 * letter case as Parse does for switches.
 */
#include "CommandLine.h"

#include "UiText.h"

#include <windows.h>

#include <cstdint>
#include <cwchar>

namespace {

bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t'; }

std::wstring ToLower(std::wstring text)
{
  if (!text.empty())
    CharLowerBuffW(&text[0], static_cast<DWORD>(text.size()));
  return text;
}

}  // namespace

// The outputs are written only when 0 is returned.
int FindCommandLineToken(const wchar_t* text, const wchar_t** first, const wchar_t** end, bool* quoted)
{
  if (text == nullptr)
    return kNoMoreTokens;
  const wchar_t* cursor = text;
  while (IsBlank(*cursor))
    cursor = CharNextW(cursor);
  if (*cursor == L'\0')
    return kNoMoreTokens;

  // An opening quote at the start is left out of the token's text, while one met later stays in
  // it.
  bool inQuotes = false;
  if (*cursor == L'"') {
    inQuotes = true;
    cursor = CharNextW(cursor);
  }
  const wchar_t* start = cursor;
  // Each character is tested before stepping over it, so the closing quote of
  // an empty value ("") ends the token instead of being taken as text.
  while (*cursor != L'\0') {
    if (inQuotes) {
      if (*cursor == L'"')
        break;
    } else if (IsBlank(*cursor)) {
      break;
    } else if (*cursor == L'"') {
      // /Folder:"C:\My Backups" is one token: a quote inside a token
      // quotes the rest of it and stays in the token's text.
      inQuotes = true;
    }
    cursor = CharNextW(cursor);
  }
  *first = start;
  *end = cursor;
  *quoted = inQuotes;
  return 0;
}

int NextCommandLineToken(wchar_t* buffer, const wchar_t** cursor)
{
  const wchar_t* first = nullptr;
  const wchar_t* end = nullptr;
  bool quoted = false;
  if (cursor == nullptr || FindCommandLineToken(*cursor, &first, &end, &quoted) != 0)
    return kNoMoreTokens;
  const wchar_t* next = end;
  // Steps over the closing quote; left in place, it would open a new token on the next call. An
  // unclosed quote ends at the terminator, and nothing is skipped.
  if (quoted && *next == L'"')
    next = CharNextW(next);
  *cursor = next;
  size_t length = static_cast<size_t>(end - first);
  // The cursor has already passed the whole token, so the part cut off is dropped and not read as
  // another token.
  if (length > kCommandLineTokenCapacity - 1)
    length = kCommandLineTokenCapacity - 1;
  wmemcpy(buffer, first, length);
  buffer[length] = L'\0';
  return 0;
}

CCommandLine::CCommandLine(const wchar_t* text, bool caseSensitive) : m_caseSensitive(caseSensitive)
{
  if (text != nullptr)
    Parse(text);
}

int CCommandLine::Parse(const wchar_t* text)
{
  m_text = text != nullptr ? text : L"";
  m_entries.clear();
  wchar_t token[kCommandLineTokenCapacity];
  const wchar_t* cursor = m_text.c_str();
  while (NextCommandLineToken(token, &cursor) == 0) {
    // A quoted empty value ("") is a found token, not the end of the text, so parsing goes on.
    if (token[0] == L'\0')
      continue;
    std::wstring key;
    std::wstring value;
    if (token[0] != L'-' && token[0] != L'/') {
      // A token without a switch character keeps its letter case in either mode and gets an empty
      // value.
      key = token;
    } else {
      // Only the first colon separates, so a drive's colon stays in the value: /Folder:"C:\My
      // Backups" gives "folder" and C:\My Backups when case is ignored.
      const wchar_t* colon = wcschr(token + 1, L':');
      if (colon == nullptr) {
        key.assign(token + 1);
      } else {
        key.assign(token + 1, static_cast<size_t>(colon - (token + 1)));
        const wchar_t* valueStart = colon + 1;
        // Only the opening quote is still there; the token ended before the closing one.
        if (*valueStart == L'"')
          ++valueStart;
        value = valueStart;
      }
      if (!m_caseSensitive)
        key = ToLower(key);
    }
    // The first occurrence of a switch wins.
    m_entries.emplace(key, value);
  }
  return m_entries.empty() ? 0 : 1;
}

std::wstring CCommandLine::LookupKey(const CTextArgument& name) const
{
  std::wstring key;
  if (name.IsNull())
    return key;
  if (name.IsUiTextNumber()) {
    wchar_t text[kCommandLineTokenCapacity] = {};
    if (LoadUiString(name.UiTextNumber(), text) <= 0)
      return key;
    key = text;
  } else {
    key = name.Resolve();
  }
  return m_caseSensitive ? key : ToLower(key);
}

int CCommandLine::HasSwitch(const CTextArgument& name) const
{
  if (name.IsNull())
    return 0;
  const std::wstring key = LookupKey(name);
  // A lone "-" or "/" is stored under the empty key. The test for an empty key keeps a name that
  // gave no text from matching it.
  return !key.empty() && m_entries.find(key) != m_entries.end() ? 1 : 0;
}

int CCommandLine::GetSwitchValue(const CTextArgument& name, std::wstring& value) const
{
  if (name.IsNull())
    return 0;
  const std::wstring key = LookupKey(name);
  auto found = key.empty() ? m_entries.end() : m_entries.find(key);
  if (found == m_entries.end())
    return 0;
  // A switch given without a colon also returns 1, with an empty value.
  value = found->second;
  return 1;
}
