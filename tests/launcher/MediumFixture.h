#pragma once
// A fake install medium on a drive of the test prefix, the launcher started
// on it, and the records of the recorder programs that stand in for the
// installers and viewers.

#include <windows.h>

#include <string>
#include <vector>

#include "../common/TestFiles.h"
#include "../common/TestWaits.h"

// One run of a recorder program.
struct RecorderRun {
  std::wstring commandLine;
  std::wstring currentFolder;
  int show = -2;  // the STARTUPINFO show mode, -1 when none was given
  DWORD pid = 0;
};

bool WriteFileBytes(const std::wstring& path, const std::string& bytes);

class FakeMedium {
 public:
  // `programFolder` is where Caldrome.exe goes: "D:" for a drive root or a
  // folder below one. Every installer of the medium is a recorder copy; the
  // user guide, the settings file and both autorun files are written too.
  explicit FakeMedium(std::wstring programFolder);
  ~FakeMedium();
  FakeMedium(const FakeMedium&) = delete;
  FakeMedium& operator=(const FakeMedium&) = delete;

  const std::wstring& ProgramFolder() const { return m_programFolder; }
  std::wstring Drive() const;
  // programFolder + "\" + relative
  std::wstring Path(const std::wstring& relative) const;
  // The medium's folder as a current-directory text ("D:\" for the root).
  std::wstring FolderText(const std::wstring& relative = L"") const;

  std::vector<RecorderRun> Runs(const std::wstring& relativeProgram) const;
  // Waits until the recorder has `count` runs or more.
  bool WaitForRuns(const std::wstring& relativeProgram, size_t count, DWORD timeoutMs) const;

  static const std::string kMediumAutorun;
  static const std::string kRootAutorun;

 private:
  void Remove(const std::wstring& relative);
  std::wstring m_programFolder;
  std::vector<std::wstring> m_created;  // removed in reverse order
};

// A shell association of the test prefix: a file extension or URL scheme
// opened by `program` "%1"; without a program the extension's class has no
// open command. The previous association comes back with the destructor.
class ShellAssociation {
 public:
  ShellAssociation(const std::wstring& name, const std::wstring& program, bool isScheme);
  ~ShellAssociation();
  ShellAssociation(const ShellAssociation&) = delete;
  ShellAssociation& operator=(const ShellAssociation&) = delete;

 private:
  std::wstring m_key;  // the key whose default value was replaced
  bool m_hadValue = false;
  std::wstring m_oldValue;
  std::wstring m_ownClass;  // the extension's class made for the test
};

// A running launcher started from a medium.
class LauncherProcess {
 public:
  LauncherProcess() = default;
  ~LauncherProcess();
  LauncherProcess(const LauncherProcess&) = delete;
  LauncherProcess& operator=(const LauncherProcess&) = delete;

  bool Start(const std::wstring& program, const std::wstring& currentFolder);
  // The launcher's dialog once it is visible; NULL after the timeout.
  HWND WaitForDialog(DWORD timeoutMs);
  // A message box of the launcher (not its dialog); NULL after the timeout.
  HWND WaitForMessageBox(DWORD timeoutMs) const;
  // True when the process ended within the timeout.
  bool WaitForExit(DWORD timeoutMs, DWORD* exitCode = nullptr);
  bool IsRunning() const;
  // The visible top-level windows of the process.
  std::vector<HWND> Windows() const;
  DWORD Pid() const { return m_pid; }

 private:
  HANDLE m_process = nullptr;
  DWORD m_pid = 0;
};

// The text of a message box's message.
std::wstring MessageBoxText(HWND box);

// The client rectangle of a dialog control, in the dialog's client coordinates.
RECT ControlClientRect(HWND dialog, int id);

// Mouse messages as the dialog receives them over its labels (client
// coordinates); each returns when the dialog has handled it, or once the
// handler shows a message box.
void MoveMouse(HWND dialog, POINT point);
void PressMouse(HWND dialog, POINT point);
void ReleaseMouse(HWND dialog, POINT point);
// A move onto the point, then a press and a release there.
void ClickAt(HWND dialog, POINT point);
