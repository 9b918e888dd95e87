// Every store against every prepared file: the median time of the store's
// own reading of it (the file already in place; for the schedule list its
// opening, before the save that keeps a refused list aside), as a table,
// then the peak memory of the run.
//   stores_bench.exe [rounds]
#include "StoreAttacks.h"

#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <vector>

using namespace store_attacks;

int wmain(int argc, wchar_t** argv)
{
  const int rounds = argc > 1 ? std::max(1, _wtoi(argv[1])) : 3;
  std::printf("| store | attack | ms (median of %d) | what the program does |\n|---|---|---:|---|\n", rounds);
  for (const Store& store : Stores()) {
    for (const Attack& attack : Attacks()) {
      const std::string bytes = AttackBytes(store, attack);
      const ReadingRounds read = ReadInRounds(store, bytes, rounds);
      std::printf("| %s | %s | %.1f | %s |\n", store.name, attack.name, read.medianMs,
                  read.last.taken ? (attack.refused ? "READ (fault)" : "read") : store.whatItDoes);
      std::fflush(stdout);
    }
  }
  PROCESS_MEMORY_COUNTERS memory = {sizeof memory};
  if (GetProcessMemoryInfo(GetCurrentProcess(), &memory, sizeof memory))
    std::printf("peak working set: %.1f MiB\n", memory.PeakWorkingSetSize / 1048576.0);
  return 0;
}
