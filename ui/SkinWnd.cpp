// Creation, state and placement of skinned windows.
#include "SkinWnd.h"

#include <ProductIdentity.h>

#include <cstring>

namespace {

// There is no WS_VISIBLE here, so a popup stays hidden until it is shown, while the child style
// below appears at once.
constexpr DWORD kSkinWindowStyle = WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
// Used when PreCreateWindow cleared the style.
constexpr DWORD kSkinChildStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;

// This is the primary monitor's desktop without the taskbar.
RECT WorkArea()
{
  RECT area{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
  return area;
}

}  // namespace

HINSTANCE GetSkinInstance()
{
  if (g_pSkinApp && g_pSkinApp->GetInstance())
    return g_pSkinApp->GetInstance();
  return GetModuleHandleW(nullptr);
}

CSkinWnd::CSkinWnd() = default;

CSkinWnd::~CSkinWnd()
{
  // The window goes first and the list entry last. Virtual calls made from here reach only this
  // class's versions, which is why a derived class that needs its own must destroy the window in
  // its own destructor.
  DestroyNativeWindow();
  if (g_pSkinApp)
    g_pSkinApp->RemoveWindow(this);
}

void CSkinWnd::DestroyNativeWindow()
{
  if (m_hWnd && IsWindow(m_hWnd))
    DestroyWindow(m_hWnd);
}

int CSkinWnd::RegisterWindowClass(HINSTANCE instance, const wchar_t* className)
{
  WNDCLASSEXW existing{sizeof existing};
  // Registering an existing class again would fail, so finding it counts as success and later
  // windows share it.
  if (GetClassInfoExW(instance, className, &existing))
    return 1;
  WNDCLASSEXW wc{sizeof wc};
  // Without CS_DBLCLKS the window would receive no double-click messages.
  wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = &atl::CWindowImplRoot::BoundWindowProc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  wc.lpszClassName = className;
  return RegisterClassExW(&wc) ? 1 : 0;
}

void CSkinWnd::PreCreateWindow(CREATESTRUCTW&) {}

int CSkinWnd::CanCreate() { return 1; }

HWND CSkinWnd::Create(const RECT& rect, HWND parent)
{
  // One object holds one window; a second call returns null and leaves the first alone.
  if (m_hWnd)
    return nullptr;
  const HINSTANCE instance = GetSkinInstance();
  CREATESTRUCTW cs{};
  cs.hInstance = instance;
  cs.hwndParent = parent;
  cs.x = rect.left;
  cs.y = rect.top;
  cs.cx = rect.right - rect.left;
  cs.cy = rect.bottom - rect.top;
  cs.style = kSkinWindowStyle;
  cs.lpszName = L"";
  cs.lpszClass = kSkinWindowClass;
  // This runs before registration because it may choose another class. Only the class, title,
  // style, position, size and parent are read back from cs.
  PreCreateWindow(cs);
  if (!RegisterWindowClass(instance, cs.lpszClass))
    return nullptr;
  const DWORD style = cs.style ? static_cast<DWORD>(cs.style) : kSkinChildStyle;
  // For a child window this parameter is its identifier, and the object's address makes it unique.
  // For other windows it would be taken as a menu handle, so it must be null.
  const HMENU id = (style & WS_CHILD) ? reinterpret_cast<HMENU>(this) : nullptr;
  const HWND hwnd = CreateBoundWindow(0, cs.lpszClass, cs.lpszName, style, cs.x, cs.y, cs.cx, cs.cy, cs.hwndParent, id,
                                      instance, nullptr);
  m_hWindow = hwnd;
  return hwnd;
}

// The order matters: native window, surface, size, controls, list entry, OnCreated. A failure up
// to the surface returns 0, and nothing after it can fail the call.
int CSkinWnd::CreateFromSkin(const wchar_t* skinFile, const RECT& rect, HWND parent)
{
  if (!CanCreate())
    return 0;
  if (!Create(rect, parent))
    return 0;
  CSkinApp* app = g_pSkinApp;
  wchar_t bare[MAX_PATH] = {};
  // The skin path is set on the application just for creating the surface and is reset right
  // after, whether or not that worked.
  const int pathSet = app ? app->SetSkinPath(skinFile, bare) : 0;
  tagSurParamW param{};
  param.size = sizeof param;
  param.skinName = bare;
  param.engine = app ? app->GetEngine() : nullptr;
  param.left = rect.left;
  param.top = rect.top;
  param.right = rect.right;
  param.bottom = rect.bottom;
  param.flags = 1;
  VepObj surface = pathSet ? CSurfaceManage::CreateSurfaceW(m_hWindow, &param) : nullptr;
  if (pathSet)
    app->ResetSkinPath();
  if (!surface) {
    // A window without its skin can show nothing and handle nothing.
    DestroyNativeWindow();
    return 0;
  }
  // The surface is not kept in a member; GetRootElement asks for the environment by window handle
  // each time.
  Vep0Release(surface);

  VepObj root = GetRootElement();
  // Only the missing side is taken from the skin: a rectangle 0 wide and 300 high with a default
  // size of 400 x 200 gives 400 x 300.
  if (root && (rect.right - rect.left <= 0 || rect.bottom - rect.top <= 0)) {
    SIZE size{};
    vep::GetDefaultSize(root, &size);
    const int width = rect.right - rect.left > 0 ? rect.right - rect.left : size.cx;
    const int height = rect.bottom - rect.top > 0 ? rect.bottom - rect.top : size.cy;
    SetWindowPos(m_hWindow, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOOWNERZORDER);
  }
  RECT client{};
  // Read after the resize above, so the root element fills the final client area.
  GetClientRect(m_hWindow, &client);
  if (root)
    vep::SetElementSize(root, client.right, client.bottom);
  if (VepObj grip = FindElement("resize"))
    vep::SetElementCursor(grip, VEP_CURSOR_NAMED, L"");
  InitControls();
  if (app)
    app->AddWindow(this);
  // By now the controls are bound and the window is listed, and overrides such as the modal one
  // rely on the list.
  OnCreated();
  return 1;
}

void CSkinWnd::OnCreated()
{
  if (m_maximizeStateName[0])
    if (VepObj element = FindElement(m_maximizeStateName))
      vep::SetCheck(element, 1);
  // This replaces any title that PreCreateWindow chose.
  if (m_hWindow)
    SetWindowTextW(m_hWindow, GetWindowNameStr().c_str());
}

void CSkinWnd::OnClosing() {}

int CSkinWnd::IsMainWindow() { return 0; }

void CSkinWnd::Close()
{
  // Sending rather than posting means WM_CLOSE has been processed when this returns.
  if (m_hWindow && IsWindow(m_hWindow))
    SendMessageW(m_hWindow, WM_CLOSE, 0, 0);
}

int CSkinWnd::IsEnabled() { return m_hWindow ? (IsWindowEnabled(m_hWindow) ? 1 : 0) : 0; }

// The result is that of EnableWindow: nonzero when the window was disabled before, not when the
// call succeeded.
int CSkinWnd::Enable(int enable) { return m_hWindow ? EnableWindow(m_hWindow, enable ? TRUE : FALSE) : 0; }

int CSkinWnd::Show(int showCommand) { return m_hWindow ? ShowWindow(m_hWindow, showCommand) : 0; }

VepObj CSkinWnd::GetRootElement()
{
  if (!m_hWindow)
    return nullptr;
  VepObj environment = CSurfaceManage::GetEnvironment(m_hWindow);
  return environment ? vep::GetEnvironmentRoot(environment) : nullptr;
}

VepObj CSkinWnd::FindElement(const char* name, int recursive)
{
  VepObj root = GetRootElement();
  if (!root || !name)
    return nullptr;
  return vep::FindElement(root, name, recursive);
}

bool CSkinWnd::PlaceOverElement(HWND child, VepObj element)
{
  POINT position = {};
  SIZE size = {};
  vep::GetElementPosition(element, &position);
  vep::GetElementSize(element, &size);
  // An element at (10, 20) of size 100 x 30 gives 10, 20, 110, 50.
  const RECT wanted = {position.x, position.y, position.x + size.cx, position.y + size.cy};
  RECT current = {};
  GetWindowRect(child, &current);
  // Both corners go from screen to client coordinates, so the two rectangles can be compared and
  // an unneeded move is avoided.
  MapWindowPoints(nullptr, m_hWindow, reinterpret_cast<POINT*>(&current), 2);
  if (EqualRect(&wanted, &current))
    return false;
  SetWindowPos(child, nullptr, wanted.left, wanted.top, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
  return true;
}

// Mode 1 centres on the main window and, when there is none, falls back to the path of modes 0 and
// 2: the parent of a child or the owner of a popup, else the work area.
void CSkinWnd::CenterWindow(int mode)
{
  if (!m_hWindow || mode < 0 || mode > 2)
    return;
  const RECT work = WorkArea();
  RECT reference = work;
  bool haveReference = false;
  if (mode == 1 && g_pSkinApp && g_pSkinApp->GetMainWindow() && g_pSkinApp->GetMainWindow()->GetHwnd()) {
    GetWindowRect(g_pSkinApp->GetMainWindow()->GetHwnd(), &reference);
    haveReference = true;
  }
  if (!haveReference) {
    const bool child = (GetWindowLongW(m_hWindow, GWL_STYLE) & WS_CHILD) != 0;
    const HWND other = child ? GetParent(m_hWindow) : GetWindow(m_hWindow, GW_OWNER);
    // A minimised window is parked far off screen, and centring on it would push this window into
    // a corner of the work area.
    if (other && IsWindowVisible(other) && !IsIconic(other))
      GetWindowRect(other, &reference);
    else
      reference = work;
  }
  RECT own{};
  GetWindowRect(m_hWindow, &own);
  const int width = own.right - own.left;
  const int height = own.bottom - own.top;
  int x = (reference.left + reference.right) / 2 - width / 2;
  int y = (reference.top + reference.bottom) / 2 - height / 2;
  // The left and top limits are applied last, so a window too large for the screen keeps its top
  // left corner in view. With a work area of 0 to 1000 and a width of 1200, x becomes -200 and
  // then 0.
  if (x + width > work.right)
    x = work.right - width;
  if (y + height > work.bottom)
    y = work.bottom - height;
  if (x < work.left)
    x = work.left;
  if (y < work.top)
    y = work.top;
  // SetWindowPos expects a child's position in its parent's client coordinates, but everything
  // above is in screen coordinates.
  if (GetWindowLongW(m_hWindow, GWL_STYLE) & WS_CHILD) {
    POINT origin{x, y};
    ScreenToClient(GetParent(m_hWindow), &origin);
    x = origin.x;
    y = origin.y;
  }
  SetWindowPos(m_hWindow, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}
