#include "StaleSaveSweep.h"

#include "Files.h"
#include "Owners.h"
#include "Paths.h"
#include "Process.h"

#include <windows.h>

#include <cstdlib>
#include <cwchar>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <utility>

namespace {

// Set as the process ends: a sweep stops at its next entry, so that the
// clean-up thread is not busy while the process takes its static objects
// down around it.
std::atomic<bool> g_sweepStopping{false};
// The clean-up thread of the moment, or null: what the end of the process
// waits for.
std::atomic<HANDLE> g_sweepThread{nullptr};

bool AllDigits(const std::wstring& text, size_t from, size_t to)
{
  if (from >= to)
    return false;
  for (size_t i = from; i < to; ++i) {
    if (text[i] < L'0' || text[i] > L'9')
      return false;
  }
  return true;
}

// Whether name (without the temporary suffix) is one that pattern names: the
// name itself, or "*" and an ending.
bool MatchesTarget(const std::wstring& name, const wchar_t* pattern)
{
  if (pattern[0] != L'*')
    return _wcsicmp(name.c_str(), pattern) == 0;
  const size_t ending = wcslen(pattern + 1);
  return name.size() > ending && _wcsicmp(name.c_str() + name.size() - ending, pattern + 1) == 0;
}

// Deletes the entry name of folder when it is a file of its own there. A
// link of that name is left alone: deleting by its name would delete the
// file it leads to (Wine does), wherever that is. The handle that was
// checked is the one deleted through, so the file checked is the file
// deleted.
void DeleteStaleSave(const std::wstring& base, const std::wstring& name)
{
  const SetInformationCall setInformation = FileInformationSetter();
  if (setInformation == nullptr) {
    DeleteFileW((base + name).c_str());
    return;
  }
  CFileHandle folder(CreateFileW(base.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                 OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  CFileHandle file(CreateFileW((base + name).c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                               nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  if (!folder.IsOpen() || !file.IsOpen())
    return;
  BY_HANDLE_FILE_INFORMATION info;
  if (!GetFileInformationByHandle(file.Get(), &info) || (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
    return;
  if (!IsOwnEntryOf(folder.Get(), file.Get(), name))
    return;
  FILE_DISPOSITION_INFO disposition = {TRUE};
  setInformation(file.Get(), FileDispositionInfo, &disposition, sizeof disposition);
}

struct SweepRequest {
  std::wstring folder;
  std::wstring pattern;
};

// The requests and whether a clean-up thread runs. Made once and never
// destroyed: the thread may still run while the process ends and its
// static objects go.
struct SweepQueue {
  std::mutex lock;
  std::condition_variable done;
  std::condition_variable released;
  std::deque<SweepRequest> waiting;
  bool running = false;
  bool held = false;
};

SweepQueue& Queue()
{
  static SweepQueue* const queue = new SweepQueue;
  return *queue;
}

DWORD WINAPI SweepThread(void* module)
{
  SweepQueue& queue = Queue();
  std::unique_lock<std::mutex> hold(queue.lock);
  for (;;) {
    queue.released.wait(hold, [&queue] { return !queue.held || g_sweepStopping.load(); });
    if (queue.waiting.empty() || g_sweepStopping.load())
      break;
    const SweepRequest request = std::move(queue.waiting.front());
    queue.waiting.pop_front();
    hold.unlock();
    RemoveStaleSaveFiles(request.folder, request.pattern.c_str());
    hold.lock();
  }
  queue.running = false;
  queue.done.notify_all();
  hold.unlock();
  if (module != nullptr)
    FreeLibraryAndExitThread(static_cast<HMODULE>(module), 0);
  return 0;
}

// The module this code lies in, held once more for the clean-up thread;
// null when it cannot be held.
HMODULE HoldOwnModule()
{
  HMODULE module = nullptr;
  if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS,
                          reinterpret_cast<LPCWSTR>(reinterpret_cast<void*>(&SweepThread)), &module))
    return nullptr;
  return module;
}

// Run at the end of the process, before its static objects go (or, in a
// library, when it is let go, after the process's other threads have been
// ended: their handles are signalled then). It takes no lock, since a thread
// ended there may have held it.
void StopSweepAtExit()
{
  g_sweepStopping.store(true);
  Queue().released.notify_all();
  // The sweep stops within one entry of the folder it lists; the bound only
  // keeps a clean-up that the tests hold from holding the end as well.
  constexpr DWORD kSweepEndWaitMs = 2000;
  const HANDLE thread = g_sweepThread.load();
  // In a library the last release may be the clean-up thread's own, on its
  // way out: it does not wait for itself.
  if (thread != nullptr && GetThreadId(thread) != GetCurrentThreadId())
    WaitForSingleObject(thread, kSweepEndWaitMs);
}

}  // namespace

void RemoveStaleSaveFiles(const std::wstring& folder, const wchar_t* targetPattern)
{
  if (folder.empty() || targetPattern == nullptr || targetPattern[0] == L'\0')
    return;
  const std::wstring base = WithTrailingBackslash(folder);
  WIN32_FIND_DATAW entry;
  CFindHandle search(FindFirstFileW((base + targetPattern + L".*-*.tmp").c_str(), &entry));
  if (!search.IsOpen())
    return;
  do {
    if (g_sweepStopping.load())
      return;
    if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
      continue;
    // "<target>.<process>-<thread>.tmp", exactly (the search also matches
    // short names and looser forms).
    const std::wstring name = entry.cFileName;
    if (name.size() < 4 || _wcsicmp(name.c_str() + name.size() - 4, L".tmp") != 0)
      continue;
    const size_t end = name.size() - 4;
    const size_t dot = name.find_last_of(L'.', end - 1);
    if (dot == std::wstring::npos || dot == 0)
      continue;
    const size_t dash = name.find(L'-', dot + 1);
    if (dash == std::wstring::npos || dash > end || !AllDigits(name, dot + 1, dash) || !AllDigits(name, dash + 1, end))
      continue;
    if (!MatchesTarget(name.substr(0, dot), targetPattern))
      continue;
    const unsigned long process = wcstoul(name.c_str() + dot + 1, nullptr, 10);
    if (process == GetCurrentProcessId())
      continue;
    if (HasProcessEnded(static_cast<DWORD>(process)))
      DeleteStaleSave(base, name);
  } while (FindNextFileW(search.Get(), &entry));
}

void RemoveStaleSaveFilesBeside(const std::wstring& target)
{
  const size_t slash = target.find_last_of(L'\\');
  if (slash == std::wstring::npos || slash + 1 >= target.size())
    return;
  RemoveStaleSaveFiles(target.substr(0, slash), target.c_str() + slash + 1);
}

void RemoveStaleSaveFilesSoon(const std::wstring& folder, const std::wstring& targetPattern)
{
  if (folder.empty() || targetPattern.empty())
    return;
  SweepQueue& queue = Queue();
  {
    std::lock_guard<std::mutex> hold(queue.lock);
    for (const SweepRequest& waiting : queue.waiting) {
      if (_wcsicmp(waiting.folder.c_str(), folder.c_str()) == 0 &&
          _wcsicmp(waiting.pattern.c_str(), targetPattern.c_str()) == 0)
        return;
    }
    queue.waiting.push_back({folder, targetPattern});
    if (queue.running)
      return;
    HMODULE module = HoldOwnModule();
    HANDLE thread = module != nullptr ? CreateThread(nullptr, 0, &SweepThread, module, 0, nullptr) : nullptr;
    if (thread != nullptr) {
      queue.running = true;
      static const int stopsAtExit = (atexit(&StopSweepAtExit), 0);
      (void)stopsAtExit;
      // The thread before this one has ended (none was running): its handle goes.
      const HANDLE ended = g_sweepThread.exchange(thread);
      if (ended != nullptr)
        CloseHandle(ended);
      return;
    }
    if (module != nullptr)
      FreeLibrary(module);
    queue.waiting.pop_back();
  }
  // No thread to be had: the clean-up is done here, as it would be there.
  RemoveStaleSaveFiles(folder, targetPattern.c_str());
}

void RemoveStaleSaveFilesBesideSoon(const std::wstring& target)
{
  const size_t slash = target.find_last_of(L'\\');
  if (slash == std::wstring::npos || slash + 1 >= target.size())
    return;
  RemoveStaleSaveFilesSoon(target.substr(0, slash), target.substr(slash + 1));
}

void WaitForStaleSaveRemoval()
{
  SweepQueue& queue = Queue();
  std::unique_lock<std::mutex> hold(queue.lock);
  queue.done.wait(hold, [&queue] { return !queue.running && queue.waiting.empty(); });
}

void HoldStaleSaveRemoval(bool hold)
{
  SweepQueue& queue = Queue();
  {
    std::lock_guard<std::mutex> guard(queue.lock);
    queue.held = hold;
  }
  queue.released.notify_all();
}
