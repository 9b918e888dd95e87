#include "EngineTestKit.h"

#include <algorithm>

#include <gtest/gtest.h>

#include <ostream>

#include "BackupJob.h"
#include "Settings.h"
#include "Owners.h"
#include "Paths.h"
#include "../../common/Utf8Text.h"

namespace testkit {

namespace {

// Falls back to "engine" when no test is running. Parameterised tests have a slash in their names,
// which would split the folder name into levels: "Set/Suite.Case/0" becomes "Set_Suite.Case_0".
std::wstring TestName()
{
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "engine";
  for (char& c : name) {
    if (c == '/')
      c = '_';
  }
  return FromUtf8(name);
}

// The folders a case made fresh are removed at its end when it passed: a run
// of every case would otherwise keep every case's files (copies of hundreds
// of megabytes among them) and could fill the disk before its last cases. A
// case that failed keeps them to be looked at.
class FreshFolderSweep : public ::testing::EmptyTestEventListener {
 public:
  static void Add(const std::wstring& folder)
  {
    // Registered once, on the first fresh folder of the process; later calls reuse the same
    // listener. The listeners delete it, so nothing here may.
    static FreshFolderSweep* const sweep = [] {
      auto* made = new FreshFolderSweep;
      ::testing::UnitTest::GetInstance()->listeners().Append(made);  // owned by the listeners from here
      return made;
    }();
    // A test may ask for the same folder again, as a loop over FreshFolder does; it is listed
    // once.
    if (std::find(sweep->m_folders.begin(), sweep->m_folders.end(), folder) == sweep->m_folders.end())
      sweep->m_folders.push_back(folder);
  }

  void OnTestEnd(const ::testing::TestInfo& info) override
  {
    if (info.result()->Passed())
      for (const std::wstring& folder : m_folders)
        RemoveTree(folder);
    // Cleared after a failure too. Otherwise the next test that passes would delete the folders a
    // failed one left to be looked at.
    m_folders.clear();
  }

 private:
  std::vector<std::wstring> m_folders;
};

}  // namespace

// The path depends on test, drive and suffix alone, so a second call with the same arguments
// empties the folder the first one returned. A suffix gives a test a second folder on the same
// drive.
std::wstring FreshFolder(wchar_t drive, const wchar_t* suffix)
{
  std::wstring folder = std::wstring(1, drive) + L":\\" + TestName() + suffix + L"\\";
  RemoveTree(folder);
  MakeFolders(folder);
  FreshFolderSweep::Add(folder);
  return folder;
}

void WriteBytes(const std::wstring& path, const std::string& bytes)
{
  // A failed assertion leaves this helper only; the calling test goes on, marked as failed.
  ASSERT_TRUE(fixture::WriteFileBytes(path, bytes)) << "cannot write " << std::string(path.begin(), path.end());
}

// True for files and folders alike; an error in reading the attributes counts as not there.
bool Exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

FILETIME LastWriteTime(const std::wstring& path)
{
  // Zeroed first, so a path that cannot be read gives a time of 0.
  WIN32_FILE_ATTRIBUTE_DATA data = {};
  GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data);
  return data.ftLastWriteTime;
}

void ExpectEachTaskTypeCarriesItsCategoriesFile(CBackupJob& job, const std::string& quick, const std::string& personal)
{
  const struct {
    int type;
    const std::string* copy;  // null: no categories file in the target
  } cases[] = {{kTaskQuick, &quick},       {kTaskQuickSchedule, &quick},
               {kTaskPersonal, &personal}, {kTaskPersonalSchedule, &personal},
               {kTaskAdvanced, nullptr},   {kTaskAdvancedSchedule, nullptr}};
  for (const auto& c : cases) {
    job.SetBackupType(c.type);
    // The fresh folder is the same one each turn and is emptied each time. The T folder below it
    // is not made here, so the engine starts without a target folder.
    const std::wstring target = FreshFolder(L'D') + L"T" + std::to_wstring(c.type);
    FoundFileLists empty;
    CBackupEngine engine(&empty, target.c_str(), L"", 0);
    EXPECT_EQ(engine.Run(nullptr), kEngineSucceeded) << c.type;
    if (c.copy)
      EXPECT_EQ(ReadBytes(target + L"\\TovBackup.diz"), *c.copy) << c.type;
    else
      EXPECT_FALSE(Exists(target + L"\\TovBackup.diz")) << c.type;
    EXPECT_TRUE(Exists(target + L"\\TovBackupedFlag")) << c.type;
  }
}

ScopedSettings::ScopedSettings(const std::vector<std::string>& productLines, const std::vector<std::string>& userLines)
{
  // The accessors may return null, which a wstring cannot be built from; null is remembered as an
  // empty path.
  m_previousProduct = GetProductSettingsPath() ? GetProductSettingsPath() : L"";
  m_previousUser = GetUserSettingsPath() ? GetUserSettingsPath() : L"";
  // The suffix keeps the settings apart from the test's main folder on C:, which would wipe them
  // if it were made fresh later.
  std::wstring folder = FreshFolder(L'C', L".settings");
  m_product = folder + L"HVBackup.set";
  m_user = folder + L"HVBackup.ini";
  std::string product, user;
  for (const auto& line : productLines)
    product += line + "\r\n";
  for (const auto& line : userLines)
    user += line + "\r\n";
  // Both files are complete before the accessors are pointed at them.
  WriteBytes(m_product, product);
  WriteBytes(m_user, user);
  SetSettingsFilePaths(m_product.c_str(), m_user.c_str());
}

ScopedSettings::~ScopedSettings() { SetSettingsFilePaths(m_previousProduct.c_str(), m_previousUser.c_str()); }

ScopedEnv::ScopedEnv(const wchar_t* name, const std::wstring& value) : m_name(name)
{
  SetEnvironmentVariableW(name, value.c_str());
}

// A null value removes the variable, so it is unset after the object's life.
ScopedEnv::~ScopedEnv() { SetEnvironmentVariableW(m_name.c_str(), nullptr); }

std::ostream& operator<<(std::ostream& out, const RecordedEvent& e)
{
  return out << "{event " << e.event << ", " << e.value << ", " << e.index << "}";
}

// Leaves the counts alone: `nth` includes calls that came before StopAt.
void RecordingCallback::StopAt(int event, int nth, short answer)
{
  m_stopEvent = event;
  m_stopNth = nth;
  m_answer = answer;
}

// Static so that it can serve as a plain function pointer; `user` has to be the RecordingCallback
// itself.
short RecordingCallback::Call(int event, LPARAM parameter, void* user)
{
  auto* self = static_cast<RecordingCallback*>(user);
  RecordedEvent recorded = {event, static_cast<long long>(parameter), 0};
  if (event == kEventProgress) {
    // For progress events the parameter is a pointer, valid for this call at most, so the numbers
    // are copied out of it.
    const auto* info = reinterpret_cast<const BackupProgressInfo*>(parameter);
    recorded.value = info->percent;
    recorded.index = info->index;
  }
  // Recorded before the answer is chosen, so the event that gets the stop answer is the last one
  // in the list if the engine stops there.
  self->events.push_back(recorded);
  ++self->m_seenAny;
  // Only events 0 to 3 have a counter of their own; others count towards the total alone.
  if (event >= 0 && event < 4)
    ++self->m_seen[event];
  // With StopAt(-1, 3) the third call gets the answer, whatever its event.
  if (self->m_stopEvent == -1 && self->m_seenAny == self->m_stopNth)
    return self->m_answer;
  if (event == self->m_stopEvent && self->m_seen[event] == self->m_stopNth)
    return self->m_answer;
  return 0;
}

TestLists::~TestLists() { FreeFoundLists(lists); }

// The records made here belong to `lists` and are freed with it in the destructor, so callers must
// not free them.
void TestLists::Add(const std::vector<std::wstring>& paths)
{
  FoundFileList inner;
  for (const auto& path : paths)
    inner.push_back(NewFoundFileRecord(path.c_str(), kFoundFile));
  lists.push_back(inner);
}

namespace {

// `relative` is empty or ends with a backslash, so names can be appended at any depth. Folders are
// walked but not listed, so an empty one leaves no trace.
void Collect(const std::wstring& base, const std::wstring& relative, std::vector<std::wstring>& out)
{
  for (const FolderEntry& entry : ListFolder(base + relative)) {
    if (entry.IsFolder())
      Collect(base, relative + entry.name + L"\\", out);
    else
      out.push_back(relative + entry.name);
  }
}
// The folders at and below base + relative, relative paths.
void CollectFolders(const std::wstring& base, const std::wstring& relative, std::vector<std::wstring>& out)
{
  out.push_back(relative);
  for (const FolderEntry& entry : ListFolder(base + relative)) {
    if (entry.IsFolder())
      CollectFolders(base, relative + entry.name + L"\\", out);
  }
}

std::vector<std::wstring> FoldersBelow(const std::wstring& folder)
{
  std::vector<std::wstring> out;
  CollectFolders(WithTrailingBackslash(folder), L"", out);
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace

std::vector<std::pair<std::wstring, ULONGLONG>> FolderTimesBelow(const std::wstring& folder)
{
  std::vector<std::pair<std::wstring, ULONGLONG>> out;
  for (const std::wstring& relative : FoldersBelow(folder)) {
    const FILETIME time = LastWriteTime(WithTrailingBackslash(folder) + relative);
    // Joins the two halves into one number, so that times compare as plain integers.
    out.emplace_back(relative, (static_cast<ULONGLONG>(time.dwHighDateTime) << 32) | time.dwLowDateTime);
  }
  return out;
}

void AgeFoldersBelow(const std::wstring& folder)
{
  // 2020-01-01 00:00 UTC.
  const ULONGLONG past = 132223104000000000ull;
  // The low half comes first in FILETIME; the cast drops the upper 32 bits.
  const FILETIME time = {static_cast<DWORD>(past), static_cast<DWORD>(past >> 32)};
  for (const std::wstring& relative : FoldersBelow(folder)) {
    const std::wstring path = WithTrailingBackslash(folder) + relative;
    // CreateFileW opens a folder only with the backup-semantics flag.
    CFileHandle handle(CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                   OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    ASSERT_TRUE(handle.IsOpen()) << std::string(path.begin(), path.end());
    ASSERT_TRUE(SetFileTime(handle.Get(), nullptr, nullptr, &time));
  }
}

std::vector<std::wstring> FilesBelow(const std::wstring& folder)
{
  std::wstring base = folder;
  if (!base.empty() && base.back() != L'\\')
    base += L'\\';
  std::vector<std::wstring> out;
  Collect(base, L"", out);
  std::sort(out.begin(), out.end());
  return out;
}

namespace {

// The calls below are plain function pointers and can carry no object, so they find it here. That
// allows one ScopedArchiveVolumes at a time.
ScopedArchiveVolumes* g_volumes = nullptr;

const ArchiveAttributeCalls kVolumeCalls = {
    [](const wchar_t* path, DWORD attributes) {
      // Counted before the refusal is decided, so refused clears are in the count too.
      ++g_volumes->clears[path];
      if (g_volumes->Refuses(path))
        return false;
      // The cleared bit is only remembered here; the real file keeps its attributes.
      if (g_volumes->Keeps(path))
        g_volumes->kept[path] = attributes & ~FILE_ATTRIBUTE_ARCHIVE;
      return true;
    },
    [](const wchar_t*, DWORD) { return 0; },
    [](const wchar_t* path) -> DWORD {
      const auto kept = g_volumes->kept.find(path);
      // A file without a remembered clear reads with the archive bit set. A missing file still
      // reads as INVALID_FILE_ATTRIBUTES, whose bits are all set already.
      return kept != g_volumes->kept.end() ? kept->second : (GetFileAttributesW(path) | FILE_ATTRIBUTE_ARCHIVE);
    }};

}  // namespace

// Building m_calls installs the calls before the body sets g_volumes, so no attribute call may
// come in between.
ScopedArchiveVolumes::ScopedArchiveVolumes(bool (*refuses)(const wchar_t*), bool (*keeps)(const wchar_t*))
    : m_refuses(refuses), m_keeps(keeps), m_calls(kVolumeCalls)
{
  g_volumes = this;
}

ScopedArchiveVolumes::~ScopedArchiveVolumes() { g_volumes = nullptr; }

// Dropping `kept` also makes those files read with the archive bit set again.
void ScopedArchiveVolumes::Forget()
{
  clears.clear();
  kept.clear();
}

}  // namespace testkit
