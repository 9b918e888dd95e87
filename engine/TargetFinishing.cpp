// Finishing a complete backup target: the marker that keeps the searcher out,
// the category set the backup was made with, and the restore kit.
#include "TargetFinishing.h"

#include <cwchar>
#include <string>

#include "BackupEngine.h"
#include "EngineApp.h"
#include "Owners.h"
#include "Files.h"
#include "Folders.h"
#include "Paths.h"
#include "Settings.h"
#include "StoredFileWrite.h"
#include "UiText.h"
#include "UiTextIds.h"

int CBackupEngine::GetCategoryFiles(std::vector<std::wstring>& files)
{
  int type = GetCurrentBackupType();
  if (!IsCategoryTask(type))
    return 1;
  std::wstring path = GetCurrentCategoriesFilePath(IsPersonalTask(type));
  if (!path.empty())
    files.push_back(path);
  return 1;
}

int CBackupEngine::FinishTarget()
{
  std::vector<std::wstring> files;
  if (!m_categoryFile)
    GetCategoryFiles(files);
  else if (!m_categoryFile->empty())
    files.push_back(*m_categoryFile);
  TargetShortfall shortfall;
  m_finishedWhole = FinishBackupTarget(files.empty() ? L"" : files.front().c_str(), m_target, &shortfall) != 0;
  if (m_runRecord)
    m_runRecord->targetShortfall = shortfall;
  return 1;
}

namespace {

// A marker is empty: one cluster holds it.
constexpr ULONGLONG kMarkerRoom = 4096;

// Whether the target's disk has less room than the largest file it lacks
// (the kit file's size beside the program): a copy that failed there may
// have failed for want of room; with more room it failed for another reason
// (a source that could not be read, a name that was taken).
bool LacksRoomFor(const std::wstring& target, const TargetShortfall& missing)
{
  ULARGE_INTEGER free = {};
  if (!GetDiskFreeSpaceExW(target.c_str(), &free, nullptr, nullptr))
    return false;
  ULONGLONG needed = missing.marker.empty() ? 0 : kMarkerRoom;
  wchar_t folder[MAX_PATH] = L"";
  GetProgramFolder(folder, MAX_PATH);
  for (const std::wstring& file : missing.kitFiles) {
    std::wstring name = file.substr(file.find_last_of(L'\\') + 1);
    // The kit's autorun file has a name of its own beside the program.
    if (_wcsicmp(name.c_str(), L"Autorun.inf") == 0)
      name = L"RestoreAutorun.dat";
    const ULONGLONG size = GetFileSize64(JoinPath(folder, name).c_str());
    needed = size > needed ? size : needed;
  }
  return free.QuadPart < needed;
}

}  // namespace

int FinishBackupTarget(const wchar_t* categoryFile, const wchar_t* targetFolder, TargetShortfall* shortfall)
{
  TargetShortfall missing;
  const std::wstring target = targetFolder ? targetFolder : L"";
  // A run that copied nothing has not made its target folder yet.
  if (targetFolder && targetFolder[0] && !IsDirectory(targetFolder))
    CreateDirectoryPath(targetFolder);
  if (BackupTargetsAreMarked()) {
    const std::wstring marker = JoinPath(target, kBackupMarkerName);
    StoredFileLook look;
    if (IsProductSettingOn(settings::kHideBackupedFlag))
      look.attributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
    // Made new and renamed onto the name, so a marker of an earlier backup
    // (hidden and system or not) is replaced and a link there never followed.
    // Without its marker a later search takes the backup for the user's own files.
    if (!WriteStoredFile(marker.c_str(), std::string(), look, nullptr))
      missing.marker = marker;
  }
  if (IsProductSettingOn(settings::kCopyCategories) && categoryFile && categoryFile[0]) {
    // A copy cut short by a full target would restore a category set that
    // is not the one the backup was made with.
    const std::wstring copy = JoinPath(target, kCategoryCopyName);
    if (!CopyStoredFile(categoryFile, copy.c_str()) && IsExistingFile(categoryFile))
      missing.categoryCopy = copy;
  }
  if (IsProductSettingOn(settings::kCopyRestore))
    CopyRestoreKit(targetFolder, nullptr, &missing.kitFiles);
  if (!missing.Whole())
    missing.targetFull = LacksRoomFor(target, missing);
  const bool whole = missing.Whole();
  if (shortfall)
    *shortfall = std::move(missing);
  return whole ? 1 : 0;
}

std::vector<TargetShortfallPart> TargetShortfallParts(const TargetShortfall& shortfall)
{
  std::vector<TargetShortfallPart> parts;
  if (!shortfall.kitFiles.empty())
    parts.push_back({LoadUiText(shortfall.targetFull ? kRunKitFailedFullText : kRunKitFailedText), shortfall.kitFiles});
  if (!shortfall.marker.empty())
    parts.push_back(
        {LoadUiText(shortfall.targetFull ? kRunMarkerFailedFullText : kRunMarkerFailedText), {shortfall.marker}});
  if (!shortfall.categoryCopy.empty())
    parts.push_back({LoadUiText(kRunCategoryCopyFailedText), {shortfall.categoryCopy}});
  return parts;
}

std::vector<std::wstring> DescribeTargetShortfall(const TargetShortfall& shortfall)
{
  std::vector<std::wstring> lines;
  for (const TargetShortfallPart& part : TargetShortfallParts(shortfall)) {
    lines.push_back(part.text);
    lines.insert(lines.end(), part.paths.begin(), part.paths.end());
  }
  return lines;
}

int CopyRestoreKit(const wchar_t* targetFolder, const wchar_t* sourceFolder, std::vector<std::wstring>* missing)
{
  std::wstring from;
  if (sourceFolder) {
    from = sourceFolder;
  } else {
    wchar_t folder[MAX_PATH] = L"";
    GetProgramFolder(folder, MAX_PATH);
    from = folder;
  }
  if (!IsExistingFile(JoinPath(from, L"uFaldor.exe").c_str()))
    return 1;
  static const wchar_t* const kKit[][2] = {
      {L"RestoreAutorun.dat", L"Autorun.inf"}, {L"uFaldor.exe", L"uFaldor.exe"}, {L"unicows.dll", L"unicows.dll"},
      {L"FaldorRes.dll", L"FaldorRes.dll"},    {L"msvcp60.dll", L"msvcp60.dll"},
  };
  int whole = 1;
  for (const auto& file : kKit) {
    const std::wstring source = JoinPath(from, file[0]);
    const std::wstring target = JoinPath(targetFolder ? targetFolder : L"", file[1]);
    if (CopyStoredFile(source.c_str(), target.c_str()))
      continue;
    // A kit file that is missing beside the program is not part of this kit;
    // one that could not be written (a full target) leaves the target's
    // earlier file, never a broken copy.
    if (!IsExistingFile(source.c_str()))
      continue;
    whole = 0;
    if (missing)
      missing->push_back(target);
  }
  return whole;
}
