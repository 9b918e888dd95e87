// Columns for a list view that a test or a bench makes without the skin's
// scroll bars: our views then make none of their own.
#pragma once

#include <windows.h>

#include <commctrl.h>

// Appends count columns titled "Column", each width pixels wide, the n-th
// showing sub-item n.
inline void InsertPlainColumns(HWND list, int count, int width)
{
  for (int column = 0; column < count; ++column) {
    LVCOLUMNW spec = {};
    spec.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
    spec.pszText = const_cast<wchar_t*>(L"Column");
    spec.cx = width;
    spec.iSubItem = column;
    SendMessageW(list, LVM_INSERTCOLUMNW, column, reinterpret_cast<LPARAM>(&spec));
  }
}
