// The About window: an optional picture ("Splash.bmp" beside the program),
// the program's version, a rounded outline; it closes by itself on its timer
// or on a press. UI thread.
#pragma once

#include "SkinDialog.h"

constexpr const wchar_t kAboutSkin[] = L"about.aui";
constexpr const wchar_t kSplashPicture[] = L"Splash.bmp";
// The window's timer value, counted in ticks of 1/60 s: it stays five seconds,
// long enough to read the version, unless it is clicked first.
constexpr int kAboutTimer = 300;
constexpr int kAboutTimerMs = kAboutTimer * 1000 / 60;

class CAboutWnd : public CSkinModalWnd {
 public:
  // Removes its callback and closes a window that still exists, at once.
  ~CAboutWnd() override;
  void OnCreated() override;
  // Shows the window and runs a nested loop until it is gone; the result is
  // 0 when it closed itself, -1 otherwise.
  virtual int RunModal();

  // Ends the window: from inside RunModal through the loop, otherwise by a
  // posted WM_CLOSE. Nothing when the window no longer exists.
  void Close() override;
  static int OnEvent(VepObj element, int code, intptr_t argument, void* context);
  // Hands the picture at `path` to every image layer of the root's parts and
  // makes its size the root's default size. 1, or 0 without a root.
  int LoadPicture(VepObj root, const wchar_t* path);

  int GetResult() const { return m_result; }

 private:
  void RemoveCallback();

  bool m_modal = false;
  bool m_endRequested = false;
  int m_result = -1;
};

// Shows the About window modally.
void ShowAbout();
