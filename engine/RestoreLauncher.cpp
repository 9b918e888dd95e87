#include "RestoreLauncher.h"

#include "BackupSetFile.h"
#include "Owners.h"
#include "Files.h"
#include "Paths.h"
#include "Process.h"

#include <vector>

namespace {

constexpr wchar_t kRestoreProgram[] = L"uFaldor.exe";
// What the restore program loads from its own folder: it speaks only through
// this library's texts and dialogs, so the kit's copy must be the program's
// own as much as the program is.
constexpr wchar_t kRestoreResources[] = L"FaldorRes.dll";

// The kit's copy of a file of the program folder is that same file, byte for byte.
bool IsOwnCopy(const std::wstring& kitFolder, const std::wstring& ownFolder, const wchar_t* name)
{
  const std::wstring kit = JoinPath(kitFolder, name);
  const std::wstring own = JoinPath(ownFolder, name);
  return IsExistingFile(kit.c_str()) && SameFileBytes(kit.c_str(), own.c_str());
}

// Every library in the kit's folder is the program folder's own: a library
// planted beside the program (under a system library's name) would be loaded
// from there on a system that looks in the program's folder first.
bool KitLibrariesAreOwn(const std::wstring& kitFolder, const std::wstring& ownFolder)
{
  WIN32_FIND_DATAW data;
  CFindHandle find(FindFirstFileW(JoinPath(kitFolder, L"*.dll").c_str(), &data));
  if (!find.IsOpen())
    return true;
  do {
    if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && !IsOwnCopy(kitFolder, ownFolder, data.cFileName))
      return false;
  } while (FindNextFileW(find.Get(), &data));
  return true;
}

}  // namespace

bool SameFileBytes(const wchar_t* first, const wchar_t* second)
{
  CFileHandle a(
      CreateFileW(first, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  CFileHandle b(
      CreateFileW(second, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!a.IsOpen() || !b.IsOpen())
    return false;
  LARGE_INTEGER sizeA{}, sizeB{};
  if (!GetFileSizeEx(a.Get(), &sizeA) || !GetFileSizeEx(b.Get(), &sizeB) || sizeA.QuadPart != sizeB.QuadPart)
    return false;
  std::vector<char> bufferA(65536), bufferB(65536);
  LONGLONG left = sizeA.QuadPart;
  while (left > 0) {
    const DWORD want = static_cast<DWORD>(left < 65536 ? left : 65536);
    DWORD gotA = 0, gotB = 0;
    if (!ReadFile(a.Get(), bufferA.data(), want, &gotA, nullptr) ||
        !ReadFile(b.Get(), bufferB.data(), want, &gotB, nullptr) || gotA != want || gotB != want)
      return false;
    if (memcmp(bufferA.data(), bufferB.data(), want) != 0)
      return false;
    left -= want;
  }
  return true;
}

std::wstring MakeRestoreCommandLine(const wchar_t* backupSetFile)
{
  if (!backupSetFile || !backupSetFile[0])
    return std::wstring();
  for (const wchar_t* c = backupSetFile; *c; ++c) {
    if (*c == L'"' || *c < 0x20 || *c == 0x7F)
      return std::wstring();
  }
  return std::wstring(L" /F:\"") + backupSetFile + L"\"";
}

int LaunchRestoreProgram(const wchar_t* saveTo, const wchar_t* backupSetFile)
{
  // The program's own copy is the one trusted; the kit on the backup medium
  // runs only when what it loads from there (the program and its resource
  // library) is that same program, byte for byte, since anyone who can write
  // to the medium can put files of those names there. Otherwise the own copy
  // opens the kit's backup, named on its command line.
  std::wstring folder;
  const std::wstring own = GetAppFolderStr(folder) ? JoinPath(folder, kRestoreProgram) : std::wstring();
  if (own.empty() || !IsExistingFile(own.c_str()))
    return 0;
  std::wstring program = own;
  if (saveTo && saveTo[0] && IsOwnCopy(saveTo, folder, kRestoreProgram) &&
      IsOwnCopy(saveTo, folder, kRestoreResources) && KitLibrariesAreOwn(saveTo, folder))
    program = JoinPath(saveTo, kRestoreProgram);
  std::wstring commandLine = MakeRestoreCommandLine(backupSetFile);
  if (commandLine.empty())
    return 0;
  return LaunchProgram(program.c_str(), commandLine.c_str(), 0) ? 1 : 0;
}

int LaunchRestoreProgram(const BackupSetRecord& record)
{
  return LaunchRestoreProgram(record.saveTo, record.destDudFile);
}
