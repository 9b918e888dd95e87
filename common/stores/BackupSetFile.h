// The backup-set file (".DUD"): the description of one finished backup, kept
// in the backup target and, as a copy, in the per-user folder "MyBackup".
// UTF-8 XML written and read through libxml2. Callable from any thread.
#pragma once

#include "DriveGuidText.h"

#include <libxml/tree.h>

#include "Owners.h"

#include <windows.h>

#include <deque>

// The backupType of a backup set and of a project: every file, or only those
// changed since the last backup.
enum BackupCopyType : int { kBackupFull = 0, kBackupIncremental = 2 };

// A plain record: all zeros when new. Text fields are zero-terminated and
// their sizes include the terminator; longer texts are cut to fit.
struct BackupSetRecord {
  wchar_t password[32];  // never filled by the program; written empty
  wchar_t projectName[32];
  wchar_t guidText[128];
  LONGLONG totalSize;
  LONGLONG totalFileCount;
  LONGLONG backupTime;    // local date and time in file-time form (not UTC)
  int backupType;         // BackupCopyType
  int backupProject;      // 0 quick, 1 personal documents, 2 advanced
  wchar_t comment[1024];  // CR LF line breaks
  int savedInHd;
  wchar_t saveTo[MAX_PATH];
  wchar_t sourcePath[MAX_PATH];  // the file read; not stored
  wchar_t destDudFile[MAX_PATH];
  wchar_t foundPath[MAX_PATH];  // where the folder scan found the file; not stored
  GUID driveGuids[kDriveGuidSlots];

  // DeleteFileW of the record's sourcePath.
  static BOOL DeleteFile(const BackupSetRecord& record);
};

// How a backup-set file reads: not at all (it cannot be opened or parsed, or
// has no root element), in part (no element with a GUID, or one that lacks an
// element of the record), or whole.
enum class BackupSetReading : int { kUnreadable = 0, kIncomplete = 1, kWhole = 2 };

class CBackupSetFile {
 public:
  CBackupSetFile() = default;
  ~CBackupSetFile();
  CBackupSetFile(const CBackupSetFile&) = delete;
  CBackupSetFile& operator=(const CBackupSetFile&) = delete;

  // Saves the record to path, or under a new timestamped name in "MyBackup"
  // when path is null. 1 only when every element was added and the file was
  // saved; an earlier file at path stays as it was when the save fails.
  int Write(const BackupSetRecord& record, const wchar_t* path);
  // Copies path into sourcePath, then fills the record from the file. 0 for
  // no path, or a file that cannot be parsed or has no root element.
  int Read(const wchar_t* path, BackupSetRecord& record);
  // Read, telling how much of the file was read. A file that cannot be parsed
  // leaves in the record what a recovering parse finds of it: the GUID, name,
  // comment, folder and set-file path, each only when its element ends before
  // the damage (a later element follows it), so that a file cut short never
  // gives a cut text.
  BackupSetReading ReadChecked(const wchar_t* path, BackupSetRecord& record);
  // Appends one record per "*.DUD" file of "MyBackup" that reads whole and,
  // when damaged is given, one per file that does not, with its sourcePath
  // and foundPath and what could be read of it (ReadChecked); without damaged
  // those are left out. A folder named like a file is no record. 0 when the
  // folder cannot be searched.
  int LoadAll(std::deque<BackupSetRecord>& records, std::deque<BackupSetRecord>* damaged = nullptr);
  // The same over the given folder.
  int LoadAllFrom(const wchar_t* folder, std::deque<BackupSetRecord>& records,
                  std::deque<BackupSetRecord>* damaged = nullptr);

 private:
  void FreeDocument();
  // Read; salvage: a file that cannot be parsed is parsed again in recovery
  // for what it still holds (ReadChecked).
  BackupSetReading ReadDocument(const wchar_t* path, BackupSetRecord& record, bool salvage);
  void SalvageRecord(const wchar_t* path, BackupSetRecord& record);

  CXmlDoc m_document;
};

// Element helpers of the writer and the reader; nonzero on success.
int AddEscapedTextChild(xmlNodePtr parent, const char* name, const wchar_t* text);
int AddIntChild(xmlNodePtr parent, const char* name, int value);
int AddInt64Child(xmlNodePtr parent, const char* name, LONGLONG value);
int AddInt64Child(xmlNodePtr parent, const char* name, const LONGLONG* value);
// FormatGuid of a new GUID into a buffer of at least 39 characters.
void MakeNewGuidText(wchar_t* buffer);

int ReadTextChild(xmlNodePtr element, const char* name, wchar_t* buffer, size_t capacity);
int ReadIntChild(xmlNodePtr element, const char* name, int* value);
int ReadInt64Child(xmlNodePtr element, const char* name, LONGLONG* value);
int ReadInt64ChildOrZero(xmlNodePtr element, const char* name, LONGLONG* value);
int ReadBackupElement(xmlNodePtr element, BackupSetRecord& record);

// The stored comment (line feeds) back into CR LF line breaks, cut to capacity.
void RebuildCommentLineBreaks(wchar_t* comment, size_t capacity);
