#include "BackupRunSteps.h"

#include "BackupSetRecording.h"
#include "FolderBrowseDialog.h"
#include "GeneralDialog.h"
#include "PageHandlers.h"
#include "PathUtil.h"
#include "Reports.h"
#include "UiText.h"

namespace backup_steps {

namespace {

constexpr UINT kCannotCreateText = 35;
constexpr UINT kNotWritableText = 38;
constexpr UINT kNoSpaceText = 61;
constexpr UINT kDoneText = 65;
constexpr UINT kFolderExistsText = 122;

constexpr UINT kBrowseTitle = 9;
constexpr UINT kBrowseFlags = 0x51;

class CWritableFolderPicker : public CFolderBrowseDialog {
 public:
  using CFolderBrowseDialog::CFolderBrowseDialog;
  int IsFolderAcceptable(const wchar_t* path) override { return IsFolderReadOnly(path) ? 0 : 1; }
};

std::wstring WithoutTrailingBackslash(std::wstring path)
{
  while (path.size() > 3 && path.back() == L'\\')
    path.pop_back();
  return path;
}

}  // namespace

int ChooseWritableFolder(HWND owner, const std::wstring& current, std::wstring& chosen)
{
  const std::wstring title = LoadUiText(kBrowseTitle);
  CWritableFolderPicker picker(title.c_str(), current.c_str(), owner, TRUE);
  if (picker.DoModal(kBrowseFlags) != CFolderBrowseDialog::kChosen || picker.GetFolder().empty())
    return 0;
  chosen = picker.GetFolder();
  return 1;
}

int PrepareTargetFolder(HWND owner, const std::wstring& destination, const std::wstring& name, std::wstring& target)
{
  const std::wstring folder = WithoutTrailingBackslash(destination);
  CreateDirectoryPath(folder.c_str());
  if (!IsDirectory(folder.c_str())) {
    ShowMessageByIdInfo(kCannotCreateText, owner);
    return 0;
  }
  std::wstring chosen;
  if (IsFolderReadOnly(folder.c_str()) || !MakeUniqueFolderName(folder.c_str(), name.c_str(), chosen)) {
    ShowMessageById(kNotWritableText, owner, kMsgStyleWarning);
    return 0;
  }
  std::wstring base = folder;
  EnsureTrailingBackslash(base, 1);
  const std::wstring plain = base + name;
  if (_wcsicmp(chosen.c_str(), plain.c_str()) != 0) {
    const std::wstring question = FillTextFormat(LoadUiText(kFolderExistsText), {plain, chosen});
    if (ShowMessageText(question.c_str(), owner, kMsgStyleQuestion) != 0)
      return 0;
  }
  if (CreateDirectoryPath(chosen.c_str()) != 0) {
    ShowMessageByIdInfo(kCannotCreateText, owner);
    return 0;
  }
  target = chosen;
  return 1;
}

int CheckFreeSpace(HWND owner, const std::wstring& destination, ULONGLONG bytes)
{
  if (HasFreeSpace(destination.c_str(), bytes))
    return 1;
  ShowMessageById(kNoSpaceText, owner, kMsgStyleWarning);
  return 0;
}

int FinishSuccessfulRun(HWND owner, const std::wstring& target, const BackupResultRecord& result,
                        const EngineResultBlock& block, bool fullBackup, int projectKind)
{
  WriteBackupReportAndOpen(result);
  ShowMessageById(kDoneText, owner, kMsgStyleBackupDone);
  BackupSetRecord record = MakeFinishedBackupSetRecord(result, block, fullBackup, projectKind);
  if (RecordFinishedBackup(record, target.c_str()))
    return 1;
  ShowMessageById(kRecordNotSavedText, owner, kMsgStyleWarning);
  return 0;
}

}  // namespace backup_steps
