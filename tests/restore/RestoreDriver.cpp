/*
 * Works another process's windows from outside: top-level windows are found by enumeration, and
 * their controls are then read and operated through window messages. Attach comes first, as it
 * fills the window, process id and process handle that the other methods use. Tree lists the items
 * with their handles, and SetChecked and ToggleWithSpace walk it anew to turn a path into a
 * handle. Sent messages carry a 5-second limit, so a program that stops answering cannot hold up
 * the test for good. Close, Kill and the destructor end the process.
 */
#include "RestoreDriver.h"

#include "RestoreIds.h"
#include "../common/TestWaits.h"

#include <commctrl.h>

#include <fstream>

namespace restoretest {

namespace {

// What VisitWindow matches against, and where it gathers its finds. A process id of 0 and a null
// or empty title match anything; the class name is compared without regard to case.
struct WindowSearch {
  const wchar_t* className;
  const wchar_t* title;
  DWORD processId;
  std::vector<HWND> found;
};

BOOL CALLBACK VisitWindow(HWND window, LPARAM parameter)
{
  auto* search = reinterpret_cast<WindowSearch*>(parameter);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  if (search->processId && owner != search->processId)
    return TRUE;
  if (!IsWindowVisible(window))
    return TRUE;
  wchar_t name[128] = L"";
  GetClassNameW(window, name, 128);
  if (lstrcmpiW(name, search->className) != 0)
    return TRUE;
  // Checked last because WindowText sends messages to the window's own thread, which can take
  // seconds when that thread is busy.
  if (search->title && *search->title && WindowText(window) != search->title)
    return TRUE;
  search->found.push_back(window);
  return TRUE;
}

std::vector<HWND> ShownWindows(const wchar_t* className, const wchar_t* title, DWORD processId)
{
  WindowSearch search{className, title, processId, {}};
  // EnumWindows returns only after its last callback, so a pointer to the local search is valid
  // throughout.
  EnumWindows(&VisitWindow, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

}  // namespace

HWND FindShownWindow(const wchar_t* className, const wchar_t* title, DWORD processId)
{
  const std::vector<HWND> found = ShownWindows(className, title, processId);
  return found.empty() ? nullptr : found.front();
}

std::wstring WindowText(HWND window)
{
  DWORD_PTR length = 0;
  if (!SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 5000, &length))
    return std::wstring();
  // The length leaves out the closing null, but WM_GETTEXT counts it: for "Done" the length is 4,
  // the buffer 5, and the text is cut back to the 4 characters received. Windows carries this
  // message's text between processes itself, so no remote buffer is needed.
  std::wstring text(length + 1, L'\0');
  DWORD_PTR got = 0;
  SendMessageTimeoutW(window, WM_GETTEXT, length + 1, reinterpret_cast<LPARAM>(&text[0]), SMTO_ABORTIFHUNG, 5000, &got);
  text.resize(got);
  return text;
}

std::wstring ControlText(HWND window, int id) { return WindowText(GetDlgItem(window, id)); }

bool ControlEnabled(HWND window, int id) { return IsWindowEnabled(GetDlgItem(window, id)) != FALSE; }

void PressButton(HWND window, int id)
{
  // Posted, not sent: a handler that opens a modal dialog would hold a sent message until the
  // dialog closed, and the caller could not go on to answer it.
  PostMessageW(window, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(window, id)));
}

bool CloseRestorePrograms(bool waitForOne, DWORD timeoutMs)
{
  if (waitForOne && !WaitUntil([] { return FindShownWindow(RESTORE_WINDOW_CLASS, nullptr, 0) != nullptr; }, timeoutMs))
    return false;
  bool allEnded = true;
  for (HWND window : ShownWindows(RESTORE_WINDOW_CLASS, nullptr, 0)) {
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    // The handle is opened before WM_CLOSE goes out; afterwards the process might already be gone
    // and its id no longer lead to it.
    HANDLE process = OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE, FALSE, processId);
    PostMessageW(window, WM_CLOSE, 0, 0);
    if (process) {
      // Each process gets the whole time-out in turn: two that hang with 20000 ms take up to 50
      // seconds, counting the 5 seconds allowed after each termination. One that had to be
      // terminated makes the result false.
      if (WaitForSingleObject(process, timeoutMs) != WAIT_OBJECT_0) {
        allEnded = false;
        TerminateProcess(process, 9);
        WaitForSingleObject(process, 5000);
      }
      CloseHandle(process);
    }
  }
  return allEnded;
}

bool CRestoreProgram::Attach(DWORD processId, DWORD timeoutMs)
{
  if (!WaitUntil([&] { return (m_window = FindShownWindow(RESTORE_WINDOW_CLASS, nullptr, processId)) != nullptr; },
                 timeoutMs))
    return false;
  // Read back from the window because the caller may have passed 0; WaitDialog later needs the
  // real id to pass over other programs' dialogs.
  GetWindowThreadProcessId(m_window, &m_processId);
  // The VM rights serve the remote buffer, SYNCHRONIZE the waits, PROCESS_TERMINATE Close and
  // Kill, and PROCESS_QUERY_INFORMATION the exit code.
  m_process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE | SYNCHRONIZE | PROCESS_TERMINATE |
                              PROCESS_QUERY_INFORMATION,
                          FALSE, m_processId);
  return m_process != nullptr;
}

CRestoreProgram::~CRestoreProgram()
{
  if (!m_process)
    return;
  if (WaitForSingleObject(m_process, 0) == WAIT_TIMEOUT)
    Close();
  // After Close the process has normally ended and its memory went with it, so the buffer is freed
  // only if it still runs.
  if (m_remote && WaitForSingleObject(m_process, 0) == WAIT_TIMEOUT)
    VirtualFreeEx(m_process, m_remote, 0, MEM_RELEASE);
  CloseHandle(m_process);
}

std::wstring CRestoreProgram::Status() const { return ControlText(m_window, IDC_RESTORE_STATUS); }

bool CRestoreProgram::WaitStatusContains(const std::wstring& part, DWORD timeoutMs) const
{
  return WaitUntil([&] { return Status().find(part) != std::wstring::npos; }, timeoutMs);
}

// Gives one 4096-byte block in the program's address space, allocated at first use and shared by
// later calls, so each use overwrites the last. The pointer means nothing in the test's own
// memory. Null when the allocation failed or more is asked for.
void* CRestoreProgram::Remote(size_t bytes)
{
  if (!m_remote)
    m_remote = VirtualAllocEx(m_process, nullptr, 4096, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
  return bytes <= 4096 ? m_remote : nullptr;
}

// The item's text through a TVITEMW and its buffer in the program's memory.
std::wstring CRestoreProgram::ItemText(HTREEITEM item)
{
  char* remote = static_cast<char*>(Remote(sizeof(TVITEMW) + 520 * sizeof(wchar_t)));
  if (!remote)
    return std::wstring();
  TVITEMW data{};
  data.mask = TVIF_TEXT | TVIF_HANDLE;
  data.hItem = item;
  // The tree control follows this pointer inside its own process, so it must be the remote address
  // just behind the structure. Windows does not translate tree-view messages between processes,
  // and the structure's layout must be the same in both programs.
  data.pszText = reinterpret_cast<wchar_t*>(remote + sizeof(TVITEMW));
  data.cchTextMax = 520;
  WriteProcessMemory(m_process, remote, &data, sizeof data, nullptr);
  HWND tree = GetDlgItem(m_window, IDC_RESTORE_TREE);
  DWORD_PTR ok = 0;
  SendMessageTimeoutW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(remote), SMTO_ABORTIFHUNG, 5000, &ok);
  wchar_t text[520] = L"";
  // Reads 519 of the 520 characters, so the last one stays null and the text is always terminated.
  ReadProcessMemory(m_process, remote + sizeof(TVITEMW), text, sizeof text - sizeof(wchar_t), nullptr);
  return text;
}

std::vector<TreeNode> CRestoreProgram::Tree()
{
  std::vector<TreeNode> nodes;
  HWND tree = GetDlgItem(m_window, IDC_RESTORE_TREE);
  auto next = [&](HTREEITEM item, WPARAM how) {
    DWORD_PTR result = 0;
    SendMessageTimeoutW(tree, TVM_GETNEXTITEM, how, reinterpret_cast<LPARAM>(item), SMTO_ABORTIFHUNG, 5000, &result);
    return reinterpret_cast<HTREEITEM>(result);
  };
  // Visits an item before its children and those before its next sibling: "W:", "W:\photos",
  // "W:\photos\a.jpg", then "W:\notes.txt". It is a std::function so that it can call itself.
  std::function<void(HTREEITEM, const std::wstring&)> walk = [&](HTREEITEM first, const std::wstring& above) {
    for (HTREEITEM item = first; item; item = next(item, TVGN_NEXT)) {
      DWORD_PTR state = 0;
      SendMessageTimeoutW(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(item), SMTO_ABORTIFHUNG, 5000, &state);
      SendMessageTimeoutW(tree, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(item), TVIS_STATEIMAGEMASK, SMTO_ABORTIFHUNG,
                          5000, &state);
      const std::wstring path = above.empty() ? ItemText(item) : above + L"\\" + ItemText(item);
      // Bits 12 to 15 hold the state image's number, 1 for an empty box and 2 for a checked one:
      // 0x2000 >> 12 is 2. Any other number counts as unchecked.
      nodes.push_back({path, item, ((state >> 12) & 0xF) == 2});
      walk(next(item, TVGN_CHILD), path);
    }
  };
  walk(next(nullptr, TVGN_ROOT), L"");
  return nodes;
}

bool CRestoreProgram::SetChecked(const std::wstring& path, bool checked)
{
  for (const TreeNode& node : Tree()) {
    if (node.path != path)
      continue;
    void* remote = Remote(sizeof(TVITEMW));
    TVITEMW data{};
    data.mask = TVIF_STATE | TVIF_HANDLE;
    data.hItem = node.item;
    // Limits the change to the check box's bits, so the item's selected and expanded states stay
    // as they are.
    data.stateMask = TVIS_STATEIMAGEMASK;
    data.state = INDEXTOSTATEIMAGEMASK(checked ? 2 : 1);
    WriteProcessMemory(m_process, remote, &data, sizeof data, nullptr);
    DWORD_PTR ok = 0;
    SendMessageTimeoutW(GetDlgItem(m_window, IDC_RESTORE_TREE), TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(remote),
                        SMTO_ABORTIFHUNG, 5000, &ok);
    return ok != 0;
  }
  return false;
}

void CRestoreProgram::ChooseFolder(const std::wstring& folder)
{
  DWORD_PTR ignored = 0;
  // The click is sent before the text, so the program's click handler has run by the time the
  // folder is filled in.
  SendMessageTimeoutW(GetDlgItem(m_window, IDC_RESTORE_TO_FOLDER), BM_CLICK, 0, 0, SMTO_ABORTIFHUNG, 5000, &ignored);
  SendMessageTimeoutW(GetDlgItem(m_window, IDC_RESTORE_FOLDER), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(folder.c_str()),
                      SMTO_ABORTIFHUNG, 5000, &ignored);
}

void CRestoreProgram::ChooseOriginalPlaces()
{
  DWORD_PTR ignored = 0;
  SendMessageTimeoutW(GetDlgItem(m_window, IDC_RESTORE_TO_ORIGINAL), BM_CLICK, 0, 0, SMTO_ABORTIFHUNG, 5000, &ignored);
}

HWND CRestoreProgram::WaitDialog(const std::wstring& title, DWORD timeoutMs) const
{
  HWND dialog = nullptr;
  WaitUntil([&] { return (dialog = FindShownWindow(L"#32770", title.c_str(), m_processId)) != nullptr; }, timeoutMs);
  return dialog;
}

bool CRestoreProgram::Answer(HWND dialog, int id, DWORD timeoutMs) const
{
  PressButton(dialog, id);
  return WaitUntil([&] { return !IsWindow(dialog) || !IsWindowVisible(dialog); }, timeoutMs);
}

// The handle stays open, so a call after the program ended returns its exit code again. -1 stands
// for not attached or ended by force.
long CRestoreProgram::Close(DWORD timeoutMs)
{
  if (!m_process)
    return -1;
  PostMessageW(m_window, WM_CLOSE, 0, 0);
  if (WaitForSingleObject(m_process, timeoutMs) != WAIT_OBJECT_0) {
    TerminateProcess(m_process, 9);
    WaitForSingleObject(m_process, 5000);
    return -1;
  }
  DWORD code = 0;
  GetExitCodeProcess(m_process, &code);
  return static_cast<long>(code);
}

bool CRestoreProgram::Kill()
{
  if (!m_process || !TerminateProcess(m_process, 9))
    return false;
  return WaitForSingleObject(m_process, 10000) == WAIT_OBJECT_0;
}

bool CRestoreProgram::ToggleWithSpace(const std::wstring& path)
{
  HWND tree = GetDlgItem(m_window, IDC_RESTORE_TREE);
  for (const TreeNode& node : Tree()) {
    if (node.path != path)
      continue;
    DWORD_PTR ok = 0;
    // The space bar acts on the selected item, so the selection has to move first.
    SendMessageTimeoutW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(node.item), SMTO_ABORTIFHUNG, 5000,
                        &ok);
    // The last argument is laid out as for a real key: repeat count 1 and scan code 0x39; the
    // release below also sets the two top bits, for a key that was down and is going up.
    SendMessageTimeoutW(tree, WM_KEYDOWN, VK_SPACE, 0x00390001, SMTO_ABORTIFHUNG, 5000, &ok);
    SendMessageTimeoutW(tree, WM_KEYUP, VK_SPACE, 0xC0390001, SMTO_ABORTIFHUNG, 5000, &ok);
    for (const TreeNode& after : Tree()) {
      if (after.path == path)
        return after.checked != node.checked;
    }
  }
  return false;
}

bool CRestoreProgram::Screenshot(HWND window, const std::wstring& bmpPath) const
{
  // The pixels are copied from the screen, where a window lying above would be in the picture; the
  // topmost place is given up again at the end.
  SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
  RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_FRAME);
  // The program has drawn once it answers a message sent after the redraw.
  DWORD_PTR ignored = 0;
  SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 5000, &ignored);
  RECT r{};
  GetWindowRect(window, &r);
  const int width = r.right - r.left, height = r.bottom - r.top;
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  // A positive height stores the rows from the bottom up, the order a BMP file has, so the bits
  // are written out unchanged.
  info.bmiHeader.biHeight = height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, width, height, screen, r.left, r.top, SRCCOPY);
  SelectObject(memory, old);
  // Rows are padded to a multiple of 4 bytes: a width of 101 needs 303 bytes and takes 304.
  const DWORD rowBytes = ((static_cast<DWORD>(width) * 24 + 31) / 32) * 4;
  BITMAPFILEHEADER file{};
  file.bfType = 0x4D42;
  file.bfOffBits = sizeof file + sizeof info.bmiHeader;
  file.bfSize = file.bfOffBits + rowBytes * static_cast<DWORD>(height);
  std::ofstream out(bmpPath.c_str(), std::ios::binary);
  out.write(reinterpret_cast<const char*>(&file), sizeof file);
  out.write(reinterpret_cast<const char*>(&info.bmiHeader), sizeof info.bmiHeader);
  out.write(static_cast<const char*>(bits), rowBytes * static_cast<DWORD>(height));
  const bool written = out.good();
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  SetWindowPos(window, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  return written && width > 0 && height > 0;
}

}  // namespace restoretest
