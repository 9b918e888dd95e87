/*
 * Builds the launcher's paths, command lines and registration address by joining text, without
 * looking at the disk. ProgramFolderFromModulePath supplies the folder that the medium's paths
 * start from, and an empty folder passes through as an empty result for callers to test.
 */
#include "MediumLayout.h"

#include <cwctype>

const wchar_t kSilentInstallSwitches[] = L"/s /v\" /qn\"";
const wchar_t kDefaultRegistrationHost[] = L"www.halvenor.com";

bool ProgramFolderFromModulePath(const std::wstring& modulePath, std::wstring& folder)
{
  const size_t slash = modulePath.rfind(L'\\');
  if (slash == std::wstring::npos) {
    folder.clear();
    return false;
  }
  // "M:\Tools\Start.exe" gives "M:\Tools", and "M:\Start.exe" gives "M:".
  folder = modulePath.substr(0, slash);
  return true;
}

std::wstring MediumPath(const std::wstring& programFolder, const std::wstring& relative)
{
  if (programFolder.empty())
    return std::wstring();
  return programFolder + L"\\" + relative;
}

std::wstring MediumDirectory(const std::wstring& programFolder, const std::wstring& relative)
{
  if (programFolder.empty())
    return std::wstring();
  std::wstring folder = programFolder + L"\\";
  if (!relative.empty())
    folder += relative + L"\\";
  return folder;
}

std::wstring MediumDrive(const std::wstring& programFolder)
{
  // Without a backslash the whole text is the drive, so "M:" stays "M:". A network path begins
  // with a backslash and gives an empty drive, hence no autorun paths.
  return programFolder.substr(0, programFolder.find(L'\\'));
}

std::wstring AutorunSourcePath(const std::wstring& programFolder)
{
  const std::wstring drive = MediumDrive(programFolder);
  return drive.empty() ? std::wstring() : drive + L"\\autorun\\autorun.inf";
}

std::wstring AutorunTargetPath(const std::wstring& programFolder)
{
  const std::wstring drive = MediumDrive(programFolder);
  return drive.empty() ? std::wstring() : drive + L"\\autorun.inf";
}

std::wstring UserGuideRelativePath(const std::wstring& languageFolder)
{
  return L"Brevguide\\" + languageFolder + L"\\Brevguide.pdf";
}

std::wstring SilentInstallCommandLine(const std::wstring& programPath)
{
  // The quotes keep a program path that contains spaces together as one argument.
  return L"\"" + programPath + L"\" " + kSilentInstallSwitches;
}

namespace {

bool IsPlainHost(const std::wstring& host)
{
  if (host.empty())
    return false;
  const size_t colon = host.find(L':');
  const std::wstring name = host.substr(0, colon);
  if (name.empty() || name.front() == L'.' || name.front() == L'-')
    return false;
  for (wchar_t c : name) {
    // iswalnum may accept letters beyond ASCII depending on the locale; the 0x80 bound keeps them
    // out.
    if (!(std::iswalnum(c) && c < 0x80) && c != L'.' && c != L'-')
      return false;
  }
  if (colon == std::wstring::npos)
    return true;
  const std::wstring port = host.substr(colon + 1);
  // A port has one to five digits. A second colon, as in "a:1:2", ends up in this part and fails
  // the digit test.
  if (port.empty() || port.size() > 5)
    return false;
  for (wchar_t c : port) {
    if (c < L'0' || c > L'9')
      return false;
  }
  return true;
}

}  // namespace

std::wstring RegistrationAddress(const std::wstring& host)
{
  // A rejected host is replaced whole, not repaired: "a.b/c" fails on its slash, so a setting
  // cannot alter the address's scheme or path.
  return L"https://" + (IsPlainHost(host) ? host : std::wstring(kDefaultRegistrationHost)) +
         L"/en/products/registration/index.asp";
}
