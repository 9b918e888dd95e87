// What a list view shows, read as the tests check it: the text of one cell,
// or the texts of one column row by row.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <string>
#include <vector>

// The text of the cell (column 0: the row's own text).
inline std::wstring ListCellText(HWND list, int row, int column = 0)
{
  wchar_t text[512] = L"";
  LVITEMW item = {};
  item.iSubItem = column;
  item.pszText = text;
  item.cchTextMax = 512;
  SendMessageW(list, LVM_GETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item));
  return text;
}

inline std::vector<std::wstring> ListColumnTexts(HWND list, int column = 0)
{
  std::vector<std::wstring> texts;
  const int rows = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
  for (int row = 0; row < rows; ++row)
    texts.push_back(ListCellText(list, row, column));
  return texts;
}
