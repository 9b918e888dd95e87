/*
 * Draws the stored picture behind a dialog's controls whenever Windows asks for the background to
 * be erased. The setters only store the mode and the bitmap, so a change shows at the next erase.
 * The erase handler selects the bitmap into a memory DC and copies it once into each rectangle
 * that BackgroundCopies returns.
 */
#include "BitmapBkDialog.h"

#include "BackgroundLayout.h"

UV_BEGIN_MESSAGE_MAP(CBitmapBkDialog, CDialog)
MapEraseBkgnd<&ThisClass::OnEraseBkgnd>(), UV_END_MESSAGE_MAP()

                                               CBitmapBkDialog::CBitmapBkDialog(UINT templateId, CWnd* parent)
    : CDialog(templateId, parent)
{
}

CBitmapBkDialog::~CBitmapBkDialog() { m_bitmap.DeleteObject(); }

void CBitmapBkDialog::SetBitmapMode(int mode)
{
  if (IsBitmapMode(mode))
    m_nMode = mode;
}

void CBitmapBkDialog::SetBitmap(UINT id) { m_bitmap.LoadBitmap(LOWORD(id)); }

BOOL CBitmapBkDialog::OnEraseBkgnd(CDC* dc)
{
  // The dialog manager fills the area with the brush of WM_CTLCOLORDLG
  // first; the picture then covers what it covers.
  CDialog::OnEraseBkgnd(dc);
  if (m_bitmap.IsEmpty())
    return TRUE;

  CRect client;
  GetClientRect(&client);
  CDC memory;
  if (!memory.CreateCompatibleDC(dc))
    return TRUE;
  HGDIOBJ previous = memory.SelectObject(m_bitmap);
  const CSize picture = m_bitmap.GetSize();
  for (const BackgroundCopy& copy : BackgroundCopies(m_nMode, CSize(client.Width(), client.Height()), picture)) {
    const CRect target(copy.target);
    if (m_nMode == kBitmapStretch)
      dc->StretchBlt(target.left, target.top, target.Width(), target.Height(), &memory, 0, 0, picture.cx, picture.cy,
                     SRCCOPY);
    else
      dc->BitBlt(target.left, target.top, picture.cx, picture.cy, &memory, 0, 0, SRCCOPY);
  }
  // The bitmap must leave the memory DC before that DC ends, because GDI cannot delete a bitmap
  // that is still selected and m_bitmap outlives this call.
  memory.SelectObject(previous);
  return TRUE;
}
