// UI texts by number from the string package of the application object.
// Callable from any thread.
#pragma once

#include <windows.h>

#include <string>

// Copies UI text `number` into the buffer (at most capacity - 1 characters and
// a terminating zero) and returns the count the text source copied; 0, with
// the buffer untouched, when there is no application object, it holds no text
// source, or the source has no text with that number.
int LoadUiString(UINT number, wchar_t* buffer, int capacity);
// The buffer of a UI text known to be short (a title, a label, one line): the
// longest text of a settings file, which such texts may also come from.
constexpr int kUiTextChars = MAX_PATH;
template <size_t N>
int LoadUiString(UINT number, wchar_t (&buffer)[N])
{
  return LoadUiString(number, buffer, static_cast<int>(N));
}

// UI text `number` of any length: read into 256 characters, and 256 more for as
// long as the text fills the buffer. Empty when there is no such text.
std::wstring LoadUiText(UINT number);

// An argument that names a folder, path or text: the text itself or, where a
// caller passes a value below 0x10000 in place of the pointer, the number of
// the UI text that holds it.
class CTextArgument {
 public:
  // Converts from a text as the callers pass it.
  CTextArgument(const wchar_t* textOrNumber) : m_value(textOrNumber) {}
  static CTextArgument UiText(UINT number)
  {
    return CTextArgument(reinterpret_cast<const wchar_t*>(static_cast<ULONG_PTR>(number)));
  }

  bool IsNull() const { return m_value == nullptr; }
  // Also for null, which is UI text 0.
  bool IsUiTextNumber() const { return reinterpret_cast<ULONG_PTR>(m_value) < 0x10000; }
  UINT UiTextNumber() const { return static_cast<UINT>(reinterpret_cast<ULONG_PTR>(m_value)); }
  // The text it stands for: the text, or the UI text of that number (empty
  // for null and for a number without a text).
  std::wstring Resolve() const;

 private:
  const wchar_t* m_value;
};

inline bool IsUiTextNumber(const wchar_t* textOrNumber) { return CTextArgument(textOrNumber).IsUiTextNumber(); }
inline std::wstring ResolveUiTextArgument(const wchar_t* textOrNumber) { return CTextArgument(textOrNumber).Resolve(); }
