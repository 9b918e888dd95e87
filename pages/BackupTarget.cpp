/*
 * Turns the engine's claim of a target folder into a dialogue with the user. PrepareBackupTarget
 * packs its arguments into a request and gives ClaimBackupTarget a question object that lives for
 * that one call. Through this object the engine asks about a numbered name or reports why no
 * target was had. Two refusals need details, so their texts are built from the name or the
 * destination; the others are looked up as a text id.
 */
#include "BackupTarget.h"

#include "GeneralDialog.h"
#include "PageHandlers.h"
#include "UiText.h"
#include "UiTextIds.h"

namespace {

// The window's side of the target rule: questions and refusals as messages.
class CWindowTargetQuestions : public IBackupTargetQuestions {
 public:
  CWindowTargetQuestions(HWND owner, const std::wstring& destination, const std::wstring& name)
      : m_owner(owner), m_destination(destination), m_name(name)
  {
  }

  bool TakeNumberedName(const std::wstring& usedFolder, const std::wstring& numberedName) override
  {
    // Only Yes takes the numbered name; No or a closed message ends.
    const std::wstring question =
        FillTextFormat(LoadUiText(kBackupFolderExistsQuestionText), {usedFolder, numberedName});
    return ShowMessageText(question.c_str(), m_owner, kMsgStyleQuestion) == kDialogYes;
  }

  void Refused(BackupTargetRefusal why) override
  {
    // This refusal and the next are dealt with before the lookup by id: their texts are formats
    // with a place for the offending characters, which a message shown by id would leave unfilled.
    if (why == BackupTargetRefusal::kUnfitName) {
      ShowMessageText(BackupNameUnfitMessage(m_name).c_str(), m_owner, kMsgStyleWarning);
      return;
    }
    if (why == BackupTargetRefusal::kUnfitDestination) {
      ShowMessageText(DestinationUnfitMessage(m_destination).c_str(), m_owner, kMsgStyleError);
      return;
    }
    const UINT text = BackupTargetRefusalText(why);
    // The id is 0 for kNumberedNameRefused: the user has just turned the numbered name down, so
    // there is nothing more to tell.
    if (text == 0)
      return;
    const bool warning = why == BackupTargetRefusal::kNotWritable || why == BackupTargetRefusal::kNoFreeSpace;
    ShowMessageById(text, m_owner, warning ? kMsgStyleWarning : kMsgStyleError);
  }

 private:
  HWND m_owner;
  std::wstring m_destination;
  std::wstring m_name;
};

}  // namespace

std::wstring BackupNameUnfitMessage(const std::wstring& name)
{
  // The name is checked again here because a refusal carries only its kind, not the characters or
  // the device name that the message quotes.
  const BackupFolderNameCheck check = CheckBackupFolderName(name);
  switch (check.kind) {
    case BackupFolderNameCheck::kFits:
      return std::wstring();
    case BackupFolderNameCheck::kDeviceName:
      return FillTextFormat(LoadUiText(kBackupNameDeviceText), {check.detail});
    case BackupFolderNameCheck::kForbiddenCharacters:
      return FillTextFormat(LoadUiText(kBackupNameUnfitText), {L"\"" + check.detail + L"\""});
    case BackupFolderNameCheck::kNothing:
      // ".", "..": what the system takes of them is no folder of their own.
      return FillTextFormat(LoadUiText(kBackupNameNoFolderText), {name});
    // Leaves the switch instead of returning, so that a kind without a case also gets a text; an
    // empty result would tell the caller that the name fits.
    case BackupFolderNameCheck::kTrailingDotOrBlank:
      break;
  }
  // A dot or blank at the end, which the system drops: dots and blanks
  // elsewhere are fine.
  return LoadUiText(kBackupNameTrailingText);
}

std::wstring DestinationUnfitMessage(const std::wstring& destination)
{
  std::wstring quoted;
  // Each character gets its own quotes, with a blank between them: for < and | the message shows
  // "<" "|".
  for (wchar_t c : DestinationUnfitCharacters(destination))
    quoted += (quoted.empty() ? L"\"" : L" \"") + std::wstring(1, c) + L"\"";
  return FillTextFormat(LoadUiText(kDestinationUnfitText), {quoted});
}

UINT BackupTargetRefusalText(BackupTargetRefusal why)
{
  // There is no default label, so a compiler that checks enum switches can point out a refusal
  // added without a text.
  switch (why) {
    case BackupTargetRefusal::kEmptyName:
      return kBackupNameMissingText;
    case BackupTargetRefusal::kRelativeDestination:
      return kDestinationNotAbsoluteText;
    case BackupTargetRefusal::kNotWritable:
      return kDestinationNotWritableText;
    case BackupTargetRefusal::kNoFreeSpace:
      return kNotEnoughSpaceText;
    case BackupTargetRefusal::kUnreachable:
    case BackupTargetRefusal::kNotCreated:
    case BackupTargetRefusal::kLockNotHad:
      return kDestinationNotCreatedText;
    case BackupTargetRefusal::kInsideEarlierBackup:
      return kDestinationInsideBackupText;
    case BackupTargetRefusal::kUnfitName:
      return kBackupNameUnfitText;
    case BackupTargetRefusal::kUnfitDestination:
      return kDestinationUnfitText;
    case BackupTargetRefusal::kNumberedNameRefused:
      return 0;
  }
  // Reached only by a value outside the cases above. It must not be 0, or Refused would end
  // without showing a message.
  return kDestinationNotCreatedText;
}

int PrepareBackupTarget(HWND owner, const std::wstring& destination, const std::wstring& name, ULONGLONG neededBytes,
                        BackupTargetPlan& plan, bool mapName)
{
  BackupTargetRequest request;
  request.destination = destination;
  request.name = name;
  request.mapName = mapName;
  request.checkFreeSpace = true;
  request.neededBytes = neededBytes;
  CWindowTargetQuestions questions(owner, destination, name);
  return ClaimBackupTarget(request, &questions, plan);
}

void RemoveCreatedFolders(BackupTargetPlan& plan) { plan.Release(false); }
