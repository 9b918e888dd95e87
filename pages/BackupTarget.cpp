#include "BackupTarget.h"

#include "GeneralDialog.h"
#include "PageHandlers.h"
#include "PathUtil.h"
#include "UiText.h"

#include <cwctype>
#include <vector>

namespace {

constexpr int kMaxNumberedNames = 10000;

std::wstring WithBackslash(const std::wstring& folder)
{
  if (!folder.empty() && folder.back() != L'\\' && folder.back() != L'/')
    return folder + L"\\";
  return folder;
}

std::wstring ParentOf(const std::wstring& folder)
{
  std::wstring text = folder;
  while (!text.empty() && (text.back() == L'\\' || text.back() == L'/'))
    text.pop_back();
  const size_t slash = text.find_last_of(L"\\/");
  return slash == std::wstring::npos ? std::wstring() : text.substr(0, slash);
}

bool Exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// The root of an absolute folder path: "X:\" or "\\server\share\".
std::wstring RootOf(const std::wstring& folder)
{
  if (folder.size() >= 3 && folder[1] == L':')
    return folder.substr(0, 2) + L"\\";
  const size_t share = folder.find(L'\\', 2);
  if (share == std::wstring::npos)
    return WithBackslash(folder);
  const size_t end = folder.find(L'\\', share + 1);
  return WithBackslash(end == std::wstring::npos ? folder : folder.substr(0, end));
}

// The outermost missing folder of path (empty when path exists).
std::wstring OutermostMissing(const std::wstring& path)
{
  std::wstring missing;
  for (std::wstring folder = path; !folder.empty() && !Exists(folder); folder = ParentOf(folder)) {
    missing = folder;
    if (folder.size() <= 3)
      break;
  }
  return missing;
}

}  // namespace

int IsAbsoluteFolderPath(const std::wstring& folder)
{
  if (folder.size() >= 3 && std::iswalpha(folder[0]) && folder[1] == L':' && (folder[2] == L'\\' || folder[2] == L'/'))
    return 1;
  // "\\server\share" with both parts named.
  if (folder.size() > 4 && folder[0] == L'\\' && folder[1] == L'\\') {
    const size_t share = folder.find(L'\\', 2);
    return share != std::wstring::npos && share > 2 && share + 1 < folder.size() ? 1 : 0;
  }
  return 0;
}

int FindUnusedFolderName(const std::wstring& destination, const std::wstring& name, std::wstring& folder)
{
  const std::wstring base = WithBackslash(destination);
  std::wstring candidate = base + name;
  for (int counter = 0; Exists(candidate); ++counter) {
    if (counter >= kMaxNumberedNames)
      return 0;
    candidate = base + name + std::to_wstring(counter);
  }
  folder = candidate;
  return 1;
}

int PrepareBackupTarget(HWND owner, const std::wstring& destination, const std::wstring& name, ULONGLONG neededBytes,
                        BackupTargetPlan& plan)
{
  plan = BackupTargetPlan();
  if (name.empty()) {
    ShowMessageById(kEmptyNameText, owner, kMsgStyleError);
    return 0;
  }
  if (!IsAbsoluteFolderPath(destination)) {
    ShowMessageById(kRelativeDestinationText, owner, kMsgStyleError);
    return 0;
  }
  // A drive or share that is not there has no free space to tell of: no
  // folder can be made on it.
  if (!IsDirectory(RootOf(destination).c_str())) {
    ShowMessageById(kTargetNotCreatedText, owner, kMsgStyleError);
    return 0;
  }
  if (IsDirectory(destination.c_str()) && IsFolderReadOnly(destination.c_str())) {
    ShowMessageById(kNotWritableText, owner, kMsgStyleWarning);
    return 0;
  }
  std::wstring folder;
  if (!FindUnusedFolderName(destination, name, folder)) {
    ShowMessageById(kTargetNotCreatedText, owner, kMsgStyleError);
    return 0;
  }
  const std::wstring wanted = WithBackslash(destination) + name;
  if (_wcsicmp(folder.c_str(), wanted.c_str()) != 0) {
    const std::wstring proposed = folder.substr(WithBackslash(destination).size());
    // Only Yes takes the numbered name; No or a closed message ends.
    const std::wstring question = FillTextFormat(LoadUiText(kNameUsedText), {wanted, proposed});
    if (ShowMessageText(question.c_str(), owner, kMsgStyleQuestion) != 0)
      return 0;
  }
  // Nothing is made before the space is known to suffice.
  if (!HasFreeSpace(destination.c_str(), neededBytes)) {
    ShowMessageById(kNoFreeSpaceText, owner, kMsgStyleWarning);
    return 0;
  }
  plan.target = folder;
  plan.firstCreated = OutermostMissing(folder);
  if (CreateDirectoryPath(folder.c_str()) != 0 || !IsDirectory(folder.c_str())) {
    RemoveCreatedFolders(plan);
    plan = BackupTargetPlan();
    ShowMessageById(kTargetNotCreatedText, owner, kMsgStyleError);
    return 0;
  }
  return 1;
}

void RemoveCreatedFolders(const BackupTargetPlan& plan)
{
  if (plan.firstCreated.empty() || plan.target.size() < plan.firstCreated.size())
    return;
  // Innermost first; RemoveDirectoryW leaves any folder that is not empty.
  for (std::wstring folder = plan.target; folder.size() >= plan.firstCreated.size(); folder = ParentOf(folder)) {
    RemoveDirectoryW(folder.c_str());
    if (_wcsicmp(folder.c_str(), plan.firstCreated.c_str()) == 0)
      break;
  }
}
