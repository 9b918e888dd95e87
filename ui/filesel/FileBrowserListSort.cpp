// Sorting the file list by the clicked column.
#include "FileBrowserListView.h"

#include "FileSelectionTree.h"

namespace {

// "first" is -1 in ascending order: the first record goes first.
int Order(bool firstGoesFirst, bool ascending)
{
  // A negative result puts the first record ahead. A record that leads in ascending order gives
  // -1; with ascending false the same call gives 1.
  int result = firstGoesFirst ? -1 : 1;
  return ascending ? result : -result;
}

}  // namespace

void CFileBrowserListView::OnColumnClick(int column)
{
  // A second click on the sorted column reverses it. Another column keeps the direction in force:
  // after a descending sort by name, the next column sorts descending too.
  if (column == m_sortColumn)
    m_ascending = !m_ascending;
  else
    m_sortColumn = column;
  SortRows();
  ShowSortIndicator();
}

void CFileBrowserListView::SortRows()
{
  // LVM_SORTITEMS hands the callback the lParam of two rows, which AddRow set to their records,
  // and passes this object through as the third argument.
  SendMessageW(m_hWnd, LVM_SORTITEMS, reinterpret_cast<WPARAM>(this),
               reinterpret_cast<LPARAM>(&CFileBrowserListView::CompareRows));
}

void CFileBrowserListView::ShowSortIndicator()
{
  // The arrow stands after the column's text.
  m_sortHeader.SetSortIndicator(m_sortColumn, m_ascending ? TRUE : FALSE, TRUE);
}

int CALLBACK CFileBrowserListView::CompareRows(LPARAM first, LPARAM second, LPARAM list)
{
  return reinterpret_cast<CFileBrowserListView*>(list)->CompareRecords(reinterpret_cast<FileSelectionItem*>(first),
                                                                       reinterpret_cast<FileSelectionItem*>(second));
}

int CFileBrowserListView::CompareByName(FileSelectionItem* a, FileSelectionItem* b)
{
  // Both relative ids are read against the parent folder of a, so the two records must be
  // siblings. Without that folder the pair counts as equal.
  if (!a->parentFolder)
    return 0;
  HRESULT result = a->parentFolder->CompareIDs(0, a->relativePidl, b->relativePidl);
  // CompareIDs returns its answer in the low 16 bits of the HRESULT as a signed number. The cast
  // restores the sign: 0xFFFF becomes -1, so a goes first.
  short order = static_cast<short>(HRESULT_CODE(result));
  if (order == 0)
    return 0;
  return Order(order < 0, m_ascending != 0);
}

namespace {

enum SortKey { kByName, kBySize, kByType, kByDate, kByTotalSize, kByFreeSpace, kNoOrder };

SortKey KeyOf(uint32_t mode, int column)
{
  static const SortKey files[4] = {kByName, kBySize, kByType, kByDate};
  static const SortKey drives[4] = {kByName, kByType, kByTotalSize, kByFreeSpace};
  if (column < 0 || column > 3)
    return kNoOrder;
  // The same column number differs by mode: column 1 is the size for files but the type for
  // drives.
  return mode == CFileBrowserListView::kDriveColumns ? drives[column] : files[column];
}

bool TypeName(FileSelectionItem* record, std::wstring& name)
{
  SHFILEINFOW info = {};
  if (!SHGetFileInfoW(reinterpret_cast<LPCWSTR>(record->absolutePidl), 0, &info, sizeof(info),
                      SHGFI_PIDL | SHGFI_TYPENAME))
    return false;
  name = info.szTypeName;
  return true;
}

}  // namespace

int CFileBrowserListView::CompareRecords(FileSelectionItem* a, FileSelectionItem* b)
{
  if (!a || !b)
    return 0;
  const bool ascending = m_ascending != 0;
  switch (KeyOf(m_columnMode, m_sortColumn)) {
    case kByName:
      return CompareByName(a, b);
    case kBySize:
    case kByType: {
      BOOL fa = FALSE, fb = FALSE;
      ULONGLONG sa = 0, sb = 0;
      // The type order needs this call too, for the folder flags that keep folders and files in
      // separate groups.
      if (!GetItemSize(a->absolutePidl, &fa, &sa, nullptr) || !GetItemSize(b->absolutePidl, &fb, &sb, nullptr))
        return 0;
      std::wstring ta, tb;
      bool byType = KeyOf(m_columnMode, m_sortColumn) == kByType;
      if (byType && (!TypeName(a, ta) || !TypeName(b, tb)))
        return 0;
      // The direction applies to the groups as well, so a descending sort puts files ahead of
      // folders.
      if (fa != fb)
        return Order(fa != 0, ascending);  // a folder before a file
      if (fa)
        return CompareByName(a, b);
      if (!byType)
        return sa == sb ? CompareByName(a, b) : Order(sa < sb, ascending);
      int order = lstrcmpiW(ta.c_str(), tb.c_str());
      return order == 0 ? CompareByName(a, b) : Order(order < 0, ascending);
    }
    case kByDate: {
      WIN32_FIND_DATAW ea, eb;
      if (!FindItemFile(a->absolutePidl, &ea) || !FindItemFile(b->absolutePidl, &eb))
        return 0;
      bool da = (ea.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
      bool db = (eb.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
      if (da != db)
        return Order(da, ascending);
      // Unlike in the size and type orders, two folders are compared by their own times here.
      LONG order = CompareFileTime(&ea.ftLastWriteTime, &eb.ftLastWriteTime);
      return order == 0 ? CompareByName(a, b) : Order(order < 0, ascending);
    }
    case kByTotalSize:
    case kByFreeSpace: {
      std::wstring ra, rb;
      if (FAILED(GetDisplayName(a->absolutePidl, ra, nullptr, SHGDN_FORPARSING)) ||
          FAILED(GetDisplayName(b->absolutePidl, rb, nullptr, SHGDN_FORPARSING)))
        return 0;
      uint64_t va = 0, vb = 0;
      bool freeSpace = KeyOf(m_columnMode, m_sortColumn) == kByFreeSpace;
      if (!GetDriveSpace(ra.c_str(), freeSpace, &va) || !GetDriveSpace(rb.c_str(), freeSpace, &vb))
        return 0;
      return va == vb ? CompareByName(a, b) : Order(va < vb, ascending);
    }
    default:
      return 0;
  }
}
