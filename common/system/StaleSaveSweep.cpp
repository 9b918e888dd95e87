#include "StaleSaveSweep.h"

#include "Files.h"
#include "Owners.h"
#include "Paths.h"
#include "Process.h"
#include "StoredFileWrite.h"

#include <windows.h>

#include <cstdlib>
#include <cwchar>

#include <algorithm>
#include <atomic>
#include <climits>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace {

// Set as the process ends: a sweep stops at its next entry, so that the
// clean-up thread is not busy while the process takes its static objects
// down around it.
std::atomic<bool> g_sweepStopping{false};
// The clean-up thread of the moment, or null: what the end of the process
// waits for.
std::atomic<HANDLE> g_sweepThread{nullptr};

// Whether targetPart (the target's name as a temporary name holds it) is one
// that pattern names: the name itself, or "*" and an ending.
bool MatchesTarget(const std::wstring& targetPart, const wchar_t* pattern)
{
  if (pattern[0] != L'*')
    return _wcsicmp(targetPart.c_str(), SaveTargetPart(pattern).c_str()) == 0;
  const size_t ending = wcslen(pattern + 1);
  return targetPart.size() > ending && _wcsicmp(targetPart.c_str() + targetPart.size() - ending, pattern + 1) == 0;
}

// The entries that a sweep of this process found to be links (by the
// system's name of their folder and their own name): no later sweep opens
// them again, so that a sweep stopped by the end of the process has spent
// its time on names it had not seen. Made once and never destroyed, as the
// queue below.
struct PassedOver {
  std::mutex lock;
  std::unordered_set<std::wstring> names;
};

PassedOver& PassedOverNames()
{
  static PassedOver* const passed = new PassedOver;
  return *passed;
}

std::wstring PassedOverKey(const std::wstring& folderName, const std::wstring& name)
{
  std::wstring key = folderName + L"\\" + name;
  CharLowerBuffW(&key[0], static_cast<DWORD>(key.size()));
  return key;
}

// What a listing of the folder tells of an entry's file. Under Wine a file
// link lists as the file it leads to (no reparse point, and that file's id,
// size and last write), so every link to one file lists alike.
struct ListedFile {
  ULONGLONG id = 0;
  ULONGLONG size = 0;
  ULONGLONG written = 0;
  // 0 where the file system gives no ids, all ones where an id does not fit
  // in 64 bits (ReFS): the files are told apart then by a look alone.
  bool HasId() const { return id != 0 && id != ~0ull; }
  bool operator==(const ListedFile& other) const
  {
    return id == other.id && size == other.size && written == other.written;
  }
};

struct ListedFileHash {
  size_t operator()(const ListedFile& file) const
  {
    return std::hash<ULONGLONG>()(file.id ^ (file.size << 17) ^ (file.written >> 3));
  }
};

// A name the listing found: a temporary file of another process.
struct Candidate {
  std::wstring name;
  DWORD process = 0;
  ListedFile file;
};

bool SameSystemName(const std::wstring& a, const std::wstring& b)
{
  return CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(), static_cast<int>(b.size()), TRUE) ==
         CSTR_EQUAL;
}

// One sweep of one folder: its folder opened once, listed and named
// through that one handle, and what it learnt of the processes of the names
// it met and of the files its links lead to.
class FolderSweep {
 public:
  explicit FolderSweep(const std::wstring& base) : m_base(base) {}

  // The temporary files of targetPattern in the folder, of processes other
  // than this one, with what the listing tells of each file. False when the
  // folder cannot be listed or the end of the process stopped the listing.
  bool ListCandidates(const std::wstring& mask, const wchar_t* targetPattern, std::vector<Candidate>& candidates)
  {
    // NtQueryDirectoryFile: the listing of the folder's handle with the ids
    // of the files, matched by the file system against the mask as
    // FindFirstFileW matches it (so what does not match costs next to
    // nothing), in pieces of kListingBytes.
    struct CountedText {
      USHORT length, capacity;
      const wchar_t* buffer;
    };
    struct IoStatus {
      void* status;
      ULONG_PTR information;
    };
    using QueryDirectoryFunction =
        LONG(WINAPI*)(HANDLE, HANDLE, void*, void*, IoStatus*, void*, ULONG, int, BOOLEAN, CountedText*, BOOLEAN);
    static const auto queryDirectory = reinterpret_cast<QueryDirectoryFunction>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtQueryDirectoryFile")));
    constexpr int kFileIdBothDirectoryInformation = 37;
    constexpr ULONG kListingBytes = 1u << 16;
    if (queryDirectory == nullptr || mask.size() * sizeof(wchar_t) > USHRT_MAX || !OpenFolder())
      return false;
    CountedText pattern = {static_cast<USHORT>(mask.size() * sizeof(wchar_t)),
                           static_cast<USHORT>(mask.size() * sizeof(wchar_t)), mask.c_str()};
    std::vector<ULONGLONG> space(kListingBytes / sizeof(ULONGLONG));
    for (bool first = true;; first = false) {
      if (g_sweepStopping.load())
        return false;
      IoStatus io = {};
      // The end of the listing, and a mask that no name matches, answer as
      // failures do.
      if (queryDirectory(m_folder.Get(), nullptr, nullptr, nullptr, &io, space.data(), kListingBytes,
                         kFileIdBothDirectoryInformation, FALSE, first ? &pattern : nullptr, first) < 0)
        return true;
      const char* at = reinterpret_cast<const char*>(space.data());
      for (;;) {
        const auto* entry = reinterpret_cast<const FILE_ID_BOTH_DIR_INFO*>(at);
        Take(*entry, targetPattern, candidates);
        if (entry->NextEntryOffset == 0)
          break;
        at += entry->NextEntryOffset;
      }
    }
  }

  // Whether the entry goes without a look: a name this process found to be
  // a link before, or one that lists as the file a link of this sweep leads
  // to (that file itself, an entry of the folder, aside). Every link to one
  // file costs a sweep one look, however many there are.
  bool PassesOver(const Candidate& candidate)
  {
    if (!FolderName())
      return false;
    if (candidate.file.HasId()) {
      const auto linked = m_linkedFiles.find(candidate.file);
      if (linked != m_linkedFiles.end() && !SameSystemName(linked->second, m_folderName + candidate.name))
        return true;
    }
    const std::wstring key = PassedOverKey(m_folderName, candidate.name);
    PassedOver& passed = PassedOverNames();
    std::lock_guard<std::mutex> hold(passed.lock);
    return passed.names.count(key) != 0;
  }

  // Deletes the entry when it is a file of its own in the folder. A link of
  // that name is left alone: deleting by its name would delete the file it
  // leads to (Wine does), wherever that is. The handle that was checked is
  // the one deleted through, so the file checked is the file deleted.
  void DeleteStaleSave(const Candidate& candidate)
  {
    const SetInformationCall setInformation = FileInformationSetter();
    if (setInformation == nullptr) {
      DeleteFileW((m_base + candidate.name).c_str());
      return;
    }
    if (!FolderName())
      return;
    CFileHandle file(CreateFileW((m_base + candidate.name).c_str(), DELETE,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                 FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!file.IsOpen())
      return;
    const std::wstring actual = SystemNameOf(file.Get());
    if (actual.empty())
      return;
    if (SameSystemName(m_folderName + candidate.name, actual)) {
      FILE_DISPOSITION_INFO disposition = {TRUE};
      setInformation(file.Get(), FileDispositionInfo, &disposition, sizeof disposition);
      return;
    }
    {
      PassedOver& passed = PassedOverNames();
      std::lock_guard<std::mutex> hold(passed.lock);
      passed.names.insert(PassedOverKey(m_folderName, candidate.name));
    }
    if (candidate.file.HasId())
      m_linkedFiles.emplace(candidate.file, actual);
  }

  // Whether the process has ended, asked once a sweep for each process.
  bool HasEnded(DWORD process)
  {
    const auto known = m_ended.find(process);
    if (known != m_ended.end())
      return known->second;
    const bool ended = HasProcessEnded(process);
    m_ended.emplace(process, ended);
    return ended;
  }

 private:
  // Keeps the listed entry when it is a candidate: a file (a folder or a
  // reparse point is none), exactly a temporary name of the target (the
  // mask also matches short names and looser forms), of another process.
  static void Take(const FILE_ID_BOTH_DIR_INFO& entry, const wchar_t* targetPattern, std::vector<Candidate>& candidates)
  {
    if (entry.FileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT))
      return;
    Candidate candidate;
    std::wstring targetPart;
    candidate.name.assign(entry.FileName, entry.FileNameLength / sizeof(wchar_t));
    if (!ReadTemporarySaveName(candidate.name, targetPart, candidate.process) ||
        !MatchesTarget(targetPart, targetPattern) || candidate.process == GetCurrentProcessId())
      return;
    candidate.file.id = static_cast<ULONGLONG>(entry.FileId.QuadPart);
    candidate.file.size = static_cast<ULONGLONG>(entry.EndOfFile.QuadPart);
    candidate.file.written = static_cast<ULONGLONG>(entry.LastWriteTime.QuadPart);
    candidates.push_back(std::move(candidate));
  }

  bool OpenFolder()
  {
    if (!m_folder.IsOpen())
      m_folder.Reset(CreateFileW(m_base.c_str(), FILE_LIST_DIRECTORY,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                 FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    return m_folder.IsOpen();
  }

  // The system's name of the folder, asked once a sweep.
  bool FolderName()
  {
    if (m_named)
      return !m_folderName.empty();
    m_named = true;
    if (!OpenFolder())
      return false;
    m_folderName = SystemNameOf(m_folder.Get());
    if (!m_folderName.empty() && m_folderName.back() != L'\\')
      m_folderName += L'\\';
    return !m_folderName.empty();
  }

  std::wstring m_base;
  // Held open while the sweep runs, so the name stays the folder's.
  CFileHandle m_folder;
  bool m_named = false;
  std::wstring m_folderName;
  std::unordered_map<DWORD, bool> m_ended;
  // What the links this sweep looked at list as, and the system's name of
  // the file each leads to.
  std::unordered_map<ListedFile, std::wstring, ListedFileHash> m_linkedFiles;
};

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

// Names in the order the sweeps take them: ordinal, letter case aside.
int CompareNames(const std::wstring& a, const std::wstring& b)
{
  return CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(), static_cast<int>(b.size()), TRUE) -
         CSTR_EQUAL;
}

// Where the sweeps of each folder and pattern stopped, kept for the user
// across processes: the name of the last entry a sweep stopped by the end of
// its process had taken, so that the next one takes up after it and no
// sweep spends its time on the links an earlier one passed over.
constexpr wchar_t kBookmarkKey[] = L"Software\\Tovelin\\Stale saves";

// A sweep stops after this many looks at entries, as at the end of its
// process. For the tests of sweeps taken up by the next.
std::atomic<size_t> g_lookLimit{SIZE_MAX};

std::wstring SweepKey(const std::wstring& base, const wchar_t* pattern)
{
  std::wstring key = base + pattern;
  CharLowerBuffW(&key[0], static_cast<DWORD>(key.size()));
  return key;
}

std::wstring ReadSweepBookmark(const std::wstring& key)
{
  HKEY bookmarks = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, kBookmarkKey, 0, KEY_QUERY_VALUE, &bookmarks) != ERROR_SUCCESS)
    return std::wstring();
  wchar_t name[kLongestSaveName + 2] = L"";
  DWORD type = 0, bytes = sizeof name - sizeof(wchar_t);
  const LONG read = RegQueryValueExW(bookmarks, key.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(name), &bytes);
  RegCloseKey(bookmarks);
  if (read != ERROR_SUCCESS || type != REG_SZ)
    return std::wstring();
  name[bytes / sizeof(wchar_t)] = L'\0';
  return name;
}

// Keeps name as where the sweep of key stopped; an empty name forgets it.
void WriteSweepBookmark(const std::wstring& key, const std::wstring& name)
{
  HKEY bookmarks = nullptr;
  if (name.empty()) {
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kBookmarkKey, 0, KEY_SET_VALUE, &bookmarks) == ERROR_SUCCESS) {
      RegDeleteValueW(bookmarks, key.c_str());
      RegCloseKey(bookmarks);
    }
    return;
  }
  if (RegCreateKeyExW(HKEY_CURRENT_USER, kBookmarkKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &bookmarks, nullptr) !=
      ERROR_SUCCESS)
    return;
  RegSetValueExW(bookmarks, key.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(name.c_str()),
                 static_cast<DWORD>((name.size() + 1) * sizeof(wchar_t)));
  RegCloseKey(bookmarks);
}

}  // namespace

void RemoveStaleSaveFiles(const std::wstring& folder, const wchar_t* targetPattern)
{
  // A process on its way out starts no listing: the end waits for the sweep.
  if (folder.empty() || targetPattern == nullptr || targetPattern[0] == L'\0' || g_sweepStopping.load())
    return;
  const std::wstring base = WithTrailingBackslash(folder);
  // A long target name stands shortened in its temporary names.
  const std::wstring searched = targetPattern[0] == L'*' ? std::wstring(targetPattern) : SaveTargetPart(targetPattern);
  // The names first, with what the listing tells of their files, which
  // costs nothing but the listing: the looks at their entries are what
  // costs.
  FolderSweep sweep(base);
  std::vector<Candidate> candidates;
  if (!sweep.ListCandidates(searched + L".*-*.tmp", targetPattern, candidates))
    return;
  if (candidates.empty() || g_sweepStopping.load())
    return;
  // In the order of their names, from the one after where the last sweep of
  // this folder stopped (in this process or an earlier one), round to it.
  std::sort(candidates.begin(), candidates.end(),
            [](const Candidate& a, const Candidate& b) { return CompareNames(a.name, b.name) < 0; });
  if (g_sweepStopping.load())
    return;
  const std::wstring key = SweepKey(base, targetPattern);
  const std::wstring stoppedAt = ReadSweepBookmark(key);
  size_t start = 0;
  if (!stoppedAt.empty()) {
    while (start < candidates.size() && CompareNames(candidates[start].name, stoppedAt) <= 0)
      ++start;
  }
  size_t looks = 0;
  const size_t lookLimit = g_lookLimit.load();
  for (size_t i = 0; i < candidates.size(); ++i) {
    const Candidate& candidate = candidates[(start + i) % candidates.size()];
    if (g_sweepStopping.load() || looks >= lookLimit) {
      // Where the next sweep of the folder takes up; a sweep that took no
      // entry leaves the place kept as it is, without a write.
      if (i == 0)
        return;
      const Candidate& last = candidates[(start + i - 1) % candidates.size()];
      if (CompareNames(last.name, stoppedAt) != 0)
        WriteSweepBookmark(key, last.name);
      return;
    }
    // What costs nothing first: a process is asked for only where the
    // entry is not passed over.
    if (sweep.PassesOver(candidate) || !sweep.HasEnded(candidate.process))
      continue;
    sweep.DeleteStaleSave(candidate);
    ++looks;
  }
  if (!stoppedAt.empty())
    WriteSweepBookmark(key, std::wstring());
}

void SetStaleSaveLookLimit(size_t looks) { g_lookLimit.store(looks); }

void RemoveStaleSaveFilesBeside(const std::wstring& target)
{
  const size_t slash = target.find_last_of(L'\\');
  if (slash == std::wstring::npos || slash + 1 >= target.size())
    return;
  RemoveStaleSaveFiles(target.substr(0, slash), target.c_str() + slash + 1);
}

void RemoveStaleSaveFilesSoon(const std::wstring& folder, const std::wstring& targetPattern)
{
  // Once the process ends, no sweep is started: none would get far.
  if (folder.empty() || targetPattern.empty() || g_sweepStopping.load())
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
