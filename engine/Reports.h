// The text reports in the user's documents: the backup report, the file list
// of a scan and the restore report. UTF-16 with a byte-order mark; on the
// Windows 9x family the same lines in the ANSI code page.
//
// Threads: the UI thread, after a run or a scan has ended.
#pragma once

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "BackupEngine.h"
#include "FoundFiles.h"

struct BackupSetRecord;

// Documents folder + company + product, with a trailing backslash; created.
std::wstring GetReportFolder();

// Writers, each through WriteStoredFile (a report never opens its name in
// place: a link planted there is replaced, not followed, and a write that
// fails leaves the earlier report). 1 when the file was written whole; 0
// with the system's code in *error, when given.
int WriteBackupReportW(const wchar_t* path, const BackupResultRecord& record, DWORD* error = nullptr);
int WriteBackupReportA(const wchar_t* path, const BackupResultRecord& record, DWORD* error = nullptr);
int WriteFileListW(const wchar_t* path, const FoundFileLists& lists, DWORD* error = nullptr);
// A scheduled run's log: the backup report of the run with a line after its
// title that says how the run ended (UI text kRunResultLabelText and the
// first outcome text), and the further outcome texts below it.
int WriteRunLogW(const wchar_t* path, const BackupResultRecord& record, const std::vector<std::wstring>& outcome,
                 DWORD* error = nullptr);
// A run's log as it stands (its text without the byte-order mark) with lines
// added below it.
int WriteRunLogAddedW(const wchar_t* path, const std::wstring& standing, const std::vector<std::wstring>& added);
int WriteFileListA(const wchar_t* path, const FoundFileLists& lists, DWORD* error = nullptr);

// The fields of a backup-set record the restore report shows.
struct RestoreReportFields {
  std::wstring projectName;
  std::wstring saveTo;
  FILETIME backupTime;
};
int WriteRestoreReportW(const wchar_t* path, const RestoreReportFields& fields, DWORD* error = nullptr);
int WriteRestoreReportA(const wchar_t* path, const RestoreReportFields& fields, DWORD* error = nullptr);

// What became of a report that was to be written and opened: its path, and
// whether it was written and whether the shell opened it.
struct ReportOutcome {
  std::wstring path;
  int written = 0;
  DWORD error = 0;  // the system's code of a report not written
  int opened = 0;
};

// Write the report into the report folder and open it with the shell; a
// report that could not be written is not opened. 1 when it was written; the
// outcome, when asked for, tells the caller what to say to the user.
int WriteBackupReportAndOpen(const BackupResultRecord& record, ReportOutcome* outcome = nullptr);
int WriteFileListReportAndOpen(const FoundFileLists& lists, ReportOutcome* outcome = nullptr);
int WriteRestoreReport(const RestoreReportFields& fields, ReportOutcome* outcome = nullptr);
// The restore report about one finished backup (its name, target folder and
// time from the backup-set record), written and opened as above; the backup
// history writes it when the restore program could not be started.
int WriteRestoreReportAndOpen(const BackupSetRecord& record, ReportOutcome* outcome = nullptr);
RestoreReportFields RestoreReportFieldsOf(const BackupSetRecord& record);

// Low-level line writers: count characters of text (all when 0), then CR LF
// when asked; the bytes written are added to the counter. 1 on success.
int WriteTextW(FILE* file, ULONGLONG& bytes, const wchar_t* text, int addLineEnd, size_t count = 0);
int WriteLineW(FILE* file, ULONGLONG& bytes, const std::wstring& text, int addLineEnd = 1);
int WriteTextA(FILE* file, ULONGLONG& bytes, const wchar_t* text, int addLineEnd, size_t count = 0);

// The shell's byte-size text of a 64-bit size in a new buffer of MAX_PATH
// characters; the caller frees it with delete[].
wchar_t* FormatByteSizeAlloc(DWORD sizeLow, DWORD sizeHigh);

// How reports are opened (the shell's "open" by default); 1 when the report
// was opened. A test puts its own in place. Null restores the shell.
typedef int (*ReportOpener)(const wchar_t* path);
void SetReportOpener(ReportOpener opener);

// 1 on the Windows 9x family (platform 1, major version 4): the ANSI writers.
int UsesAnsiReports();
