/*
 * Creates the control, subclasses it and then corrects the view, in that order, so the owner
 * already sees the messages of the style change.
 */
#include "ListViewCreate.h"

#include <commctrl.h>

HWND CreateSubclassedListView(atl::CWindowImplRoot& owner, HWND parent, DWORD style, const RECT& rect, UINT controlId,
                              HINSTANCE instance)
{
  const HMENU id = reinterpret_cast<HMENU>(static_cast<UINT_PTR>(controlId));
  HWND list = CreateWindowExW(0, WC_LISTVIEWW, L"", style, rect.left, rect.top, rect.right - rect.left,
                              rect.bottom - rect.top, parent, id, instance, nullptr);
  if (list == nullptr)
    return nullptr;
  if (!owner.SubclassWindow(list)) {
    DestroyWindow(list);
    return nullptr;
  }
  const LONG_PTR current = GetWindowLongPtrW(list, GWL_STYLE);
  // The view is a two-bit value, not a flag: LVS_LIST is 3 and contains the bit of LVS_REPORT, so
  // the whole field is compared.
  if ((current & LVS_TYPEMASK) != LVS_REPORT)
    SetWindowLongPtrW(list, GWL_STYLE, (current & ~static_cast<LONG_PTR>(LVS_TYPEMASK)) | LVS_REPORT);
  return list;
}
