// Skin scroll bars standing in for a native window's own: a binder mirrors
// the window's scroll state into the bars and turns bar events back into
// native scrolling. CListScrollBinder serves list views (it scrolls by
// pixels and rows), CWindowScrollBinder any window that takes WM_HSCROLL and
// WM_VSCROLL (tree views). The owning view passes its messages through the
// binder's ProcessMessage and calls Sync whenever its content or size changes
// (a tree or list sends its custom-draw notification to its parent, so a view
// that does not see it reflected calls Sync itself). A bar is shown exactly
// while the window's page is smaller than its range in that direction.
// The bars keep the binder as their callback context: a binder lives as long
// as the window that holds the bars. UI thread.
#pragma once

#include <Vep.h>

#include <windows.h>

class CListScrollBinder {
 public:
  CListScrollBinder() = default;
  virtual ~CListScrollBinder() = default;
  CListScrollBinder(const CListScrollBinder&) = delete;
  CListScrollBinder& operator=(const CListScrollBinder&) = delete;

  // Keeps the bars and the list and registers the binder with each bar.
  void Attach(VepObj horizontal, VepObj vertical, HWND list);
  // Mirrors the list's scroll state into the bars and shows a bar exactly
  // when the list has more than a page in its direction. 1 when a bar or
  // the list is missing, else 0.
  int Sync();
  // The owning view passes its messages through: WM_NCCALCSIZE gives the list
  // no non-client area (handled, 0); NM_CUSTOMDRAW syncs (not handled).
  BOOL ProcessMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

  // The bars' event callback; context is the binder.
  static int OnBarEvent(VepObj element, int code, intptr_t argument, void* context);

  // A bar is needed while its page is smaller than the whole range.
  static bool IsBarNeeded(const SCROLLINFO& info);

 private:
  void ScrollTo(bool horizontal, int position);

  VepObj m_horizontal = nullptr;
  VepObj m_vertical = nullptr;
  HWND m_list = nullptr;
  RECT m_horizontalFull{};
  RECT m_verticalFull{};
};

class CWindowScrollBinder {
 public:
  CWindowScrollBinder() = default;
  virtual ~CWindowScrollBinder() = default;
  CWindowScrollBinder(const CWindowScrollBinder&) = delete;
  CWindowScrollBinder& operator=(const CWindowScrollBinder&) = delete;

  // Keeps the bars and the window and registers the binder with each bar
  // that is there.
  void Attach(VepObj horizontal, VepObj vertical, HWND window);
  // Mirrors the window's scroll state into the bars, twice (showing a bar can
  // move the window and change its client area). A direction the window does
  // not scroll in, or whose state cannot be read, hides its bar. 1 when a bar
  // or the window is missing, else 0.
  int Sync();
  // As CListScrollBinder::ProcessMessage.
  BOOL ProcessMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

  static int OnBarEvent(VepObj element, int code, intptr_t argument, void* context);

 private:
  void SyncOnce();

  VepObj m_horizontal = nullptr;
  VepObj m_vertical = nullptr;
  HWND m_window = nullptr;
  RECT m_horizontalFull{};
  RECT m_verticalFull{};
};
