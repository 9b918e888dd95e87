/*
 * Runs a small modal window that shows a picture and the program's version and then ends itself.
 * ShowAbout creates it from its skin; OnCreated swaps in the picture, starts the timer and event
 * callback and fills in the version. A timer tick or a press goes through OnEvent to Close, which
 * ends RunModal's loop with a quit message, and RunModal then closes the window. The callback
 * carries a raw pointer to the object, so Close, RunModal and the destructor remove it before the
 * window goes.
 */
#include "AboutWnd.h"

#include "DibPicture.h"
#include "GlobalLock.h"
#include "Owners.h"

#include <Files.h>
#include <Paths.h>
#include <UiText.h>
#include <VersionBlock.h>

namespace {

// The framework's image library, loaded by name: without it the window keeps
// the skin's own picture.
using LoadBmpThumbnailFunction = HGLOBAL(__cdecl*)(const wchar_t* path, int width, int height);

HGLOBAL LoadBmpThumbnail(const wchar_t* path)
{
  const CModule library(LoadLibraryW(L"uQYDLL.dll"));
  if (!library)
    return nullptr;
  HGLOBAL dib = nullptr;
  auto load = reinterpret_cast<LoadBmpThumbnailFunction>(GetProcAddress(library.Get(), "QyLoadBmpFileThumbnail"));
  if (load)
    dib = load(path, 0, 0);
  return dib;
}

}  // namespace

CAboutWnd::~CAboutWnd()
{
  if (m_hWindow && IsWindow(m_hWindow)) {
    RemoveCallback();
    // The base's Close is named explicitly because this class's own Close would only post a
    // message, to be handled after the object is gone.
    CSkinWnd::Close();
  }
}

void CAboutWnd::RemoveCallback()
{
  if (VepObj root = GetRootElement()) {
    vep::StopElementTimer(root);
    vep::SetEventCallback(root, nullptr, nullptr);
  }
}

void CAboutWnd::OnCreated()
{
  CSkinModalWnd::OnCreated();
  m_flags &= ~static_cast<DWORD>(kFlagDoubleClickMaximizes);
  if (VepObj root = GetRootElement()) {
    const std::wstring splash = MakeProgramFilePath(kSplashPicture);
    // Without the file the skin's own picture and size stay; with it, the window takes the root's
    // default size, which LoadPicture may just have changed.
    if (CFileHandle(OpenFileForRead(splash.c_str())).IsOpen()) {
      LoadPicture(root, splash.c_str());
      SIZE size{};
      if (vep::GetDefaultSize(root, &size) && size.cx > 0 && size.cy > 0)
        SetWindowPos(m_hWindow, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    vep::SetEventCallback(root, &CAboutWnd::OnEvent, this);
    vep::StartElementTimer(root, kAboutTimerMs);
  }
  if (VepObj version = FindElement("view2")) {
    wchar_t module[MAX_PATH] = {};
    wchar_t text[kUiTextChars] = {};
    GetModuleFileNameW(nullptr, module, MAX_PATH);
    ReadVersionString(module, L"FileVersion", text, kUiTextChars);
    vep::SetElementText(version, text);
  }
  RECT rect{};
  GetWindowRect(m_hWindow, &rect);
  if (HRGN region = CreateRoundRectRgn(0, 0, rect.right - rect.left, rect.bottom - rect.top, 20, 20)) {
    // Windows owns the region once SetWindowRgn succeeds, so it is deleted here only on failure.
    if (!SetWindowRgn(m_hWindow, region, TRUE))
      DeleteObject(region);
  }
  CenterWindow(1);
}

int CAboutWnd::OnEvent(VepObj element, int code, intptr_t, void* context)
{
  auto* window = static_cast<CAboutWnd*>(context);
  if (!window || (code != VEP_EVENT_TIMER && code != VEP_EVENT_MOUSE_PRESS))
    return 0;
  vep::StopElementTimer(element);
  window->Close();
  return 0;
}

void CAboutWnd::Close()
{
  if (!m_hWindow || !IsWindow(m_hWindow))
    return;
  RemoveCallback();
  // The quit message ends the loop in RunModal, and m_endRequested marks it as this window's own
  // so that it is not passed on.
  if (m_modal) {
    m_result = 0;
    m_endRequested = true;
    PostQuitMessage(0);
  } else {
    PostMessageW(m_hWindow, WM_CLOSE, 0, 0);
  }
}

int CAboutWnd::RunModal()
{
  if (!m_hWindow || m_destroyed)
    return m_result;
  m_modal = true;
  ShowWindow(m_hWindow, SW_SHOW);
  int quitCode = 0;
  const bool quit = RunNestedLoop(m_destroyed, m_hWindow, nullptr, &quitCode);
  if (quit && m_hWindow && IsWindow(m_hWindow)) {
    RemoveCallback();
    CSkinWnd::Close();
  }
  // A quit that Close did not ask for is meant for the whole program. The nested loop has consumed
  // it, so it is posted again with its code for the outer loop.
  if (quit && !m_endRequested)
    PostQuitMessage(quitCode);
  m_modal = false;
  m_endRequested = false;
  return m_result;
}

int CAboutWnd::LoadPicture(VepObj root, const wchar_t* path)
{
  if (!root)
    return 0;
  int width = 0;
  int height = 0;
  const int parts = vep::GetPartCount(root);
  for (int p = 0; p < parts; ++p) {
    VepObj part = vep::GetPart(root, p);
    const int layers = part ? vep::GetLayerCount(part) : 0;
    for (int l = 0; l < layers; ++l) {
      VepObj layer = vep::GetLayer(part, l);
      VepObj content = layer ? vep::GetLayerContent(layer) : nullptr;
      if (!content || Vep0GetType(content) != VEP_TYPE_IMAGE)
        continue;
      CGlobalMemory dib(LoadBmpThumbnail(path));
      if (!dib)
        continue;
      {
        CGlobalLock lock(dib.Get());
        if (lock && lock.Size() >= sizeof(BITMAPINFOHEADER)) {
          const auto* header = static_cast<const BITMAPINFOHEADER*>(lock.Data());
          if (header->biBitCount == 24 && header->biWidth > 0 && header->biHeight > 0) {
            // A 24-bit row 101 pixels wide has 303 bytes of colour and is stored in 304.
            const LONG rowBytes = DibRowBytes(header->biWidth, 24);
            const BYTE* bits = reinterpret_cast<const BYTE*>(header) + header->biSize;
            VepBitmapRecord record{};
            record.size = sizeof record;
            record.width = header->biWidth;
            record.height = header->biHeight;
            record.pixelFormat = VEP_PIXEL_BGR24;
            // Rows are stored bottom-up, so the top row is the last one and the step to the next
            // row down is negative. With 3 rows of 304 bytes the top row starts at bits + 608.
            record.topRow = bits + static_cast<size_t>(header->biHeight - 1) * rowBytes;
            record.reserved = 0;
            record.rowStep = -rowBytes;
            vep::SetLayerBitmap(layer, &record);
            width = header->biWidth;
            height = header->biHeight;
          }
        }
      }
    }
  }
  if (width >= 1 && height >= 1)
    vep::SetDefaultSize(root, width, height);
  return 1;
}

void ShowAbout()
{
  CAboutWnd about;
  if (about.CreateFromSkin(kAboutSkin, RECT{0, 0, 420, 313}, nullptr))
    about.RunModal();
}
