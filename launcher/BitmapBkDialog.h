#pragma once
// A dialog whose whole client area shows a bitmap resource as its
// background: tiled, centred or stretched.

#include "mfc/Dialog.h"
#include "mfc/Gdi.h"

class CBitmapBkDialog : public CDialog {
 public:
  explicit CBitmapBkDialog(UINT templateId, CWnd* parent = nullptr);
  ~CBitmapBkDialog() override;

  // 0 tile, 1 centre, 2 stretch; any other value keeps the mode.
  void SetBitmapMode(int mode);
  int GetBitmapMode() const { return m_nMode; }
  // The background from bitmap resource LOWORD(id); a missing resource
  // leaves no background picture.
  void SetBitmap(UINT id);

 protected:
  BOOL OnEraseBkgnd(CDC* dc);

  UV_DECLARE_MESSAGE_MAP()

 private:
  CBitmap m_bitmap;
  int m_nMode = 0;
};
