// One save of each store into a folder of its own, and one into a folder
// that holds tens of thousands of planted names of the clean-up's form
// (links, of processes that are not there, to a file elsewhere), as a table:
// the median of some rounds, each save with a new folder. With "open", then
// the opening of each store among the planted names, beside the same opening
// with the clean-up of its folder (which looks at every one of them, minutes
// for 50,000) done in line.
//   plantedsaves_bench.exe [rounds] [names] [open]
#include "BackupProject.h"
#include "BackupSetFile.h"
#include "ScheduleFile.h"
#include "StaleSaveSweep.h"

#include "BenchSupport.h"
#include "HostLinks.h"
#include "StoreTestSupport.h"

#include <objbase.h>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace {

using bench::Median;
using bench::Ms;
using host_links::PlantLinks;
using host_links::RemoveLinksBelow;

// Process ids no process of the prefix has: every planted name is one the
// clean-up looks at.
constexpr unsigned long kPlantedProcess = 3000000;

struct Store {
  const char* name;
  const wchar_t* file;
  // Saves the store into folder; ms is how long the save itself took.
  int (*save)(const std::wstring& folder, double& ms);
  int (*open)(const std::wstring& folder);
  // The names the store's clean-up looks at in its folder.
  const wchar_t* pattern;
};

int SaveBackupSet(const std::wstring& folder, double& ms)
{
  BackupSetRecord record{};
  wcscpy(record.projectName, L"Fotos");
  int saved = 0;
  ms = Ms([&] { saved = CBackupSetFile().Write(record, (folder + L"\\set.DUD").c_str()); });
  return saved;
}

int OpenBackupSets(const std::wstring& folder)
{
  std::deque<BackupSetRecord> history;
  return CBackupSetFile().LoadAllFrom(folder.c_str(), history);
}

int SaveSchedules(const std::wstring& folder, double& ms)
{
  SetScheduleFolder(folder.c_str());
  CScheduleFile list;
  int saved = 0;
  // The list is opened before the clock starts: its opening clears its
  // folder (timed below); the save is what is timed here.
  if (list.Open() == 1) {
    ScheduleRecord record;
    record.kind = 1;
    swprintf(record.key, kScheduleKeyChars, L"{1533E6FB-0000-0000-0000-000000000001}");
    list.AddSchedule(record);
    ms = Ms([&] { saved = list.Save(); });
  }
  SetScheduleFolder(nullptr);
  return saved;
}

int OpenSchedules(const std::wstring& folder)
{
  SetScheduleFolder(folder.c_str());
  CScheduleFile list;
  const int opened = list.Open();
  SetScheduleFolder(nullptr);
  return opened;
}

int SaveProject(const std::wstring& folder, double& ms)
{
  CBackupProject record;
  record.projectName = L"Nightly";
  int saved = 0;
  ms = Ms(
      [&] { saved = CProjectDocument(kProjectQuick).SaveProject((folder + L"\\261214053000.xml").c_str(), record); });
  return saved;
}

int OpenProject(const std::wstring& folder)
{
  CBackupProject record;
  return CProjectReader().LoadFile((folder + L"\\261214053000.xml").c_str(), record, nullptr);
}

const Store kStores[] = {
    {"backup set", L"set.DUD", SaveBackupSet, OpenBackupSets, L"*.DUD"},
    {"schedule list", L"BackupSchedule.xml", SaveSchedules, OpenSchedules, L"BackupSchedule.xml"},
    {"project", L"261214053000.xml", SaveProject, OpenProject, L"*.xml"},
};

}  // namespace

int wmain(int argc, wchar_t** argv)
{
  const int rounds = argc > 1 ? std::max(1, _wtoi(argv[1])) : 3;
  const unsigned long names = argc > 2 ? static_cast<unsigned long>(std::max(1, _wtoi(argv[2]))) : 50000;
  CoInitialize(nullptr);
  TestFolder elsewhere;
  const std::wstring user = elsewhere.File(L"notes.txt");
  WriteBytes(user, "the user's own file");
  std::printf(
      "| store | save among none, ms | save among %lu planted, ms | saved | user's file kept |\n"
      "|---|---:|---:|---|---|\n",
      names);
  std::vector<std::unique_ptr<TestFolder>> planted;
  for (const Store& store : kStores) {
    std::vector<double> none, among;
    int saved = 1;
    for (int round = 0; round < rounds; ++round) {
      double ms = 0;
      // Each store stands before the save that is timed.
      TestFolder empty;
      store.save(empty.Path(), ms);
      saved &= store.save(empty.Path(), ms);
      none.push_back(ms);
      planted.push_back(std::make_unique<TestFolder>());
      const std::wstring folder = planted.back()->Path();
      store.save(folder, ms);
      if (!PlantLinks(folder, store.file, kPlantedProcess, names, user)) {
        std::printf("the names could not be planted (not under Wine?)\n");
        return 1;
      }
      saved &= store.save(folder, ms);
      among.push_back(ms);
    }
    std::printf("| %s | %.1f | %.1f | %s | %s |\n", store.name, Median(none), Median(among), saved ? "yes" : "NO",
                ReadBytes(user) == "the user's own file" ? "yes" : "NO");
    std::fflush(stdout);
  }
  const bool timeOpening = argc > 3 && wcscmp(argv[3], L"open") == 0;
  // The opening hands the clean-up of its folder to the clean-up thread;
  // beside it, that clean-up done in line, as the opening did it before.
  if (timeOpening)
    std::printf("\n| store | opening among %lu planted, ms | with the clean-up in line, ms |\n|---|---:|---:|\n",
                names);
  for (size_t s = 0; timeOpening && s < sizeof kStores / sizeof kStores[0]; ++s) {
    const Store& store = kStores[s];
    const std::wstring folder = planted[s * rounds]->Path();
    WaitForStaleSaveRemoval();
    const double opening = Ms([&] { store.open(folder); });
    WaitForStaleSaveRemoval();
    const double inLine = Ms([&] {
      RemoveStaleSaveFiles(folder, store.pattern);
      store.open(folder);
    });
    WaitForStaleSaveRemoval();
    std::printf("| %s | %.1f | %.1f |\n", store.name, opening, inLine);
    std::fflush(stdout);
  }
  for (const auto& folder : planted)
    RemoveLinksBelow(folder->Path());
  return 0;
}
