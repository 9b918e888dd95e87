/*
 * Gives the framework tests a real top-level window and a record of what its elements report. The
 * window procedure offers each message to the framework and falls back to default processing when
 * the framework passes it on. A session starts the framework and makes the engine, a window then
 * loads a skin with that engine, and the log's static callback is bound to the elements of
 * interest. The session must outlive its windows, since their skins belong to its engine.
 */
#include "SkinWindow.h"

#include "../../common/TestFiles.h"
#include "FrameworkRoute.h"

#include <cstring>

namespace {

LRESULT CALLBACK SkinWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
  const bool passOn = RouteToFramework(window, message, wParam, lParam);
  // The framework has already seen the message here; the surface is detached while the window
  // handle still exists.
  if (message == WM_DESTROY)
    CSurfaceManage::DetachSurface(window);
  if (!passOn)
    return 0;
  return DefWindowProcW(window, message, wParam, lParam);
}

// Registers the window class on the first call; later calls just return its name. CS_DBLCLKS is
// needed for the system to send double-click messages at all.
const wchar_t* ClassName()
{
  static bool registered = false;
  if (!registered) {
    WNDCLASSW wc{};
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = SkinWindowProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = L"VepTestSkinWindow";
    RegisterClassW(&wc);
    registered = true;
  }
  return L"VepTestSkinWindow";
}

}  // namespace

// The context must be the EventLog to write to. What the argument points to is read according to
// the code and copied during the call, so a test can look at it later without following the raw
// pointer.
int EventLog::Callback(VepObj element, int code, intptr_t argument, void* context)
{
  EventLog* log = static_cast<EventLog*>(context);
  LoggedEvent e{};
  const char* name = vep::GetElementName(element);
  e.element = name ? name : "";
  e.code = code;
  e.argument = argument;
  e.value = static_cast<int>(argument);
  e.thread = GetCurrentThreadId();
  if (code == VEP_EVENT_SCROLL || code == VEP_EVENT_SCROLL_END) {
    e.value = argument ? *reinterpret_cast<const int*>(argument) : -1;
  } else if (code == VEP_EVENT_RADIO_CHANGED) {
    e.name = argument ? reinterpret_cast<const char*>(argument) : "";
  } else if (code == VEP_EVENT_CLICK || code == VEP_EVENT_MOUSE_PRESS || code == VEP_EVENT_MOUSE_RELEASE ||
             code == VEP_EVENT_MOUSE_MOVE || code == VEP_EVENT_HOVER) {
    if (argument)
      e.point = *reinterpret_cast<const POINT*>(argument);
  }
  // The entry is complete by now, so the lock covers no more than the append.
  std::lock_guard<std::mutex> guard(log->m_lock);
  log->m_events.push_back(e);
  return 0;
}

// Empties the log in the same step, so the next call returns just what came in between.
std::vector<LoggedEvent> EventLog::Take()
{
  std::lock_guard<std::mutex> guard(m_lock);
  std::vector<LoggedEvent> taken;
  taken.swap(m_events);
  return taken;
}

std::vector<LoggedEvent> EventLog::Peek()
{
  std::lock_guard<std::mutex> guard(m_lock);
  return m_events;
}

std::vector<int> EventLog::Codes(const std::vector<LoggedEvent>& events)
{
  std::vector<int> codes;
  for (const LoggedEvent& e : events) {
    if (e.code != VEP_EVENT_MOUSE_MOVE && e.code != VEP_EVENT_HOVER)
      codes.push_back(e.code);
  }
  return codes;
}

SkinWindow::SkinWindow(VepObj engine, const wchar_t* skinName, int width, int height, bool pump)
{
  // A size of 0 or less means the skin's own size, which is unknown until the skin is loaded; 100
  // stands in until then.
  m_window = CreateWindowExW(0, ClassName(), L"", WS_POPUP | WS_CLIPCHILDREN, 20, 20, width > 0 ? width : 100,
                             height > 0 ? height : 100, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  if (!m_window)
    return;
  tagSurParamW param{};
  param.size = sizeof param;
  param.skinName = skinName;
  param.engine = engine;
  param.right = width;
  param.bottom = height;
  param.flags = 1;
  VepObj surface = CSurfaceManage::CreateSurfaceW(m_window, &param);
  // The root is filled in by the call above and stays null when the skin cannot be loaded.
  m_root = param.root;
  if (surface)
    Vep0Release(surface);
  // Shown before it is sized: under Wine a window resized before it is first shown
  // takes two seconds to hide later.
  ShowWindow(m_window, SW_SHOWNOACTIVATE);
  // Beneath every other window: test programs of other areas look at the screen.
  SetWindowPos(m_window, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  if (m_root && (width <= 0 || height <= 0)) {
    SIZE size{};
    vep::GetDefaultSize(m_root, &size);
    SetWindowPos(m_window, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  RECT client;
  GetClientRect(m_window, &client);
  if (m_root)
    vep::SetElementSize(m_root, client.right, client.bottom);
  // Without pumping, posted messages wait for the caller's own loop.
  if (pump) {
    UpdateWindow(m_window);
    VepTestPump(20);
  }
}

SkinWindow::~SkinWindow() { Destroy(); }

// May be called early and again by the destructor: the cleared handle makes the second call skip
// the window.
void SkinWindow::Destroy()
{
  if (m_window && IsWindow(m_window))
    DestroyWindow(m_window);
  m_window = nullptr;
  m_root = nullptr;
  VepTestPump(10);
}

FrameworkSession::FrameworkSession()
{
  Vep0InitCore();
  Vep0InitEngine();
  Vep0InitImage();
  Vep0InitInter();
  Vep0ConfigEngine(0, 1);
  m_engine = Vep0CreateObj(VEP_TYPE_ENGINE);
  vep::SetSkinFolder(m_engine, BinFile(L"UI").c_str());
}

// Takes down in the reverse order of the start, the engine before the modules it was made with.
FrameworkSession::~FrameworkSession()
{
  Vep0Release(m_engine);
  Vep0UninitInter();
  Vep0UninitImage();
  Vep0UninitEngine();
  Vep0UninitCore();
}
