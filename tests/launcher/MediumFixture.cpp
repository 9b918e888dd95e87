/*
 * Lays out a throwaway install medium on disk, starts the launcher from it, and watches and drives
 * the launcher from outside. FakeMedium notes what it creates in m_created and its destructor
 * removes that in reverse, while Runs reads the logs kept beside the recorder copies.
 * ShellAssociation swaps default values under HKEY_CLASSES_ROOT and puts them back.
 * LauncherProcess owns the process handle that Start obtains; its waits poll the visible windows
 * of that process, and the windows they return go to the text, rectangle and mouse functions
 * further down.
 */
#include "../common/TestStarts.h"
#include "MediumFixture.h"
#include "../common/TestWaits.h"
#include "../common/Utf8Text.h"

#include <algorithm>
#include <sstream>

namespace {

// Each entry is one folder and one file: the FakeMedium constructor creates only the part before
// the first backslash, so a deeper path would need more folders made there.
const wchar_t* const kInstallers[] = {
    L"1394HidDriver\\HVHidInst.exe", L"ButtonManager\\HVBMInst.exe", L"HV\\setup.exe",    L"HVBackup\\setup.exe",
    L"google\\googleinstaller.exe",  L"Acrobat\\setup.exe",          L"viewers\\pdf.exe", L"viewers\\web.exe",
};

// Deletes a file, or a folder with everything below it, depth first. A path that does not exist is
// passed over, so callers may name files that were never written.
void RemoveTree(const std::wstring& path)
{
  const DWORD attributes = ::GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES)
    return;
  // DeleteFileW refuses a read-only file, so the attributes are reset first.
  if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    ::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    ::DeleteFileW(path.c_str());
    return;
  }
  for (const FolderEntry& entry : ListFolder(path))
    RemoveTree(path + L"\\" + entry.name);
  ::RemoveDirectoryW(path.c_str());
}

}  // namespace

// Replaces an existing file. A short write also gives false, and what was written by then stays on
// disk.
bool WriteFileBytes(const std::wstring& path, const std::string& bytes)
{
  HANDLE file = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE)
    return false;
  DWORD written = 0;
  const bool ok =
      ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) && written == bytes.size();
  ::CloseHandle(file);
  return ok;
}

// The two autorun texts name different programs, so a test can tell which of the two files it has
// read.
const std::string FakeMedium::kMediumAutorun = "[autorun]\r\nopen=Caldrome.exe\r\nicon=Caldrome.exe,0\r\n";
const std::string FakeMedium::kRootAutorun = "[autorun]\r\nopen=setup-in-progress.exe\r\n";

FakeMedium::FakeMedium(std::wstring programFolder) : m_programFolder(std::move(programFolder))
{
  // A drive root such as "D:" has no backslash, and there is no folder to create for it.
  const bool isRoot = m_programFolder.find(L'\\') == std::wstring::npos;
  if (!isRoot) {
    // Every folder from the drive down to the program folder.
    for (size_t at = m_programFolder.find(L'\\'); at != std::wstring::npos;) {
      // For "D:\a\b" the first round has at = 2 and next = 4 and creates "D:\a"; the second finds
      // no further backslash, so substr takes the whole text, creates "D:\a\b" and the loop ends.
      const size_t next = m_programFolder.find(L'\\', at + 1);
      const std::wstring folder = m_programFolder.substr(0, next);
      // Only a folder made here is noted. One that was there before fails to be created and so is
      // kept by the destructor.
      if (::CreateDirectoryW(folder.c_str(), nullptr))
        m_created.push_back(folder);
      at = next;
    }
  }
  auto makeFolder = [&](const std::wstring& path) {
    if (::CreateDirectoryW(path.c_str(), nullptr))
      m_created.push_back(path);
  };
  const std::wstring build = BinFolder();
  ::CopyFileW((build + L"\\Caldrome.exe").c_str(), Path(L"Caldrome.exe").c_str(), FALSE);
  // Files are noted whether or not the copy succeeded, since RemoveTree ignores missing ones.
  m_created.push_back(Path(L"Caldrome.exe"));
  for (const wchar_t* installer : kInstallers) {
    const std::wstring relative = installer;
    makeFolder(Path(relative.substr(0, relative.find(L'\\'))));
    ::CopyFileW((build + L"\\medium_recorder.exe").c_str(), Path(relative).c_str(), FALSE);
    m_created.push_back(Path(relative));
    // The log is noted before any run has written it, and a leftover one is deleted, so that Runs
    // counts only runs started from this medium.
    m_created.push_back(Path(relative) + L".log");
    ::DeleteFileW((Path(relative) + L".log").c_str());
  }
  makeFolder(Path(L"Brevguide"));
  for (const wchar_t* language : {L"english", L"german", L"spanish", L"french", L"italian"}) {
    const std::wstring folder = Path(std::wstring(L"Brevguide\\") + language);
    makeFolder(folder);
    WriteFileBytes(folder + L"\\Brevguide.pdf", "%PDF-1.4\n% user guide\n");
    m_created.push_back(folder + L"\\Brevguide.pdf");
  }
  WriteFileBytes(Path(L"Caldrome.ini"), "[Registration]\r\nHost=registration.test\r\n");
  m_created.push_back(Path(L"Caldrome.ini"));

  // These go to the drive's root even when the program folder lies deeper.
  makeFolder(Drive() + L"\\autorun");
  WriteFileBytes(Drive() + L"\\autorun\\autorun.inf", kMediumAutorun);
  m_created.push_back(Drive() + L"\\autorun\\autorun.inf");
  WriteFileBytes(Drive() + L"\\autorun.inf", kRootAutorun);
  m_created.push_back(Drive() + L"\\autorun.inf");
}

FakeMedium::~FakeMedium()
{
  // Reverse order takes files before the folders that hold them. A noted folder goes with all its
  // contents, including files that programs added during the test.
  for (auto it = m_created.rbegin(); it != m_created.rend(); ++it)
    RemoveTree(*it);
}

std::wstring FakeMedium::Drive() const { return m_programFolder.substr(0, m_programFolder.find(L'\\')); }

std::wstring FakeMedium::Path(const std::wstring& relative) const { return m_programFolder + L"\\" + relative; }

std::wstring FakeMedium::FolderText(const std::wstring& relative) const
{
  // "D:" alone means the current folder of that drive, so the root needs its backslash: "D:" gives
  // "D:\", while "D:\a" stays as it is.
  if (relative.empty())
    return m_programFolder.find(L'\\') == std::wstring::npos ? m_programFolder + L"\\" : m_programFolder;
  return Path(relative);
}

// Reads the log as key=value lines, split at the first equals sign so that a command line may
// contain more of them. Unknown keys are skipped.
std::vector<RecorderRun> FakeMedium::Runs(const std::wstring& relativeProgram) const
{
  std::vector<RecorderRun> runs;
  std::istringstream lines(ReadBytes(Path(relativeProgram) + L".log"));
  RecorderRun run;
  std::string line;
  while (std::getline(lines, line)) {
    const size_t equals = line.find('=');
    const std::string key = line.substr(0, equals);
    const std::string value = equals == std::string::npos ? std::string() : line.substr(equals + 1);
    if (key == "cmdline")
      run.commandLine = FromUtf8(value);
    else if (key == "cwd")
      run.currentFolder = FromUtf8(value);
    else if (key == "show")
      run.show = std::stoi(value);
    else if (key == "pid")
      run.pid = static_cast<DWORD>(std::stoul(value));
    else if (key == "end") {
      // A run counts only once its "end" line is there, so a record still being written is left
      // out. The reset keeps its fields from leaking into the next run.
      runs.push_back(run);
      run = RecorderRun();
    }
  }
  return runs;
}

bool FakeMedium::WaitForRuns(const std::wstring& relativeProgram, size_t count, DWORD timeoutMs) const
{
  // The log is read afresh at every poll, and only finished runs count.
  return WaitUntil([&] { return Runs(relativeProgram).size() >= count; }, timeoutMs);
}

namespace {

// On failure, such as a missing key or a text too long for the buffer, value is left untouched.
bool ReadDefaultValue(const std::wstring& key, std::wstring& value)
{
  wchar_t buffer[1024] = {};
  DWORD size = sizeof(buffer) - sizeof(wchar_t);
  if (::RegGetValueW(HKEY_CLASSES_ROOT, key.c_str(), nullptr, RRF_RT_REG_SZ, nullptr, buffer, &size) != ERROR_SUCCESS)
    return false;
  value = buffer;
  return true;
}

// Creates the key if needed. The size is in bytes and includes the terminator: "abc" is stored as
// (3 + 1) * 2 = 8 bytes. A failure is not reported.
void WriteDefaultValue(const std::wstring& key, const std::wstring& value)
{
  HKEY handle = nullptr;
  if (::RegCreateKeyExW(HKEY_CLASSES_ROOT, key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &handle, nullptr) !=
      ERROR_SUCCESS)
    return;
  ::RegSetValueExW(handle, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                   static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
  ::RegCloseKey(handle);
}

}  // namespace

ShellAssociation::ShellAssociation(const std::wstring& name, const std::wstring& program, bool isScheme)
{
  // Wine reads the classes of the machine only, so the association is
  // changed there and given back afterwards.
  const std::wstring command = program.empty() ? std::wstring() : L"\"" + program + L"\" \"%1\"";
  // A scheme's command is replaced in place, and m_ownClass stays empty. An extension is instead
  // pointed at a class of the test's own: ".pdf" leads to "CaldromeTest.pdf", so the class it
  // named before is not edited.
  if (isScheme) {
    m_key = name + L"\\shell\\open\\command";
    m_hadValue = ReadDefaultValue(m_key, m_oldValue);
    WriteDefaultValue(m_key, command);
    return;
  }
  m_key = name;
  m_ownClass = L"CaldromeTest" + name;
  // The old value must be read before the write, or the destructor would restore the test's own.
  m_hadValue = ReadDefaultValue(m_key, m_oldValue);
  WriteDefaultValue(m_key, m_ownClass);
  WriteDefaultValue(m_ownClass, L"Test document");
  if (!command.empty())
    WriteDefaultValue(m_ownClass + L"\\shell\\open\\command", command);
}

ShellAssociation::~ShellAssociation()
{
  // With no earlier value, only the default value is deleted; the key itself stays.
  if (m_hadValue) {
    WriteDefaultValue(m_key, m_oldValue);
  } else {
    HKEY handle = nullptr;
    if (::RegOpenKeyExW(HKEY_CLASSES_ROOT, m_key.c_str(), 0, KEY_WRITE, &handle) == ERROR_SUCCESS) {
      ::RegDeleteValueW(handle, nullptr);
      ::RegCloseKey(handle);
    }
  }
  if (!m_ownClass.empty())
    ::RegDeleteTreeW(HKEY_CLASSES_ROOT, m_ownClass.c_str());
}

LauncherProcess::~LauncherProcess()
{
  if (!m_process)
    return;
  if (IsRunning()) {
    // Posted rather than sent, so a launcher that no longer handles messages cannot block the
    // test. It gets three seconds to close before it is terminated.
    for (HWND window : Windows())
      ::PostMessageW(window, WM_CLOSE, 0, 0);
    if (::WaitForSingleObject(m_process, 3000) != WAIT_OBJECT_0)
      ::TerminateProcess(m_process, 99);
  }
  ::CloseHandle(m_process);
}

bool LauncherProcess::Start(const std::wstring& program, const std::wstring& currentFolder)
{
  std::wstring command = L"\"" + program + L"\"";
  // CreateProcessW may write into its command line, hence a modifiable copy with its own
  // terminator.
  std::vector<wchar_t> commandLine(command.begin(), command.end());
  commandLine.push_back(L'\0');
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process{};
  if (!StartTestProcess(program.c_str(), commandLine.data(), FALSE, 0, nullptr, currentFolder.c_str(), &startup,
                        &process))
    return false;
  ::CloseHandle(process.hThread);
  // Call Start once per object, as the handle is overwritten here. Holding it open also keeps
  // Windows from reusing the process id that Windows() compares.
  m_process = process.hProcess;
  m_pid = process.dwProcessId;
  return true;
}

std::vector<HWND> LauncherProcess::Windows() const
{
  struct Search {
    DWORD pid;
    std::vector<HWND> found;
  } search{m_pid, {}};
  ::EnumWindows(
      [](HWND window, LPARAM context) -> BOOL {
        auto* s = reinterpret_cast<Search*>(context);
        DWORD pid = 0;
        ::GetWindowThreadProcessId(window, &pid);
        if (pid == s->pid && ::IsWindowVisible(window))
          s->found.push_back(window);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// The dialog is recognised by its control 1001. The wait also ends when the process has gone, so
// an early exit gives NULL without using up the timeout.
HWND LauncherProcess::WaitForDialog(DWORD timeoutMs)
{
  HWND dialog = nullptr;
  WaitUntil(
      [&] {
        for (HWND window : Windows())
          if (::GetDlgItem(window, 1001))
            return (dialog = window) != nullptr;
        return !IsRunning();
      },
      timeoutMs);
  return dialog;
}

HWND LauncherProcess::WaitForMessageBox(DWORD timeoutMs) const
{
  HWND box = nullptr;
  WaitUntil(
      [&] {
        for (HWND window : Windows()) {
          wchar_t className[64] = {};
          ::GetClassNameW(window, className, 64);
          // "#32770" is the system's dialog class, which message boxes share with other dialogs,
          // so a window with control 1001 is ruled out.
          if (std::wstring(className) == L"#32770" && !::GetDlgItem(window, 1001))
            return (box = window) != nullptr;
        }
        return false;
      },
      timeoutMs);
  return box;
}

// exitCode is written only when the process has ended; after a timeout it keeps its value.
bool LauncherProcess::WaitForExit(DWORD timeoutMs, DWORD* exitCode)
{
  if (::WaitForSingleObject(m_process, timeoutMs) != WAIT_OBJECT_0)
    return false;
  if (exitCode)
    ::GetExitCodeProcess(m_process, exitCode);
  return true;
}

bool LauncherProcess::IsRunning() const { return m_process && ::WaitForSingleObject(m_process, 0) == WAIT_TIMEOUT; }

std::wstring MessageBoxText(HWND box)
{
  // The message is the box's static text that is not the icon.
  std::wstring text;
  ::EnumChildWindows(
      box,
      [](HWND child, LPARAM context) -> BOOL {
        wchar_t className[32] = {};
        ::GetClassNameW(child, className, 32);
        if (lstrcmpiW(className, L"Static") != 0)
          return TRUE;
        wchar_t buffer[1024] = {};
        ::GetWindowTextW(child, buffer, 1024);
        // An icon's static control has no text, so the search goes on to the next one. Text beyond
        // 1023 characters is cut off.
        if (buffer[0]) {
          *reinterpret_cast<std::wstring*>(context) = buffer;
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&text));
  return text;
}

RECT ControlClientRect(HWND dialog, int id)
{
  RECT rect{};
  ::GetWindowRect(::GetDlgItem(dialog, id), &rect);
  ::MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

namespace {
// A mouse message sent from a thread of its own, so that the test waits for
// the end of its handling or for a message box the handler shows, whichever
// comes first, and never for a fixed time.
struct SentMouse {
  HWND dialog;
  UINT message;
  WPARAM keys;
  LPARAM point;
};

DWORD WINAPI SendMouseThread(void* context)
{
  const SentMouse* sent = static_cast<const SentMouse*>(context);
  ::SendMessageW(sent->dialog, sent->message, sent->keys, sent->point);
  // The thread owns the message and frees it after the handler returns, which may be long after
  // SendMouse has returned because of a message box.
  delete sent;
  return 0;
}

// A top-level window of the dialog's thread other than the dialog: a message
// box its handler shows.
bool BoxShownBeside(HWND dialog)
{
  struct Search {
    HWND dialog;
    bool found;
  } search{dialog, false};
  ::EnumThreadWindows(
      ::GetWindowThreadProcessId(dialog, nullptr),
      [](HWND window, LPARAM context) -> BOOL {
        auto* state = reinterpret_cast<Search*>(context);
        wchar_t className[64] = {};
        ::GetClassNameW(window, className, 64);
        // The dialog can be of this class too, so it is excluded by its handle.
        if (window != state->dialog && ::IsWindowVisible(window) && std::wstring(className) == L"#32770") {
          state->found = true;
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// The longest a handler may take on a loaded machine: only the bound of a
// wait that fails.
constexpr DWORD kMouseHandlingBound = 30000;

void SendMouse(HWND dialog, UINT message, WPARAM keys, POINT point)
{
  // The point is packed into one value, x in the low 16 bits and y in the high: (10, 20) becomes
  // 20 * 65536 + 10 = 1310730.
  auto* sent = new SentMouse{dialog, message, keys, MAKELPARAM(point.x, point.y)};
  HANDLE thread = ::CreateThread(nullptr, 0, SendMouseThread, sent, 0, nullptr);
  // Without a thread nobody else would free the message.
  if (!thread) {
    delete sent;
    return;
  }
  // The thread ends by itself once the box is closed and the handler is back.
  WaitUntil([&] { return ::WaitForSingleObject(thread, 0) == WAIT_OBJECT_0 || BoxShownBeside(dialog); },
            kMouseHandlingBound);
  ::CloseHandle(thread);
}
}  // namespace

void MoveMouse(HWND dialog, POINT point) { SendMouse(dialog, WM_MOUSEMOVE, 0, point); }

void PressMouse(HWND dialog, POINT point) { SendMouse(dialog, WM_LBUTTONDOWN, MK_LBUTTON, point); }

void ReleaseMouse(HWND dialog, POINT point) { SendMouse(dialog, WM_LBUTTONUP, 0, point); }

void ClickAt(HWND dialog, POINT point)
{
  // Each step waits for the one before. If the press brings up a message box, the release is still
  // sent while the box is open.
  MoveMouse(dialog, point);
  PressMouse(dialog, point);
  ReleaseMouse(dialog, point);
}
