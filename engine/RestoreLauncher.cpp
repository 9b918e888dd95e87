#include "RestoreLauncher.h"

#include "BackupSetFile.h"
#include "PathUtil.h"

namespace {

constexpr wchar_t kRestoreProgram[] = L"uFaldor.exe";

std::wstring InFolder(std::wstring folder, const wchar_t* name)
{
  if (!folder.empty() && folder.back() != L'\\')
    folder += L'\\';
  return folder + name;
}

}  // namespace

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
  std::wstring program;
  if (saveTo && saveTo[0] && IsExistingFile(InFolder(saveTo, kRestoreProgram).c_str())) {
    program = InFolder(saveTo, kRestoreProgram);
  } else {
    std::wstring folder;
    if (GetAppFolderStr(folder) && IsExistingFile(InFolder(folder, kRestoreProgram).c_str()))
      program = InFolder(folder, kRestoreProgram);
  }
  if (program.empty())
    return 0;
  std::wstring commandLine = MakeRestoreCommandLine(backupSetFile);
  if (commandLine.empty())
    return 0;
  return LaunchProgram(program.c_str(), commandLine.c_str(), 0) ? 1 : 0;
}

int LaunchRestoreProgram(const BackupSetRecord& record)
{
  return LaunchRestoreProgram(record.saveTo, record.destDudFile);
}
