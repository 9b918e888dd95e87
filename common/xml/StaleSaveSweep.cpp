#include "StaleSaveSweep.h"

#include "XmlIo.h"

#include <windows.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <utility>

namespace {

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
  std::deque<SweepRequest> waiting;
  bool running = false;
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
  while (!queue.waiting.empty()) {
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

}  // namespace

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
      CloseHandle(thread);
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
