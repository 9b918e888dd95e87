// The base of every top-level window of the program: one native window of the
// class "VEPRICWINDOWCLASS_BASE" with a skin surface of the framework. Its
// procedure offers each message to the class's message map, then to the
// engine, then to the previous procedure; skin element events reach handlers
// bound by element and event code. UI thread only.
#pragma once

#include "SkinApp.h"

#include <Vep.h>
#include <atl/MessageMap.h>
#include <atl/Window.h>

#include <windows.h>

#include <map>
#include <memory>

class CSkinWnd;

// Handlers are operations of the window (or of a derived class, cast with
// static_cast). Bound to one event code: (element, argument).
using SkinEventHandler = int (CSkinWnd::*)(VepObj element, intptr_t argument);
// Bound to every event of the element (-1): (element, code, argument).
using SkinAnyEventHandler = int (CSkinWnd::*)(VepObj element, int code, intptr_t argument);

// One bound handler; the code it is bound to says which form it has.
struct SkinHandler {
  SkinEventHandler one = nullptr;
  SkinAnyEventHandler any = nullptr;
};

constexpr int kAnySkinEvent = -1;
constexpr const wchar_t kSkinWindowClass[] = L"VEPRICWINDOWCLASS_BASE";

// Kinds of CSkinWnd::BindStandardButton.
enum SkinStandardButton {
  kStandardClose = 0,
  kStandardMinimize = 1,
  kStandardMaximize = 2,
  kStandardDrag = 3,
  kStandardResize = 4,
  kStandardOk = 5,      // dialogs
  kStandardCancel = 6,  // dialogs
};

class CSkinWnd : public atl::CWindowImplRoot {
 public:
  CSkinWnd();
  // A native window that still exists is destroyed here, while this object's
  // handling still works, so that no message reaches a freed object.
  ~CSkinWnd() override;

  BEGIN_MSG_MAP(CSkinWnd)
  MESSAGE_HANDLER(WM_CLOSE, OnClose)
  MESSAGE_HANDLER(WM_SIZE, OnSize)
  MESSAGE_HANDLER(WM_DESTROY, OnDestroy)
  MESSAGE_HANDLER(WM_WINDOWPOSCHANGING, OnWindowPosChanging)
  END_MSG_MAP()

  atl::ObjectWindowProc GetWindowProc() override;

  virtual void InitControls();
  virtual int OnCloseButton(VepObj element, intptr_t argument);
  virtual int OnDrag(VepObj element, int code, intptr_t argument);
  virtual int OnResizeGrip(VepObj element, int code, intptr_t argument);
  virtual int OnMinimizeButton(VepObj element, intptr_t argument);
  virtual int OnMaximizeButton(VepObj element, intptr_t argument);
  // 1 when the window and its surface exist.
  virtual int CreateFromSkin(const wchar_t* skinFile, const RECT& rect, HWND parent);
  virtual void Close();
  virtual int BindStandardButton(const char* name, int kind);
  virtual int IsMainWindow();
  // May change the style, the title and the class (lpszClass) of the window
  // Create makes.
  virtual void PreCreateWindow(CREATESTRUCTW& cs);
  virtual HWND Create(const RECT& rect, HWND parent);
  virtual int CanCreate();
  virtual void OnCreated();
  virtual void OnClosing();

  HWND GetHwnd() const { return m_hWindow; }
  int IsEnabled();
  int Enable(int enable);
  int Show(int showCommand);
  void CenterWindow(int mode);
  VepObj GetRootElement();
  VepObj FindElement(const char* name, int recursive = 1);
  // Moves and sizes a child window onto the element's rectangle in this
  // window; true when it was elsewhere or of another size.
  bool PlaceOverElement(HWND child, VepObj element);
  bool IsDestroyed() const { return m_destroyed; }

  // Binding element events. 0 when the element is missing.
  int Bind(const char* name, int code, SkinEventHandler handler);
  int BindMouseHandler(const char* name, SkinAnyEventHandler handler);
  int BindChildEvent(const char* name, const char* itemName, SkinAnyEventHandler handler);
  int BindHandler(VepObj element, int code, SkinHandler handler);
  // The same for handlers of derived classes.
  template <class T>
  int Bind(const char* name, int code, int (T::*handler)(VepObj, intptr_t))
  {
    return Bind(name, code, static_cast<SkinEventHandler>(handler));
  }
  template <class T>
  int BindMouseHandler(const char* name, int (T::*handler)(VepObj, int, intptr_t))
  {
    return BindMouseHandler(name, static_cast<SkinAnyEventHandler>(handler));
  }
  template <class T>
  int BindChildEvent(const char* name, const char* itemName, int (T::*handler)(VepObj, int, intptr_t))
  {
    return BindChildEvent(name, itemName, static_cast<SkinAnyEventHandler>(handler));
  }
  // The engine's callback for every bound element; context is the window.
  static int OnElementEvent(VepObj element, int code, intptr_t argument, void* context);
  int DispatchElementEvent(VepObj element, int code, intptr_t argument);

  // Flags bit 0: a double click on the drag area toggles maximise.
  enum { kFlagDoubleClickMaximizes = 1 };
  DWORD m_flags = kFlagDoubleClickMaximizes;
  int m_minWidth = 600;
  int m_minHeight = 400;

 protected:
  LRESULT OnClose(UINT message, WPARAM wParam, LPARAM lParam, BOOL& handled);
  LRESULT OnSize(UINT message, WPARAM wParam, LPARAM lParam, BOOL& handled);
  LRESULT OnDestroy(UINT message, WPARAM wParam, LPARAM lParam, BOOL& handled);
  LRESULT OnWindowPosChanging(UINT message, WPARAM wParam, LPARAM lParam, BOOL& handled);

  // Offers the current message to the engine, else to the previous procedure.
  LRESULT PassToEngine();
  static LRESULT SkinWindowProc(atl::CWindowImplRoot* self, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

  HWND m_hWindow = nullptr;
  std::map<VepObj, std::unique_ptr<std::map<int, SkinHandler>>> m_eventMap;
  char m_maximizeStateName[256] = {};
  bool m_destroyed = false;

  // Destroys the native window when it still exists. Destructors of classes
  // whose handling matters at destruction call it while they still work.
  void DestroyNativeWindow();

  // Registers the class PreCreateWindow chose, unless it exists; 1/0.
  virtual int RegisterWindowClass(HINSTANCE instance, const wchar_t* className);
};

// A skinned window whose destruction ends the program's message loop.
class CSkinMainWnd : public CSkinWnd {
 public:
  ~CSkinMainWnd() override { DestroyNativeWindow(); }
  int IsMainWindow() override { return 1; }
};

// The program instance: the application object's, or this module's.
HINSTANCE GetSkinInstance();
