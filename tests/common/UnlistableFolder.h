// A folder that the work of a test cannot list, as a folder the user has no
// right to list. The tests run under Wine, which answers from the Linux side:
// the folder's Linux twin loses every right, and since the tests run as root,
// who may read anything, the work runs on a thread that has given up root's
// rights to read and search past those of a file (and the programs it starts
// inherit that). Both are Linux system calls made straight from the test.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <thread>

namespace unlistable {

namespace detail {

// Linux x86-64 system call numbers and the capabilities concerned.
constexpr long long kSysChmod = 90;
constexpr long long kSysCapGet = 125;
constexpr long long kSysCapSet = 126;
constexpr long long kSysPrctl = 157;
constexpr long long kPrCapBsetDrop = 24;
constexpr uint32_t kCapabilityVersion3 = 0x20080522;
constexpr int kCapDacOverride = 1;
constexpr int kCapDacReadSearch = 2;

inline long long LinuxCall(long long number, long long a, long long b, long long c = 0)
{
  long long result;
  __asm__ volatile("syscall" : "=a"(result) : "a"(number), "D"(a), "S"(b), "d"(c) : "rcx", "r11", "memory");
  return result;
}

struct CapHeader {
  uint32_t version;
  int pid;
};
struct CapData {
  uint32_t effective, permitted, inheritable;
};

// The folder's path on the Linux side (Wine's own export); empty when unknown.
inline std::string LinuxPathOf(const std::wstring& folder)
{
  using ToUnix = char*(CDECL*)(const wchar_t*);
  const auto toUnix =
      reinterpret_cast<ToUnix>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name"));
  if (!toUnix)
    return std::string();
  char* path = toUnix(folder.c_str());
  if (!path)
    return std::string();
  std::string text = path;
  HeapFree(GetProcessHeap(), 0, path);
  return text;
}

// Gives up, for the calling thread and what it starts, the rights to read and
// search past a file's own rights. True when they are gone.
inline bool DropReadOverride()
{
  CapHeader header = {kCapabilityVersion3, 0};
  CapData data[2] = {};
  if (LinuxCall(kSysCapGet, reinterpret_cast<long long>(&header), reinterpret_cast<long long>(data)) != 0)
    return false;
  const uint32_t rights = (1u << kCapDacOverride) | (1u << kCapDacReadSearch);
  // From the bounding set first (that needs the right to change it, still
  // held): a program started from here then never gets them back.
  LinuxCall(kSysPrctl, kPrCapBsetDrop, kCapDacOverride);
  LinuxCall(kSysPrctl, kPrCapBsetDrop, kCapDacReadSearch);
  data[0].effective &= ~rights;
  data[0].permitted &= ~rights;
  data[0].inheritable &= ~rights;
  return LinuxCall(kSysCapSet, reinterpret_cast<long long>(&header), reinterpret_cast<long long>(data)) == 0;
}

// Takes the rights to read and search past a file's own rights out of the
// calling thread's effective set, or puts them back (they stay permitted).
inline bool SetReadOverride(bool on)
{
  CapHeader header = {kCapabilityVersion3, 0};
  CapData data[2] = {};
  if (LinuxCall(kSysCapGet, reinterpret_cast<long long>(&header), reinterpret_cast<long long>(data)) != 0)
    return false;
  const uint32_t rights = (1u << kCapDacOverride) | (1u << kCapDacReadSearch);
  data[0].effective = on ? data[0].effective | (data[0].permitted & rights) : data[0].effective & ~rights;
  return LinuxCall(kSysCapSet, reinterpret_cast<long long>(&header), reinterpret_cast<long long>(data)) == 0;
}

}  // namespace detail

// The calling thread reads only what a user may for the guard's life (the
// threads it starts meanwhile too; the programs it starts do not).
class CScopedUserRights {
 public:
  CScopedUserRights() : m_dropped(detail::SetReadOverride(false)) {}
  ~CScopedUserRights()
  {
    if (m_dropped)
      detail::SetReadOverride(true);
  }
  CScopedUserRights(const CScopedUserRights&) = delete;
  CScopedUserRights& operator=(const CScopedUserRights&) = delete;
  bool Dropped() const { return m_dropped; }

 private:
  bool m_dropped;
};

// The folder (which exists) made unlistable for the guard's life.
class CUnlistableFolder {
 public:
  explicit CUnlistableFolder(const std::wstring& folder) : m_linux(detail::LinuxPathOf(folder))
  {
    if (!m_linux.empty())
      m_made = detail::LinuxCall(detail::kSysChmod, reinterpret_cast<long long>(m_linux.c_str()), 0) == 0;
  }
  ~CUnlistableFolder()
  {
    // The owner may always give the rights back.
    if (m_made)
      detail::LinuxCall(detail::kSysChmod, reinterpret_cast<long long>(m_linux.c_str()), 0755);
  }
  CUnlistableFolder(const CUnlistableFolder&) = delete;
  CUnlistableFolder& operator=(const CUnlistableFolder&) = delete;

  bool Made() const { return m_made; }

 private:
  std::string m_linux;
  bool m_made = false;
};

// Runs work on a thread of its own that cannot read past a file's rights,
// and waits for it. False when the thread could not give them up (work is
// not run then).
template <typename Work>
bool RunAsUser(Work work)
{
  bool dropped = false;
  std::thread runner([&] {
    dropped = detail::DropReadOverride();
    if (dropped)
      work();
  });
  runner.join();
  return dropped;
}

// What a listing of the folder answers on such a thread: ERROR_ACCESS_DENIED
// for a folder that cannot be listed, ERROR_SUCCESS when it lists.
inline DWORD ListingErrorAsUser(const std::wstring& folder)
{
  DWORD error = ERROR_SUCCESS;
  RunAsUser([&] {
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE)
      error = GetLastError();
    else
      FindClose(find);
  });
  return error;
}

}  // namespace unlistable
