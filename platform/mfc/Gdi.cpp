/*
 * Manages the lifetime of GDI objects and device contexts. The load and create calls first free
 * what the object holds, then pass the new handle to Attach, which refuses null, so a failed call
 * returns FALSE and leaves the object empty. For a CDC, m_owned decides whether DeleteDC frees the
 * handle or leaves it to whoever lent it.
 */
#include "mfc/Gdi.h"

#include "mfc/Resources.h"
#include "mfc/Window.h"

BOOL CGdiObject::Attach(HGDIOBJ object)
{
  if (!object)
    return FALSE;
  DeleteObject();
  m_hObject = object;
  return TRUE;
}

HGDIOBJ CGdiObject::Detach()
{
  HGDIOBJ object = m_hObject;
  m_hObject = nullptr;
  return object;
}

BOOL CGdiObject::DeleteObject()
{
  if (!m_hObject)
    return FALSE;
  // The member is cleared before the system call, so the destructor does not try a failed delete
  // again.
  HGDIOBJ object = Detach();
  return ::DeleteObject(object);
}

BOOL CBitmap::LoadBitmap(UINT id)
{
  DeleteObject();
  HBITMAP bitmap = ::LoadBitmapW(AfxGetResourceHandle(), MAKEINTRESOURCEW(id));
  return Attach(bitmap);
}

BOOL CBitmap::GetBitmap(BITMAP* info) const
{
  if (!m_hObject)
    return FALSE;
  // GetObjectW returns the number of bytes written, so anything but a full BITMAP counts as
  // failure.
  return ::GetObjectW(m_hObject, sizeof(BITMAP), info) == sizeof(BITMAP);
}

CSize CBitmap::GetSize() const
{
  BITMAP info{};
  if (!GetBitmap(&info))
    return CSize();
  return CSize(info.bmWidth, info.bmHeight);
}

BOOL CFont::CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic, BYTE underline,
                       BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision, BYTE quality,
                       BYTE pitchAndFamily, const wchar_t* faceName)
{
  DeleteObject();
  return Attach(::CreateFontW(height, width, escapement, orientation, weight, italic, underline, strikeOut, charSet,
                              outPrecision, clipPrecision, quality, pitchAndFamily, faceName));
}

BOOL CBrush::CreateSolidBrush(COLORREF colour)
{
  DeleteObject();
  return Attach(::CreateSolidBrush(colour));
}

CDC::~CDC() { DeleteDC(); }

BOOL CDC::CreateCompatibleDC(CDC* other)
{
  DeleteDC();
  m_hDC = ::CreateCompatibleDC(other ? other->m_hDC : nullptr);
  m_owned = m_hDC != nullptr;
  return m_owned;
}

BOOL CDC::DeleteDC()
{
  if (!m_owned)
    return FALSE;
  m_owned = false;
  HDC dc = m_hDC;
  m_hDC = nullptr;
  return ::DeleteDC(dc);
}

CPaintDC::CPaintDC(CWnd* wnd) : m_hWnd(wnd->GetSafeHwnd()) { m_hDC = ::BeginPaint(m_hWnd, &m_ps); }

CPaintDC::~CPaintDC()
{
  ::EndPaint(m_hWnd, &m_ps);
  // A context from BeginPaint is not marked as owned; EndPaint releases it and the base destructor
  // has nothing to free.
  m_hDC = nullptr;
}
