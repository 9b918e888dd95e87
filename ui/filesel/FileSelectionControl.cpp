/*
 * Turns shell id lists into names and system icon indices, and puts program objects behind copies
 * of system window classes. A control is made in two steps: RegisterSuperclass copies the system
 * class and returns its original procedure, which CreateSuperclassWindow then needs. From there a
 * message runs through ProcessWindowMessage to the derived object first.
 */
#include "FileSelectionControl.h"

HIMAGELIST LoadCheckImages(UINT bitmapId)
{
  // Only the picture width is given, so the strip's width sets the count: 96 pixels make six
  // pictures.
  return ImageList_LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(bitmapId), 16, 1, RGB(255, 255, 255),
                              IMAGE_BITMAP, LR_CREATEDIBSECTION);
}

std::wstring ShellDisplayName(LPCITEMIDLIST absolute)
{
  SHFILEINFOW info = {};
  if (!absolute ||
      !SHGetFileInfoW(reinterpret_cast<LPCWSTR>(absolute), 0, &info, sizeof(info), SHGFI_PIDL | SHGFI_DISPLAYNAME))
    return std::wstring();
  return info.szDisplayName;
}

namespace {

// The shortcut arrow is never asked of the icon: Wine answers with a picture
// of the arrow alone, with no icon under it. A shortcut's row carries the
// arrow as its overlay state instead (SFGAO_LINK), over its own icon.
UINT WithoutLinkOverlay(UINT flags) { return flags & ~static_cast<UINT>(SHGFI_LINKOVERLAY); }

}  // namespace

bool ShellIconIndex(LPCITEMIDLIST absolute, UINT flags, int* index)
{
  flags = WithoutLinkOverlay(flags);
  SHFILEINFOW info = {};
  if (!absolute || !SHGetFileInfoW(reinterpret_cast<LPCWSTR>(absolute), 0, &info, sizeof(info),
                                   SHGFI_PIDL | SHGFI_SYSICONINDEX | flags))
    return false;
  *index = info.iIcon;
  return true;
}

bool ShellIconIndexA(LPCITEMIDLIST absolute, UINT flags, int* index)
{
  flags = WithoutLinkOverlay(flags);
  SHFILEINFOA info = {};
  if (!absolute || !SHGetFileInfoA(reinterpret_cast<LPCSTR>(absolute), 0, &info, sizeof(info),
                                   SHGFI_PIDL | SHGFI_SYSICONINDEX | flags))
    return false;
  *index = info.iIcon;
  return true;
}

BOOL CNativeControlPart::ProcessWindowMessage(HWND, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result, DWORD)
{
  // False at the start, so a handler that leaves it alone lets the message through to the control.
  bool handled = false;
  result = ProcessControlMessage(message, wParam, lParam, &handled);
  return handled ? TRUE : FALSE;
}

WNDPROC CNativeControlPart::RegisterSuperclass(const wchar_t* baseClass, const wchar_t* name)
{
  WNDCLASSEXW wc = {sizeof(wc)};
  if (!GetClassInfoExW(nullptr, baseClass, &wc))
    return nullptr;
  // Saved before wc is changed: the copy keeps the system class's style and extra bytes, which
  // this procedure relies on.
  const WNDPROC baseProc = wc.lpfnWndProc;
  HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSEXW existing = {sizeof(existing)};
  // From the second call on the class exists, and the base procedure is all the caller still
  // needs.
  if (GetClassInfoExW(instance, name, &existing))
    return baseProc;
  wc.lpfnWndProc = &atl::CWindowImplRoot::BoundWindowProc;
  wc.hInstance = instance;
  wc.lpszClassName = name;
  if (!RegisterClassExW(&wc) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
    return nullptr;
  return baseProc;
}

HWND CNativeControlPart::CreateSuperclassWindow(const wchar_t* className, WNDPROC baseProc, DWORD style,
                                                const RECT& rect, HWND parent, UINT_PTR id)
{
  if (m_hWnd || !baseProc)
    return nullptr;
  // Set before creation, since messages such as WM_NCCREATE arrive while the window is still being
  // made.
  m_pfnSuperWindowProc = baseProc;
  return CreateBoundWindow(0, className, nullptr, style, rect.left, rect.top, rect.right - rect.left,
                           rect.bottom - rect.top, parent, reinterpret_cast<HMENU>(id), GetModuleHandleW(nullptr),
                           nullptr);
}
