// Every store against the crafted documents at the sizes that stalled the
// stores (scale 7 of tests/common/StoreAttacks.h), and every store's save
// with a write that fails part-way: the median time of the refusal, as a
// table.
//   storelimits_bench.exe [rounds]
#include "StoreAttacks.h"

#include "BenchSupport.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cwchar>
#include <vector>

using namespace store_attacks;

namespace {

using bench::Median;
using bench::Ms;
using bench::OptionsDocument;

}  // namespace

int wmain(int argc, wchar_t** argv)
{
  // The floor of 1 also covers an argument that is no number, for which _wtoi gives 0: Median
  // indexes its vector at size / 2 and needs at least one time. With 3 rounds it takes the middle
  // one, with 4 the upper of the two middle ones.
  const int rounds = argc > 1 ? std::max(1, _wtoi(argv[1])) : 3;
  std::printf("| store | crafted document | bytes | ms (median of %d) | what the program does |\n", rounds);
  std::printf("|---|---|---:|---:|---|\n");
  for (const Store& store : Stores()) {
    for (const CraftedAttack& attack : CraftedAttacks()) {
      const std::string bytes = attack.bytes(store, 7);
      const ReadingRounds read = ReadInRounds(store, bytes, rounds);
      // The time is the median of the rounds, but the last column goes by the last round's outcome
      // alone.
      std::printf("| %s | %s | %zu | %.1f | %s |\n", store.name, attack.name, bytes.size(), read.medianMs,
                  read.last.taken ? "READ (fault)" : store.whatItDoes);
      // Flushed row by row, so that the finished rows are out even when a later document stalls or
      // ends the process.
      std::fflush(stdout);
    }
  }

  // A save whose writes fail after 1 KiB: the time until it answers 0.
  std::printf("\n| store | save with writes failing after 1 KiB | ms (median of %d) | answer |\n", rounds);
  std::printf("|---|---|---:|---|\n");
  struct Save {
    const char* name;
    // A plain function pointer, so the lambdas below can capture nothing and get their folder as
    // an argument.
    int (*save)(const std::wstring& folder);
  };
  const Save saves[] = {
      {"backup set",
       [](const std::wstring& folder) {
         BackupSetRecord record{};
         wcscpy(record.guidText, L"{11111111-2222-3333-4444-555555555555}");
         // 1000 characters of this kind take 2000 bytes in UTF-16 and 3000 in UTF-8, either of
         // them past the 1024-byte limit. wcscpy checks no bounds, so the field must hold 1001
         // wide characters.
         wcscpy(record.comment, std::wstring(1000, L'\u4E2D').c_str());
         return CBackupSetFile().Write(record, (folder + L"\\s.DUD").c_str());
       }},
      {"project",
       [](const std::wstring& folder) {
         CoInitialize(nullptr);
         int saved;
         {
           CBackupProject project;
           project.projectName = std::wstring(3000, L'\u4E2D');
           saved = OptionsDocument().SaveProject((folder + L"\\p.xml").c_str(), project);
         }
         CoUninitialize();
         return saved;
       }},
      {"schedule list",
       [](const std::wstring& folder) {
         SetScheduleFolder(folder.c_str());
         int saved = 0;
         {
           CScheduleFile list;
           if (list.Open() == 1) {
             // The 40 keys differ in their last digits and have 38 characters each, 1520 together,
             // so they alone exceed the limit.
             for (int i = 0; i < 40; ++i) {
               ScheduleRecord record;
               swprintf(record.key, kScheduleKeyChars, L"{1533E6FB-0000-0000-0000-%012d}", i);
               list.AddSchedule(record);
             }
             saved = list.Save();
           }
         }
         SetScheduleFolder(nullptr);
         return saved;
       }},
  };
  for (const Save& save : saves) {
    std::vector<double> times;
    int answer = 0;
    for (int round = 0; round < rounds; ++round) {
      // A new folder for each round, made outside the timing, keeps one round's leftovers from the
      // next.
      TestFolder folder;
      SetStoredWriteLimit(1024);
      // The time includes filling the records, not just the writing; answer keeps the last round's
      // result.
      times.push_back(Ms([&] { answer = save.save(folder.Path()); }));
      // The limit outlasts the call that set it, so it is lifted before anything else writes.
      SetStoredWriteLimit(SIZE_MAX);
    }
    std::printf("| %s | writes fail after 1 KiB | %.1f | %d |\n", save.name, Median(times), answer);
    std::fflush(stdout);
  }
  return 0;
}
