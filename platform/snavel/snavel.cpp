// Shadow-copy stand-in: snapshot sets over a folder of file images, with
// steps that a test can make fail (see uSnavel.h).
#include "uSnavel.h"

#include <owners/HandleOwners.h>

#include <cwchar>
#include <memory>
#include <mutex>
#include <set>
#include <string>

namespace {

// The two flags enforce the order of calls: ready must be set before volumes can be added or the
// set created, and created before a file can be looked up. Letters are stored in upper case, so
// "d:" and "D:" count as one volume.
struct SnapshotSet {
  bool ready = false;
  bool created = false;
  std::set<wchar_t> volumes;  // upper-case drive letters
};

// Read afresh by each VSS_Initialize and kept until the next, so a change to the environment in
// between has no effect.
struct Config {
  std::wstring root;
  std::wstring fail;
  std::wstring log;
};

// Held by every export for its whole call; it guards the configuration, the flag and the fields of
// the sets. Log and Fails rely on the caller holding it. It is not recursive, so an export must
// not call another export.
std::mutex g_lock;
Config g_config;
bool g_initialised = false;

// An unset, empty or overlong variable gives an empty string. For a value that does not fit, the
// call returns the size needed, so n >= 1024 means the buffer holds no usable text.
std::wstring GetEnv(const wchar_t* name)
{
  wchar_t buffer[1024];
  DWORD n = GetEnvironmentVariableW(name, buffer, 1024);
  if (n == 0 || n >= 1024)
    return std::wstring();
  return std::wstring(buffer, n);
}

// Opens and closes the file for each line. A log that cannot be opened is skipped and does not
// change the result of the step.
void Log(const wchar_t* step, const std::wstring& argument = std::wstring())
{
  if (g_config.log.empty())
    return;
  std::wstring line = std::wstring(UV_SNAVEL_FLAVOUR) + L" " + step;
  if (!argument.empty())
    line += L" " + argument;
  line += L"\r\n";
  CFileHandle file(CreateFileW(g_config.log.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                               OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file)
    return;
  // The length is passed explicitly, so the byte count has no terminating null and none reaches
  // the file.
  int bytes =
      WideCharToMultiByte(CP_UTF8, 0, line.c_str(), static_cast<int>(line.size()), nullptr, 0, nullptr, nullptr);
  std::string utf8(bytes, '\0');
  WideCharToMultiByte(CP_UTF8, 0, line.c_str(), static_cast<int>(line.size()), utf8.data(), bytes, nullptr, nullptr);
  DWORD written = 0;
  WriteFile(file.Get(), utf8.data(), static_cast<DWORD>(utf8.size()), &written, nullptr);
}

// Compares the whole name without regard to case, so one setting fails one step; an empty setting
// matches no step.
bool Fails(const wchar_t* step) { return _wcsicmp(g_config.fail.c_str(), step) == 0; }

SnapshotSet* AsSet(void* handle) { return static_cast<SnapshotSet*>(handle); }

}  // namespace

extern "C" {

int WINAPI VSS_Initialize()
{
  std::lock_guard<std::mutex> hold(g_lock);
  g_config.root = GetEnv(L"UV_SNAVEL_ROOT");
  if (g_config.root.empty()) {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    g_config.root = std::wstring(temp) + L"uSnavel";
  }
  // VSS_GetFileInShadow adds its own backslash after the root.
  if (!g_config.root.empty() && g_config.root.back() == L'\\')
    g_config.root.pop_back();
  g_config.fail = GetEnv(L"UV_SNAVEL_FAIL");
  g_config.log = GetEnv(L"UV_SNAVEL_LOG");
  // Logged once the log path is known but before the failure check, so a call made to fail leaves
  // a line too.
  Log(L"Initialize");
  if (Fails(L"Initialize"))
    return 0;
  g_initialised = true;
  return 1;
}

void* WINAPI VSS_CreateSnapshotSetClinet()
{
  std::lock_guard<std::mutex> hold(g_lock);
  Log(L"CreateSnapshotSetClinet");
  if (!g_initialised || Fails(L"CreateSnapshotSetClinet"))
    return nullptr;
  // The caller holds the set as a plain pointer until VSS_CloseAllSnapshots deletes it.
  return new SnapshotSet;
}

int WINAPI VSS_SnapshotSetInit(void* set)
{
  std::lock_guard<std::mutex> hold(g_lock);
  Log(L"SnapshotSetInit");
  if (!set || Fails(L"SnapshotSetInit"))
    return 0;
  AsSet(set)->ready = true;
  return 1;
}

int WINAPI VSS_AddSnapshotSetVolume(void* set, const wchar_t* volumeRoot)
{
  std::lock_guard<std::mutex> hold(g_lock);
  std::wstring root = volumeRoot ? volumeRoot : L"";
  Log(L"AddSnapshotSetVolume", root);
  if (!set || !AsSet(set)->ready || root.size() < 2 || root[1] != L':')
    return 0;
  wchar_t letter = static_cast<wchar_t>(towupper(root[0]));
  // For "d:\" the second name tried is "AddSnapshotSetVolume:D", which fails that drive and leaves
  // the others working.
  if (Fails(L"AddSnapshotSetVolume") || Fails((L"AddSnapshotSetVolume:" + std::wstring(1, letter)).c_str()))
    return 0;
  AsSet(set)->volumes.insert(letter);
  return 1;
}

int WINAPI VSS_CreateSnapshotSet(void* set)
{
  std::lock_guard<std::mutex> hold(g_lock);
  Log(L"CreateSnapshotSet");
  if (!set || !AsSet(set)->ready || AsSet(set)->volumes.empty() || Fails(L"CreateSnapshotSet"))
    return 0;
  AsSet(set)->created = true;
  return 1;
}

int WINAPI VSS_GetFileInShadow(void* set, const wchar_t* source, wchar_t* out)
{
  std::lock_guard<std::mutex> hold(g_lock);
  std::wstring path = source ? source : L"";
  Log(L"GetFileInShadow", path);
  if (!set || !out || !AsSet(set)->created || Fails(L"GetFileInShadow"))
    return 0;
  if (path.size() < 3 || path[1] != L':' || path[2] != L'\\')
    return 0;
  wchar_t letter = static_cast<wchar_t>(towupper(path[0]));
  if (AsSet(set)->volumes.count(letter) == 0)
    return 0;
  // With root T:\snap, D:\a\f.txt becomes T:\snap\D\a\f.txt; substr(2) drops the drive and colon
  // but keeps the backslash.
  std::wstring image = g_config.root + L"\\" + std::wstring(1, letter) + path.substr(2);
  // The size leaves out the terminating null, so 260 characters are the most that fit the caller's
  // 261.
  if (image.size() >= static_cast<size_t>(kShadowPathCapacity))
    return 0;
  DWORD attributes = GetFileAttributesW(image.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY))
    return 0;
  wcscpy(out, image.c_str());
  return 1;
}

int WINAPI VSS_CloseAllSnapshots(void* set)
{
  std::lock_guard<std::mutex> hold(g_lock);
  Log(L"CloseAllSnapshots");
  // The pointer is invalid from here on; deleting null does nothing.
  delete AsSet(set);
  return 1;
}

int WINAPI VSS_Uninitialize()
{
  std::lock_guard<std::mutex> hold(g_lock);
  Log(L"Uninitialize");
  // This only stops new sets from being made; sets already handed out keep working until they are
  // closed.
  g_initialised = false;
  return 1;
}

}  // extern "C"
