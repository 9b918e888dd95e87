#pragma once
// A wide string with the operations the dialogs use: loading from the string
// table in the thread's language, formatting, and search from either end.

#include <windows.h>

#include <string>

class CString {
 public:
  CString() = default;
  CString(const wchar_t* text) : m_text(text ? text : L"") {}
  CString(const wchar_t* text, int length) : m_text(text, static_cast<size_t>(length)) {}
  CString(std::wstring text) : m_text(std::move(text)) {}

  // Replaces the text with string `id` of the program's string table; on a
  // missing string the text becomes empty and the result is FALSE.
  BOOL LoadString(UINT id);
  void Format(const wchar_t* format, ...);

  int GetLength() const { return static_cast<int>(m_text.size()); }
  bool IsEmpty() const { return m_text.empty(); }
  void Empty() { m_text.clear(); }
  int Find(wchar_t ch) const;
  int ReverseFind(wchar_t ch) const;
  CString Left(int count) const;

  CString& operator+=(const CString& other)
  {
    m_text += other.m_text;
    return *this;
  }
  CString& operator+=(const wchar_t* other)
  {
    m_text += other;
    return *this;
  }
  CString& operator+=(wchar_t ch)
  {
    m_text += ch;
    return *this;
  }
  friend CString operator+(CString a, const CString& b)
  {
    a += b;
    return a;
  }
  friend CString operator+(CString a, const wchar_t* b)
  {
    a += b;
    return a;
  }
  friend CString operator+(const wchar_t* a, const CString& b) { return CString(a) += b; }
  bool operator==(const CString& other) const { return m_text == other.m_text; }
  bool operator==(const wchar_t* other) const { return m_text == other; }

  operator const wchar_t*() const { return m_text.c_str(); }
  const std::wstring& Str() const { return m_text; }

 private:
  std::wstring m_text;
};
