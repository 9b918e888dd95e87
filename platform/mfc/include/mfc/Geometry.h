/*
 * Gives the Win32 point, size and rectangle records constructors, comparison and simple
 * arithmetic. The classes add no data of their own, so a pointer to one works wherever the system
 * expects the plain record.
 */
#pragma once
// Points, sizes and rectangles with value semantics over the Win32 records,
// so that they pass straight to the system calls.

#include <windows.h>

class CPoint : public POINT {
 public:
  CPoint()
  {
    x = 0;
    y = 0;
  }
  CPoint(LONG ax, LONG ay)
  {
    x = ax;
    y = ay;
  }
  CPoint(POINT p)
  {
    x = p.x;
    y = p.y;
  }
  // A mouse message's lParam: signed 16-bit x and y.
  explicit CPoint(LPARAM lParam)
  {
    // LOWORD and HIWORD are unsigned, so the cast to short restores the sign: 0xFFFF becomes -1,
    // as happens when a captured mouse moves left of the client area.
    x = static_cast<short>(LOWORD(lParam));
    y = static_cast<short>(HIWORD(lParam));
  }

  CPoint operator+(POINT p) const { return CPoint(x + p.x, y + p.y); }
  CPoint operator-(POINT p) const { return CPoint(x - p.x, y - p.y); }
  bool operator==(POINT p) const { return x == p.x && y == p.y; }
  bool operator!=(POINT p) const { return !(*this == p); }
};

class CSize : public SIZE {
 public:
  CSize()
  {
    cx = 0;
    cy = 0;
  }
  CSize(LONG w, LONG h)
  {
    cx = w;
    cy = h;
  }
  bool operator==(SIZE s) const { return cx == s.cx && cy == s.cy; }
};

class CRect : public RECT {
 public:
  CRect() { left = top = right = bottom = 0; }
  CRect(LONG l, LONG t, LONG r, LONG b)
  {
    left = l;
    top = t;
    right = r;
    bottom = b;
  }
  CRect(const RECT& rc) { *static_cast<RECT*>(this) = rc; }

  // The right and bottom edges lie outside the rectangle, so 10 to 25 is 15 wide. Reversed edges
  // give a negative result.
  LONG Width() const { return right - left; }
  LONG Height() const { return bottom - top; }
  CPoint TopLeft() const { return CPoint(left, top); }
  // Integer division drops the half: edges 10 and 25 give 17.
  CPoint CenterPoint() const { return CPoint((left + right) / 2, (top + bottom) / 2); }
  bool IsRectEmpty() const { return right <= left || bottom <= top; }
  // The leading colons select the system function; without them the name would resolve to this
  // member.
  void OffsetRect(LONG dx, LONG dy) { ::OffsetRect(this, dx, dy); }

  bool operator==(const RECT& rc) const
  {
    return left == rc.left && top == rc.top && right == rc.right && bottom == rc.bottom;
  }

  operator LPRECT() { return this; }
  operator LPCRECT() const { return this; }
};
