/*
 * Creates and removes files, folders and links by starting ln, mkdir and rm as separate processes,
 * so that entries can carry names ordinary Win32 paths would alter. Starting a tool doesn't wait
 * for it, so the functions here that need its effect then poll the file system until the entry
 * shows up or is gone. The listing functions return sorted names, which makes their results
 * comparable with fixed expectations.
 */
#include "../common/TestStarts.h"
#include "HostEntries.h"

#include <algorithm>

#include "../common/FolderEntries.h"
#include "../common/TestWaits.h"

namespace restoretest {

// True means only that the tool was started: its exit code is not read, so callers must wait for
// the effect themselves. Relative names in the arguments count from the folder, which is the
// working directory.
bool RunHostTool(const wchar_t* tool, const std::wstring& arguments, const std::wstring& folder)
{
  const std::wstring program = std::wstring(L"P:\\host-") + tool;
  std::wstring line = std::wstring(tool) + L" " + arguments;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!StartTestProcess(program.c_str(), &line[0], FALSE, 0, nullptr, folder.c_str(), &startup, &process))
    return false;
  if (process.hThread)
    CloseHandle(process.hThread);
  if (process.hProcess)
    CloseHandle(process.hProcess);
  return true;
}

namespace {

// The name must be a direct entry of the folder, spelled exactly as listed; a path with a
// backslash would never match.
bool WaitListed(const std::wstring& folder, const std::wstring& name)
{
  return WaitUntil(
      [&] {
        const std::vector<std::wstring> names = NamesIn(folder);
        return std::find(names.begin(), names.end(), name) != names.end();
      },
      5000);
}

}  // namespace

std::vector<std::wstring> NamesIn(const std::wstring& folder)
{
  std::vector<std::wstring> names = FolderEntryNames(folder, L"*", true);
  std::sort(names.begin(), names.end());
  return names;
}

bool HostHardLink(const std::wstring& folder, const std::wstring& existing, const std::wstring& name)
{
  return RunHostTool(L"ln", L"\"" + existing + L"\" \"" + name + L"\"", folder) && WaitListed(folder, name);
}

// Writes the bytes under a plain seed name, links the wanted name to that file and deletes the
// seed; the contents live on through the second link.
bool HostFile(const std::wstring& folder, const std::wstring& name, const std::string& bytes)
{
  constexpr wchar_t kSeed[] = L"host-file-seed";
  const std::wstring seed = WithBackslash(folder) + kSeed;
  HANDLE file = CreateFileW(seed.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE)
    return false;
  DWORD written = 0;
  const bool wrote =
      WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) && written == bytes.size();
  CloseHandle(file);
  std::wstring hostName = name;
  std::replace(hostName.begin(), hostName.end(), L'\\', L'/');
  // The prefix turns off Win32 path normalisation, which would drop trailing dots and spaces and
  // look for "a" instead of "a.".
  const std::wstring spelled = L"\\\\?\\" + WithBackslash(folder) + name;
  const bool made = wrote && RunHostTool(L"ln", std::wstring(kSeed) + L" \"" + hostName + L"\"", folder) &&
                    WaitUntil([&] { return GetFileAttributesW(spelled.c_str()) != INVALID_FILE_ATTRIBUTES; }, 5000);
  // The seed may go only after the wait, since ln runs on its own and needs it until the link
  // exists.
  DeleteFileW(seed.c_str());
  return made;
}

bool HostFolder(const std::wstring& folder, const std::wstring& name)
{
  return RunHostTool(L"mkdir", L"\"" + name + L"\"", folder) && WaitListed(folder, name);
}

// Climbs one level more than depth: depth 2 gives "../../../outside-of-drives". The result is
// relative to the folder, and empty on failure.
std::wstring HostFolderOnNoDrive(const std::wstring& folder, const std::wstring& seed, int depth)
{
  std::wstring up;
  for (int i = 0; i <= depth; ++i)
    up += L"../";
  const std::wstring outside = up + L"outside-of-drives";
  // Wine's own way in is a link of the test's own beside the seed.
  const std::wstring probe = WithBackslash(folder) + L"probe-outside";
  auto waitFor = [](const std::wstring& path, bool isFolder) {
    return WaitUntil(
        [&] {
          const DWORD attributes = GetFileAttributesW(path.c_str());
          return attributes != INVALID_FILE_ATTRIBUTES && ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) == isFolder;
        },
        5000);
  };
  // With -n an earlier probe link is itself replaced, instead of a new link being made inside the
  // folder it points to.
  if (!RunHostTool(L"mkdir", L"-p " + outside, folder) ||
      !RunHostTool(L"ln", L"-sfn " + outside + L" probe-outside", folder) || !waitFor(probe, true))
    return std::wstring();
  if (!RunHostTool(L"ln", L"-f \"" + seed + L"\" " + outside + L"/secret.txt", folder) ||
      !waitFor(probe + L"\\secret.txt", false))
    return std::wstring();
  return outside;
}

bool HostRemoveTree(const std::wstring& folder)
{
  std::wstring path = folder;
  while (!path.empty() && path.back() == L'\\')
    path.pop_back();
  const size_t slash = path.find_last_of(L'\\');
  // Refuses anything directly below a drive's root: "C:\x" has its last backslash at 2, "C:\a\b"
  // at 4.
  if (slash == std::wstring::npos || slash < 3)
    return false;
  if (!RunHostTool(L"rm", L"-rf \"" + path.substr(slash + 1) + L"\"", path.substr(0, slash + 1)))
    return false;
  return WaitUntil([&] { return GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES; }, 10000);
}

// m_remover is initialised from m_path, so the class must declare m_path first.
COwnHostFolder::COwnHostFolder(const std::wstring& base)
    : m_path(WithBackslash(base) + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(GetTickCount()) +
             L"\\"),
      m_remover(m_path)
{
  CreateDirectoryW(m_path.c_str(), nullptr);
}

namespace {

// Folders are entered but not recorded, so an empty one leaves no trace in the result.
void CollectSpelled(const std::wstring& folder, const std::wstring& relative, std::vector<std::wstring>& files)
{
  for (const FolderEntry& entry : ListFolder(folder + relative, L"*", true)) {
    if (entry.IsFolder())
      CollectSpelled(folder, relative + entry.name + L"\\", files);
    else
      files.push_back(relative + entry.name);
  }
}

}  // namespace

std::vector<std::wstring> SpelledFilesBelow(const std::wstring& folder)
{
  std::vector<std::wstring> files;
  CollectSpelled(WithBackslash(folder), L"", files);
  std::sort(files.begin(), files.end());
  return files;
}

// The target is stored as given, so a relative one counts from the folder that holds the link.
bool HostSymlink(const std::wstring& folder, const std::wstring& target, const std::wstring& name)
{
  return RunHostTool(L"ln", L"-s \"" + target + L"\" \"" + name + L"\"", folder) && WaitListed(folder, name);
}

std::vector<std::wstring> DottedNames() { return {L"...", L"....", L". .", L".. ", L" ..", L"CON.", L"a.", L"b "}; }

// mirrorTop must end in a backslash, with "files" and "dirs" already below it. On failure, made
// keeps the names finished before the failed one.
bool MakeDottedMirror(const std::wstring& mirrorTop, const std::vector<std::wstring>& names,
                      std::map<std::wstring, std::string>& made, std::wstring& failed)
{
  for (const std::wstring& name : names) {
    const std::string bytes(name.begin(), name.end());
    if (!HostFile(mirrorTop + L"files", name, "file " + bytes) || !HostFolder(mirrorTop + L"dirs", name) ||
        !HostFile(mirrorTop + L"dirs", name + L"\\in.txt", "folder " + bytes)) {
      failed = name;
      return false;
    }
    made[L"files\\" + name] = "file " + bytes;
    made[L"dirs\\" + name + L"\\in.txt"] = "folder " + bytes;
  }
  return true;
}

}  // namespace restoretest
