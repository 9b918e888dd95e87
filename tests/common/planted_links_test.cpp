// Saves into a folder where someone else has planted names: links to a
// user's file elsewhere (made from the host side: Wine's own link call makes
// nothing), files and folders, under the names a save's temporary file could
// take. Whatever stands there, the save writes only a file it has just made,
// puts only that file in the store's place, and leaves the user's file and
// every planted name as they were.
#include "BackupProject.h"
#include "BackupSetFile.h"
#include "ScheduleFile.h"
#include "StaleSaveSweep.h"
#include "StoredFileWrite.h"
#include "XmlIo.h"

#include "HostLinks.h"
#include "StoreTestSupport.h"

#include <objbase.h>

#include <cstdlib>
#include <string>
#include <vector>

using namespace host_links;

namespace {

constexpr char kUserText[] = "the user's own file";

// What the host sees at the path: "link -> <target>", "file", "folder" or
// "none"; a link is never followed.
std::string HostKind(const std::wstring& path)
{
  const std::string host = HostPath(path);
  TestFolder scratch;
  const std::wstring answer = scratch.File(L"kind.txt");
  const std::string script =
      "if [ -L \"$1\" ]; then printf 'link -> %s' \"$(readlink \"$1\")\"; "
      "elif [ -d \"$1\" ]; then printf folder; elif [ -f \"$1\" ]; then printf file; "
      "else printf none; fi > \"$2\"";
  if (!RunHost({"sh", "-c", script, "sh", host, HostPath(answer)}))
    return "unknown";
  return ReadBytes(answer);
}

// The numbers the next saves draw for their temporary files, in order; past
// the end the draw fails.
std::vector<unsigned long long> g_numbers;
size_t g_drawn = 0;

bool DrawPlantedNumber(unsigned long long& number)
{
  if (g_drawn >= g_numbers.size())
    return false;
  number = g_numbers[g_drawn++];
  return true;
}

// One store: its file in folder, a save of it with a new mark, and the mark
// its file holds now ("" when it cannot be read).
struct SavedStore {
  const char* name;
  const wchar_t* file;
  int (*save)(const std::wstring& folder, const std::wstring& mark);
  std::wstring (*read)(const std::wstring& folder);
};

int SaveBackupSet(const std::wstring& folder, const std::wstring& mark)
{
  BackupSetRecord record{};
  wcscpy(record.projectName, mark.c_str());
  return CBackupSetFile().Write(record, (folder + L"\\set.DUD").c_str());
}

std::wstring ReadBackupSet(const std::wstring& folder)
{
  BackupSetRecord record{};
  return CBackupSetFile().Read((folder + L"\\set.DUD").c_str(), record) ? record.projectName : L"";
}

int SaveSchedules(const std::wstring& folder, const std::wstring& mark)
{
  SetScheduleFolder(folder.c_str());
  CScheduleFile list;
  int saved = 0;
  if (list.Open() == 1) {
    ScheduleRecord record;
    record.kind = 1;
    swprintf(record.key, kScheduleKeyChars, L"{1533E6FB-0000-0000-0000-000000000001}");
    swprintf(record.projectPath, kScheduleProjectPathChars, L"C:\\p\\%ls.xml", mark.c_str());
    ScheduleRecord old;
    if (list.GetScheduleByName(record.key, old))
      list.DeleteSchedule(old);
    list.AddSchedule(record);
    saved = list.Save();
  }
  SetScheduleFolder(nullptr);
  return saved;
}

std::wstring ReadSchedules(const std::wstring& folder)
{
  SetScheduleFolder(folder.c_str());
  CScheduleFile list;
  std::wstring mark;
  if (list.Open() == 1) {
    const std::vector<ScheduleRecord> records = list.AllRecords();
    if (records.size() == 1) {
      mark = records[0].projectPath;
      mark = mark.substr(5, mark.size() - 9);
    }
  }
  SetScheduleFolder(nullptr);
  return mark;
}

// A project document that writes its options, as the program's own do.
class OptionsDocument : public CProjectDocument {
 public:
  OptionsDocument() : CProjectDocument(kProjectQuick) {}
  int WriteBody() override { return WriteOptionValues(); }
};

int SaveProject(const std::wstring& folder, const std::wstring& mark)
{
  CBackupProject record;
  record.projectName = mark;
  return OptionsDocument().SaveProject((folder + L"\\261214053000.xml").c_str(), record);
}

std::wstring ReadProject(const std::wstring& folder)
{
  CBackupProject record;
  return CProjectReader().LoadFile((folder + L"\\261214053000.xml").c_str(), record, nullptr) ? record.projectName
                                                                                              : L"";
}

const SavedStore kStores[] = {
    {"backup set", L"set.DUD", SaveBackupSet, ReadBackupSet},
    {"schedule list", L"BackupSchedule.xml", SaveSchedules, ReadSchedules},
    {"project", L"261214053000.xml", SaveProject, ReadProject},
};

std::wstring Narrow(const std::string& text) { return std::wstring(text.begin(), text.end()); }

class PlantedLinks : public ::testing::Test {
 protected:
  void SetUp() override
  {
    ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
    if (HostPath(L"C:\\").empty())
      GTEST_SKIP() << "the host's links are made through Wine";
    m_user = m_elsewhere.File(L"notes.txt");
    ASSERT_TRUE(WriteBytes(m_user, kUserText));
  }
  void TearDown() override
  {
    SetSaveNumberSource(nullptr);
    WaitForStaleSaveRemoval();
    // A link deleted by name under Wine takes the file it leads to along:
    // the host removes the links themselves.
    RemoveLinksBelow(m_store.Path());
    CoUninitialize();
  }

  // A link in the store's folder, named name, leading to the user's file.
  void PlantLink(const std::wstring& name)
  {
    ASSERT_TRUE(MakeLink(m_store.File(name.c_str()), m_user));
    ASSERT_EQ(ReadBytes(m_store.File(name.c_str())), kUserText) << "the link does not lead to the user's file";
  }

  void ExpectUserFileUntouched(const std::string& where)
  {
    EXPECT_EQ(ReadBytes(m_user), kUserText) << where;
    EXPECT_EQ(HostKind(m_user), "file") << where;
  }

  TestFolder m_store, m_elsewhere;
  std::wstring m_user;
};

// "<file>.<process>-<thread>.tmp": the name the saves took before they drew
// numbers, what an attacker of those would plant.
std::wstring ThreadTempName(const wchar_t* file)
{
  return std::wstring(file) + L"." + std::to_wstring(GetCurrentProcessId()) + L"-" +
         std::to_wstring(GetCurrentThreadId()) + L".tmp";
}

std::wstring DrawnTempName(const wchar_t* file, unsigned long long number)
{
  return TemporarySaveName(file, GetCurrentProcessId(), number);
}

TEST_F(PlantedLinks, ALinkAtTheSavesNextNameBendsNoSave)
{
  for (const SavedStore& store : kStores) {
    SCOPED_TRACE(store.name);
    ASSERT_EQ(store.save(m_store.Path(), L"first"), 1);
    // Links under the names of this process and thread, as the earlier
    // saves named their files, and of the threads around it.
    std::vector<std::wstring> planted = {ThreadTempName(store.file)};
    for (DWORD thread = 4; thread < 64; thread += 4) {
      if (thread == GetCurrentThreadId())
        continue;
      planted.push_back(std::wstring(store.file) + L"." + std::to_wstring(GetCurrentProcessId()) + L"-" +
                        std::to_wstring(thread) + L".tmp");
    }
    for (const std::wstring& name : planted)
      PlantLink(name);

    EXPECT_EQ(store.save(m_store.Path(), L"second"), 1);
    ExpectUserFileUntouched("after the save");
    EXPECT_EQ(store.read(m_store.Path()), L"second") << "the store holds the new save";
    EXPECT_EQ(HostKind(m_store.File(store.file)), "file");
    for (const std::wstring& name : planted)
      EXPECT_EQ(HostKind(m_store.File(name.c_str())), "link -> " + HostPath(m_user)) << Narrow(HostPath(name));
  }
}

TEST_F(PlantedLinks, EveryTakenNameIsPassedOverAndLeftAsItWas)
{
  for (const SavedStore& store : kStores) {
    SCOPED_TRACE(store.name);
    ASSERT_EQ(store.save(m_store.Path(), L"first"), 1);
    // The next draws meet a link, a folder, a file and a link that leads
    // nowhere, in that order; the fifth is free.
    g_numbers = {11, 22, 33, 44, 55};
    g_drawn = 0;
    PlantLink(DrawnTempName(store.file, 11));
    ASSERT_TRUE(CreateDirectoryW(m_store.File(DrawnTempName(store.file, 22).c_str()).c_str(), nullptr));
    ASSERT_TRUE(WriteBytes(m_store.File(DrawnTempName(store.file, 33).c_str()), "someone's file"));
    ASSERT_TRUE(MakeLink(m_store.File(DrawnTempName(store.file, 44).c_str()), m_elsewhere.File(L"none.txt")));
    SetSaveNumberSource(DrawPlantedNumber);

    EXPECT_EQ(store.save(m_store.Path(), L"second"), 1);
    SetSaveNumberSource(nullptr);
    EXPECT_EQ(g_drawn, 5u) << "each taken name costs one draw, and the free one is used";
    ExpectUserFileUntouched("after the save");
    EXPECT_EQ(store.read(m_store.Path()), L"second");
    EXPECT_EQ(HostKind(m_store.File(DrawnTempName(store.file, 11).c_str())), "link -> " + HostPath(m_user));
    EXPECT_EQ(HostKind(m_store.File(DrawnTempName(store.file, 22).c_str())), "folder");
    EXPECT_EQ(ReadBytes(m_store.File(DrawnTempName(store.file, 33).c_str())), "someone's file");
    EXPECT_EQ(HostKind(m_store.File(DrawnTempName(store.file, 44).c_str())),
              "link -> " + HostPath(m_elsewhere.File(L"none.txt")));
    EXPECT_EQ(HostKind(m_elsewhere.File(L"none.txt")), "none") << "nothing was made where the link leads";
    EXPECT_EQ(HostKind(m_store.File(DrawnTempName(store.file, 55).c_str())), "none") << "the save's own file moved";
    RemoveDirectoryW(m_store.File(DrawnTempName(store.file, 22).c_str()).c_str());
    DeleteFileW(m_store.File(DrawnTempName(store.file, 33).c_str()).c_str());
  }
}

TEST_F(PlantedLinks, WhenEveryDrawnNameIsTakenTheSaveFailsAndKeepsTheStore)
{
  for (const SavedStore& store : kStores) {
    SCOPED_TRACE(store.name);
    ASSERT_EQ(store.save(m_store.Path(), L"first"), 1);
    const std::string before = ReadBytes(m_store.File(store.file));
    g_numbers.clear();
    for (unsigned long long n = 100; n < 140; ++n)
      g_numbers.push_back(n);
    g_drawn = 0;
    for (unsigned long long n : g_numbers)
      PlantLink(DrawnTempName(store.file, n));
    SetSaveNumberSource(DrawPlantedNumber);

    EXPECT_EQ(store.save(m_store.Path(), L"second"), 0);
    SetSaveNumberSource(nullptr);
    EXPECT_LT(g_drawn, g_numbers.size()) << "the save gives up after some draws";
    EXPECT_GT(g_drawn, 1u);
    ExpectUserFileUntouched("after the failed save");
    EXPECT_EQ(ReadBytes(m_store.File(store.file)), before);
    EXPECT_EQ(store.read(m_store.Path()), L"first");
  }
}

}  // namespace
