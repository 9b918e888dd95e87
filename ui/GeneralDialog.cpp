/*
 * Shows message boxes whose buttons, icons and title come from one skin and are picked by a style
 * word. The Show and MessageBox functions turn text ids into strings and end in ShowStyledText,
 * which creates the dialog, sets title and text and runs it modally. During set-up, OnCreated
 * walks a table that ties each skin element to a style bit and a button role; SetText then
 * enlarges the window when the text does not fit. COkDialog and SetSkinScrollPos stand apart from
 * that path.
 */
#include "GeneralDialog.h"

#include <ProductIdentity.h>

#include <UiText.h>
#include <UiTextIds.h>

#include "Owners.h"
#include "TextWrap.h"

#include <algorithm>

namespace {

// The role a visible button gets; None leaves the binding as it is.
enum class Binding { None, Ok, Cancel, Drag };

// One row of the table: a skin element, the bit that shows it, and a function that picks its role
// from the whole style, since a button's role can depend on its neighbours. With Yes and No alone,
// No acts as Cancel; once Cancel or the close button is present, No gets no standard role. Yes
// likewise gives up the OK role when an OK button is there.
struct StyleElement {
  const char* name;
  DWORD bit;
  // The binding when the bit is set, given the whole style word.
  Binding (*binding)(DWORD style);
};

Binding NoBinding(DWORD) { return Binding::None; }

// The table in the order it is applied; an element the skin lacks is skipped.
const StyleElement kStyleElements[] = {
    {"butn_ok", kMsgOk, [](DWORD) { return Binding::Ok; }},
    {"butn_yes", kMsgYes, [](DWORD s) { return (s & kMsgOk) ? Binding::None : Binding::Ok; }},
    {"butn_no", kMsgNo, [](DWORD s) { return (s & (kMsgCancel | kMsgCloseButton)) ? Binding::None : Binding::Cancel; }},
    {"butn_cancel", kMsgCancel, [](DWORD) { return Binding::Cancel; }},
    {"view_title", kMsgTitle, NoBinding},
    {"cata_drag", kMsgDrag, [](DWORD) { return Binding::Drag; }},
    // With a Cancel button the close button keeps the frame's binding (-1).
    {"butn_close", kMsgCloseButton, [](DWORD s) { return (s & kMsgCancel) ? Binding::None : Binding::Cancel; }},
    {"cata_x", kMsgErrorMark, NoBinding},
    {"cata_?", kMsgQuestionMark, NoBinding},
    {"cata_!", kMsgWarningMark, NoBinding},
    {"cata_i", kMsgInformationMark, NoBinding},
    {"cata_error", kMsgErrorIcon, NoBinding},
    {"cata_question", kMsgQuestionIcon, NoBinding},
    {"cata_warning", kMsgWarningIcon, NoBinding},
    {"cata_information", kMsgInformationIcon, NoBinding},
    {"butn_viewreport", kMsgViewReport, NoBinding},
    {"showmechck", kMsgShowMeCheck, NoBinding},
};

std::wstring UiString(UINT id)
{
  // Starts zeroed, so a load that writes nothing yields an empty string.
  wchar_t buffer[kUiTextChars] = {};
  LoadUiString(id, buffer);
  return buffer;
}

int ShowStyledText(const std::wstring& title, const std::wstring& text, DWORD style)
{
  CGeneralDialog dialog;
  // A style of 0 stands for the error style. Creation comes before the title and text because both
  // are written into the skin's elements.
  dialog.Create(style ? style : kMsgStyleError);
  dialog.SetTitle(title.c_str());
  dialog.SetText(text.c_str());
  return dialog.DoModal();
}

}  // namespace

int CGeneralDialog::Create(DWORD style)
{
  // Stored before creation, because OnCreated reads it to decide what to show and bind.
  m_style = style;
  return CreateFromSkin(kGeneralDialogSkin, RECT{0, 0, 440, 210}, nullptr);
}

void CGeneralDialog::OnCreated()
{
  CSkinDialog::OnCreated();
  for (const StyleElement& entry : kStyleElements) {
    VepObj element = FindElement(entry.name);
    if (!element)
      continue;
    const bool set = (m_style & entry.bit) != 0;
    // Elements whose bit is clear are hidden explicitly, whatever state the skin gave them, and
    // get no binding.
    vep::ShowElement(element, set ? 1 : 0);
    if (!set)
      continue;
    switch (entry.binding(m_style)) {
      case Binding::Ok:
        BindStandardButton(entry.name, kStandardOk);
        break;
      case Binding::Cancel:
        BindStandardButton(entry.name, kStandardCancel);
        break;
      case Binding::Drag:
        BindStandardButton(entry.name, kStandardDrag);
        break;
      case Binding::None:
        break;
    }
  }
  CenterWindow(1);
}

void CGeneralDialog::SetText(const wchar_t* text)
{
  if (VepObj element = FindElement("view_text")) {
    vep::SetElementText(element, text ? text : L"");
    // Measures the same string the element was just given, with null already turned into an empty
    // one.
    FitText(element, text ? text : L"");
  }
}

namespace {

// The size the text takes when it is drawn wrapped at `width` in the font.
SIZE WrappedTextSize(HFONT font, const wchar_t* text, int width)
{
  SIZE size{0, 0};
  HDC screen = GetDC(nullptr);
  if (!screen)
    return size;
  HGDIOBJ previous = SelectObject(screen, font);
  RECT box{0, 0, width, 0};
  // As the framework draws a wrapped text element.
  DrawTextW(screen, text, -1, &box, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | DT_LEFT);
  // The font belongs to the caller, who deletes it afterwards, so it must not stay selected in the
  // context.
  SelectObject(screen, previous);
  ReleaseDC(nullptr, screen);
  // DT_CALCRECT widens the box when a single word is longer than the width, so cx can exceed the
  // width asked for. FitText uses this to detect a line that cannot be broken.
  size.cx = box.right - box.left;
  size.cy = box.bottom - box.top;
  return size;
}

}  // namespace

// Works out how much the text lacks in each direction and adds that to the window. Example: the
// element is 380 x 60 in a 440 x 210 window, and a long path needs 500 pixels. The window widens
// by 120; if the text measured again at 500 is 80 high, it also grows by 20, to 560 x 230.
void CGeneralDialog::FitText(VepObj element, const wchar_t* text)
{
  if (!m_hWindow || !*text)
    return;
  VepFontRecord record{};
  SIZE shown{};
  // An element without a width has not been laid out, so there is nothing to measure against.
  if (!vep::GetElementFont(element, &record) || !vep::GetElementSize(element, &shown) || shown.cx <= 0)
    return;
  const CGdiObject font(CreateElementFont(record));
  if (!font)
    return;
  // A message is never cut: the dialog grows (within the screen's work area)
  // by what its text lacks, wider for a line that cannot be broken (a long
  // path), taller for the lines under its rule.
  RECT work{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  RECT window{};
  GetWindowRect(m_hWindow, &window);
  const int windowWidth = window.right - window.left;
  const int windowHeight = window.bottom - window.top;
  SIZE need = WrappedTextSize(static_cast<HFONT>(font.Get()), text, shown.cx);
  // The inner limit is negative when the window is already wider than the work area. The outer one
  // turns that, and a text that fits, into 0, so the window does not shrink.
  const int wider = std::max(0, std::min<int>(need.cx - shown.cx, (work.right - work.left) - windowWidth));
  // A wider element breaks the text into fewer lines, so the height found at the old width may be
  // too large.
  if (wider > 0)
    need = WrappedTextSize(static_cast<HFONT>(font.Get()), text, shown.cx + wider);
  const int taller = std::max(0, std::min<int>(need.cy - shown.cy, (work.bottom - work.top) - windowHeight));
  if (wider == 0 && taller == 0)
    return;
  SetWindowPos(m_hWindow, nullptr, 0, 0, windowWidth + wider, windowHeight + taller,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  // The resize keeps the top left corner, so the window has grown right and down and needs
  // centring again.
  CenterWindow(1);
}

void CGeneralDialog::SetTitle(const wchar_t* text)
{
  if (VepObj element = FindElement("view_title"))
    vep::SetElementText(element, text ? text : L"");
  // The window text is set apart from the skin's element, so the window has its name for the
  // system even when the skin has no title element.
  if (m_hWindow)
    SetWindowTextW(m_hWindow, text ? text : L"");
}

void COkDialog::InitControls()
{
  CSkinDialog::InitControls();
  Bind("butn_Ok", VEP_EVENT_CLICK, &COkDialog::OnOkButton);
}

int COkDialog::OnOkButton(VepObj, intptr_t) { return 0; }

int ShowGeneralMessage(UINT textId, UINT titleId, DWORD style)
{
  // Title id 0 and the window-name id both mean the program's window name; other ids are looked up
  // as text.
  const std::wstring title = (titleId == 0 || titleId == kWindowNameText) ? GetWindowNameStr() : UiString(titleId);
  return ShowStyledText(title, UiString(textId), style);
}

int ShowMessageText(const wchar_t* text, HWND, DWORD style)
{
  return ShowStyledText(GetWindowNameStr(), text ? text : L"", style);
}

int MessageBoxEx(const wchar_t* text, DWORD style) { return ShowMessageText(text, nullptr, style); }

int ShowMessageById(UINT textId, HWND callingWindow, DWORD style)
{
  return ShowMessageText(UiString(textId).c_str(), callingWindow, style);
}

void ShowMessageTextInfo(const wchar_t* text, HWND callingWindow)
{
  ShowMessageText(text, callingWindow, kMsgStyleInformation);
}

void MessageBoxText(const wchar_t* text) { ShowMessageTextInfo(text, nullptr); }

void ShowMessageByIdInfo(UINT textId, HWND callingWindow)
{
  ShowMessageTextInfo(UiString(textId).c_str(), callingWindow);
}

void MessageBoxById(UINT textId) { ShowMessageByIdInfo(textId, nullptr); }

// Sets the page size, not the position. A value below 1 hides the container and clears the page; a
// value up to the maximum shows it, so 30 of 100 gives range 100 and page 30. A value above the
// maximum changes nothing but still returns 1, as 0 is kept for a missing element.
int SetSkinScrollPos(VepObj scrollBar, VepObj container, int value, int maximum)
{
  if (!scrollBar || !container)
    return 0;
  if (value < 1) {
    vep::ShowElement(container, 0);
    vep::SetScrollPage(scrollBar, 0);
  } else if (value <= maximum) {
    vep::ShowElement(container, 1);
    // The range is set before the page, so the page is applied against the new maximum.
    vep::SetScrollMax(scrollBar, maximum);
    vep::SetScrollPage(scrollBar, value);
  }
  return 1;
}
