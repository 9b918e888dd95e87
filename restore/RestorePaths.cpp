#include "RestorePaths.h"

#include <windows.h>

#include "Paths.h"

namespace {

// The most characters a file or folder name holds on the system's file systems.
constexpr size_t kLongestName = 255;
// What the system takes as it is spelled, without making it a full path first:
// a path given so is passed on untouched.
constexpr wchar_t kVerbatimPrefix[] = L"\\\\?\\";
constexpr size_t kVerbatimPrefixLength = ARRAYSIZE(kVerbatimPrefix) - 1;

// "/" as the "\" it stands for: the system takes a "\\?\" path as it is
// spelled, where "/" would be part of a name.
std::wstring WithBackslashesOnly(std::wstring path)
{
  for (wchar_t& c : path) {
    if (c == L'/')
      c = L'\\';
  }
  return path;
}

}  // namespace

bool SameText(const std::wstring& a, const std::wstring& b)
{
  return a.size() == b.size() && CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(),
                                                      static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

NameProblem CheckName(const std::wstring& name)
{
  if (name.empty() || name == L"." || name == L".." || name.size() > kLongestName)
    return NameProblem::Invalid;
  for (wchar_t c : name) {
    if (c < 0x20 || c == 0x7F || IsFileNameForbidden(c))
      return NameProblem::Invalid;
  }
  // The system drops a blank or a dot at the end of a name: "a." would be "a",
  // and " .." a way up.
  if (name.back() == L' ' || name.back() == L'.')
    return NameProblem::Invalid;
  return CheckMirrorName(name);
}

NameProblem CheckMirrorName(const std::wstring& name)
{
  // "." and ".." are the folder itself and its parent in every form. Any
  // other name of dots and blanks ("...", " ..", ". .") is a name of its own
  // in the spelled form, which a backup writes it through.
  if (name.empty() || name == L"." || name == L".." || name.size() > kLongestName)
    return NameProblem::Invalid;
  for (wchar_t c : name) {
    if (c < 0x20 || c == 0x7F || IsFileNameForbidden(c))
      return NameProblem::Invalid;
  }
  // A device's name opens the device in the plain form, so no backup kept a
  // file under it. One that ends in a dot or a blank ("CON.", "NUL.txt ") is
  // read and written by a backup in the spelled form, where it is a file.
  if (IsDeviceName(name.c_str()) && !HasNameTheNormalFormChanges(name))
    return NameProblem::Device;
  return NameProblem::None;
}

std::wstring SystemPath(const std::wstring& path)
{
  if (path.compare(0, kVerbatimPrefixLength, kVerbatimPrefix) == 0 || !IsAbsolutePath(path))
    return path;
  const std::wstring spelled = WithBackslashesOnly(path);
  if (spelled[0] == L'\\')
    return kVerbatimPrefix + (L"UNC\\" + spelled.substr(2));
  return kVerbatimPrefix + spelled;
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
    if (CheckMirrorName(path.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start)) !=
        NameProblem::None)
      return false;
    if (end == std::wstring::npos)
      return true;
    start = end + 1;
  }
}

TypedFolder CheckTypedFolder(const std::wstring& typed)
{
  TypedFolder result;
  std::wstring text = WithBackslashesOnly(typed);
  while (!text.empty() && text.back() == L' ')
    text.pop_back();
  if (!IsAbsolutePath(text))
    return result;
  // A drive's root is "X:"; a share's, its server and share, which are names
  // by the same rule as the parts below them.
  size_t start = 0;
  std::wstring folder;
  if (text[0] != L'\\') {
    folder = text.substr(0, 2);
    start = 3;
  } else {
    folder = L"\\";
    start = 2;
  }
  while (start <= text.size()) {
    size_t end = text.find(L'\\', start);
    if (end == std::wstring::npos)
      end = text.size();
    const std::wstring part = text.substr(start, end - start);
    start = end + 1;
    if (part.empty())
      continue;
    if (CheckName(part) != NameProblem::None) {
      result.problem = TypedFolderProblem::BadPart;
      result.part = part;
      return result;
    }
    folder += L'\\' + part;
  }
  if (folder.size() == 2)
    folder += L'\\';
  result.problem = TypedFolderProblem::None;
  result.folder = folder;
  return result;
}

std::wstring VisibleName(const std::wstring& text)
{
  std::wstring shown;
  for (wchar_t c : text) {
    const bool hidden = c == 0x061C || (c >= 0x200B && c <= 0x200F) || (c >= 0x202A && c <= 0x202E) ||
                        (c >= 0x2066 && c <= 0x2069) || c == 0xFEFF;
    if (!hidden) {
      shown += c;
      continue;
    }
    wchar_t code[16];
    swprintf(code, ARRAYSIZE(code), L"[U+%04X]", static_cast<unsigned>(c));
    shown += code;
  }
  return shown;
}
