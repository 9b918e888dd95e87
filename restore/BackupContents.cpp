#include "BackupContents.h"

#include "Owners.h"

#include <algorithm>

namespace {

bool IsDriveFolderName(const std::wstring& name)
{
  return name.size() == 1 && ((name[0] >= L'A' && name[0] <= L'Z') || (name[0] >= L'a' && name[0] <= L'z'));
}

std::wstring WithBackslash(std::wstring folder)
{
  if (!folder.empty() && folder.back() != L'\\')
    folder += L'\\';
  return folder;
}

struct FoundName {
  std::wstring name;
  bool folder;
  LONGLONG size;
};

std::vector<FoundName> ListFolder(const std::wstring& folder)
{
  std::vector<FoundName> found;
  WIN32_FIND_DATAW data;
  CFindHandle find(FindFirstFileW((folder + L"*").c_str(), &data));
  if (!find.IsOpen())
    return found;
  do {
    const std::wstring name = data.cFileName;
    if (name == L"." || name == L"..")
      continue;
    const bool isFolder = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    found.push_back({name, isFolder,
                     static_cast<LONGLONG>((static_cast<ULONGLONG>(data.nFileSizeHigh) << 32) | data.nFileSizeLow)});
  } while (FindNextFileW(find.Get(), &data));
  std::sort(found.begin(), found.end(), [](const FoundName& a, const FoundName& b) {
    if (a.folder != b.folder)
      return a.folder;
    return lstrcmpiW(a.name.c_str(), b.name.c_str()) < 0;
  });
  return found;
}

// Lists the folder below the mirror root; at the top only folders count, as
// the root also holds the restore kit and the backup's own records.
void ListTree(const std::wstring& root, const std::wstring& relative, int parent, std::vector<BackupEntry>& entries)
{
  for (const FoundName& found : ListFolder(root + relative)) {
    if (parent < 0 && !found.folder)
      continue;
    const std::wstring path = relative + found.name;
    // A path the system cannot name could not be restored either.
    if (root.size() + path.size() >= MAX_PATH)
      continue;
    entries.push_back({path, found.name, found.folder, parent, found.folder ? 0 : found.size});
    if (found.folder)
      ListTree(root, path + L"\\", static_cast<int>(entries.size()) - 1, entries);
  }
}

}  // namespace

CBackupContents::CBackupContents() : m_record(std::make_unique<BackupSetRecord>()) {}

bool LooksLikeMirror(const std::wstring& folder)
{
  if (folder.empty())
    return false;
  for (const FoundName& found : ListFolder(WithBackslash(folder))) {
    if (found.folder)
      return true;
  }
  return false;
}

BackupLoad CBackupContents::Load(const wchar_t* setFile)
{
  if (!setFile || !*setFile)
    return BackupLoad::SetMissing;
  const DWORD attributes = GetFileAttributesW(setFile);
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY))
    return BackupLoad::SetMissing;
  auto record = std::make_unique<BackupSetRecord>();
  CBackupSetFile file;
  if (!file.Read(setFile, *record))
    return BackupLoad::SetDamaged;

  std::wstring beside = record->sourcePath;
  beside.resize(beside.find_last_of(L'\\') + 1);
  std::wstring root;
  if (LooksLikeMirror(beside))
    root = beside;
  else if (LooksLikeMirror(record->saveTo))
    root = WithBackslash(record->saveTo);
  if (root.empty())
    return BackupLoad::MirrorMissing;

  m_record = std::move(record);
  m_root = root;
  m_entries.clear();
  ListTree(m_root, L"", -1, m_entries);
  return BackupLoad::Loaded;
}

std::wstring OriginalPathOf(const std::wstring& relative)
{
  const size_t slash = relative.find(L'\\');
  const std::wstring top = relative.substr(0, slash);
  const std::wstring rest = slash == std::wstring::npos ? std::wstring() : relative.substr(slash);
  if (IsDriveFolderName(top))
    return top + L":" + (rest.empty() ? std::wstring(L"\\") : rest);
  return L"\\\\" + relative;
}

std::wstring ChosenFolderPathOf(const std::wstring& relative, const std::wstring& folder)
{
  return WithBackslash(folder) + relative;
}

std::wstring TopFolderTitle(const std::wstring& name) { return IsDriveFolderName(name) ? name + L":" : L"\\\\" + name; }

std::wstring SetFileFromCommandLine(const wchar_t* commandLine)
{
  int count = 0;
  wchar_t** arguments = commandLine && *commandLine ? CommandLineToArgvW(commandLine, &count) : nullptr;
  if (!arguments)
    return std::wstring();
  std::wstring named;
  // The first argument is the program itself.
  for (int i = 1; i < count && named.empty(); ++i) {
    if (_wcsnicmp(arguments[i], L"/F:", 3) == 0)
      named = arguments[i] + 3;
  }
  LocalFree(arguments);
  if (named.empty())
    return named;
  wchar_t full[MAX_PATH] = L"";
  const DWORD length = GetFullPathNameW(named.c_str(), MAX_PATH, full, nullptr);
  return length > 0 && length < MAX_PATH ? std::wstring(full) : named;
}
