#include "FileSelectionControl.h"

namespace {

const wchar_t kPartProperty[] = L"UvNativeControlPart";

}  // namespace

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

bool ShellIconIndex(LPCITEMIDLIST absolute, UINT flags, int* index)
{
  SHFILEINFOW info = {};
  if (!absolute || !SHGetFileInfoW(reinterpret_cast<LPCWSTR>(absolute), 0, &info, sizeof(info),
                                   SHGFI_PIDL | SHGFI_SYSICONINDEX | flags))
    return false;
  *index = info.iIcon;
  return true;
}

bool ShellIconIndexA(LPCITEMIDLIST absolute, UINT flags, int* index)
{
  SHFILEINFOA info = {};
  if (!absolute || !SHGetFileInfoA(reinterpret_cast<LPCSTR>(absolute), 0, &info, sizeof(info),
                                   SHGFI_PIDL | SHGFI_SYSICONINDEX | flags))
    return false;
  *index = info.iIcon;
  return true;
}

CNativeControlPart::~CNativeControlPart()
{
  // Owners destroy their window first; a window that outlives its object
  // must not route messages to it.
  if (!m_hwnd)
    return;
  RemovePropW(m_hwnd, kPartProperty);
  if (m_subclassed &&
      GetWindowLongPtrW(m_hwnd, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(&CNativeControlPart::RouteMessage))
    SetWindowLongPtrW(m_hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_baseProc));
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
  wc.lpfnWndProc = &CNativeControlPart::RouteMessage;
  wc.hInstance = instance;
  wc.lpszClassName = name;
  if (!RegisterClassExW(&wc) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
    return nullptr;
  return baseProc;
}

void CNativeControlPart::Bind(HWND hwnd)
{
  m_hwnd = hwnd;
  SetPropW(hwnd, kPartProperty, this);
}

bool CNativeControlPart::Subclass(HWND hwnd)
{
  if (!hwnd || m_hwnd)
    return false;
  Bind(hwnd);
  m_baseProc = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(GetWindowProc())));
  m_subclassed = true;
  return m_baseProc != nullptr;
}

LRESULT CALLBACK CNativeControlPart::RouteMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
  auto* part = static_cast<CNativeControlPart*>(GetPropW(hwnd, kPartProperty));
  if (!part && message == WM_NCCREATE) {
    // A superclass window: the object came as the creation parameter.
    part = static_cast<CNativeControlPart*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    if (part)
      part->Bind(hwnd);
  }
  if (!part)
    return DefWindowProcW(hwnd, message, wParam, lParam);
  bool handled = false;
  LRESULT result = part->ProcessWindowMessage(message, wParam, lParam, &handled);
  if (handled)
    return result;
  const WNDPROC baseProc = part->m_baseProc;
  if (message != WM_NCDESTROY)
    return CallWindowProcW(baseProc, hwnd, message, wParam, lParam);
  if (part->m_subclassed &&
      GetWindowLongPtrW(hwnd, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(&CNativeControlPart::RouteMessage))
    SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(baseProc));
  RemovePropW(hwnd, kPartProperty);
  part->m_hwnd = nullptr;
  part->m_subclassed = false;
  result = CallWindowProcW(baseProc, hwnd, message, wParam, lParam);
  part->OnFinalMessage();
  return result;
}
