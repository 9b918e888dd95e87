// The program's message dialog: one skinned dialog whose style word chooses
// the buttons, icons, title and drag area that show and which buttons end it
// with which result; and the helpers that show a text or a UI text with the
// product window name as title. UI thread only.
#pragma once

#include "SkinDialog.h"

#include <string>

// winuser.h maps this name to MessageBoxExW; here it is the program's own helper.
#undef MessageBoxEx

constexpr const wchar_t kGeneralDialogSkin[] = L"CheckGeneralDialog.aui";

// Style word bits.
enum GeneralDialogStyle : DWORD {
  kMsgOk = 0x1,
  kMsgYes = 0x2,
  kMsgNo = 0x4,
  kMsgCancel = 0x8,
  kMsgErrorIcon = 0x10,
  kMsgQuestionIcon = 0x20,
  kMsgWarningIcon = 0x40,
  kMsgInformationIcon = 0x80,
  kMsgErrorMark = 0x100,
  kMsgQuestionMark = 0x200,
  kMsgWarningMark = 0x400,
  kMsgInformationMark = 0x800,
  kMsgTitle = 0x1000,
  kMsgDrag = 0x2000,
  kMsgCloseButton = 0x4000,
  kMsgViewReport = 0x8000,
  kMsgShowMeCheck = 0x10000,
};

// The styles the program uses.
constexpr DWORD kMsgStyleError = kMsgOk | kMsgErrorIcon | kMsgTitle | kMsgDrag;  // the default
constexpr DWORD kMsgStyleWarning = kMsgOk | kMsgWarningIcon | kMsgTitle | kMsgDrag;
constexpr DWORD kMsgStyleQuestion = kMsgYes | kMsgNo | kMsgQuestionIcon | kMsgTitle | kMsgDrag;
constexpr DWORD kMsgStyleErrorClose = kMsgStyleError | kMsgCloseButton;
constexpr DWORD kMsgStyleInformation = kMsgOk | kMsgInformationIcon | kMsgTitle | kMsgDrag | kMsgCloseButton;
constexpr DWORD kMsgStyleBackupDone = kMsgOk | kMsgInformationIcon | kMsgTitle | kMsgDrag | kMsgViewReport;
constexpr DWORD kMsgStylePlainInfo = kMsgOk | kMsgInformationIcon;  // no title or drag area

class CGeneralDialog : public CSkinDialog {
 public:
  // Creates the window from "CheckGeneralDialog.aui" at 440 x 210, owned by
  // the main window. 1 when it exists.
  int Create(DWORD style);
  void OnCreated() override;
  void SetText(const wchar_t* text);
  void SetTitle(const wchar_t* text);

  DWORD GetStyle() const { return m_style; }

 protected:
  DWORD m_style = 0;

 private:
  void FitText(VepObj element, const wchar_t* text);
};

// The dialog shown at the end of a backup (kMsgStyleBackupDone).
class COkDialog : public CGeneralDialog {
 public:
  explicit COkDialog(void* callingPage) : m_callingPage(callingPage) {}
  void InitControls() override;
  virtual int OnOkButton(VepObj element, intptr_t argument);

 private:
  void* m_callingPage;  // kept for the caller, not used by the dialog
};

// The dialog results: 0 OK or Yes, 1 Cancel, No or Close, -1 closed otherwise.
// Style 0 stands for kMsgStyleError. A title id of 0 or 269 gives the product window name.
int ShowGeneralMessage(UINT textId, UINT titleId, DWORD style);
int ShowMessageText(const wchar_t* text, HWND callingWindow, DWORD style);
int MessageBoxEx(const wchar_t* text, DWORD style);
int ShowMessageById(UINT textId, HWND callingWindow, DWORD style);
// kMsgStyleInformation, no result.
void ShowMessageTextInfo(const wchar_t* text, HWND callingWindow);
void MessageBoxText(const wchar_t* text);
void ShowMessageByIdInfo(UINT textId, HWND callingWindow);
void MessageBoxById(UINT textId);

// Drives a skin scroll bar as a progress bar: the page is the filled part.
// 1, or 0 when either element is missing.
int SetSkinScrollPos(VepObj scrollBar, VepObj container, int value, int maximum);
