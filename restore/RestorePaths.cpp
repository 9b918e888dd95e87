#include "RestorePaths.h"

#include <windows.h>

#include "Paths.h"

namespace {

bool IsLetter(wchar_t c) { return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z'); }

bool SameText(const std::wstring& a, const std::wstring& b)
{
  return a.size() == b.size() && CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(),
                                                      static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

bool IsDeviceName(std::wstring base)
{
  // The system takes "NUL.txt" and "nul .txt" for the device as well.
  base = base.substr(0, base.find(L'.'));
  while (!base.empty() && base.back() == L' ')
    base.pop_back();
  for (const wchar_t* device : {L"CON", L"PRN", L"AUX", L"NUL", L"CONIN$", L"CONOUT$", L"CLOCK$"}) {
    if (SameText(base, device))
      return true;
  }
  if (base.size() == 4 && (SameText(base.substr(0, 3), L"COM") || SameText(base.substr(0, 3), L"LPT")) &&
      ((base[3] >= L'0' && base[3] <= L'9') || base[3] == 0xB9 || base[3] == 0xB2 || base[3] == 0xB3))
    return true;
  return false;
}

}  // namespace

NameProblem CheckName(const std::wstring& name)
{
  if (name.empty() || name == L"." || name == L".." || name.size() > 255)
    return NameProblem::Invalid;
  for (wchar_t c : name) {
    if (c < 0x20 || c == 0x7F || wcschr(L"\\/:*?\"<>|", c))
      return NameProblem::Invalid;
  }
  // The system drops a blank or a dot at the end of a name: "a." would be "a",
  // and " .." a way up.
  if (name.back() == L' ' || name.back() == L'.')
    return NameProblem::Invalid;
  return IsDeviceName(name) ? NameProblem::Device : NameProblem::None;
}

bool IsAbsolutePath(const std::wstring& path)
{
  if (path.size() >= 3 && IsLetter(path[0]) && path[1] == L':' && path[2] == L'\\')
    return true;
  // "\\server\share": both named.
  if (path.size() < 5 || path.compare(0, 2, L"\\\\") != 0 || path[2] == L'?' || path[2] == L'.')
    return false;
  const size_t share = path.find(L'\\', 2);
  return share != std::wstring::npos && share > 2 && share + 1 < path.size() && path[share + 1] != L'\\';
}

std::wstring SystemPath(const std::wstring& path)
{
  if (path.compare(0, 4, L"\\\\?\\") == 0 || !IsAbsolutePath(path))
    return path;
  if (path[0] == L'\\')
    return L"\\\\?\\UNC\\" + path.substr(2);
  return L"\\\\?\\" + path;
}

bool LiesBelow(const std::wstring& path, const std::wstring& folder)
{
  const std::wstring base = WithTrailingBackslash(folder);
  if (base.empty())
    return false;
  if (path.size() <= base.size() || !SameText(path.substr(0, base.size()), base))
    return false;
  size_t start = base.size();
  for (;;) {
    const size_t end = path.find(L'\\', start);
    if (CheckName(path.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start)) !=
        NameProblem::None)
      return false;
    if (end == std::wstring::npos)
      return true;
    start = end + 1;
  }
}
