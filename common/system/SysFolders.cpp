/*
 * Finds, builds and creates folder paths in caller-owned buffers of MAX_PATH characters. Joined
 * paths are assembled as strings and copied out only if they fit. Special folders are asked of the
 * shell first, with fixed fallbacks when it gives none; the per-user product folder is built on
 * that answer, and the relocation functions swap a path's folder for it or for the program's own.
 */
#include "SysUtil.h"

#include "Owners.h"
#include "Paths.h"

#include <shlobj.h>

#include <cwchar>
#include <string>

namespace {

// MAX_PATH counts the terminator, so the longest text taken is 259 characters. On failure the
// buffer keeps what it held, so an in-place rewrite that does not fit leaves the old path.
bool CopyIfFits(const std::wstring& text, wchar_t* buffer)
{
  if (text.size() >= MAX_PATH)
    return false;
  wcscpy(buffer, text.c_str());
  return true;
}

// Files and folders both count. FindFirstFileW finds nothing for a name that ends in a backslash,
// so a folder has to be named without one.
bool EntryExists(const std::wstring& pattern)
{
  WIN32_FIND_DATAW entry;
  CFindHandle search(FindFirstFileW(pattern.c_str(), &entry));
  if (!search.IsOpen())
    return false;
  return true;
}

using SpecialFolderPath = BOOL(WINAPI*)(HWND, LPWSTR, int, BOOL);
using FolderPath = HRESULT(WINAPI*)(HWND, int, HANDLE, DWORD, LPWSTR);

// Looks up the shell's folder function at run time. The pointers are good only while m_library
// holds the module they came from, which ties them to this object's life.
class CShellFolderQuery {
 public:
  CShellFolderQuery()
  {
    m_library.Reset(LoadLibraryW(L"Shell32.dll"));
    if (m_library)
      m_special = reinterpret_cast<SpecialFolderPath>(GetProcAddress(m_library.Get(), "SHGetSpecialFolderPathW"));
    if (m_special == nullptr) {
      m_library.Reset(LoadLibraryW(L"shfolder.dll"));
      if (m_library)
        m_folder = reinterpret_cast<FolderPath>(GetProcAddress(m_library.Get(), "SHGetFolderPathW"));
    }
  }
  CShellFolderQuery(const CShellFolderQuery&) = delete;
  CShellFolderQuery& operator=(const CShellFolderQuery&) = delete;

  bool Available() const { return m_special != nullptr || m_folder != nullptr; }

  void Ask(wchar_t* buffer, int folderId, BOOL create) const
  {
    // An empty buffer is the only sign of failure callers get, so it is cleared before the call
    // and again after a failed one, which may have left text behind.
    buffer[0] = L'\0';
    if (m_special != nullptr) {
      if (!m_special(nullptr, buffer, folderId, create))
        buffer[0] = L'\0';
    } else if (m_folder != nullptr) {
      if (FAILED(m_folder(nullptr, folderId | CSIDL_FLAG_CREATE, nullptr, 0, buffer)))
        buffer[0] = L'\0';
    }
  }

 private:
  CModule m_library;
  SpecialFolderPath m_special = nullptr;
  FolderPath m_folder = nullptr;
};

bool IsApplicationDataId(int folderId)
{
  return folderId == CSIDL_APPDATA || folderId == CSIDL_LOCAL_APPDATA || folderId == CSIDL_COMMON_APPDATA;
}

// "My Pictures" below the documents folder, made when create is set.
int PicturesBelowDocuments(wchar_t* buffer, BOOL create)
{
  buffer[0] = L'\0';
  if (!create)
    return 3;
  wchar_t documents[MAX_PATH];
  // The recursion ends here: CSIDL_PERSONAL never leads ResolveSpecialFolder back to this
  // function.
  ResolveSpecialFolder(documents, CSIDL_PERSONAL, TRUE);
  if (!CopyIfFits(JoinPath(documents, L"My Pictures"), buffer))
    return -1;
  CreateDirectoryW(buffer, nullptr);
  return 1;
}

}  // namespace

void GetModuleFolder(wchar_t* buffer)
{
  if (buffer == nullptr)
    return;
  if (GetModuleFolderPath(nullptr, buffer, MAX_PATH) == nullptr)
    return;
  const size_t length = wcslen(buffer);
  if (length > 0 && buffer[length - 1] == L'\\')
    buffer[length - 1] = L'\0';
}

int SplitPath(const wchar_t* path, wchar_t* drive, wchar_t* dir, wchar_t* name, wchar_t* ext)
{
  if (path == nullptr)
    return 0;
  SplitPathUnc(path, drive, dir, name, ext);
  return 1;
}

// Missing parts are skipped and separators supplied once: "D", "a", "b" and "txt" give
// "D:\a\b.txt", as do "D:", "\a\", "b" and ".txt". A drive that begins with a backslash is a share
// and gets no colon.
int MakePath(wchar_t* buffer, const wchar_t* drive, const wchar_t* dir, const wchar_t* name, const wchar_t* ext)
{
  if (buffer == nullptr)
    return 0;
  std::wstring path;
  if (drive != nullptr && drive[0] != L'\0') {
    path = drive;
    if (drive[0] != L'\\' && path.back() != L':')
      path += L':';
  }
  if (dir != nullptr && dir[0] != L'\0') {
    path += L'\\';
    path += dir[0] == L'\\' ? dir + 1 : dir;
    if (path.back() != L'\\')
      path += L'\\';
  }
  if (name != nullptr)
    path += name;
  if (ext != nullptr && ext[0] != L'\0') {
    path += L'.';
    path += ext[0] == L'.' ? ext + 1 : ext;
  }
  if (!CopyIfFits(path, buffer)) {
    buffer[0] = L'\0';
    return 0;
  }
  return 1;
}

int CreateDirectoryChain(const wchar_t* path)
{
  if (path == nullptr)
    return -1;
  const std::wstring text(path);
  if (text.size() < 3)
    return -1;
  // Starting at 3 steps over a drive root such as "D:\". For "D:\a\b" the prefixes tried are
  // "D:\a" at i = 4 and "D:\a\b" at i = 6, the end of the text; parents come first because
  // CreateDirectoryW makes one level only.
  for (size_t i = 3; i <= text.size(); ++i) {
    if (i < text.size() && text[i] != L'\\')
      continue;
    const std::wstring prefix = text.substr(0, i);
    // "D:\a\" ends the text after a backslash: its folder was the prefix before.
    if (prefix.back() == L'\\' || EntryExists(prefix))
      continue;
    // Another process may make the folder between the test and this call, so one that already
    // exists is no failure.
    if (!CreateDirectoryW(prefix.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS)
      return -2;
  }
  return 0;
}

int ResolveSpecialFolder(wchar_t* buffer, int folderId, BOOL create)
{
  if (buffer == nullptr)
    return -1;
  buffer[0] = L'\0';
  int result = 0;
  const CShellFolderQuery shell;
  if (shell.Available()) {
    shell.Ask(buffer, folderId, create);
    if (folderId == CSIDL_COMMON_APPDATA && buffer[0] == L'\0')
      shell.Ask(buffer, CSIDL_APPDATA, create);
    if (buffer[0] == L'\0') {
      // This fallback reports 0 when it fits, as the shell's own answer would, so
      // GetUserAppDataProductFolder goes on to add its product folders below it.
      if (IsApplicationDataId(folderId)) {
        wchar_t windows[MAX_PATH] = {};
        GetWindowsDirectoryW(windows, MAX_PATH);
        if (!CopyIfFits(JoinPath(windows, L"Application Data"), buffer))
          result = -1;
      } else if (folderId == CSIDL_PROGRAM_FILES) {
        wcscpy(buffer, L"c:\\Program Files");
      } else if (folderId == CSIDL_MYPICTURES) {
        result = PicturesBelowDocuments(buffer, create);
      } else {
        result = -1;
      }
    }
  } else if (folderId == CSIDL_PERSONAL) {
    if (create) {
      wcscpy(buffer, L"C:\\My Documents");
      CreateDirectoryW(buffer, nullptr);
      result = 1;
    } else {
      result = 3;
    }
  } else if (IsApplicationDataId(folderId)) {
    GetModuleFolder(buffer);
    result = 2;
  } else if (folderId == CSIDL_MYPICTURES) {
    result = PicturesBelowDocuments(buffer, create);
  } else {
    result = -1;
  }
  return result;
}

int GetMyDocumentsFolder(wchar_t* buffer, BOOL create)
{
  if (buffer == nullptr)
    return 0;
  const int result = ResolveSpecialFolder(buffer, CSIDL_PERSONAL, create);
  return result >= 0 && result <= 2 ? 1 : 0;
}

int GetUserAppDataProductFolder(wchar_t* buffer)
{
  if (buffer == nullptr)
    return 0;
  const int result = ResolveSpecialFolder(buffer, CSIDL_APPDATA, TRUE);
  wchar_t product[MAX_PATH];
  wchar_t version[MAX_PATH];
  GetProductName(product);
  GetProductVersion(version);
  SanitiseVersion(version);
  // Any result but 0 ends here without the product parts: with 2 the buffer holds the program
  // folder itself, which is used as it is.
  if (result != 0)
    return 1;
  // A program without a version block has no product name or version; an empty
  // part would make an empty folder name.
  std::wstring folder(buffer);
  for (const wchar_t* part : {kMakerName, static_cast<const wchar_t*>(product), static_cast<const wchar_t*>(version)}) {
    if (part[0] != L'\0')
      folder = JoinPath(folder, part);
  }
  if (CopyIfFits(folder, buffer))
    CreateDirectoryChain(buffer);
  return 1;
}

namespace {

int RelocateTo(const wchar_t* folder, wchar_t* path)
{
  wchar_t name[MAX_PATH];
  wchar_t ext[MAX_PATH];
  // Name and extension are copied out first, as path is both source and destination; a result that
  // is too long leaves it unchanged and returns 0.
  SplitPathUnc(path, nullptr, nullptr, name, ext);
  return CopyIfFits(JoinPath(folder, std::wstring(name) + ext), path) ? 1 : 0;
}

}  // namespace

int RelocateToModuleFolder(wchar_t* path)
{
  if (path == nullptr)
    return 0;
  wchar_t folder[MAX_PATH] = {};
  GetModuleFolder(folder);
  return RelocateTo(folder, path);
}

int RelocateToUserAppDataFolder(wchar_t* path)
{
  if (path == nullptr)
    return 0;
  wchar_t folder[MAX_PATH] = {};
  GetUserAppDataProductFolder(folder);
  return RelocateTo(folder, path);
}

int FindFileBelow(const wchar_t* path, BOOL recurse)
{
  if (path == nullptr)
    return 0;
  if (EntryExists(path))
    return 1;
  if (!recurse)
    return 0;
  wchar_t drive[MAX_PATH], dir[MAX_PATH], name[MAX_PATH], ext[MAX_PATH];
  SplitPathUnc(path, drive, dir, name, ext);
  const std::wstring folder = std::wstring(drive) + dir;
  WIN32_FIND_DATAW entry;
  CFindHandle search(FindFirstFileW((folder + L"*").c_str(), &entry));
  if (!search.IsOpen())
    return 0;
  int found = 0;
  do {
    const bool isFolder = (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    // A link may lead back up the tree; the search stays in real folders.
    const bool isLink = (entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    if (!isFolder || isLink || wcscmp(entry.cFileName, L".") == 0 || wcscmp(entry.cFileName, L"..") == 0)
      continue;
    // The same name is looked for one folder down, and that call searches its own subfolders in
    // turn: for "D:\a\x.txt" with a subfolder b it tries "D:\a\b\x.txt". The first hit stops the
    // loops at every level.
    const std::wstring below = JoinPath(folder + entry.cFileName, std::wstring(name) + ext);
    found = FindFileBelow(below.c_str(), TRUE);
  } while (!found && FindNextFileW(search.Get(), &entry));
  return found;
}
