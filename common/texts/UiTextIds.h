// The UI texts that the code reads by number (UiText.h), one name each, in
// the order of their numbers. The words are in the program's string package,
// "AUIuVelmoraRes.aui" in the skin folder; the texts that a skin names itself
// (its elements' textid) are read by the framework and are not listed here.
//
// UV_UI_TEXTS(X) calls X(name, number) once for each text, so that a table of
// every named text can be made from the same list; the names themselves are
// the enumerators of UiTextId.
#pragma once

#include <windows.h>

#define UV_UI_TEXTS(X)                                                                  \
  /* The columns of the file and drive lists beside the selection tree. */              \
  X(kBrowserNameColumnText, 3)                                                          \
  X(kBrowserSizeColumnText, 4)                                                          \
  X(kBrowserDateModifiedColumnText, 5)                                                  \
  X(kBrowserTypeColumnText, 8)                                                          \
  /* The title of the folder picker for a destination. */                               \
  X(kChooseDestinationTitleText, 9)                                                     \
  X(kBrowserTotalSizeColumnText, 15)                                                    \
  X(kBrowserFreeSpaceColumnText, 16)                                                    \
  /* Schedule kinds (monthly is 152) and weekdays, Sunday first. */                     \
  X(kDailyText, 23)                                                                     \
  X(kWeeklyText, 24)                                                                    \
  X(kOnceText, 25)                                                                      \
  X(kSundayText, 26)                                                                    \
  X(kMondayText, 27)                                                                    \
  X(kTuesdayText, 28)                                                                   \
  X(kWednesdayText, 29)                                                                 \
  X(kThursdayText, 30)                                                                  \
  X(kFridayText, 31)                                                                    \
  X(kSaturdayText, 32)                                                                  \
  X(kTimePassedText, 33)                                                                \
  /* A backup's destination, name and run. */                                           \
  X(kDestinationNotCreatedText, 35)                                                     \
  X(kDestinationNotWritableText, 38)                                                    \
  X(kBackupNameMissingText, 40)                                                         \
  X(kBackupFailedText, 43)                                                              \
  X(kStopBackupQuestionText, 44)                                                        \
  X(kNotEnoughSpaceText, 61)                                                            \
  X(kBackupCompleteText, 65)                                                            \
  /* The backup report; the restore report shares its labels. */                        \
  X(kBackupReportTitleText, 68)                                                         \
  X(kReportBackupNameText, 69)                                                          \
  X(kReportSavedToText, 70)                                                             \
  X(kReportFilesCopiedText, 71)                                                         \
  X(kReportStartedText, 72)                                                             \
  X(kReportFinishedText, 73)                                                            \
  X(kStoppingBackupText, 77)                                                            \
  /* The unit after a kilobyte count. */                                                \
  X(kKilobyteUnitText, 79)                                                              \
  X(kPersonalCategoriesIntroText, 83)                                                   \
  /* The category editor and the add-file-type dialog. */                               \
  X(kCategoryNameTakenText, 85) /* a format: the name */                                \
  X(kCategoryWithoutTypesText, 86)                                                      \
  X(kExtensionBadCharacterText, 87) /* a character of \ / : * ? " < > | */              \
  X(kExtensionInListText, 88)       /* a format: the pattern */                         \
  X(kDescriptionMissingText, 89)                                                        \
  X(kExtensionRowSyntaxText, 90)   /* "(", ")" or "," in the extension */               \
  X(kDescriptionRowSyntaxText, 91) /* "(", ")" or "," in the description */             \
  X(kNewCategoryNameText, 92)                                                           \
  X(kRemoveCategoryQuestionText, 93)                                                    \
  X(kRemoveFileTypeQuestionText, 94)                                                    \
  /* The category editor's elements, new mode and edit mode. */                         \
  X(kNewCategoryTitleText, 95)                                                          \
  X(kEditCategoryTitleText, 96)                                                         \
  X(kNewCategoryNameLabelText, 97)                                                      \
  X(kEditCategoryNameLabelText, 98)                                                     \
  X(kNewCategoryIntroText, 99)                                                          \
  X(kEditCategoryIntroText, 100)                                                        \
  X(kNewCategoryTypesText, 101)                                                         \
  X(kEditCategoryTypesText, 102)                                                        \
  X(kNewCategoryTypesHintText, 103)                                                     \
  X(kEditCategoryTypesHintText, 104)                                                    \
  /* The columns of the backup history and of a scan's file list. */                    \
  X(kNameColumnText, 105)                                                               \
  X(kSizeColumnText, 106)                                                               \
  X(kFolderColumnText, 108)                                                             \
  X(kDateModifiedColumnText, 109)                                                       \
  X(kRemoveScheduleQuestionText, 110)                                                   \
  X(kRemoveFilterTypeQuestionText, 114)                                                 \
  X(kCategoryNameMissingText, 118)                                                      \
  X(kBackupFolderExistsQuestionText, 122) /* a format: the folder, the numbered name */ \
  X(kStopRunningBackupQuestionText, 126)                                                \
  X(kReportDisksText, 130)                                                              \
  X(kReportFilesNotCopiedText, 133)                                                     \
  X(kReportFoldersNotReadText, 134)                                                     \
  X(kReportFoldersPassedOverText, 135)                                                  \
  X(kNoFilesFoundText, 138)                                                             \
  X(kNoCategoryChosenText, 139)                                                         \
  /* The schedule list: a schedule's last result, state and columns. */                 \
  X(kLastRunSucceededText, 140)                                                         \
  X(kLastRunFailedText, 141)                                                            \
  X(kLastRunStoppedText, 142)                                                           \
  X(kScheduleEnabledText, 144)                                                          \
  X(kScheduleDisabledText, 145)                                                         \
  X(kScheduleNameColumnText, 146)                                                       \
  X(kNextRunColumnText, 147)                                                            \
  X(kDestinationColumnText, 149)                                                        \
  X(kStatusColumnText, 150)                                                             \
  X(kLastRunColumnText, 151)                                                            \
  X(kMonthlyText, 152)                                                                  \
  X(kShortMonthText, 153) /* a format: the day */                                       \
  X(kScheduleColumnText, 157)                                                           \
  X(kEveryWeekdayText, 158)  /* a format: the weekday */                                \
  X(kEveryMonthDayText, 159) /* a format: the day's name */                             \
  X(kEnableScheduleText, 160)                                                           \
  X(kDisableScheduleText, 161)                                                          \
  X(kScheduleRunningText, 162)                                                          \
  X(kDayOfMonthNamesText, 163) /* "1st|2nd|...|31st|" */                                \
  /* The main window's maximise button. */                                              \
  X(kMaximizeTipText, 212)                                                              \
  X(kRestoreDownTipText, 213)                                                           \
  /* The backup history. */                                                             \
  X(kBackupTimeColumnText, 217)                                                         \
  X(kBackupSetFileFilterText, 221)                                                      \
  X(kFindBackupSetTitleText, 222)                                                       \
  X(kBackupSetUnreadableText, 223)                                                      \
  X(kBackupSetOfOtherBackupText, 224)                                                   \
  X(kRestoreBackupTitleText, 225)                                                       \
  X(kBackupDetailsTitleText, 226)                                                       \
  X(kNoBackupYetText, 227)                                                              \
  X(kRemoveHistoryBackupQuestionText, 231)                                              \
  /* The program's language in the learn-more address. */                               \
  X(kLanguageChineseSimplifiedText, 245)                                                \
  X(kLanguageChineseTraditionalText, 246)                                               \
  X(kLanguagePortugueseBrazilText, 247)                                                 \
  X(kLanguageDutchText, 248)                                                            \
  X(kLanguageFrenchText, 249)                                                           \
  X(kLanguageGermanText, 250)                                                           \
  X(kLanguageItalianText, 251)                                                          \
  X(kLanguageSpanishText, 252)                                                          \
  X(kLanguageSwedishText, 253)                                                          \
  X(kLanguageKoreanText, 254)                                                           \
  X(kLanguageJapaneseText, 255)                                                         \
  X(kLanguageRussianText, 256)                                                          \
  X(kLanguageEnglishText, 257)                                                          \
  /* The product window name once the application object exists. */                     \
  X(kWindowNameText, 269)                                                               \
  /* The user-specific part of the category file names; empty in English. */            \
  X(kCategoryFileSuffixText, 304)                                                       \
  X(kRestoreProgramMissingText, 311)                                                    \
  /* How a scheduled run ended, in its log. */                                          \
  X(kRunResultLabelText, 400)                                                           \
  X(kRunStoppedText, 401)                                                               \
  X(kRunFailedFilesText, 402)                                                           \
  X(kRunProjectUnreadText, 403)                                                         \
  X(kRunNothingNamedText, 404)                                                          \
  X(kRunSourceMissingText, 405) /* the missing paths follow */                          \
  X(kRunTargetUnusableText, 406)                                                        \
  X(kRunKitFailedText, 407) /* the missing files follow */                              \
  X(kRunHistoryFailedText, 408)                                                         \
  X(kRunListBusyText, 409)                                                              \
  X(kRunBackupNameText, 410)                                                            \
  X(kRunCategoriesUnreadText, 411)                                                      \
  X(kRunSetFileFailedText, 412)                                                         \
  X(kRunArchiveKeptText, 413) /* the drives follow */                                   \
  X(kRunAlreadyRunningText, 414)                                                        \
  X(kRunStoppedKeptText, 415)                                                           \
  X(kRunInsideBackupText, 416)                                                          \
  X(kRunMarkerFailedText, 417) /* its path follows */                                   \
  X(kRunDestinationUnfitText, 418)                                                      \
  X(kRunStoppedFolderStaysText, 419) /* its path follows */                             \
  X(kRunKitFailedFullText, 420)      /* the missing files follow */                     \
  X(kRunMarkerFailedFullText, 421)   /* its path follows */                             \
  X(kRunNotRecordedText, 422)                                                           \
  X(kRunCategoryCopyFailedText, 425) /* its path follows */                             \
  X(kRunProjectDamagedText, 426)                                                        \
  X(kRunSameIdentityText, 427)                                                          \
  X(kRunKilledFolderText, 428) /* the paths follow */                                   \
  /* Why a folder of a selection was not copied, after its path in a report. */         \
  X(kFolderUnlistedText, 430)                                                           \
  X(kFolderEarlierBackupText, 431)                                                      \
  X(kFolderLinkText, 432)                                                               \
  X(kFolderProtectedText, 433)                                                          \
  /* Why a file of a selection was not copied, after its path in a report. */           \
  X(kNotCopiedCaseTwinText, 440) /* a format: the path of its twin */                   \
  X(kNotCopiedNotAFileText, 441)                                                        \
  X(kNotCopiedNameUnfitText, 442)                                                       \
  X(kNotCopiedNameEndText, 443)                                                         \
  X(kNotCopiedTooLargeText, 444)                                                        \
  /* The backup pages and the schedule pages. */                                        \
  X(kFoundSoFarText, 4112)                                                              \
  X(kDestinationNotAbsoluteText, 4120)                                                  \
  X(kBackingUpText, 4123)                                                               \
  X(kPersonalDocumentsTitleText, 4124)                                                  \
  X(kScheduleNotSavedText, 4138)                                                        \
  X(kFoundText, 4142)                                                                   \
  X(kScheduleNotRemovedText, 4200)                                                      \
  X(kNewTimeNotSavedText, 4201)                                                         \
  X(kScheduleProjectUnreadableText, 4202)                                               \
  X(kProgramPartMissingText, 4203)                                                      \
  X(kHistoryRecordNotSavedText, 4204)                                                   \
  X(kSomeFilesNotCopiedText, 4206) /* a format: the count */                            \
  X(kDestinationInsideBackupText, 4207)                                                 \
  X(kBackupNameUnfitText, 4208)    /* a format: the characters */                       \
  X(kBackupNameDeviceText, 4209)   /* a format: the device name */                      \
  X(kBackupNameNoFolderText, 4210) /* a format: the name */                             \
  X(kDestinationTooLongText, 4211) /* a format: the length, the longest taken */        \
  X(kBackupNameTrailingText, 4212)                                                      \
  X(kSomeFoldersNotReadText, 4250) /* a format: the count */                            \
  X(kDestinationUnfitText, 4251)   /* a format: the characters */                       \
  /* A history record that cannot be read whole: its name in the list (a format: */     \
  /* the backup's or the file's name), the note beside it and what can be done. */      \
  X(kDamagedHistoryRecordNameText, 4260)                                                \
  X(kDamagedHistoryRecordNoteText, 4261)                                                \
  X(kDamagedHistoryRecordHelpText, 4262)                                                \
  /* A history record that a relink could not write, before its path and reason. */     \
  X(kHistoryRecordNotWrittenText, 4263)                                                 \
  X(kScheduleReportNotWrittenText, 4264)                                                \
  /* The note beside a backup that is not found (also named by the history skin). */    \
  X(kBackupNotFoundNoteText, 4424)                                                      \
  X(kExtensionMissingText, 4438)                                                        \
  X(kLinkNotOpenedText, 4439)                                                           \
  X(kReportNotOpenedText, 4440)                                                         \
  X(kReportNotWrittenText, 4441)                                                        \
  X(kOptionsNotSavedText, 4446)    /* the files and why follow */                       \
  X(kSettingNotSavedText, 4447)    /* the files and why follow */                       \
  X(kCategoriesNotSetUpText, 4448) /* the file and why follow */                        \
  /* A drive's type in the drive list, by its kind, where the shell names none. */      \
  X(kRemovableDriveTypeText, 4524)                                                      \
  X(kLocalDiskTypeText, 4525)                                                           \
  X(kNetworkDriveTypeText, 4526)                                                        \
  X(kCdDriveTypeText, 4527)                                                             \
  X(kRamDiskTypeText, 4528)

enum UiTextId : UINT {
#define UV_UI_TEXT_ENUMERATOR(name, number) name = number,
  UV_UI_TEXTS(UV_UI_TEXT_ENUMERATOR)
#undef UV_UI_TEXT_ENUMERATOR
};

// The weekday texts are read as kSundayText + the weekday (0 to 6).
static_assert(kSaturdayText == kSundayText + 6, "the weekday texts follow each other");

// The texts of the schedule kinds, by ScheduleKind (once, daily, weekly,
// monthly).
constexpr UiTextId kScheduleKindTexts[] = {kOnceText, kDailyText, kWeeklyText, kMonthlyText};
