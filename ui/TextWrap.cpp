/*
 * Wraps a text by placing it in a temporary EDIT window of the wanted size and font, then reading
 * back the lines the control made. The caller's style decides how the control breaks lines. The
 * result is collected in a bounded buffer, so a text too long for it is cut instead of failing.
 */
#include "TextWrap.h"

#include "Owners.h"

#include <cstring>
#include <cwchar>

namespace {

constexpr int kEditTextLimit = 800;
constexpr int kLineCapacity = 260;

// Appends at most what fits, keeping the terminator.
class CBoundedText {
 public:
  CBoundedText(wchar_t* buffer, int capacity) : m_buffer(buffer), m_capacity(capacity) { m_buffer[0] = L'\0'; }
  void Append(const wchar_t* text, size_t count)
  {
    // One place is kept for the terminator: capacity 10 with 7 characters written leaves room for
    // 2.
    const size_t room = static_cast<size_t>(m_capacity) - 1 - m_length;
    if (count > room)
      count = room;
    std::wmemcpy(m_buffer + m_length, text, count);
    m_length += count;
    m_buffer[m_length] = L'\0';
  }

 private:
  wchar_t* m_buffer;
  int m_capacity;
  size_t m_length = 0;
};

}  // namespace

HFONT CreateElementFont(const VepFontRecord& f)
{
  wchar_t face[LF_FACESIZE] = {};
  // The extra zero element ends a face name that fills its whole field.
  char narrow[sizeof f.faceName + 1] = {};
  std::memcpy(narrow, f.faceName, sizeof f.faceName);
  MultiByteToWideChar(CP_ACP, 0, narrow, -1, face, LF_FACESIZE);
  face[LF_FACESIZE - 1] = L'\0';
  // A negative height asks for the character height, without internal leading: size 12 is passed
  // as -12.
  return CreateFontW(-f.size, 0, 0, 0, f.bold ? FW_BOLD : FW_NORMAL, f.italic, f.underline, f.strikeOut, f.charSet, 0,
                     0, PROOF_QUALITY, 0, face);
}

int WrapTextToWidth(const VepFontRecord* font, const wchar_t* text, const RECT* rect, HWND parent, wchar_t* output,
                    int capacity, DWORD style)
{
  if (!output || capacity < 1)
    return 0;
  // Constructed before the remaining checks because it empties the output, which the failure
  // returns rely on.
  CBoundedText out(output, capacity);
  if (!font || !rect)
    return 0;
  const HWND edit = CreateWindowExW(0, L"EDIT", L"Long Text", style, rect->left, rect->top, rect->right - rect->left,
                                    rect->bottom - rect->top, parent, nullptr, GetModuleHandleW(nullptr), nullptr);
  if (!edit)
    return 0;
  SendMessageW(edit, EM_LIMITTEXT, kEditTextLimit, 0);
  // Declared before the edit goes, which holds it as its font until then.
  const CGdiObject hfont(CreateElementFont(*font));
  if (!hfont) {
    DestroyWindow(edit);
    return 0;
  }
  SendMessageW(edit, WM_SETFONT, reinterpret_cast<WPARAM>(hfont.Get()), TRUE);
  SetWindowTextW(edit, text ? text : L"");
  const int lines = static_cast<int>(SendMessageW(edit, EM_GETLINECOUNT, 0, 0));
  for (int i = 0; i < lines; ++i) {
    // EM_GETLINE takes the buffer size from the first WORD and writes no terminator; the extra
    // element leaves room for one.
    wchar_t line[kLineCapacity + 1] = {};
    *reinterpret_cast<WORD*>(line) = kLineCapacity;
    LRESULT got = SendMessageW(edit, EM_GETLINE, i, reinterpret_cast<LPARAM>(line));
    if (got < 0)
      got = 0;
    if (got > kLineCapacity)
      got = kLineCapacity;
    line[got] = L'\0';
    const size_t length = static_cast<size_t>(got);
    // The lines "a", "" and "b" become "a", CR LF, CR LF, "b": the first break follows "a", the
    // second comes from the empty line.
    if (length == 0) {
      if (i > 0)
        out.Append(L"\r\n", 2);
      continue;
    }
    out.Append(line, length);
    if (line[length - 1] != L'\n' && i != lines - 1)
      out.Append(L"\r\n", 2);
  }
  DestroyWindow(edit);
  return 1;
}
