// The application object's category selection and the stored options of both
// category sets. UI thread.
#include "BackupApp.h"

#include <algorithm>

#include "ApplicationStores.h"
#include "CategorySet.h"
#include "DriveSettings.h"

namespace {

constexpr int kQuickSet = 0;
constexpr int kPersonalSet = 1;

// What the options of one set store: its disks as a letter mask and its folder
// options; the mask is taken as stored when read back.
BackupDriveSetting DriveSettingOf(const CategorySet& set)
{
  BackupDriveSetting setting;
  BackupDriveSetting::Init(setting);
  setting.programFolderSelected = set.programFolderSelected;
  setting.windowsFolderSelected = set.windowsFolderSelected;
  setting.excludeSmallSelected = set.excludeSmallSelected;
  setting.extraOption = set.extraOption;
  setting.driveMask = 0;
  for (const CategoryDiskEntry& disk : set.disks) {
    if (!disk.selected || disk.root.empty())
      continue;
    wchar_t letter[2] = {disk.root[0], L'\0'};
    CharUpperW(letter);
    if (letter[0] >= L'A' && letter[0] <= L'Z')
      setting.driveMask |= 1u << (letter[0] - L'A');
  }
  setting.mode = kDriveMaskAsStored;
  return setting;
}

void AddSetOptionKeys(const CategorySet& set, int kind, std::vector<ProfileKeyValue>& keys)
{
  for (ProfileKeyValue& key : BackupDriveSettingKeys(kind, DriveSettingOf(set)))
    keys.push_back(std::move(key));
  const LONGLONG minimum = set.excludeSmallSelected ? static_cast<LONGLONG>(set.excludeSmallKB) * 1024 : -1;
  for (ProfileKeyValue& key : BackupSizeLimitKeys(kind, minimum, -1))
    keys.push_back(std::move(key));
}

}  // namespace

CategorySet* CBackupApp::GetCurrentCategorySet() { return m_categories.GetCurrentCategorySet(); }

void CBackupApp::RebuildSelection() { m_categories.RebuildSelection(); }

int CBackupApp::HasSelection() { return m_categories.HasSelection(); }

int CBackupApp::IsCategorySelected(size_t index) { return m_categories.IsCategorySelected(index); }

void CBackupApp::SetCategorySelected(size_t index, int flag) { m_categories.SetCategorySelected(index, flag); }

void CBackupApp::MarkCategorySelected(size_t index, int flag) { m_categories.MarkCategorySelected(index, flag); }

int CBackupApp::LoadCategorySets()
{
  CBackupJob* job = m_job.get();
  // A set's file copied from the predefined one that could not be written
  // is told once the window is up.
  m_seedNotSaved.clear();
  for (int personal = 0; personal <= 1; ++personal) {
    std::wstring path;
    DWORD seedError = ERROR_SUCCESS;
    GetCategoriesXmlPath(path, personal ? kPersonalSet : kQuickSet, &seedError);
    if (seedError != ERROR_SUCCESS)
      AddNotSavedFile(m_seedNotSaved, path, seedError);
  }
  LoadCategoriesXml(m_selection.quickSet, kQuickSet, job);
  LoadCategoriesXml(m_selection.personalSet, kPersonalSet, job);
  // The reader sizes the job's per-category counters to the set it read last,
  // but the search counts by the index of whichever set is current: both
  // sets' categories must have a counter.
  if (job) {
    const size_t needed = std::max(m_selection.quickSet.categories.size(), m_selection.personalSet.categories.size());
    while (job->CategoryCount() < needed)
      job->AddCategoryCounter();
  }
  return 1;
}

int CBackupApp::SaveCategorySets(std::wstring* notSaved)
{
  int saved = 1;
  for (int personal = 0; personal <= 1; ++personal) {
    DWORD error = ERROR_SUCCESS;
    if (WriteCategoriesXml(personal ? m_selection.personalSet : m_selection.quickSet,
                           personal ? kPersonalSet : kQuickSet, &error))
      continue;
    saved = 0;
    if (notSaved != nullptr) {
      std::wstring path;
      GetCategoriesXmlPath(path, personal ? kPersonalSet : kQuickSet);
      AddNotSavedFile(*notSaved, path, error);
    }
  }
  return saved;
}

int CBackupApp::SaveBackupOptions(DWORD* error)
{
  return SaveBackupSettingKeys(
      BackupOptionKeys(m_selection.quickSet, m_selection.personalSet, m_selection.filters.includeMode), error);
}

std::vector<ProfileKeyValue> BackupOptionKeys(const CategorySet& quick, const CategorySet& personal, int includeMode)
{
  std::vector<ProfileKeyValue> keys;
  AddSetOptionKeys(quick, kQuickSet, keys);
  AddSetOptionKeys(personal, kPersonalSet, keys);
  for (ProfileKeyValue& key : IncludeModeKeys(includeMode))
    keys.push_back(std::move(key));
  return keys;
}
