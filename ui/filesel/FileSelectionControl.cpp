#include "FileSelectionControl.h"

HIMAGELIST LoadCheckImages(UINT bitmapId)
{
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

// The shortcut arrow is asked for only for a shortcut: Wine lays it over the
// icon of every item it is asked for, and then shows only the arrow.
UINT WithoutLinkOverlayUnlessLink(LPCITEMIDLIST absolute, UINT flags)
{
  if (!(flags & SHGFI_LINKOVERLAY))
    return flags;
  SHFILEINFOW info = {};
  info.dwAttributes = SFGAO_LINK;
  if (SHGetFileInfoW(reinterpret_cast<LPCWSTR>(absolute), 0, &info, sizeof(info),
                     SHGFI_PIDL | SHGFI_ATTRIBUTES | SHGFI_ATTR_SPECIFIED) &&
      (info.dwAttributes & SFGAO_LINK))
    return flags;
  return flags & ~static_cast<UINT>(SHGFI_LINKOVERLAY);
}

}  // namespace

bool ShellIconIndex(LPCITEMIDLIST absolute, UINT flags, int* index)
{
  if (absolute)
    flags = WithoutLinkOverlayUnlessLink(absolute, flags);
  SHFILEINFOW info = {};
  if (!absolute || !SHGetFileInfoW(reinterpret_cast<LPCWSTR>(absolute), 0, &info, sizeof(info),
                                   SHGFI_PIDL | SHGFI_SYSICONINDEX | flags))
    return false;
  *index = info.iIcon;
  return true;
}

bool ShellIconIndexA(LPCITEMIDLIST absolute, UINT flags, int* index)
{
  if (absolute)
    flags = WithoutLinkOverlayUnlessLink(absolute, flags);
  SHFILEINFOA info = {};
  if (!absolute || !SHGetFileInfoA(reinterpret_cast<LPCSTR>(absolute), 0, &info, sizeof(info),
                                   SHGFI_PIDL | SHGFI_SYSICONINDEX | flags))
    return false;
  *index = info.iIcon;
  return true;
}

BOOL CNativeControlPart::ProcessWindowMessage(HWND, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result, DWORD)
{
  bool handled = false;
  result = ProcessControlMessage(message, wParam, lParam, &handled);
  return handled ? TRUE : FALSE;
}

WNDPROC CNativeControlPart::RegisterSuperclass(const wchar_t* baseClass, const wchar_t* name)
{
  WNDCLASSEXW wc = {sizeof(wc)};
  if (!GetClassInfoExW(nullptr, baseClass, &wc))
    return nullptr;
  const WNDPROC baseProc = wc.lpfnWndProc;
  HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSEXW existing = {sizeof(existing)};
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
  m_pfnSuperWindowProc = baseProc;
  return CreateBoundWindow(0, className, nullptr, style, rect.left, rect.top, rect.right - rect.left,
                           rect.bottom - rect.top, parent, reinterpret_cast<HMENU>(id), GetModuleHandleW(nullptr),
                           nullptr);
}
