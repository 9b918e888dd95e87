// Where the engine's copies go: the mirror tree's paths and names.
#include "MirrorPaths.h"

#include <cwchar>
#include <cwctype>

#include "Paths.h"

int GetTargetDirectory(const wchar_t* path, wchar_t* out, size_t capacity)
{
  if (!path || !out || capacity == 0)
    return 0;
  std::wstring text = path;
  size_t slash = text.find_last_of(L'\\');
  if (slash == std::wstring::npos || slash + 1 >= capacity)
    return 0;
  wcsncpy(out, text.c_str(), slash + 1);
  out[slash + 1] = 0;
  return 1;
}

std::wstring LongPathForm(const std::wstring& path) { return VerbatimPathForm(path); }

std::wstring MakeMirrorPath(const wchar_t* targetFolder, const wchar_t* source)
{
  // No target folder is the root of the current drive, as it always was here.
  const std::wstring target = targetFolder && targetFolder[0] ? targetFolder : L"\\";
  const wchar_t* rest = source ? source : L"";
  while (*rest == L'\\')
    ++rest;
  // The drive's colon only: any other is part of a name, which the mirror
  // keeps as it is (and the copy refuses).
  std::wstring relative;
  if (iswalpha(rest[0]) && rest[1] == L':') {
    relative += rest[0];
    rest += 2;
  }
  return WithTrailingBackslash(target) + relative + rest;
}

bool MirrorNamesFit(const std::wstring& destination, size_t targetLength)
{
  size_t begin = targetLength;
  while (begin < destination.size()) {
    size_t end = destination.find(L'\\', begin);
    if (end == std::wstring::npos)
      end = destination.size();
    const std::wstring name = destination.substr(begin, end - begin);
    if (name == L"." || name == L".." || name.size() > kLongestMirrorName)
      return false;
    for (wchar_t c : name) {
      if (IsFileNameForbidden(c) || c < 0x20)
        return false;
    }
    begin = end + 1;
  }
  return true;
}
