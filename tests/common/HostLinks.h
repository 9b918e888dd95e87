// Links made from the host side, for the tests and benches of saves among
// planted names. Wine's own CreateSymbolicLinkW answers success and makes
// nothing; a host program run through Wine makes a real link, which Wine
// then follows like a plain file. Outside Wine nothing of this is had, and
// HostPath answers "".
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace host_links {

// The host's path of a Windows path; "" when there is no host.
inline std::string HostPath(const std::wstring& path)
{
  using HostPathOf = char*(CDECL*)(LPCWSTR);
  static const auto hostPathOf = reinterpret_cast<HostPathOf>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
  if (hostPathOf == nullptr)
    return std::string();
  char* host = hostPathOf(path.c_str());
  if (host == nullptr)
    return std::string();
  std::string text(host);
  HeapFree(GetProcessHeap(), 0, host);
  return text;
}

// Runs a host program ("ln", "sh", "python3") with the arguments and waits
// for it; true when it ran and answered 0.
inline bool RunHost(std::vector<std::string> arguments)
{
  using HostSpawn = LONG(CDECL*)(char* const argv[], int wait);
  static const auto spawn = reinterpret_cast<HostSpawn>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "__wine_unix_spawnvp")));
  if (spawn == nullptr)
    return false;
  std::vector<char*> argv;
  for (std::string& argument : arguments)
    argv.push_back(&argument[0]);
  argv.push_back(nullptr);
  return spawn(argv.data(), 1) == 0;
}

// A symbolic link at link leading to target.
inline bool MakeLink(const std::wstring& link, const std::wstring& target)
{
  const std::string hostLink = HostPath(link), hostTarget = HostPath(target);
  return !hostLink.empty() && !hostTarget.empty() && RunHost({"ln", "-s", hostTarget, hostLink});
}

// count links in folder, "<file>.<first + i>-<i>.tmp" for i from 0, each
// leading to target: names of the clean-up's form, of processes that are not
// there.
inline bool PlantLinks(const std::wstring& folder, const std::wstring& file, unsigned long first, unsigned long count,
                       const std::wstring& target)
{
  const std::string script =
      "import os, sys\n"
      "folder, name, first, count, target = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4]), sys.argv[5]\n"
      "for i in range(count):\n"
      "    os.symlink(target, os.path.join(folder, '%s.%d-%d.tmp' % (name, first + i, i)))\n";
  return RunHost({"python3", "-c", script, HostPath(folder), std::string(file.begin(), file.end()),
                  std::to_string(first), std::to_string(count), HostPath(target)});
}

// count links in folder named as PlantLinks names them, each leading to a
// file of its own made for it in there, "user-<i>.txt" holding "file <i>".
inline bool PlantLinksToFilesOfTheirOwn(const std::wstring& folder, const std::wstring& file, unsigned long first,
                                        unsigned long count, const std::wstring& there)
{
  const std::string script =
      "import os, sys\n"
      "folder, name, first, count, there = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4]), sys.argv[5]\n"
      "for i in range(count):\n"
      "    target = os.path.join(there, 'user-%d.txt' % i)\n"
      "    open(target, 'w').write('file %d' % i)\n"
      "    os.symlink(target, os.path.join(folder, '%s.%d-%d.tmp' % (name, first + i, i)))\n";
  return RunHost({"python3", "-c", script, HostPath(folder), std::string(file.begin(), file.end()),
                  std::to_string(first), std::to_string(count), HostPath(there)});
}

// Removes every link below folder, the links themselves: a link deleted by
// its name under Wine takes the file it leads to along.
inline bool RemoveLinksBelow(const std::wstring& folder)
{
  return RunHost({"sh", "-c", "find \"$1\" -type l -delete", "sh", HostPath(folder)});
}

}  // namespace host_links
