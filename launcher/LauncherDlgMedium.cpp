// What the dialog starts and copies on the install medium.

#include "LauncherDlg.h"

#include "MediumLayout.h"
#include "resource.h"

#include "mfc/App.h"

#include <StoredFileWrite.h>
#include <owners/HandleOwners.h>

#include <shellapi.h>

#include <string>
#include <vector>

namespace {

// The failures of a medium that takes no writes: a write-protected drive, or
// a file or folder of the root that refuses them.
bool ReadOnlyMedium(DWORD error) { return error == ERROR_WRITE_PROTECT || error == ERROR_ACCESS_DENIED; }

}  // namespace

void CLauncherDlg::StartMediumInstallers()
{
  // Without a program folder there is no medium to start anything from.
  if (m_strProgramFolder.IsEmpty())
    return;
  const std::wstring folder = m_strProgramFolder.Str();
  ::SetCurrentDirectoryW(MediumDirectory(folder, L"1394HidDriver").c_str());
  StartHiddenInstaller(L"1394HidDriver\\HVHidInst.exe");
  // The remaining installers, and every later launch, run in the program folder.
  ::SetCurrentDirectoryW(MediumDirectory(folder).c_str());
  Launch(L"ButtonManager\\HVBMInst.exe");
  StartHiddenInstaller(L"HV\\setup.exe");
}

void CLauncherDlg::StartHiddenInstaller(const wchar_t* relative)
{
  std::wstring command = SilentInstallCommandLine(MediumPath(m_strProgramFolder.Str(), relative));
  std::vector<wchar_t> commandLine(command.begin(), command.end());
  commandLine.push_back(L'\0');
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = SW_HIDE;
  PROCESS_INFORMATION process{};
  // Not waited for: the installers run beside the launcher, which lets their
  // handles go at once.
  if (::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
    const CHandle thread(process.hThread);
    const CHandle installer(process.hProcess);
  }
}

void CLauncherDlg::Launch(const wchar_t* relative)
{
  const std::wstring path = MediumPath(m_strProgramFolder.Str(), relative);
  INT_PTR result = SE_ERR_FNF;
  if (!path.empty())
    result =
        reinterpret_cast<INT_PTR>(::ShellExecuteW(nullptr, L"open", path.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
  // Results up to 32 are the shell's error codes.
  if (result > 32)
    return;
  CString message;
  message.LoadString(IDS_LAUNCH_FAILED);
  if (result == SE_ERR_NOASSOC) {
    CString hint;
    hint.LoadString(IDS_NEED_READER);
    message += L" ";
    message += hint;
  }
  AfxMessageBox(message, MB_ICONEXCLAMATION | MB_OK);
}

void CLauncherDlg::OpenRegistrationPage()
{
  // The host is a setting of the medium: [Registration] Host in
  // "Caldrome.ini" beside the program.
  std::wstring host = kDefaultRegistrationHost;
  const std::wstring settings = MediumPath(m_strProgramFolder.Str(), L"Caldrome.ini");
  if (!settings.empty()) {
    wchar_t value[256] = {};
    ::GetPrivateProfileStringW(L"Registration", L"Host", kDefaultRegistrationHost, value, 256, settings.c_str());
    host = value;
  }
  ::ShellExecuteW(nullptr, L"open", RegistrationAddress(host).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

void CLauncherDlg::Quit()
{
  const std::wstring source = AutorunSourcePath(m_strProgramFolder.Str());
  const std::wstring target = AutorunTargetPath(m_strProgramFolder.Str());
  // The copy is made new beside the root's file and renamed onto it: a link
  // planted at the root's name is replaced, never followed, and a copy that
  // fails leaves the root's file as it was. A medium that takes no writes
  // keeps its autorun file and the launcher ends all the same; any other
  // failure is told before it ends.
  DWORD error = ERROR_SUCCESS;
  if (!source.empty() && !target.empty() && !CopyStoredFile(source.c_str(), target.c_str(), &error) &&
      !ReadOnlyMedium(error)) {
    CString message;
    message.LoadString(IDS_AUTORUN_NOT_RESTORED);
    AfxMessageBox(message, MB_ICONEXCLAMATION | MB_OK);
  }
  OnOK();
}
