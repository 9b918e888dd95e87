#pragma once
// GDI objects owned by their wrapper (deleted in the destructor, not
// copyable), and device contexts.

#include "mfc/Geometry.h"

#include <windows.h>

class CGdiObject {
 public:
  CGdiObject() = default;
  ~CGdiObject() { DeleteObject(); }
  CGdiObject(const CGdiObject&) = delete;
  CGdiObject& operator=(const CGdiObject&) = delete;

  HGDIOBJ GetSafeHandle() const { return m_hObject; }
  bool IsEmpty() const { return m_hObject == nullptr; }
  BOOL Attach(HGDIOBJ object);
  HGDIOBJ Detach();
  // Deletes the owned object; FALSE when there was none or deleting failed.
  BOOL DeleteObject();

 protected:
  HGDIOBJ m_hObject = nullptr;
};

class CBitmap : public CGdiObject {
 public:
  // Bitmap resource `id` of the program; FALSE (and empty) when missing.
  BOOL LoadBitmap(UINT id);
  BOOL GetBitmap(BITMAP* info) const;
  CSize GetSize() const;
  operator HBITMAP() const { return static_cast<HBITMAP>(m_hObject); }
};

class CFont : public CGdiObject {
 public:
  BOOL CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic, BYTE underline,
                  BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision, BYTE quality,
                  BYTE pitchAndFamily, const wchar_t* faceName);
  operator HFONT() const { return static_cast<HFONT>(m_hObject); }
};

class CBrush : public CGdiObject {
 public:
  CBrush() = default;
  explicit CBrush(COLORREF colour) { CreateSolidBrush(colour); }
  BOOL CreateSolidBrush(COLORREF colour);
  operator HBRUSH() const { return static_cast<HBRUSH>(m_hObject); }
};

class CWnd;

// A device context. Attached contexts (the ones the system hands to a
// message handler) are views; CreateCompatibleDC makes an owned one.
class CDC {
 public:
  CDC() = default;
  explicit CDC(HDC dc) : m_hDC(dc) {}
  virtual ~CDC();
  CDC(const CDC&) = delete;
  CDC& operator=(const CDC&) = delete;

  HDC GetSafeHdc() const { return m_hDC; }
  operator HDC() const { return m_hDC; }

  BOOL CreateCompatibleDC(CDC* other);
  BOOL DeleteDC();

  HGDIOBJ SelectObject(HGDIOBJ object) { return ::SelectObject(m_hDC, object); }
  COLORREF SetTextColor(COLORREF colour) { return ::SetTextColor(m_hDC, colour); }
  int SetBkMode(int mode) { return ::SetBkMode(m_hDC, mode); }
  BOOL BitBlt(int x, int y, int width, int height, CDC* source, int sx, int sy, DWORD rop)
  {
    return ::BitBlt(m_hDC, x, y, width, height, source->m_hDC, sx, sy, rop);
  }
  BOOL StretchBlt(int x, int y, int width, int height, CDC* source, int sx, int sy, int sourceWidth, int sourceHeight,
                  DWORD rop)
  {
    return ::StretchBlt(m_hDC, x, y, width, height, source->m_hDC, sx, sy, sourceWidth, sourceHeight, rop);
  }
  BOOL DrawIcon(int x, int y, HICON icon) { return ::DrawIcon(m_hDC, x, y, icon); }

 protected:
  HDC m_hDC = nullptr;
  bool m_owned = false;
};

// The context of a WM_PAINT handler: BeginPaint in the constructor, EndPaint
// in the destructor.
class CPaintDC : public CDC {
 public:
  explicit CPaintDC(CWnd* wnd);
  ~CPaintDC() override;

  PAINTSTRUCT m_ps{};

 private:
  HWND m_hWnd;
};
