// The skinned list header: subclasses a list view's native header control and
// paints its background and items from a skin image (SkinImage.h), with a
// sort indicator beside the sort column's text. Painting goes through a
// memory bitmap of the clip box only, so the header does not flicker.
//
// Use (UI thread): construct, LoadSkin, SubclassWindow(ListView_GetHeader(list)),
// then SetSortIndicator whenever the list's sort order changes. The object must
// outlive the header or be destroyed first (its destructor unhooks the header).
#pragma once

#include "SkinImage.h"

#include <atl/Window.h>

#include <commctrl.h>
#include <windows.h>

class CSkinCtrl : public atl::CWindowImplRoot {
 public:
  static constexpr int kTextMargin = 6;
  static constexpr int kItemTextChars = 1040;

  CSkinCtrl();
  ~CSkinCtrl() override = default;

  BOOL ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                            DWORD mapId) override;

  // Draws one item: its background (state 2 while pressed, else 0), its text
  // and, for the sort column, the indicator after or before the text.
  virtual void DrawItem(HDC dc, const RECT& item, const wchar_t* text, int format, BOOL pressed, BOOL sort);
  // The skin file, relative to the program's folder.
  virtual const wchar_t* GetSkinFileName() const = 0;
  // Layer names of the skin image: the states 0 and 2, the centre cell and
  // the sort indicator of a state (0 ascending, 1 descending, 2 and 3 the
  // same pressed).
  virtual const wchar_t* GetNormalLayerName() const = 0;
  virtual const wchar_t* GetPushedLayerName() const = 0;
  virtual const wchar_t* GetCenterLayerName() const = 0;
  virtual const wchar_t* GetSortLayerName(int state) const;

  // Loads the skin file from the program's folder; 1 or 0. Without a skin
  // the header paints no background picture.
  int LoadSkin();
  // The sort column (-1 none), its direction and the indicator's side
  // (1 after the text, 0 before it); repaints without erasing.
  void SetSortIndicator(int column, BOOL ascending, BOOL indicatorAfterText);

  CSkinImage& GetImage() { return m_image; }
  int GetSortColumn() const { return m_sortColumn; }
  BOOL IsAscending() const { return m_ascending; }
  int GetPressedItem() const { return m_pressedItem; }

 protected:
  // The image part: its layer names come from the control.
  class CHeaderImage : public CPsdSkinImage {
   public:
    explicit CHeaderImage(const CSkinCtrl& owner) : m_owner(owner) {}
    const wchar_t* GetPushedLayerName() const override { return m_owner.GetPushedLayerName(); }
    const wchar_t* GetNormalLayerName() const override { return m_owner.GetNormalLayerName(); }
    const wchar_t* GetCenterLayerName() const override { return m_owner.GetCenterLayerName(); }
    int GetSortImage(int state, HGLOBAL* colour, HGLOBAL* mask, int borrow) override;

   private:
    const CSkinCtrl& m_owner;
  };

  // Draws the header's part inside the clip rectangle (client coordinates)
  // into the context, through a memory bitmap of that part.
  void PaintClipped(HDC target, const RECT& clip);
  // Draws background and items in client coordinates.
  void DrawHeader(HDC dc, const RECT& clip);

  CHeaderImage m_image;
  int m_textMargin = kTextMargin;
  int m_pressedItem = -1;
  int m_sortColumn = -1;
  BOOL m_ascending = TRUE;
  BOOL m_indicatorAfterText = TRUE;
};

// The header of the program's sortable lists, skinned from "UI\rado_sort.UI".
class CSortHeaderCtrl : public CSkinCtrl {
 public:
  const wchar_t* GetSkinFileName() const override { return L"UI\\rado_sort.UI"; }
  const wchar_t* GetNormalLayerName() const override { return L"rado~normal"; }
  const wchar_t* GetPushedLayerName() const override { return L"rado~push"; }
  const wchar_t* GetCenterLayerName() const override { return L"margin"; }
  const wchar_t* GetSortLayerName(int state) const override;

  virtual const wchar_t* GetAscendingLayerName() const { return L"ListView_SortAn"; }
  virtual const wchar_t* GetDescendingLayerName() const { return L"ListView_SortDn"; }
  virtual const wchar_t* GetAscendingPressedLayerName() const { return L"ListView_SortAf"; }
  virtual const wchar_t* GetDescendingPressedLayerName() const { return L"ListView_SortDf"; }
};
