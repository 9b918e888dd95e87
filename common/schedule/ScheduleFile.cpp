#include "ScheduleFile.h"

#include "DriveGuidText.h"
#include "MonitorCoupling.h"
#include "Files.h"
#include "Paths.h"
#include "SysUtil.h"
#include "XmlIo.h"
#include "StoredFileCopy.h"

#include <libxml/parser.h>

#include <shlobj.h>

#include <cwchar>
#include "Owners.h"

namespace {

const char kScheduleElement[] = "Schedule";
const char kScheduleAttribute[] = "ScheduleNodeInfor";

void CopyBounded(wchar_t* field, size_t capacity, const wchar_t* text, size_t length)
{
  if (length > capacity - 1)
    length = capacity - 1;
  wmemcpy(field, text, length);
  field[length] = L'\0';
}

bool IsScheduleElement(xmlNodePtr node)
{
  return node != nullptr && node->type == XML_ELEMENT_NODE && xmlStrcmp(node->name, BAD_CAST kScheduleElement) == 0;
}

// The record of a Schedule element; false when it has no packed text.
bool RecordOf(xmlNodePtr node, ScheduleRecord& record)
{
  std::wstring packed;
  if (!IsScheduleElement(node) || !XmlGetAttribute(node, kScheduleAttribute, packed))
    return false;
  record = ScheduleRecord();
  ParseScheduleRecord(packed.c_str(), record);
  return true;
}

void AppendTime(std::wstring& text, const SYSTEMTIME& t)
{
  const WORD words[8] = {t.wYear, t.wMonth, t.wDayOfWeek, t.wDay, t.wHour, t.wMinute, t.wSecond, t.wMilliseconds};
  wchar_t field[16];
  for (WORD w : words) {
    swprintf(field, 16, L"<%d>", static_cast<int>(w));
    text += field;
  }
}

// Reads the fields of a packed text one "<...>" pair at a time.
class PackedReader {
 public:
  explicit PackedReader(const wchar_t* text) : m_cursor(text) {}
  // The next field's text; false when no complete pair is left.
  bool Next(const wchar_t*& first, size_t& length)
  {
    if (m_cursor == nullptr)
      return false;
    const wchar_t* open = wcschr(m_cursor, L'<');
    if (open == nullptr)
      return false;
    const wchar_t* close = wcschr(open + 1, L'>');
    if (close == nullptr)
      return false;
    first = open + 1;
    length = static_cast<size_t>(close - first);
    m_cursor = close;
    return true;
  }
  int Number()
  {
    const wchar_t* first;
    size_t length;
    if (!Next(first, length))
      return 0;
    return _wtoi(std::wstring(first, length).c_str());
  }
  void Text(wchar_t* field, size_t capacity)
  {
    const wchar_t* first;
    size_t length;
    if (Next(first, length))
      CopyBounded(field, capacity, first, length);
  }
  void Time(SYSTEMTIME& t)
  {
    WORD* words[8] = {&t.wYear, &t.wMonth, &t.wDayOfWeek, &t.wDay, &t.wHour, &t.wMinute, &t.wSecond, &t.wMilliseconds};
    for (WORD* w : words)
      *w = static_cast<WORD>(Number());
  }

 private:
  const wchar_t* m_cursor;
};

// The schedule folder: "Backup Schedule" in the maker's folder of the user's
// application data, which every product of the maker shares. It is built from
// the application-data folder itself rather than by cutting the product and
// version folders off the per-user product folder: a program without a
// version block has neither, and the list would land outside the maker's
// folder, apart from the other products'.
std::wstring g_scheduleFolder;

bool ScheduleFolder(std::wstring& folder)
{
  if (!g_scheduleFolder.empty()) {
    folder = g_scheduleFolder;
    return true;
  }
  wchar_t appData[MAX_PATH] = {};
  if (ResolveSpecialFolder(appData, CSIDL_APPDATA, TRUE) < 0 || appData[0] == L'\0')
    return false;
  folder = JoinPath(JoinPath(appData, kMakerName), L"Backup Schedule");
  return true;
}

// Copies the file to "<path>.bad", or when that is taken to "<path>.2.bad",
// "<path>.3.bad" and on; never over an existing file.
bool KeepDamagedCopy(const std::wstring& path)
{
  for (int n = 1; n < 10000; ++n) {
    wchar_t suffix[24];
    if (n == 1)
      swprintf(suffix, 24, L".bad");
    else
      swprintf(suffix, 24, L".%d.bad", n);
    const std::wstring kept = path + suffix;
    DWORD error = ERROR_SUCCESS;
    if (CopyStoredFileToNewName(path.c_str(), kept.c_str(), &error))
      return true;
    if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS)
      return false;
  }
  return false;
}

}  // namespace

ScheduleRecord::ScheduleRecord()
    : kind(0), start(), weekday(0), projectPath(), lastRun(), enabled(1), key(), lastResult(0)
{
}

void PackScheduleRecord(ScheduleRecord& r)
{
  wchar_t field[16];
  std::wstring text;
  swprintf(field, 16, L"<%d>", r.kind);
  text += field;
  AppendTime(text, r.start);
  AppendTime(text, r.lastRun);
  swprintf(field, 16, L"<%d>", r.weekday);
  text += field;
  text += L"<";
  text += r.projectPath;
  swprintf(field, 16, L"><%d><", r.enabled);
  text += field;
  text += r.key;
  swprintf(field, 16, L"><%d>", r.lastResult);
  text += field;
  r.packedText = text;
}

void ParseScheduleRecord(const wchar_t* text, ScheduleRecord& r)
{
  PackedReader reader(text);
  r.kind = reader.Number();
  reader.Time(r.start);
  reader.Time(r.lastRun);
  r.weekday = reader.Number();
  reader.Text(r.projectPath, kScheduleProjectPathChars);
  r.enabled = reader.Number();
  reader.Text(r.key, kScheduleKeyChars);
  // Lists written before the last result existed end after the key.
  r.lastResult = reader.Number();
  r.packedText = text != nullptr ? text : L"";
}

int GetScheduleFilePath(wchar_t* buffer, int capacity)
{
  if (buffer == nullptr || capacity <= 0)
    return 0;
  std::wstring folder;
  if (!ScheduleFolder(folder))
    return 0;
  CreateDirectoryChain(folder.c_str());
  const std::wstring path = JoinPath(folder, L"BackupSchedule.xml");
  CopyBounded(buffer, static_cast<size_t>(capacity), path.c_str(), path.size());
  return 1;
}

int GetScheduleLogFolder(wchar_t* buffer)
{
  if (buffer == nullptr)
    return 0;
  std::wstring folder;
  if (!ScheduleFolder(folder))
    return 0;
  const std::wstring log = JoinPath(folder, L"LOG");
  CopyBounded(buffer, MAX_PATH, log.c_str(), log.size());
  return 1;
}

void SetScheduleFolder(const wchar_t* folder) { g_scheduleFolder = folder != nullptr ? folder : L""; }

int GetScheduleLogFilePath(const wchar_t* key, std::wstring& path)
{
  wchar_t folder[MAX_PATH];
  if (!IsGuidText(key) || !GetScheduleLogFolder(folder))
    return 0;
  path = JoinPath(folder, std::wstring(key) + L".txt");
  return 1;
}

CScheduleFile::CScheduleFile() = default;

CScheduleFile::~CScheduleFile()
{
  FreeDocument();
  Unlock();
}

bool CScheduleFile::Lock(DWORD waitMs)
{
  if (m_locked)
    return true;
  // A mutex left behind by a process that ended is taken over (kOk).
  if (m_mutex.Handle() == nullptr || m_mutex.Lock(waitMs) != CNamedMutex::kOk)
    return false;
  m_locked = true;
  return true;
}

void CScheduleFile::Unlock()
{
  if (!m_locked)
    return;
  m_mutex.Unlock();
  m_locked = false;
}

void CScheduleFile::FreeDocument()
{
  m_document.Close();
  m_root = nullptr;
}

void CScheduleFile::CreateRoot()
{
  m_root = xmlNewDocNode(m_document.Get(), nullptr, BAD_CAST "BackupSchedule", nullptr);
  if (m_root == nullptr)
    return;
  xmlSetProp(m_root, BAD_CAST "Version", BAD_CAST "1.0");
  xmlSetProp(m_root, BAD_CAST "Name", BAD_CAST "BackupSchedule");
  xmlDocSetRootElement(m_document.Get(), m_root);
}

int CScheduleFile::Open() { return Open(INFINITE); }

int CScheduleFile::Open(DWORD waitMs)
{
  wchar_t path[MAX_PATH];
  if (!GetScheduleFilePath(path, MAX_PATH))
    return 0;
  m_path = path;
  if (!Lock(waitMs))
    return waitMs == INFINITE ? 0 : -1;
  // A save killed between writing and renaming leaves its temporary file.
  RemoveStaleSaveFilesBesideSoon(m_path);
  FreeDocument();
  m_damaged = false;
  bool notReadNow = false;
  m_document.Reset(LoadXmlFile(m_path.c_str(), nullptr, 0, &notReadNow));
  if (notReadNow) {
    // Held by another program or failing to read: the list is not damaged,
    // and neither an empty list nor a save may stand for it.
    return 0;
  }
  if (!m_document && GetFileAttributesW(m_path.c_str()) != INVALID_FILE_ATTRIBUTES) {
    // A list that is there but damaged (cut off, not XML): what can still be
    // read is kept, and the file itself is kept aside at the next save.
    m_damaged = true;
    m_document.Reset(LoadXmlFile(m_path.c_str(), nullptr, XML_PARSE_RECOVER));
  }
  if (!m_document)
    m_document.Reset(xmlNewDoc(BAD_CAST "1.0"));
  if (!m_document)
    return 0;
  m_root = xmlDocGetRootElement(m_document.Get());
  if (m_root == nullptr)
    CreateRoot();
  return m_root != nullptr ? 1 : 0;
}

int CScheduleFile::LoadRecords(ScheduleRecord* records, int maximum)
{
  if (m_root == nullptr)
    return 0;
  int count = 0;
  for (xmlNodePtr node = m_root->children; node != nullptr; node = node->next) {
    ScheduleRecord record;
    if (!RecordOf(node, record) || !FileExists(record.projectPath))
      continue;
    if (records == nullptr) {
      ++count;
      continue;
    }
    if (count >= maximum)
      break;
    record.packedText.clear();
    records[count++] = record;
  }
  return count;
}

std::vector<ScheduleRecord> CScheduleFile::AllRecords() const
{
  std::vector<ScheduleRecord> records;
  if (m_root == nullptr)
    return records;
  for (xmlNodePtr node = m_root->children; node != nullptr; node = node->next) {
    ScheduleRecord record;
    if (!RecordOf(node, record))
      continue;
    record.packedText.clear();
    records.push_back(std::move(record));
  }
  return records;
}

int CScheduleFile::GetScheduleByName(const wchar_t* key, ScheduleRecord& record)
{
  if (m_root == nullptr || key == nullptr || key[0] == L'\0')
    return 0;
  for (xmlNodePtr node = m_root->children; node != nullptr; node = node->next) {
    ScheduleRecord candidate;
    if (!RecordOf(node, candidate) || _wcsicmp(candidate.key, key) != 0 || !FileExists(candidate.projectPath))
      continue;
    candidate.packedText.clear();
    record = candidate;
    return 1;
  }
  return 0;
}

bool CScheduleFile::FindNode(const wchar_t* key, xmlNodePtr& node)
{
  if (m_root == nullptr || key == nullptr)
    return false;
  for (xmlNodePtr child = m_root->children; child != nullptr; child = child->next) {
    ScheduleRecord candidate;
    if (RecordOf(child, candidate) && _wcsicmp(candidate.key, key) == 0) {
      node = child;
      return true;
    }
  }
  return false;
}

int CScheduleFile::DeleteSchedule(const ScheduleRecord& record)
{
  xmlNodePtr node = nullptr;
  if (FindNode(record.key, node)) {
    xmlUnlinkNode(node);
    xmlFreeNode(node);
  }
  return 1;
}

bool CScheduleFile::ReadNode(xmlNodePtr node, ScheduleRecord& record) const { return RecordOf(node, record); }

int CScheduleFile::UpdateNode(xmlNodePtr node, ScheduleRecord& record)
{
  if (m_root == nullptr || !IsScheduleElement(node) || node->parent != m_root)
    return 0;
  PackScheduleRecord(record);
  const std::string packed = WideToUtf8String(record.packedText.c_str());
  return xmlSetProp(node, BAD_CAST kScheduleAttribute, BAD_CAST packed.c_str()) != nullptr ? 1 : 0;
}

int CScheduleFile::AddSchedule(ScheduleRecord& record)
{
  if (m_root == nullptr)
    return 0;
  PackScheduleRecord(record);
  DeleteSchedule(record);
  xmlNodePtr node = xmlNewChild(m_root, nullptr, BAD_CAST kScheduleElement, nullptr);
  const std::string packed = WideToUtf8String(record.packedText.c_str());
  if (node == nullptr || xmlSetProp(node, BAD_CAST kScheduleAttribute, BAD_CAST packed.c_str()) == nullptr)
    return 0;
  return 1;
}

int CScheduleFile::Save()
{
  if (!m_document || m_path.empty() || !Lock())
    return 0;
  if (m_damaged) {
    // The damaged list stays beside the new one, under a name no earlier
    // copy has: nothing of it or of them is lost.
    if (!KeepDamagedCopy(m_path))
      return 0;
    m_damaged = false;
  }
  if (!SaveXmlFileEncoded(m_path.c_str(), m_document.Get(), "UTF-16"))
    return 0;
  NotifyScheduleChanged();
  return 1;
}
