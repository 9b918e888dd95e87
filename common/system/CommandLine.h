// The program's command line: switches that begin with "-" or "/", optionally
// followed by ":" and a value (such as /ScheduleOnly:"C:\My Projects\x.xml").
#pragma once

#include <map>
#include <string>

#include "UiText.h"

// Result of the token functions when no token is left.
constexpr int kNoMoreTokens = 259;
// Characters of one token, its terminator included; longer tokens are cut.
constexpr int kCommandLineTokenCapacity = 520;

// Finds the token at or after text. On 0, [*first, *end) is the token's text
// (end is one past its last character; an empty quoted value "" has first ==
// end) and *quoted tells whether it was, or became, quoted.
int FindCommandLineToken(const wchar_t* text, const wchar_t** first, const wchar_t** end, bool* quoted);

// Copies the next token into buffer (kCommandLineTokenCapacity characters) and
// moves *cursor behind it (behind its closing quote); kNoMoreTokens when none.
int NextCommandLineToken(wchar_t* buffer, const wchar_t** cursor);

class CCommandLine {
 public:
  explicit CCommandLine(const wchar_t* text = nullptr, bool caseSensitive = false);
  virtual ~CCommandLine() = default;

  // Replaces what was parsed before; 1 when at least one entry was found.
  int Parse(const wchar_t* text);
  // The switch's name may be the number of a UI text.
  int HasSwitch(const CTextArgument& name) const;
  int GetSwitchValue(const CTextArgument& name, std::wstring& value) const;

  const std::wstring& Text() const { return m_text; }
  const std::map<std::wstring, std::wstring>& Entries() const { return m_entries; }

 private:
  std::wstring LookupKey(const CTextArgument& name) const;

  std::wstring m_text;
  std::map<std::wstring, std::wstring> m_entries;
  bool m_caseSensitive;
};
