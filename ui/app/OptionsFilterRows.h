// The rows of a skin list element as the filter store reads and fills them.
#pragma once

#include "FilterStore.h"
#include "Vep.h"

class CSkinListRows : public FilterRowList {
 public:
  explicit CSkinListRows(VepObj list) : m_list(list) {}

  int RowCount() const override { return m_list != nullptr ? vep::GetListCount(m_list) : 0; }
  bool RowText(int index, wchar_t* buffer, int capacity) const override
  {
    if (buffer != nullptr && capacity > 0)
      buffer[0] = L'\0';
    return m_list != nullptr && vep::GetListItemText(m_list, index, buffer, capacity) >= 0;
  }
  void AddRow(const wchar_t* text) override
  {
    if (m_list != nullptr)
      vep::AddListItem(m_list, text);
  }
  void SelectRow(int index) override
  {
    if (m_list != nullptr)
      vep::SetListSelection(m_list, index);
  }

 private:
  VepObj m_list;
};
