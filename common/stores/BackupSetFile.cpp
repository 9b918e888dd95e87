#include "BackupSetFile.h"

#include "Format.h"
#include "Owners.h"
#include "Paths.h"
#include "TextUtil.h"
#include "ProjectNames.h"
#include "StaleSaveSweep.h"
#include "SysUtil.h"
#include "XmlIo.h"

#include <libxml/parser.h>
#include <objbase.h>

#include <cstdio>
#include <cwchar>
#include <iterator>
#include <memory>
#include <string>

namespace {

// The backup-set files of a folder, for the clean-up of what killed saves
// left among them.
constexpr wchar_t kBackupSetPattern[] = L"*.DUD";

template <size_t N>
void CopyField(wchar_t (&field)[N], const wchar_t* text)
{
  CopyTextCut(field, N, text);
}

// The text of the named child as a wide string; false when there is no child.
bool ChildText(xmlNodePtr element, const char* name, std::wstring& text)
{
  xmlNodePtr child = FindChildElement(element, BAD_CAST name);
  if (child == nullptr)
    return false;
  text = XmlNodeText(child);
  return true;
}

// The first element inside element; null when it holds none.
xmlNodePtr FirstElementChild(xmlNodePtr element)
{
  for (xmlNodePtr child = element->children; child != nullptr; child = child->next) {
    if (child->type == XML_ELEMENT_NODE)
      return child;
  }
  return nullptr;
}

// Of a file parsed in spite of its damage, the text of the named child, only
// when another element follows that child: a file cut short then ended after
// the child's own end tag. 1 when the field was filled.
template <size_t N>
int SalvageText(xmlNodePtr element, const char* name, wchar_t (&field)[N])
{
  xmlNodePtr child = FindChildElement(element, BAD_CAST name);
  if (child == nullptr)
    return 0;
  xmlNodePtr next = child->next;
  while (next != nullptr && next->type != XML_ELEMENT_NODE)
    next = next->next;
  if (next == nullptr)
    return 0;
  const std::wstring text = XmlNodeText(child);
  if (text.empty())
    return 0;
  CopyTextCut(field, N, text.c_str());
  return 1;
}

std::wstring StoredLineBreaks(const wchar_t* text)
{
  std::wstring result;
  for (const wchar_t* p = text; *p != L'\0'; ++p) {
    if (p[0] == L'\r' && p[1] == L'\n') {
      result += L"\n\n";
      ++p;
    } else {
      result += *p;
    }
  }
  return result;
}

// A new timestamped name in "MyBackup" of the per-user product folder.
std::wstring NewUserBackupSetPath()
{
  std::wstring path;
  if (!MakeUserDataFilePath(path, L"MyBackup", L".DUD"))
    path.clear();
  return path;
}

// Every save writes a new name, so a save killed in a folder leaves a
// temporary file that no later save of the same name would take away: each
// save and each reading of the folder removes those of ended processes.
void RemoveStaleBackupSetSaves(const std::wstring& folder) { RemoveStaleSaveFilesSoon(folder, kBackupSetPattern); }

}  // namespace

BOOL BackupSetRecord::DeleteFile(const BackupSetRecord& record) { return ::DeleteFileW(record.sourcePath); }

void MakeNewGuidText(wchar_t* buffer)
{
  GUID guid = {};
  CoCreateGuid(&guid);
  FormatGuid(guid, buffer);
}

int AddEscapedTextChild(xmlNodePtr parent, const char* name, const wchar_t* text)
{
  if (parent == nullptr)
    return 0;
  const std::wstring stored = StoredLineBreaks(text != nullptr ? text : L"");
  xmlChar* utf8 = Utf16ToUtf8(stored.c_str());
  // The text child escapes what the markup needs; the element's character
  // data is the text itself with its line breaks changed.
  xmlNodePtr child = xmlNewTextChild(parent, nullptr, BAD_CAST name, utf8);
  if (utf8 != nullptr)
    xmlFree(utf8);
  return child != nullptr ? 1 : 0;
}

int AddIntChild(xmlNodePtr parent, const char* name, int value)
{
  char buffer[32];
  snprintf(buffer, sizeof buffer, "%d", value);
  return parent != nullptr && xmlNewChild(parent, nullptr, BAD_CAST name, BAD_CAST buffer) != nullptr ? 1 : 0;
}

int AddInt64Child(xmlNodePtr parent, const char* name, LONGLONG value)
{
  char buffer[32];
  snprintf(buffer, sizeof buffer, "%lld", static_cast<long long>(value));
  return parent != nullptr && xmlNewChild(parent, nullptr, BAD_CAST name, BAD_CAST buffer) != nullptr ? 1 : 0;
}

int AddInt64Child(xmlNodePtr parent, const char* name, const LONGLONG* value)
{
  return value != nullptr ? AddInt64Child(parent, name, *value) : 0;
}

// Into a field of the record, cut to its size.
template <size_t N>
int ReadTextChild(xmlNodePtr element, const char* name, wchar_t (&field)[N])
{
  std::wstring text;
  if (!ChildText(element, name, text))
    return 0;
  if (!text.empty())
    CopyTextCut(field, N, text.c_str());
  return 1;
}

int ReadIntChild(xmlNodePtr element, const char* name, int* value)
{
  std::wstring text;
  if (!ChildText(element, name, text))
    return 0;
  if (!text.empty())
    *value = _wtoi(text.c_str());
  return 1;
}

int ReadInt64Child(xmlNodePtr element, const char* name, LONGLONG* value)
{
  std::wstring text;
  if (!ChildText(element, name, text))
    return 0;
  if (!text.empty())
    *value = _wtoi64(text.c_str());
  return 1;
}

int ReadInt64ChildOrZero(xmlNodePtr element, const char* name, LONGLONG* value)
{
  std::wstring text;
  if (!ChildText(element, name, text))
    return 0;
  *value = text.empty() ? 0 : _wtoi64(text.c_str());
  return 1;
}

void RebuildCommentLineBreaks(wchar_t* comment, size_t capacity)
{
  std::wstring pairs;
  for (const wchar_t* p = comment; *p != L'\0'; ++p) {
    if (p[0] == L'\n' && p[1] == L'\n') {
      pairs += L"\r\n";
      ++p;
    } else {
      pairs += *p;
    }
  }
  std::wstring result;
  for (size_t i = 0; i < pairs.size(); ++i) {
    if (pairs[i] == L'\n' && (i == 0 || pairs[i - 1] != L'\r'))
      result += L'\r';
    result += pairs[i];
  }
  // The expanded text can be longer than the stored one: it is cut to the
  // field, and never in the middle of a CR LF.
  if (capacity != 0 && result.size() > capacity - 1) {
    result.resize(capacity - 1);
    if (!result.empty() && result.back() == L'\r')
      result.pop_back();
  }
  CopyTextCut(comment, capacity, result.c_str());
}

int ReadBackupElement(xmlNodePtr element, BackupSetRecord& r)
{
  if (!ReadTextChild(element, "PASSWORD", r.password) || !ReadTextChild(element, "PROJECTNAME", r.projectName) ||
      !ReadTextChild(element, "COMMENT", r.comment))
    return 0;
  RebuildCommentLineBreaks(r.comment, std::size(r.comment));
  if (!ReadTextChild(element, "SAVETO", r.saveTo) || !ReadInt64Child(element, "TOTALSIZE", &r.totalSize) ||
      !ReadInt64Child(element, "TOTALFILENUM", &r.totalFileCount) ||
      !ReadIntChild(element, "BACKUPTYPE", &r.backupType) ||
      !ReadIntChild(element, "BACKUPPROJECT", &r.backupProject)) {
    r.savedInHd = 0;
    return 0;
  }
  if (!ReadIntChild(element, "SAVEINHD", &r.savedInHd)) {
    r.savedInHd = 0;
    return 0;
  }
  if (!ReadInt64ChildOrZero(element, "BACKUPTIME", &r.backupTime) ||
      !ReadTextChild(element, "DestDUDFile", r.destDudFile))
    return 0;
  std::wstring drives;
  if (!ChildText(element, "DriveInfo", drives))
    return 0;
  ParseDriveGuidList(drives.c_str(), r.driveGuids);
  return 1;
}

CBackupSetFile::~CBackupSetFile() { FreeDocument(); }

void CBackupSetFile::FreeDocument() { m_document.Close(); }

int CBackupSetFile::Write(const BackupSetRecord& record, const wchar_t* path)
{
  EnsureXmlLibrary();
  FreeDocument();
  m_document.Reset(xmlNewDoc(BAD_CAST "1.0"));
  if (!m_document)
    return 0;
  xmlNodePtr root = xmlNewNode(nullptr, BAD_CAST "BACKUPSET");
  if (root == nullptr) {
    FreeDocument();
    return 0;
  }
  xmlDocSetRootElement(m_document.Get(), root);

  xmlNodePtr backup = xmlNewChild(root, nullptr, BAD_CAST "BACKUP", nullptr);
  wchar_t guid[kGuidTextChars];
  if (record.guidText[0] != L'\0')
    CopyField(guid, record.guidText);
  else
    MakeNewGuidText(guid);
  xmlChar* guidUtf8 = Utf16ToUtf8(guid);
  bool ok = backup != nullptr && guidUtf8 != nullptr && xmlSetProp(backup, BAD_CAST "GUID", guidUtf8) != nullptr;
  if (guidUtf8 != nullptr)
    xmlFree(guidUtf8);

  ok = ok && AddEscapedTextChild(backup, "PASSWORD", record.password) &&
       AddEscapedTextChild(backup, "PROJECTNAME", record.projectName) &&
       AddEscapedTextChild(backup, "COMMENT", record.comment) && AddEscapedTextChild(backup, "SAVETO", record.saveTo) &&
       AddInt64Child(backup, "TOTALSIZE", record.totalSize) &&
       AddInt64Child(backup, "TOTALFILENUM", record.totalFileCount) &&
       AddIntChild(backup, "BACKUPTYPE", record.backupType) &&
       AddIntChild(backup, "BACKUPPROJECT", record.backupProject) &&
       AddIntChild(backup, "SAVEINHD", record.savedInHd) && AddInt64Child(backup, "BACKUPTIME", record.backupTime) &&
       AddEscapedTextChild(backup, "DestDUDFile", record.destDudFile) &&
       AddEscapedTextChild(backup, "DriveInfo", FormatDriveGuidList(record.driveGuids).c_str());

  // An incomplete document is never saved over a good file.
  int saved = 0;
  if (ok) {
    std::wstring target;
    if (path != nullptr)
      target = path;
    else
      target = NewUserBackupSetPath();
    const size_t slash = target.find_last_of(L'\\');
    if (slash != std::wstring::npos)
      RemoveStaleSaveFilesSoon(target.substr(0, slash), kBackupSetPattern);
    saved = !target.empty() && SaveXmlFile(target.c_str(), m_document.Get()) > 0;
  }
  FreeDocument();
  return saved ? 1 : 0;
}

int CBackupSetFile::Read(const wchar_t* path, BackupSetRecord& record)
{
  return ReadDocument(path, record, false) != BackupSetReading::kUnreadable ? 1 : 0;
}

BackupSetReading CBackupSetFile::ReadChecked(const wchar_t* path, BackupSetRecord& record)
{
  return ReadDocument(path, record, true);
}

BackupSetReading CBackupSetFile::ReadDocument(const wchar_t* path, BackupSetRecord& record, bool salvage)
{
  if (path == nullptr || path[0] == L'\0')
    return BackupSetReading::kUnreadable;
  CopyField(record.sourcePath, path);
  FreeDocument();
  m_document.Reset(LoadXmlFile(path, nullptr, 0));
  xmlNodePtr root = m_document ? xmlDocGetRootElement(m_document.Get()) : nullptr;
  if (root == nullptr) {
    FreeDocument();
    if (salvage)
      SalvageRecord(path, record);
    return BackupSetReading::kUnreadable;
  }
  bool found = false;
  bool whole = true;
  for (xmlNodePtr child = root->children; child != nullptr; child = child->next) {
    if (child->type != XML_ELEMENT_NODE)
      continue;
    std::wstring guid;
    if (!XmlGetAttribute(child, "GUID", guid) || guid.empty())
      continue;
    found = true;
    CopyField(record.guidText, guid.c_str());
    if (!ReadBackupElement(child, record))
      whole = false;
  }
  FreeDocument();
  return found && whole ? BackupSetReading::kWhole : BackupSetReading::kIncomplete;
}

void CBackupSetFile::SalvageRecord(const wchar_t* path, BackupSetRecord& record)
{
  m_document.Reset(LoadXmlFile(path, nullptr, XML_PARSE_RECOVER));
  xmlNodePtr root = m_document ? xmlDocGetRootElement(m_document.Get()) : nullptr;
  for (xmlNodePtr child = root != nullptr ? root->children : nullptr; child != nullptr; child = child->next) {
    std::wstring guid;
    // An element whose start tag was cut has no element inside it.
    if (child->type != XML_ELEMENT_NODE || FirstElementChild(child) == nullptr ||
        !XmlGetAttribute(child, "GUID", guid) || guid.empty())
      continue;
    CopyField(record.guidText, guid.c_str());
    SalvageText(child, "PROJECTNAME", record.projectName);
    if (SalvageText(child, "COMMENT", record.comment))
      RebuildCommentLineBreaks(record.comment, std::size(record.comment));
    SalvageText(child, "SAVETO", record.saveTo);
    SalvageText(child, "DestDUDFile", record.destDudFile);
  }
  FreeDocument();
}

int CBackupSetFile::LoadAllFrom(const wchar_t* folder, std::deque<BackupSetRecord>& records,
                                std::deque<BackupSetRecord>* damaged)
{
  if (folder == nullptr || folder[0] == L'\0')
    return 0;
  const std::wstring base = WithTrailingBackslash(folder);
  RemoveStaleBackupSetSaves(base);
  WIN32_FIND_DATAW entry;
  CFindHandle find(FindFirstFileW((base + L"*.DUD").c_str(), &entry));
  if (!find.IsOpen()) {
    const DWORD error = GetLastError();
    // An existing folder without backup sets is an empty history.
    return (error == ERROR_FILE_NOT_FOUND || error == ERROR_NO_MORE_FILES) ? 1 : 0;
  }
  do {
    if (wcscmp(entry.cFileName, L".") == 0 || wcscmp(entry.cFileName, L"..") == 0 ||
        (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
      continue;
    const std::wstring path = base + entry.cFileName;
    auto record = std::make_unique<BackupSetRecord>();
    const BackupSetReading reading =
        damaged != nullptr ? ReadChecked(path.c_str(), *record) : ReadDocument(path.c_str(), *record, false);
    CopyField(record->foundPath, path.c_str());
    // A record read in part is not passed off as whole: its fields after
    // the damage would be taken for the backup's own.
    if (reading == BackupSetReading::kWhole)
      records.push_back(*record);
    else if (damaged != nullptr)
      damaged->push_back(*record);
  } while (FindNextFileW(find.Get(), &entry));
  return 1;
}

int CBackupSetFile::LoadAll(std::deque<BackupSetRecord>& records, std::deque<BackupSetRecord>* damaged)
{
  wchar_t folder[MAX_PATH] = {};
  if (!GetUserAppDataProductFolder(folder) || folder[0] == L'\0')
    return 0;
  return LoadAllFrom(JoinPath(folder, L"MyBackup").c_str(), records, damaged);
}
