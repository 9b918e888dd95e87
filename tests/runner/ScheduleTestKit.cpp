/*
 * Writes project files and schedule entries to disk for a test, builds the command line that runs
 * them, and reads back what a run left. A StoredProject carries the paths and identifiers from the
 * writers to AddSchedule and the command line builders, and its key later finds the record and the
 * log. The fixtures wrap this in a clean state: the list and the files on W: are cleared before a
 * case, and the list and new history files go after it.
 */
#include "ScheduleTestKit.h"

#include <objbase.h>

#include <algorithm>

#include <cwchar>

#include "BackupProject.h"
#include "CategoryDocument.h"
#include "CategorySet.h"
#include "EngineTestKit.h"
#include "ProjectEvents.h"
#include "Format.h"
#include "ProjectNames.h"

namespace schedtest {

namespace {

// Loads the saved file and returns its project id; when loading fails the result is empty and
// stopId keeps its old value.
std::wstring ProjectIdOf(const std::wstring& file, std::wstring& stopId)
{
  CBackupProject project;
  CProjectReader reader;
  if (!reader.LoadFile(file.c_str(), project, nullptr))
    return L"";
  stopId = project.stopId;
  return project.prjId;
}

CBackupProject NewRecord(const std::wstring& name, int backupType)
{
  CBackupProject record;
  CoCreateGuid(&record.projectGuid);
  record.projectName = name;
  record.backupType = backupType;
  record.comment = L"scheduled\r\nrun";
  record.path = L"D:\\unused";
  return record;
}

}  // namespace

namespace {
// Gives 1 only when the handle was signalled; a timeout and a failed wait both give 0.
int WINAPI PlainWait(HANDLE handle, DWORD milliseconds, int)
{
  return WaitForSingleObject(handle, milliseconds) == WAIT_OBJECT_0;
}
int WINAPI AnswerOne(UINT, DWORD, void*) { return 1; }
}  // namespace

ScheduleRunCallbacks CallerBlock(ScheduleStatusCallback status, void* context)
{
  // Zeroed first, so any member not assigned below is null or 0.
  ScheduleRunCallbacks block = {};
  block.size = sizeof(block);
  block.status = status;
  block.wait = &PlainWait;
  block.message = &AnswerOne;
  block.context = context;
  return block;
}

std::wstring NewGuidText()
{
  GUID guid;
  CoCreateGuid(&guid);
  return FormatGuidStr(guid);
}

StoredProject WriteCategoryProject(const std::wstring& folder, const std::wstring& name, wchar_t disk,
                                   const std::vector<std::wstring>& extensions, int backupType)
{
  StoredProject stored;
  stored.categoryFile = folder + L"categories.xml";
  CategorySet set;
  // Lists the 24 letters C to Z with one selected: for L'W' only "W:\\" gets 1. The comparison is
  // exact, so a lower-case letter selects nothing.
  for (wchar_t letter = L'C'; letter <= L'Z'; ++letter)
    set.disks.push_back({letter == disk ? 1 : 0, std::wstring(1, letter) + L":\\"});
  set.categories.emplace_back();
  CategoryTree& tree = set.categories.back();
  CategoryNode* top = tree.InsertTop(MakeCategoryItem(1, kCategoryTagDescription, L"Chosen", 0));
  CategoryNode* type = tree.AppendChild(top, MakeCategoryItem(1, kCategoryTagDescription, L"Files", 0));
  for (const std::wstring& extension : extensions)
    tree.AppendChild(type, MakeCategoryItem(1, kCategoryTagExtension, extension.c_str(), 0));
  // The category file has to exist before SaveProject is given its path.
  WriteCategoriesXmlFile(stored.categoryFile.c_str(), set);

  stored.projectFile = folder + L"project.xml";
  CCategoryDocument document(kProjectQuick);
  document.SaveProject(stored.projectFile.c_str(), NewRecord(name, backupType), stored.categoryFile.c_str());
  // The record passed in sets no stop id, so both ids are taken from the file as saved.
  stored.prjId = ProjectIdOf(stored.projectFile, stored.stopId);
  stored.key = NewGuidText();
  return stored;
}

StoredProject WriteContentProject(const std::wstring& folder, const std::wstring& name, const std::string& contentXml)
{
  StoredProject stored;
  stored.projectFile = folder + L"project.xml";
  const std::wstring prjId = NewGuidText();
  const std::wstring stopId = NewGuidText();
  // Cuts each wide character to one byte, so the name must be ASCII. It and contentXml go into the
  // XML unescaped and must already be valid there.
  auto narrow = [](const std::wstring& text) { return std::string(text.begin(), text.end()); };
  std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Project prjID=\"" + narrow(prjId) + "\" StopID=\"" +
                    narrow(stopId) + "\"><Backup><Option><ProjectName>" + narrow(name) +
                    "</ProjectName><BackupType>0</BackupType><DestType>1</DestType><Path>D:\\unused</Path>"
                    "<BackupProject>2</BackupProject><FilterHiddenFile>1</FilterHiddenFile></Option><Content>" +
                    contentXml + "</Content></Backup></Project>\r\n";
  testkit::WriteBytes(stored.projectFile, xml);
  stored.prjId = ProjectIdOf(stored.projectFile, stored.stopId);
  stored.key = NewGuidText();
  return stored;
}

std::wstring CommandLineFor(const StoredProject& project, const std::wstring& folder)
{
  return L" /ScheduleOnly:\"" + project.projectFile + L"\" /PrjGUID:\"" + project.key + L"\" /Folder:\"" + folder +
         L"\"";
}

// Starts without a space, unlike CommandLineFor, so a caller that appends it to a quoted program
// name must add one.
std::wstring CommandLineWithoutFolder(const StoredProject& project)
{
  return L"/ScheduleOnly:\"" + project.projectFile + L"\" /PrjGUID:\"" + project.key + L"\"";
}

void RemoveScheduleList()
{
  wchar_t path[MAX_PATH] = L"";
  if (GetScheduleFilePath(path, MAX_PATH))
    DeleteFileW(path);
}

void AddSchedule(const StoredProject& project)
{
  CScheduleFile list;
  list.Open();
  ScheduleRecord record;
  record.kind = 1;
  record.start.wHour = 5;
  // wcsncpy adds no terminator when the text fills the count, so the last character of the array
  // is left as the record initialised it; longer text is cut.
  wcsncpy(record.projectPath, project.projectFile.c_str(), kScheduleProjectPathChars - 1);
  wcsncpy(record.key, project.key.c_str(), kScheduleKeyChars - 1);
  list.AddSchedule(record);
  list.Save();
}

bool ReadSchedule(const std::wstring& key, ScheduleRecord& record)
{
  CScheduleFile list;
  return list.Open() && list.GetScheduleByName(key.c_str(), record);
}

std::vector<std::wstring> ScheduleKeys()
{
  CScheduleFile list;
  std::vector<std::wstring> keys;
  if (!list.Open())
    return keys;
  // The first call, without a buffer, gives the count that sizes the second; zero or less yields
  // no keys.
  const int count = list.LoadRecords(nullptr, 0);
  std::vector<ScheduleRecord> records(count > 0 ? count : 0);
  if (count > 0)
    list.LoadRecords(records.data(), count);
  for (const ScheduleRecord& record : records)
    keys.push_back(record.key);
  return keys;
}

void WritePhotos(const std::wstring& folder, int count)
{
  // Sizes differ by one byte per file, 20000 for f0.jpg and 20002 for f2.jpg. The folder must end
  // with a backslash, as names are appended directly.
  for (int i = 0; i < count; ++i)
    testkit::WriteBytes(folder + L"f" + std::to_wstring(i) + L".jpg", fixture::Pattern(20000 + i));
}

bool WriteSparseFile(const std::wstring& path, LONGLONG size)
{
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE)
    return false;
  LARGE_INTEGER end;
  end.QuadPart = size;
  // Sets the length by moving the end of the file, with no data written. If either call fails the
  // result is false and the file stays.
  const bool sized = SetFilePointerEx(file, end, nullptr, FILE_BEGIN) && SetEndOfFile(file);
  CloseHandle(file);
  return sized;
}

std::wstring LogText(const std::wstring& key)
{
  std::wstring path;
  if (!GetScheduleLogFilePath(key.c_str(), path))
    return L"";
  const std::string bytes = testkit::ReadBytes(path);
  if (bytes.size() < 2)
    return L"";
  // Skips the two bytes of the byte order mark and halves the rest: 10 bytes give 4 characters,
  // and an odd last byte is dropped.
  return std::wstring(reinterpret_cast<const wchar_t*>(bytes.data() + 2), (bytes.size() - 2) / 2);
}

// If an event of this name already exists, CreateEventW opens it, so its current state is shared.
// Being manual-reset, it is not cleared by IsSet.
NamedEvent::NamedEvent(const std::wstring& name) : m_handle(CreateEventW(nullptr, TRUE, FALSE, name.c_str())) {}

NamedEvent::~NamedEvent()
{
  if (m_handle)
    CloseHandle(m_handle);
}

RunLockHolder::RunLockHolder(const std::wstring& stopId)
    : m_held(CreateEventW(nullptr, TRUE, FALSE, nullptr)), m_release(CreateEventW(nullptr, TRUE, FALSE, nullptr))
{
  // The lock is taken and released on this one thread. m_had is written before m_held is set, so
  // Had() is settled once the constructor returns, even if the lock was not obtained.
  m_thread = std::thread([this, stopId] {
    const CProjectRunLock lock(stopId);
    m_had = lock.Held();
    SetEvent(m_held);
    WaitForSingleObject(m_release, INFINITE);
  });
  WaitForSingleObject(m_held, INFINITE);
}

RunLockHolder::~RunLockHolder()
{
  // The thread must be released and joined before the handles close, since it waits on m_release
  // until then.
  SetEvent(m_release);
  m_thread.join();
  CloseHandle(m_held);
  CloseHandle(m_release);
}

// COM is set up per thread, so the object must be created and destroyed on the same one.
ScopedCom::ScopedCom() { CoInitialize(nullptr); }
ScopedCom::~ScopedCom() { CoUninitialize(); }

HistoryGuard::HistoryGuard()
{
  if (GetUserDataFolder(m_folder, L"MyBackup"))
    m_before = testkit::FilesBelow(m_folder);
}

HistoryGuard::~HistoryGuard()
{
  if (m_folder.empty())
    return;
  for (const std::wstring& file : testkit::FilesBelow(m_folder)) {
    // The binary search needs m_before in sorted order, as FilesBelow returned it. Files that were
    // there before stay, even if a run changed them.
    if (!std::binary_search(m_before.begin(), m_before.end(), file))
      DeleteFileW((m_folder + L"\\" + file).c_str());
  }
}

void ScheduleCase::SetUp()
{
  RemoveScheduleList();
  // Deletes every file found on W:, so that drive must hold test data only. This comes before the
  // fresh folders are made.
  for (const std::wstring& entry : testkit::FilesBelow(L"W:\\"))
    DeleteFileW((L"W:\\" + entry).c_str());
  m_source = testkit::FreshFolder(L'W');
  m_stores = testkit::FreshFolder(L'W', L".stores");
  m_destination = testkit::FreshFolder(L'D');
}

void ScheduleCase::TearDown() { RemoveScheduleList(); }

void LibraryCase::SetUp()
{
  m_library = LoadLibraryW(L"uPlenwick.dll");
  // A failed assertion leaves SetUp before the base part has run, yet TearDown is still called,
  // hence its null check.
  ASSERT_NE(m_library, nullptr);
  m_run = reinterpret_cast<PFN_SBE_RunSchedule>(GetProcAddress(m_library, "SBE_RunSchedule"));
  ASSERT_NE(m_run, nullptr);
  ScheduleCase::SetUp();
}

void LibraryCase::TearDown()
{
  // The library is freed last; m_run must not be called afterwards.
  ScheduleCase::TearDown();
  if (m_library)
    FreeLibrary(m_library);
}

}  // namespace schedtest
