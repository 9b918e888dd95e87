/*
 * Turns a backup-set file into a list of what can be restored and where each item belongs. Load
 * checks and parses the set file, settles on a mirror root, then walks that root recursively,
 * sorting names into entries or left-out items. Both lists refer to folders by their index in the
 * entry list, so its depth-first order must stay as built. The remaining functions translate
 * mirror paths to original places, judging a drive or server by the text alone, or find a set file
 * from a command line or a folder.
 */
#include "BackupContents.h"

#include "Files.h"
#include "Owners.h"
#include "Paths.h"
#include "RestorePaths.h"
#include "TextUtil.h"
#include "XmlIo.h"

#include <algorithm>

namespace {

// One ASCII letter and nothing more: "C" stands for a drive, while "CC" or "1" is taken for a
// server name by the path functions below.
bool IsDriveFolderName(const std::wstring& name)
{
  return name.size() == 1 && ((name[0] >= L'A' && name[0] <= L'Z') || (name[0] >= L'a' && name[0] <= L'z'));
}

struct FoundName {
  std::wstring name;
  bool folder;
  // Kept apart from folder because a junction carries both attributes; ListTree needs this flag to
  // avoid descending into it.
  bool link;
  LONGLONG size;
};

// The folder's names, folders first; error the reason when it could not be listed.
std::vector<FoundName> ListFolder(const std::wstring& folder, DWORD& error)
{
  std::vector<FoundName> found;
  error = ERROR_SUCCESS;
  WIN32_FIND_DATAW data;
  // The star is appended directly, so callers pass a folder that ends in a backslash.
  CFindHandle find(FindFirstFileW((SystemPath(folder) + L"*").c_str(), &data));
  if (!find.IsOpen()) {
    const DWORD failed = GetLastError();
    // An empty drive root has not even "." to report and fails here; that counts as an empty
    // folder, not as an error.
    if (failed != ERROR_FILE_NOT_FOUND && failed != ERROR_NO_MORE_FILES)
      error = failed;
    return found;
  }
  do {
    const std::wstring name = data.cFileName;
    if (name == L"." || name == L"..")
      continue;
    const bool isFolder = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    const bool isLink = (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    found.push_back({name, isFolder, isLink, static_cast<LONGLONG>(EntryFileSize(data))});
  } while (FindNextFileW(find.Get(), &data));
  // The loop also ends when a listing breaks off midway. The names found so far are then returned
  // together with the error.
  if (GetLastError() != ERROR_NO_MORE_FILES)
    error = GetLastError();
  std::sort(found.begin(), found.end(), [](const FoundName& a, const FoundName& b) {
    if (a.folder != b.folder)
      return a.folder;
    return lstrcmpiW(a.name.c_str(), b.name.c_str()) < 0;
  });
  return found;
}

// Lists the folder below the mirror root; at the top only folders count, as
// the root also holds the restore kit and the backup's own records.
void ListTree(const std::wstring& root, const std::wstring& relative, int parent, std::vector<BackupEntry>& entries,
              std::vector<LeftOutEntry>& leftOut)
{
  DWORD error = ERROR_SUCCESS;
  const std::vector<FoundName> names = ListFolder(root + relative, error);
  // Below the top, parent is the unreadable folder's own index, as the caller has already entered
  // it. Its trailing backslash is dropped: "C\Docs\" is recorded as "C\Docs".
  if (error != ERROR_SUCCESS && parent >= 0)
    leftOut.push_back({relative.substr(0, relative.size() - 1), true, parent, LeftOutReason::Unreadable, error});
  for (const FoundName& found : names) {
    // A link at the top passes even when it is a file, so that it gets reported below.
    if (parent < 0 && !found.folder && !found.link)
      continue;
    const std::wstring path = relative + found.name;
    // The name is judged before the link flag, so a link with a bad name is reported for its name.
    // Either way nothing beneath it is walked.
    const NameProblem problem = CheckMirrorName(found.name);
    if (problem != NameProblem::None) {
      leftOut.push_back({path, found.folder, parent,
                         problem == NameProblem::Device ? LeftOutReason::DeviceName : LeftOutReason::InvalidName, 0});
      continue;
    }
    if (found.link) {
      leftOut.push_back({path, found.folder, parent, LeftOutReason::Link, 0});
      continue;
    }
    // The folder must be entered before the recursion, which takes the last index as parent: "C"
    // is 0 with parent -1, "C\Docs" 1 with parent 0, "C\Docs\a.txt" 2 with parent 1.
    entries.push_back({path, found.name, found.folder, parent, found.folder ? 0 : found.size});
    if (found.folder)
      ListTree(root, WithTrailingBackslash(path), static_cast<int>(entries.size()) - 1, entries, leftOut);
  }
}

}  // namespace

// An empty record from the start lets Record() be called before a successful load.
CBackupContents::CBackupContents() : m_record(std::make_unique<BackupSetRecord>()) {}

bool ReadBackupSetRecord(const std::wstring& path, BackupSetRecord& record)
{
  xmlNodePtr root = nullptr;
  CXmlDoc document = LoadXmlDocument(SystemPath(path).c_str(), root);
  if (!document || !root || xmlStrcmp(root->name, BAD_CAST "BACKUPSET") != 0)
    return false;
  xmlNodePtr backup = nullptr;
  for (xmlNodePtr child = root->children; child; child = child->next) {
    if (child->type != XML_ELEMENT_NODE)
      continue;
    // Text and comment nodes were skipped above, but a second element of whatever name refuses the
    // file.
    if (backup || xmlStrcmp(child->name, BAD_CAST "BACKUP") != 0)
      return false;
    backup = child;
  }
  std::wstring guid;
  if (!backup || !XmlGetAttribute(backup, "GUID", guid) || guid.empty())
    return false;
  CopyTextCut(record.sourcePath, MAX_PATH, path.c_str());
  CopyTextCut(record.guidText, ARRAYSIZE(record.guidText), guid.c_str());
  return ReadBackupElement(backup, record) != 0;
}

bool LooksLikeMirror(const std::wstring& folder)
{
  if (folder.empty())
    return false;
  DWORD error = ERROR_SUCCESS;
  // The error is not looked at: a folder that yields no names counts as no mirror.
  for (const FoundName& found : ListFolder(WithTrailingBackslash(folder), error)) {
    if (found.folder)
      return true;
  }
  return false;
}

bool IsFolderOfBackup(const std::wstring& folder, const std::wstring& guid)
{
  if (folder.empty())
    return false;
  // A folder or link bearing the marker's name does not count. The marker is accepted without
  // comparing the GUID.
  const DWORD marker = GetFileAttributesW(SystemPath(JoinPath(folder, kBackupMarkerFile)).c_str());
  if (marker != INVALID_FILE_ATTRIBUTES && !(marker & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)))
    return true;
  WIN32_FIND_DATAW data;
  CFindHandle find(FindFirstFileW(SystemPath(JoinPath(folder, L"*.DUD")).c_str(), &data));
  if (!find.IsOpen() || guid.empty())
    return false;
  auto record = std::make_unique<BackupSetRecord>();
  do {
    if (data.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT))
      continue;
    // The one record is reused for each file; after a failed read it is undefined, so the GUID is
    // compared only after a successful one.
    if (ReadBackupSetRecord(JoinPath(folder, data.cFileName), *record) && SameText(record->guidText, guid))
      return true;
  } while (FindNextFileW(find.Get(), &data));
  return false;
}

BackupLoad CBackupContents::Load(const wchar_t* setFile)
{
  m_missingTarget.clear();
  if (!setFile || !*setFile)
    return BackupLoad::SetMissing;
  // Made absolute first, so that the folder part can be cut off at the last backslash:
  // "D:\Bak\a.DUD" gives "D:\Bak\".
  const std::wstring path = FullPathOf(setFile);
  const DWORD attributes = GetFileAttributesW(SystemPath(path).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY))
    return BackupLoad::SetMissing;
  auto record = std::make_unique<BackupSetRecord>();
  if (!ReadBackupSetRecord(path, *record))
    return BackupLoad::SetDamaged;

  // The path as given, not the record's field, which is cut at MAX_PATH.
  // Beside the set file its own record lies; the folder the record names is
  // its backup's only when it says so: a record can name any folder, a
  // user's profile among them, and all that folder holds would pass for
  // the backup's files.
  const std::wstring beside = path.substr(0, path.find_last_of(L'\\') + 1);
  const std::wstring saveTo = record->saveTo;
  std::wstring root;
  bool foreignFolder = false;
  // The set file's own folder goes first, so a backup moved as a whole is found although its
  // record still names the old place.
  if (LooksLikeMirror(beside)) {
    root = beside;
  } else if (IsAbsolutePath(saveTo)) {
    const std::wstring target = WithTrailingBackslash(FullPathOf(saveTo));
    const DWORD targetAttributes = GetFileAttributesW(SystemPath(target).c_str());
    if (targetAttributes != INVALID_FILE_ATTRIBUTES && (targetAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
      // A folder that is the backup's but holds no folders leaves root empty without the foreign
      // flag, and so ends as MirrorMissing.
      if (!IsFolderOfBackup(target, record->guidText))
        foreignFolder = true;
      else if (LooksLikeMirror(target))
        root = target;
    }
  }
  if (root.empty()) {
    m_missingTarget = saveTo;
    return foreignFolder ? BackupLoad::NotABackupFolder : BackupLoad::MirrorMissing;
  }

  // Members other than the missing target change only from here on; each failure above returns
  // with the earlier load intact.
  m_record = std::move(record);
  m_root = root;
  m_entries.clear();
  m_leftOut.clear();
  ListTree(m_root, L"", -1, m_entries, m_leftOut);
  return BackupLoad::Loaded;
}

std::wstring CBackupContents::TopFolderTitleOf(size_t index) const
{
  const BackupEntry& top = m_entries[index];
  if (IsDriveFolderName(top.name))
    return TopFolderTitle(top.name);
  bool holdsShare = false;
  // Depth-first order puts all that the folder holds between it and the next top entry, whose
  // parent is -1. Deeper entries are passed over; one direct file settles that this is no server.
  for (size_t i = index + 1; i < m_entries.size() && m_entries[i].parent >= 0; ++i) {
    if (m_entries[i].parent != static_cast<int>(index))
      continue;
    if (!m_entries[i].folder)
      return top.name;
    holdsShare = true;
  }
  return holdsShare ? TopFolderTitle(top.name) : top.name;
}

std::wstring OriginalPathOf(const std::wstring& relative)
{
  const size_t slash = relative.find(L'\\');
  const std::wstring top = relative.substr(0, slash);
  const std::wstring rest = slash == std::wstring::npos ? std::wstring() : relative.substr(slash);
  // A bare "C" becomes "C:\", since "C:" alone would mean the current folder on that drive.
  if (IsDriveFolderName(top))
    return top + L":" + (rest.empty() ? std::wstring(L"\\") : rest);
  return L"\\\\" + relative;
}

std::wstring OriginalRootOf(const std::wstring& original)
{
  if (original.size() >= 3 && original[1] == L':' && original[2] == L'\\' && IsDriveFolderName(original.substr(0, 1)))
    return original.substr(0, 2);
  if (!IsAbsolutePath(original) || original[0] != L'\\')
    return std::wstring();
  // For "\\server\share\a.txt" the backslashes are found at 8 and 14, and the first 14 characters
  // are the root. Without a share, the first search gives npos, share + 1 wraps to 0, the second
  // finds position 0 and the result is empty.
  const size_t share = original.find(L'\\', 2);
  const size_t end = original.find(L'\\', share + 1);
  return original.substr(0, end);
}

std::wstring ChosenFolderPathOf(const std::wstring& relative, const std::wstring& folder)
{
  return JoinPath(folder, relative);
}

std::wstring TopFolderTitle(const std::wstring& name) { return IsDriveFolderName(name) ? name + L":" : L"\\\\" + name; }

std::wstring FullPathOf(const std::wstring& path)
{
  // The longest path the system takes, and its terminator.
  std::wstring full(UNICODE_STRING_MAX_CHARS + 1, L'\0');
  const DWORD length = GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), &full[0], nullptr);
  // Success gives the length without the terminator; a buffer too small gives the size needed,
  // hence the comparison with the full size.
  if (length == 0 || length >= full.size())
    return path;
  full.resize(length);
  return full;
}

std::wstring SetFileFromCommandLine(const wchar_t* commandLine)
{
  int count = 0;
  // An empty command line is kept from CommandLineToArgvW, which would answer it with the
  // program's own path.
  wchar_t** arguments = commandLine && *commandLine ? CommandLineToArgvW(commandLine, &count) : nullptr;
  if (!arguments)
    return std::wstring();
  const CLocalMemory allocated(arguments);
  // "/F:<set file>"
  constexpr wchar_t kSetFileSwitch[] = L"/F:";
  constexpr size_t kSwitchLength = ARRAYSIZE(kSetFileSwitch) - 1;
  std::wstring named;
  // The first argument is the program itself.
  for (int i = 1; i < count && named.empty(); ++i) {
    // Case is ignored, and a bare "/F:" leaves named empty, so the search goes on to the next
    // argument.
    if (_wcsnicmp(arguments[i], kSetFileSwitch, kSwitchLength) == 0)
      named = arguments[i] + kSwitchLength;
  }
  if (named.empty())
    return named;
  return FullPathOf(named);
}

std::wstring OnlySetFileIn(const std::wstring& folder)
{
  std::wstring only;
  int count = 0;
  WIN32_FIND_DATAW data;
  CFindHandle find(FindFirstFileW(SystemPath(JoinPath(folder, L"*.DUD")).c_str(), &data));
  if (!find.IsOpen())
    return only;
  do {
    if (data.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT))
      continue;
    ++count;
    only = JoinPath(folder, data.cFileName);
  } while (FindNextFileW(find.Get(), &data));
  // With several matches only holds the last one found, so it is returned for a count of exactly
  // one. Files are counted by name, without being read.
  return count == 1 ? only : std::wstring();
}
