// The copy engine: copies the found files into a mirror tree under one target
// folder, with progress events, stop, shadow copies and target finishing.
// The pieces it is built from have their own headers: CopyFileChunked.h,
// MirrorPaths.h, CopyFolder.h, ShadowCopies.h, TargetFinishing.h.
//
// Threads: an engine is built, run and destroyed on one worker thread; its
// callback is called on that thread. Nothing else touches it.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "ArchiveAttributes.h"
#include "BackupTargetRule.h"
#include "FoundFiles.h"
#include "Owners.h"
#include "TargetFinishing.h"

// Events of a run.
enum BackupEvent : int {
  kEventBegin = 0,     // parameter: the number of files
  kEventProgress = 1,  // parameter: BackupProgressInfo*
  kEventEnd = 2,       // parameter: 100
  kEventError = 3,     // parameter: the file's 16-bit error code, sign-extended
};

// Any answer whose low 16 bits are not 0 stops the run. The backup pages
// answer kStopAnswer once the user asked to stop.
typedef short (*BackupEventCallback)(int event, LPARAM parameter, void* user);
constexpr short kStopAnswer = -128;

// Results of a run and of one file.
constexpr WORD kEngineSucceeded = 0;
constexpr WORD kEngineFailed = 0xFFFF;

struct BackupProgressInfo {
  int32_t percent;  // index / total * 100, truncated; total = files + 2
  int32_t index;    // files handled so far
};

constexpr int kBackupNameChars = 32;
constexpr int kResultPathChars = 1024;
constexpr int kEngineCommentChars = 1024;

// Filled by the caller before the run (disk count), by the engine during it,
// read by the report writer afterwards.
struct BackupResultRecord {
  wchar_t backupName[kBackupNameChars] = {};
  wchar_t targetFolder[kResultPathChars] = {};
  FILETIME startTime = {};  // local time
  FILETIME endTime = {};    // local time
  int32_t diskCount = 0;
  int32_t copied = 0;
  int32_t failed = 0;
  // The failed sources' paths; they belong to the job's found-file records.
  std::vector<const wchar_t*> failedFiles;
  // Why each of failedFiles was not copied, by the same index, in the user's
  // words (the system's message, the case twin it clashes with...); a record
  // filled without reasons lists its files without them.
  std::vector<std::wstring> failedFileReasons;
  // After a complete run: what finishing could not write into the target.
  TargetShortfall targetShortfall;
  // The folders of the selection that were not entered (counted in failed),
  // each with the UI text of why.
  struct PassedOverFolder {
    std::wstring path;
    UINT reason;
  };
  std::vector<PassedOverFolder> failedFolders;
  // The folders below a selected folder that the rules pass over (links to
  // folders, earlier backups), each with why: not copied, no failure, not
  // counted in failed.
  std::vector<PassedOverFolder> passedOverFolders;
  // The files that were not copied, without the folders of failedFolders.
  int32_t FailedFileCount() const { return failed - static_cast<int32_t>(failedFolders.size()); }
};

// The UI text of why a folder record of this kind was not copied; 0 for a
// kind that is no such folder.
UINT FolderPassedOverText(uint32_t kind);

// Why a file was not copied, as its line in a report ends: the UI text of
// that number, its "%s" filled with detail when it has one.
std::wstring NotCopiedReason(UINT text, const std::wstring& detail = std::wstring());
// The same for a copy that the system refused: its own words for the code.
std::wstring NotCopiedSystemReason(DWORD error);

// What a complete run leaves for the backup-set file.
struct EngineResultBlock {
  wchar_t backupName[kBackupNameChars];
  wchar_t path[kResultPathChars];  // target folder + "\" + backup name
  DWORD totalSizeLow;
  DWORD totalSizeHigh;
  FILETIME completionTime;  // local time
  wchar_t comment[kEngineCommentChars];
};

class CBackupEngine {
 public:
  // totalSize: the bytes of the found files, as the caller's search counted
  // them. The result block's size is what the run wrote, not this.
  CBackupEngine(FoundFileLists* lists, const wchar_t* targetFolder, const wchar_t* comment, ULONGLONG totalSize);
  ~CBackupEngine();
  CBackupEngine(const CBackupEngine&) = delete;
  CBackupEngine& operator=(const CBackupEngine&) = delete;

  void SetCallback(BackupEventCallback callback, void* user);
  // The categories file that target finishing copies into the target; empty
  // for none. Without a call the window's run takes the application's
  // current set's file (GetCategoryFiles).
  void SetCategoryFile(const std::wstring& path) { m_categoryFile = path; }

  // Runs the backup; record may be null. kEngineSucceeded, kEngineFailed when
  // there are no lists or no target, else the callback's answer that stopped it.
  WORD Run(BackupResultRecord* record);

  const EngineResultBlock& GetResultBlock() const { return m_result; }
  bool WasCancelled() const { return m_cancelled; }
  // After a complete run: false when the target could not be finished whole
  // (the marker or a restore kit file could not be written; the run's record
  // names them, BackupResultRecord::targetShortfall).
  bool TargetFinishedWhole() const { return m_finishedWhole; }
  // The bytes of the files the last run copied, as read from their sources
  // and written into the target (also the result block's total size).
  ULONGLONG CopiedBytes() const { return m_copiedBytes; }
  // After a complete run: the volumes whose files kept their archive
  // attribute because the volume does not keep its clearing (CArchivePass).
  const std::vector<std::wstring>& ArchivePassedOver() const { return m_archivePassedOver; }

  // The whole last component of the path (a trailing backslash ignored), so
  // that a name with dots such as 15.01.2009 stays whole.
  static std::wstring GetBackupName(const wchar_t* path);
  static int IsTargetNtfs(const wchar_t* path);

  // Copies one file into the mirror tree: kEngineSucceeded or kEngineFailed.
  // sourceState, when given, receives the source as it was read. The copy
  // goes to a temporary name beside the destination and takes the real name
  // only when complete; a file that fails leaves what the destination held
  // before. A second source of the run that maps to a destination already
  // written (names that differ only in letter case) fails. whyNot, when
  // given, receives why a file that failed was not copied, in the user's
  // words (NotCopiedReason).
  WORD BackupOneFile(const wchar_t* source, const wchar_t* targetFolder, CopiedSourceState* sourceState = nullptr,
                     std::wstring* whyNot = nullptr);

  // Shadow copies around a run.
  int StartShadowCopiesLocked();
  int StartShadowCopies();
  int GetShadowPath(const wchar_t* source, wchar_t* out);
  int ReleaseShadowCopies();
  bool ShadowCopiesActive() const { return m_shadowActive; }

  // Target finishing (marker, category file, restore kit): whether every
  // step succeeded is TargetFinishedWhole(). Returns 1.
  int FinishTarget();
  // Appends the current set's categories file for the category backup types
  // (nothing for the others or without a job). Returns 1.
  int GetCategoryFiles(std::vector<std::wstring>& files);

 private:
  static int OnCopyProgress(DWORD copiedLow, DWORD copiedHigh, void* context);
  short Send(int event, LPARAM parameter);
  short SendProgress(int index);
  WORD Stop(WORD answer);
  // Creates the missing levels of a mirror folder, remembering each one made.
  void MakeMirrorFolder(const wchar_t* folder);
  // A stopped run takes back what it made: the files it created (not those it
  // replaced, which are whole copies) and then the folders it created, deepest
  // first. Nothing that was there before the run is touched.
  // The number of files it took back.
  int RemoveWhatTheRunMade();
  void RemoveCopyFolder();
  void FillResultBlock(const wchar_t* backupName, const FILETIME& completion);
  // Whether the target's file system keeps a name that ends in a dot or a
  // blank as it is spelled; asked once a run, at its first such name.
  bool TargetKeepsNameEnds();

  int m_total = 0;
  int m_index = 0;
  bool m_copyContinues = false;
  bool m_cancelled = false;
  bool m_finishedWhole = true;
  ULONGLONG m_copiedBytes = 0;
  std::vector<std::wstring> m_archivePassedOver;
  // A stop answered during a file's chunks: ends the run with this answer.
  WORD m_chunkStopAnswer = 0;
  // The record of the run under way (may be null).
  BackupResultRecord* m_runRecord = nullptr;
  BackupEventCallback m_callback = nullptr;
  void* m_user = nullptr;
  FoundFileLists* m_lists;
  wchar_t m_target[MAX_PATH] = {};
  wchar_t m_comment[kEngineCommentChars] = {};
  ULONGLONG m_totalSize;
  EngineResultBlock m_result = {};
  bool m_targetIsNtfs = true;
  // The last folder made in the mirror: consecutive files of one folder do
  // not create it again.
  std::wstring m_lastMirrorFolder;
  // What this run made, for a stop to take back.
  CMadeFolders m_madeFolders;
  std::vector<std::wstring> m_madeFiles;
  std::optional<bool> m_keepsNameEnds;
  // Every destination written by this run, upper case, with the source that
  // took it: the target's file system tells names apart as this does, letter
  // case aside, once a name that ends in a dot or a blank is known to be kept
  // as it is spelled. A second source of one destination is told the first.
  std::unordered_map<std::wstring, std::wstring> m_writtenDestinations;
  // The folder of this run's copies under their temporary name, below the
  // target ("~TovCopy<stamp>.tmp"); made with the first copy, gone at the end.
  std::wstring m_tempFolder;
  bool m_copyFolderMade = false;

  std::optional<std::wstring> m_categoryFile;

  CModule m_shadowLibrary;
  void* m_snapshotSet = nullptr;
  bool m_shadowActive = false;
};
