/*
 * Checks the typing, pasting and focus rules of the edit classes on bare edit windows, without a
 * skin or a parent. Each test hooks an object onto a fresh edit, sends it the messages a user
 * would cause and reads the text back from the window. The paste tests go through the real
 * clipboard and replace what is on it.
 */
#include "ScrollEdit.h"

#include <gtest/gtest.h>

#include <cstring>
#include <cwchar>

#include <string>

namespace {

// ES_AUTOHSCROLL lets the edit take more text than fits its width, so a text cut short is the
// hooked class's doing. The caller destroys the window.
HWND MakeEdit()
{
  return CreateWindowExW(0, L"EDIT", L"", WS_POPUP | ES_AUTOHSCROLL, 0, 0, 200, 24, nullptr, nullptr,
                         GetModuleHandleW(nullptr), nullptr);
}

std::wstring TextOf(HWND edit)
{
  wchar_t buffer[300] = {};
  GetWindowTextW(edit, buffer, 300);
  return buffer;
}

void Type(HWND edit, const std::wstring& text)
{
  for (wchar_t c : text)
    SendMessageW(edit, WM_CHAR, c, 1);
}

// Returns false when the clipboard can't be opened, for instance while another program holds it.
bool PutOnClipboard(const std::wstring& text)
{
  if (!OpenClipboard(nullptr))
    return false;
  EmptyClipboard();
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
  std::memcpy(GlobalLock(memory), text.c_str(), (text.size() + 1) * sizeof(wchar_t));
  GlobalUnlock(memory);
  // From here on the system owns the memory, so it isn't freed.
  SetClipboardData(CF_UNICODETEXT, memory);
  CloseClipboard();
  return true;
}

TEST(NameEdit, SwallowsTheCharactersAFileNameCannotHold)
{
  const HWND edit = MakeEdit();
  CNameEdit name;
  ASSERT_TRUE(name.SetHwnd(edit));
  Type(edit, L"My\\Back/up:*?\"<>|2026");
  EXPECT_EQ(TextOf(edit), L"MyBackup2026");
  DestroyWindow(edit);
}

struct PasteCase {
  const char* name;
  const wchar_t* before;
  const wchar_t* pasted;
  const wchar_t* after;
};

class NameEditPaste : public ::testing::TestWithParam<PasteCase> {};

TEST_P(NameEditPaste, KeepsAValidNameOfAtMost15Characters)
{
  const PasteCase& c = GetParam();
  const HWND edit = MakeEdit();
  CNameEdit name;
  ASSERT_TRUE(name.SetHwnd(edit));
  SetWindowTextW(edit, c.before);
  // Puts the caret at the end. It would otherwise stand at the start, and "up" would land in front
  // of "Back".
  SendMessageW(edit, EM_SETSEL, wcslen(c.before), wcslen(c.before));
  ASSERT_TRUE(PutOnClipboard(c.pasted));
  SendMessageW(edit, WM_PASTE, 0, 0);
  EXPECT_EQ(TextOf(edit), c.after);
  DestroyWindow(edit);
}

// A paste that is too long is cut, 26 letters to 15, but one with a forbidden character is undone
// as a whole: "a:b" after "Old" leaves "Old", not "Oldab".
INSTANTIATE_TEST_SUITE_P(Table, NameEditPaste,
                         ::testing::Values(PasteCase{"ShortStaysAsPasted", L"", L"Photos", L"Photos"},
                                           PasteCase{"LongIsCutTo15", L"", L"abcdefghijklmnopqrstuvwxyz",
                                                     L"abcdefghijklmno"},
                                           PasteCase{"ColonRestoresTheEarlierText", L"Old", L"a:b", L"Old"},
                                           PasteCase{"AppendedWithinLimit", L"Back", L"up", L"Backup"}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(TimeFieldEdit, TakesDigitsAndBackspaceOnlyAndNoPaste)
{
  const HWND edit = MakeEdit();
  CTimeFieldEdit field;
  ASSERT_TRUE(field.SetHwnd(edit));
  Type(edit, L"1a2-3");
  EXPECT_EQ(TextOf(edit), L"123");
  // Character 8 is backspace, which has to pass the digit filter.
  SendMessageW(edit, WM_CHAR, 8, 1);
  EXPECT_EQ(TextOf(edit), L"12");
  ASSERT_TRUE(PutOnClipboard(L"99"));
  SendMessageW(edit, WM_PASTE, 0, 0);
  EXPECT_EQ(TextOf(edit), L"12");
  EXPECT_EQ(field.GetNumber(), 12);
  DestroyWindow(edit);
}

// An empty field or a 0 becomes 1 only where zero isn't allowed. With zero allowed even an empty
// field stays empty.
TEST(TimeFieldEdit, FocusLossMendsAnEmptyOrTooSmallValue)
{
  const struct {
    const wchar_t* text;
    BOOL zeroAllowed;
    const wchar_t* after;
  } cases[] = {{L"", FALSE, L"1"}, {L"0", FALSE, L"1"}, {L"0", TRUE, L"0"}, {L"7", FALSE, L"7"}, {L"", TRUE, L""}};
  for (const auto& c : cases) {
    const HWND edit = MakeEdit();
    CTimeFieldEdit field;
    field.m_zeroAllowed = c.zeroAllowed;
    ASSERT_TRUE(field.SetHwnd(edit));
    SetWindowTextW(edit, c.text);
    SendMessageW(edit, WM_KILLFOCUS, 0, 0);
    EXPECT_EQ(TextOf(edit), c.after) << "'" << ::testing::PrintToString(std::wstring(c.text)) << "' zero allowed "
                                     << c.zeroAllowed;
    DestroyWindow(edit);
  }
}

// The base class works without scroll bars and filters nothing: the colon and asterisk that
// CNameEdit drops stay in.
TEST(ScrollEdit, BaseHandlersLetEverythingThrough)
{
  const HWND edit = MakeEdit();
  CScrollEdit plain;
  ASSERT_TRUE(plain.SetHwnd(edit));
  Type(edit, L"a:b*");
  EXPECT_EQ(TextOf(edit), L"a:b*");
  EXPECT_STREQ(plain.GetText(), L"a:b*");
  plain.SetText(L"new");
  EXPECT_EQ(TextOf(edit), L"new");
  DestroyWindow(edit);
}

}  // namespace
