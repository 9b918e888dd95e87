// The list of the computer's drives that qualify as backup sources, each with
// a check box, for one category set; the options dialog holds two of them.
// Everything runs on the UI thread, with COM initialised there.
#pragma once

#include <windows.h>
#include <commctrl.h>
#include <shlobj.h>

#include "CategorySet.h"
#include "ScrollBinder.h"
#include "ShellHelper.h"
#include "atl/MessageMap.h"

class CDriveListView : public atl::CWindowImplRoot {
 public:
  CDriveListView() = default;
  ~CDriveListView() override;

  HWND Create(HWND parent, HIMAGELIST largeImages, HIMAGELIST smallImages, UINT controlId);
  void FillDrives();
  void LoadFromSet(const CategorySet& set);
  void SaveToSet(CategorySet& set) const;
  void RefreshChecks();
  void CheckAll();
  void ToggleCheck(int index);

  int ItemCount() const;
  // The drive root of a row ("C:\") and its checked flag.
  std::wstring ItemRoot(int index) const;
  bool ItemChecked(int index) const;
  // Lets the skin's bars stand in for the list's own scroll bars.
  void BindScrollBars(VepObj horizontal, VepObj vertical)
  {
    m_scrollBinder.Attach(horizontal, vertical, m_hWnd);
    m_barsBound = true;
  }

  BEGIN_MSG_MAP(CDriveListView)
  MESSAGE_HANDLER(WM_NOTIFY, OnNotify)
  MESSAGE_HANDLER(WM_LBUTTONDOWN, OnButtonDown)
  MESSAGE_HANDLER(WM_RBUTTONDOWN, OnButtonDown)
  MESSAGE_HANDLER(WM_KEYDOWN, OnKeyDown)
  MESSAGE_HANDLER(WM_DESTROY, OnDestroy)
  // The skin's bars stand in for the list's own (no non-client area) and
  // follow its custom draw.
  if (m_barsBound && m_scrollBinder.ProcessMessage(uMsg, wParam, lParam, lResult))
    return TRUE;
  END_MSG_MAP()

  // The parent forwards the list's WM_NOTIFY (display texts, deleted rows) here.
  LRESULT OnNotify(UINT message, WPARAM wParam, LPARAM lParam, BOOL& handled);

 private:
  struct DriveItem {
    IShellFolder* parent = nullptr;
    LPITEMIDLIST absolute = nullptr;
    LPITEMIDLIST relative = nullptr;
    wchar_t parsingName[MAX_PATH] = L"";
    BYTE checked = 1;
  };

  void AddDriveItems(IShellFolder* folder, LPCITEMIDLIST folderList);
  DriveItem* ItemAt(int index) const;
  void ShowCheck(int index, bool checked);
  void FreeItem(DriveItem* item);

  LRESULT OnButtonDown(UINT message, WPARAM wParam, LPARAM lParam, BOOL& handled);
  LRESULT OnKeyDown(UINT message, WPARAM wParam, LPARAM lParam, BOOL& handled);
  LRESULT OnDestroy(UINT message, WPARAM wParam, LPARAM lParam, BOOL& handled);

  CShellHelper m_shell;
  CListScrollBinder m_scrollBinder;
  bool m_barsBound = false;
};
