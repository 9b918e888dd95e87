// The restore program "uFaldor.exe". Started with /F:"<backup-set file>" (from
// the backup history, or from a backup target's kit with the target as its
// working folder) it shows that backup. Without it, started from a target's
// kit whose folder holds one backup-set file, it shows that one; otherwise the
// user opens one.
#include "BackupContents.h"
#include "Owners.h"
#include "RestoreIds.h"
#include "RestoreWindow.h"
#include "StoredFileWrite.h"

#include <commctrl.h>
#include <objbase.h>

namespace {

std::string ToUtf8(const std::wstring& text)
{
  const int bytes =
      WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(bytes > 0 ? bytes : 0), '\0');
  if (bytes > 0)
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), &out[0], bytes, nullptr, nullptr);
  return out;
}

// For the tests of the programs that start this one: when UV_FALDOR_LOG names
// a file, how the program was started goes there as UTF-8 lines.
void RecordStart(const CRestoreTexts& texts)
{
  wchar_t log[MAX_PATH];
  const DWORD n = GetEnvironmentVariableW(L"UV_FALDOR_LOG", log, MAX_PATH);
  if (n == 0 || n >= MAX_PATH)
    return;
  wchar_t folder[MAX_PATH] = L"";
  GetCurrentDirectoryW(MAX_PATH, folder);
  wchar_t module[MAX_PATH] = L"";
  GetModuleFileNameW(nullptr, module, MAX_PATH);
  const std::wstring title = texts.Module() ? texts.Get(IDS_TITLE) : L"missing";
  const std::string bytes = ToUtf8(std::wstring(L"command=") + GetCommandLineW() + L"\r\nfolder=" + folder +
                                   L"\r\nmodule=" + module + L"\r\nres=" + title + L"\r\n");
  WriteStoredFile(log, bytes);
}

std::wstring ProgramFolder()
{
  std::wstring path(UNICODE_STRING_MAX_CHARS + 1, L'\0');
  const DWORD length = GetModuleFileNameW(nullptr, &path[0], static_cast<DWORD>(path.size()));
  if (length == 0 || length >= path.size())
    return std::wstring();
  path.resize(length);
  return path.substr(0, path.find_last_of(L'\\') + 1);
}

}  // namespace

// The library search is limited to the system folder before this runs
// (SystemLibraries.cpp).
int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int show)
{
  CRestoreTexts texts;
  const bool haveTexts = texts.Load();
  RecordStart(texts);
  if (!haveTexts) {
    // Without its library the program has no texts but this one.
    MessageBoxW(nullptr, L"The restore program's file FaldorRes.dll is missing.", L"uFaldor", MB_OK | MB_ICONERROR);
    return 1;
  }
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_TREEVIEW_CLASSES | ICC_PROGRESS_CLASS | ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
  const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);

  int result = 1;
  {
    CRestoreWindow window(texts);
    if (window.Create(show)) {
      std::wstring setFile = SetFileFromCommandLine(GetCommandLineW());
      if (setFile.empty())
        setFile = OnlySetFileIn(ProgramFolder());
      if (!setFile.empty())
        window.OpenSetFile(setFile);
      MSG message;
      while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (!IsDialogMessageW(window.Hwnd(), &message)) {
          TranslateMessage(&message);
          DispatchMessageW(&message);
        }
      }
      result = 0;
    }
  }
  if (SUCCEEDED(com))
    CoUninitialize();
  return result;
}
