/*
 * Joins, splits and classifies Windows path texts and finds the folder the running program lies
 * in. The joining functions accept both slashes and write a backslash, whereas
 * EnsureTrailingBackslash recognises the backslash alone. The program's folder passes from
 * GetModuleFolderPath through GetProgramFolder and GetAppFolderStr into MakeProgramFilePath, on
 * which the UI and help paths rest. StartsWithDrive and ShareEnd settle whether a path is
 * absolute, and VerbatimPathForm relies on that answer before it adds a prefix. No state is kept
 * between calls.
 */
#include "Paths.h"

#include "Files.h"
#include "Owners.h"

#include <shlobj.h>

#include <cwchar>
#include <vector>

namespace {

// Copies the characters from begin up to end, cut to MAX_PATH - 1 so that the terminator still
// fits. A null part is one the caller does not want.
void StorePart(wchar_t* part, const wchar_t* begin, const wchar_t* end)
{
  if (part == nullptr)
    return;
  size_t count = static_cast<size_t>(end - begin);
  if (count > MAX_PATH - 1)
    count = MAX_PATH - 1;
  wmemcpy(part, begin, count);
  part[count] = L'\0';
}

bool IsSeparator(wchar_t ch) { return ch == L'\\' || ch == L'/'; }

bool IsSeparatorAt(const std::wstring& text, size_t i) { return i < text.size() && IsSeparator(text[i]); }

}  // namespace

std::wstring WithTrailingBackslash(const std::wstring& folder)
{
  if (folder.empty())
    return folder;
  size_t end = folder.size();
  // For a folder of separators only, end reaches 0 and the result is a single backslash; "C:\/"
  // becomes "C:\".
  while (end > 0 && IsSeparator(folder[end - 1]))
    --end;
  return folder.substr(0, end) + L'\\';
}

std::wstring JoinPath(const std::wstring& folder, const std::wstring& name)
{
  if (folder.empty())
    return name;
  size_t begin = 0;
  while (IsSeparatorAt(name, begin))
    ++begin;
  return WithTrailingBackslash(folder) + name.substr(begin);
}

void SplitPathUnc(const wchar_t* path, wchar_t* drive, wchar_t* dir, wchar_t* name, wchar_t* ext)
{
  static const wchar_t kEmpty[] = L"";
  // A null path is split like an empty one, so the requested parts are still terminated.
  if (path == nullptr)
    path = kEmpty;
  const wchar_t* rest = path;
  if (path[0] == L'\\' && path[1] == L'\\') {
    // "\\srv\data\a.txt" gives the drive "\", the dir "\srv\data\", the name "a" and the ext
    // ".txt"; the parts put together again give the whole path.
    StorePart(drive, path, path + 1);
    rest = path + 1;
  } else if (path[0] != L'\0' && path[1] == L':') {
    StorePart(drive, path, path + 2);
    rest = path + 2;
  } else {
    StorePart(drive, path, path);
  }
  const wchar_t* end = rest + wcslen(rest);
  const wchar_t* nameBegin = rest;
  for (const wchar_t* p = rest; p < end; ++p)
    if (IsSeparator(*p))
      nameBegin = p + 1;
  // The search runs backwards and stops at the name, so a dot in a folder's name starts no
  // extension. "a.tar.gz" gives ".gz"; without a dot the extension is empty.
  const wchar_t* extBegin = end;
  for (const wchar_t* p = end; p > nameBegin;) {
    --p;
    if (*p == L'.') {
      extBegin = p;
      break;
    }
  }
  StorePart(dir, rest, nameBegin);
  StorePart(name, nameBegin, extBegin);
  StorePart(ext, extBegin, end);
}

wchar_t* GetModuleFolderPath(HMODULE module, wchar_t* buffer, int capacity)
{
  if (buffer == nullptr || capacity <= 0)
    return nullptr;
  const DWORD length = GetModuleFileNameW(module, buffer, static_cast<DWORD>(capacity));
  // A name that does not fit is cut and reported with a length equal to the capacity, so that case
  // counts as failure too.
  if (length == 0 || length >= static_cast<DWORD>(capacity)) {
    buffer[0] = L'\0';
    return nullptr;
  }
  wchar_t* last = wcsrchr(buffer, L'\\');
  if (last == nullptr) {
    buffer[0] = L'\0';
    return nullptr;
  }
  last[1] = L'\0';
  return buffer;
}

wchar_t* GetProgramFolder(wchar_t* buffer, int capacity) { return GetModuleFolderPath(nullptr, buffer, capacity); }

const wchar_t* GetAppFolderStr(std::wstring& folder)
{
  wchar_t buffer[kLongPathChars];
  if (GetProgramFolder(buffer, kLongPathChars) == nullptr) {
    folder.clear();
    return nullptr;
  }
  folder = buffer;
  // The pointer belongs to the caller's string and holds only until that string changes.
  return folder.c_str();
}

std::wstring MakeProgramFilePath(const wchar_t* name)
{
  std::wstring path;
  GetAppFolderStr(path);
  EnsureTrailingBackslash(path, 1);
  if (name != nullptr)
    path += name;
  return path;
}

std::wstring MakeFolderFilePathStr(const wchar_t* folder, const wchar_t* name)
{
  // Windows keeps the lowest 64 KB of the address space unmapped, so such a value cannot point to
  // a text. Null is tested first because it means no folder, not resource 0.
  if (folder != nullptr && reinterpret_cast<ULONG_PTR>(folder) < 0x10000)
    return MakeFolderFilePathStr(static_cast<UINT>(reinterpret_cast<ULONG_PTR>(folder)), name);
  std::wstring path = folder != nullptr ? folder : L"";
  EnsureTrailingBackslash(path, 1);
  if (name != nullptr)
    path += name;
  return path;
}

std::wstring MakeFolderFilePathStr(UINT folderStringResource, const wchar_t* name)
{
  // Zeroed so that a string that cannot be loaded leaves an empty folder, and the result is then
  // the name alone.
  wchar_t text[kLongPathChars] = {};
  LoadStringW(GetModuleHandleW(nullptr), folderStringResource, text, kLongPathChars);
  std::wstring path = text;
  EnsureTrailingBackslash(path, 1);
  if (name != nullptr)
    path += name;
  return path;
}

void GetFileNameAndExt(const wchar_t* path, wchar_t* buffer)
{
  if (buffer == nullptr)
    return;
  wchar_t name[MAX_PATH];
  wchar_t ext[MAX_PATH];
  SplitPathUnc(path, nullptr, nullptr, name, ext);
  std::wstring joined = std::wstring(name) + ext;
  // Name and extension may each hold 259 characters, so the joined text can exceed the caller's
  // buffer and is cut to MAX_PATH - 1.
  const size_t count = joined.size() < MAX_PATH ? joined.size() : MAX_PATH - 1;
  wmemcpy(buffer, joined.c_str(), count);
  buffer[count] = L'\0';
}

int AddBackslash(wchar_t* path, int append)
{
  if (path == nullptr || path[0] == L'\0')
    return 0;
  const size_t length = wcslen(path);
  if (path[length - 1] == L'\\')
    return 1;
  // Both the backslash and the terminator need room: a length of 258 still fits, filling the
  // indexes 258 and 259, while 259 is left as it is.
  if (append && length + 1 < MAX_PATH) {
    path[length] = L'\\';
    path[length + 1] = L'\0';
  }
  return 0;
}

int EnsureTrailingBackslash(std::wstring& path, int append)
{
  if (path.empty())
    return 0;
  if (path.back() == L'\\')
    return 1;
  if (append && path.size() + 1 < static_cast<size_t>(kLongPathChars))
    path += L'\\';
  return 0;
}

void GetProgramFilesFolder(wchar_t* buffer)
{
  if (buffer == nullptr)
    return;
  buffer[0] = L'\0';
  if (SHGetSpecialFolderPathW(nullptr, buffer, CSIDL_PROGRAM_FILES, FALSE) && buffer[0] != L'\0')
    return;
  buffer[0] = L'\0';
  CModule library(LoadLibraryW(L"shfolder.dll"));
  if (!library)
    return;
  using GetFolderPath = HRESULT(WINAPI*)(HWND, int, HANDLE, DWORD, LPWSTR);
  // The function pointer is valid only while the library stays loaded, so the call must come
  // before its owner goes out of scope.
  auto getFolderPath = reinterpret_cast<GetFolderPath>(GetProcAddress(library.Get(), "SHGetFolderPathW"));
  if (getFolderPath == nullptr || FAILED(getFolderPath(nullptr, CSIDL_PROGRAM_FILES, nullptr, 0, buffer)))
    buffer[0] = L'\0';
}

std::wstring GetUiFolder() { return MakeProgramFilePath(L"UI"); }

int GetHelpFile(std::wstring& path)
{
  const std::wstring helpSettings = MakeProgramFilePath(L"HelpFile.set");
  wchar_t name[MAX_PATH] = {};
  GetPrivateProfileStringW(L"Help", L"HelpFile", L"", name, MAX_PATH, helpSettings.c_str());
  path = MakeProgramFilePath(name);
  // The path is filled on either result; with an empty setting it is just the program folder,
  // which must not pass for a help file.
  return name[0] != L'\0' && FileExists(path.c_str()) ? 1 : 0;
}

bool IsDeviceName(const wchar_t* name, size_t* stemLength)
{
  if (name == nullptr)
    return false;
  // The device's name is what stands before the first dot, blanks after it
  // not counted.
  size_t stem = 0;
  while (name[stem] != L'\0' && name[stem] != L'.')
    ++stem;
  // "NUL .txt" first gives a stem of 4 characters, then 3 once the blank is dropped.
  while (stem > 0 && name[stem - 1] == L' ')
    --stem;
  bool device = false;
  // The lengths must match as well as the letters, so "CONSOLE" is not taken for "CON".
  for (const wchar_t* bare : {L"CON", L"PRN", L"AUX", L"NUL", L"CONIN$", L"CONOUT$", L"CLOCK$"})
    device = device || (stem == wcslen(bare) && _wcsnicmp(name, bare, stem) == 0);
  // Exactly four characters: "COM1" is a device, "COM10" is not. No name in the list above has
  // four, so overwriting the result loses nothing.
  if (stem == 4 && (_wcsnicmp(name, L"COM", 3) == 0 || _wcsnicmp(name, L"LPT", 3) == 0)) {
    const wchar_t digit = name[3];
    device = (digit >= L'0' && digit <= L'9') || digit == L'\u00B9' || digit == L'\u00B2' || digit == L'\u00B3';
  }
  if (device && stemLength != nullptr)
    *stemLength = stem;
  return device;
}

namespace {

bool IsDriveLetter(wchar_t c) { return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z'); }

bool StartsWithDrive(const std::wstring& path)
{
  return path.size() >= 3 && IsDriveLetter(path[0]) && path[1] == L':' && IsSeparator(path[2]);
}

// Where the share's name ends in "\\server\share...", or npos when the path
// does not start with a server and a share that are both named.
size_t ShareEnd(const std::wstring& path)
{
  if (!IsSeparatorAt(path, 0) || !IsSeparatorAt(path, 1) || path.size() < 3 || IsSeparator(path[2]))
    return std::wstring::npos;
  size_t server = 2;
  while (server < path.size() && !IsSeparator(path[server]))
    ++server;
  const std::wstring serverName = path.substr(2, server - 2);
  // Besides the raw forms this turns away "\\srv" and "\\srv\", where no share follows, and an
  // empty share name as in "\\srv\\x".
  if (serverName == L"?" || serverName == L"." || server + 1 >= path.size() || IsSeparator(path[server + 1]))
    return std::wstring::npos;
  // In "\\srv\data\x" the server ends at index 5 and the share at 10, which is returned.
  size_t share = server + 1;
  while (share < path.size() && !IsSeparator(path[share]))
    ++share;
  return share;
}

}  // namespace

bool IsDriveRoot(const std::wstring& path) { return path.size() == 3 && StartsWithDrive(path); }

bool IsDriveWithoutPath(const std::wstring& path)
{
  return path.size() == 2 && IsDriveLetter(path[0]) && path[1] == L':';
}

bool IsShareRoot(const std::wstring& path)
{
  const size_t end = ShareEnd(path);
  // One separator may follow the share, not two.
  return end != std::wstring::npos && (end == path.size() || (end + 1 == path.size() && IsSeparator(path[end])));
}

bool IsAbsolutePath(const std::wstring& path) { return StartsWithDrive(path) || ShareEnd(path) != std::wstring::npos; }

bool HasNameTheNormalFormChanges(const std::wstring& path)
{
  size_t begin = 0;
  // The bound includes size() so that begin may stand just past a trailing separator; that empty
  // part is skipped, and the next step ends the loop.
  while (begin <= path.size()) {
    size_t end = path.find_first_of(L"\\/", begin);
    if (end == std::wstring::npos)
      end = path.size();
    const size_t length = end - begin;
    if (length > 0) {
      const wchar_t last = path[end - 1];
      const bool relative = (length == 1 && last == L'.') || (length == 2 && path[begin] == L'.' && last == L'.');
      // A drive's colon ends no name.
      if (!relative && (last == L'.' || last == L' '))
        return true;
    }
    begin = end + 1;
  }
  return false;
}

std::wstring VerbatimPathForm(const std::wstring& path)
{
  constexpr wchar_t kVerbatim[] = L"\\\\?\\";
  if (path.compare(0, 4, kVerbatim) == 0 || !IsAbsolutePath(path))
    return path;
  // Short paths with ordinary names need no prefix; the system reads them as spelled.
  if (path.size() < MAX_PATH && !HasNameTheNormalFormChanges(path))
    return path;
  std::wstring spelled = path;
  // The system does not translate "/" behind the verbatim prefix, so it has to be done here. It
  // also lets the share test below look for one character only.
  for (wchar_t& c : spelled) {
    if (c == L'/')
      c = L'\\';
  }
  // The two leading backslashes give way to the prefix: "\\srv\data\x" becomes
  // "\\?\UNC\srv\data\x".
  if (spelled[0] == L'\\')
    return kVerbatim + (L"UNC\\" + spelled.substr(2));
  return kVerbatim + spelled;
}

std::wstring VolumeOfPath(const wchar_t* path)
{
  const std::wstring text = path ? path : L"";
  std::wstring volume;
  if (text.size() >= 2 && text[1] == L':') {
    volume = text.substr(0, 2);
  } else if (text.compare(0, 2, L"\\\\") == 0) {
    const size_t server = text.find(L'\\', 2);
    // A missing separator carries npos through to substr, which then takes the whole text:
    // "\\srv\data" stays complete, and "\\srv\data\x" is cut before "\x".
    const size_t share = server == std::wstring::npos ? server : text.find(L'\\', server + 1);
    volume = text.substr(0, share);
  }
  if (!volume.empty())
    CharUpperBuffW(&volume[0], static_cast<DWORD>(volume.size()));
  return volume;
}
