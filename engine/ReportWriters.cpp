// The lines of the three reports and their two encodings.
#include <cwchar>
#include <vector>

#include "Files.h"
#include "Format.h"
#include "Owners.h"
#include "Reports.h"
#include "StoredFileWrite.h"
#include "TargetFinishing.h"
#include "UiText.h"
#include "UiTextIds.h"

namespace {

constexpr size_t kRuleLength = 146;
const std::wstring kIndent = L"   ";

std::wstring UiText(UINT number, int capacity = MAX_PATH)
{
  std::vector<wchar_t> buffer(capacity + 1, 0);
  LoadUiString(number, buffer.data(), capacity);
  return buffer.data();
}

std::wstring TimeText(const FILETIME& time)
{
  wchar_t text[kFormatBufferChars] = L"";
  FormatFileTime(time, text);
  return text;
}

std::wstring PadTo(std::wstring text, size_t width)
{
  if (text.size() < width)
    text.append(width - text.size(), L' ');
  return text;
}

ULONGLONG DirectoryEntryOf(const wchar_t* path, FILETIME& lastWrite)
{
  WIN32_FIND_DATAW data;
  lastWrite = {};
  CFindHandle find(FindFirstFileW(path, &data));
  if (!find.IsOpen())
    return 0;
  lastWrite = data.ftLastWriteTime;
  return EntryFileSize(data);
}

// A report: its lines, each ending with CR LF, and whether its closing rule
// gets the UTF-16 writer's extra line feed.
struct ReportText {
  std::vector<std::wstring> lines;
  bool closingRule = false;
};

// The backup report; with the target's shortfall, what finishing could not
// write into the target (as the end-of-run message lists it), after the
// files and folders that were not copied.
ReportText BackupReportText(const BackupResultRecord& record, bool withShortfall = true)
{
  ReportText report;
  std::wstring rule(kRuleLength, L'-');
  report.lines.push_back(rule);
  report.lines.push_back(UiText(kBackupReportTitleText));
  report.lines.push_back(kIndent + UiText(kReportBackupNameText) + kIndent + record.backupName);
  report.lines.push_back(kIndent + UiText(kReportSavedToText) + kIndent + record.targetFolder);
  report.lines.push_back(kIndent + UiText(kReportStartedText) + kIndent + TimeText(record.startTime));
  report.lines.push_back(kIndent + UiText(kReportDisksText) + kIndent + std::to_wstring(record.diskCount));
  report.lines.push_back(kIndent + UiText(kReportFilesCopiedText) + kIndent + std::to_wstring(record.copied));
  // Folders are counted apart from files, each list under its own count;
  // a count of none is not written, as no folder is listed then.
  report.lines.push_back(kIndent + UiText(kReportFilesNotCopiedText) + kIndent +
                         std::to_wstring(record.FailedFileCount()));
  // Each file as each folder below: its path, and why it was not copied.
  for (size_t i = 0; i < record.failedFiles.size(); ++i) {
    std::wstring line = std::wstring(8, L' ') + record.failedFiles[i];
    if (i < record.failedFileReasons.size() && !record.failedFileReasons[i].empty())
      line += L"  " + record.failedFileReasons[i];
    report.lines.push_back(line);
  }
  const auto folderList = [&report](UINT label, const std::vector<BackupResultRecord::PassedOverFolder>& folders) {
    if (folders.empty())
      return;
    report.lines.push_back(kIndent + UiText(label) + kIndent + std::to_wstring(folders.size()));
    for (const BackupResultRecord::PassedOverFolder& folder : folders)
      report.lines.push_back(std::wstring(8, L' ') + folder.path + L"  " + UiText(folder.reason));
  };
  folderList(kReportFoldersNotReadText, record.failedFolders);
  folderList(kReportFoldersPassedOverText, record.passedOverFolders);
  for (const TargetShortfallPart& part :
       withShortfall ? TargetShortfallParts(record.targetShortfall) : std::vector<TargetShortfallPart>()) {
    report.lines.push_back(kIndent + part.text);
    for (const std::wstring& path : part.paths)
      report.lines.push_back(std::wstring(8, L' ') + path);
  }
  report.lines.push_back(kIndent + UiText(kReportFinishedText) + kIndent + TimeText(record.endTime));
  report.lines.push_back(rule);
  report.closingRule = true;
  return report;
}

// The backup report with what happened after its title: the first outcome
// line after the label, the others below it.
ReportText RunLogText(const BackupResultRecord& record, const std::vector<std::wstring>& outcome)
{
  // The outcome of a scheduled run names what the target lacks already.
  ReportText report = BackupReportText(record, false);
  std::vector<std::wstring> lines;
  for (size_t i = 0; i < outcome.size(); ++i)
    lines.push_back(i == 0 ? kIndent + UiText(kRunResultLabelText) + kIndent + outcome[i]
                           : std::wstring(8, L' ') + outcome[i]);
  report.lines.insert(report.lines.begin() + 2, lines.begin(), lines.end());
  return report;
}

ReportText FileListText(const FoundFileLists& lists)
{
  ReportText report;
  report.lines.push_back(UiText(kNameColumnText) + std::wstring(36, L' ') + UiText(kSizeColumnText) +
                         std::wstring(11, L' ') + UiText(kDateModifiedColumnText) + std::wstring(27, L' ') +
                         UiText(kFolderColumnText) + L" ");
  std::wstring rule(kRuleLength, L'-');
  report.lines.push_back(rule);
  for (const FoundFileList& inner : lists) {
    for (const FoundFileRecord* found : inner) {
      if (!found)
        continue;
      wchar_t drive[_MAX_DRIVE] = L"", dir[_MAX_DIR] = L"", name[_MAX_FNAME] = L"", ext[_MAX_EXT] = L"";
      if (_wsplitpath_s(found->path, drive, _MAX_DRIVE, dir, _MAX_DIR, name, _MAX_FNAME, ext, _MAX_EXT) != 0)
        continue;
      FILETIME lastWrite;
      ULONGLONG size = DirectoryEntryOf(found->path, lastWrite);
      wchar_t* sizeText = FormatByteSizeAlloc(static_cast<DWORD>(size), static_cast<DWORD>(size >> 32));
      // The directory entry holds UTC; the list shows the user's local time.
      wchar_t timeText[kFormatBufferChars] = L"";
      FormatFileTimeLocal(lastWrite, timeText);
      report.lines.push_back(PadTo(std::wstring(name) + ext, 40) + PadTo(sizeText, 15) + PadTo(timeText, 40) + drive +
                             dir);
      delete[] sizeText;
    }
  }
  report.lines.push_back(rule);
  return report;
}

ReportText RestoreReportText(const RestoreReportFields& fields)
{
  ReportText report;
  report.lines.push_back(UiText(kReportBackupNameText) + kIndent + fields.projectName);
  report.lines.push_back(UiText(kReportSavedToText) + kIndent + fields.saveTo);
  report.lines.push_back(UiText(kReportFinishedText) + kIndent + TimeText(fields.backupTime));
  report.lines.push_back(L"");
  report.lines.push_back(UiText(kRestoreProgramMissingText, 4096));
  return report;
}

void AppendUtf16(std::string& bytes, const std::wstring& text)
{
  bytes.append(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(wchar_t));
}

// The report's bytes as UTF-16 with its byte-order mark, written as every
// file of the program is (StoredFileWrite.h).
int WriteReportW(const wchar_t* path, const ReportText& report, DWORD* error)
{
  std::string bytes("\xFF\xFE", 2);
  for (size_t i = 0; i < report.lines.size(); ++i) {
    AppendUtf16(bytes, report.lines[i]);
    if (i + 1 == report.lines.size() && report.closingRule)
      AppendUtf16(bytes, L"\n");
    AppendUtf16(bytes, L"\r\n");
  }
  return WriteStoredFile(path, bytes, error);
}

// The same lines in the ANSI code page, without a byte-order mark.
int WriteReportA(const wchar_t* path, const ReportText& report, DWORD* error)
{
  std::string bytes;
  for (const std::wstring& line : report.lines) {
    const int n =
        WideCharToMultiByte(CP_ACP, 0, line.data(), static_cast<int>(line.size()), nullptr, 0, nullptr, nullptr);
    if (n > 0) {
      const size_t at = bytes.size();
      bytes.resize(at + static_cast<size_t>(n));
      WideCharToMultiByte(CP_ACP, 0, line.data(), static_cast<int>(line.size()), &bytes[at], n, nullptr, nullptr);
    }
    bytes += "\r\n";
  }
  return WriteStoredFile(path, bytes, error);
}

}  // namespace

int WriteBackupReportW(const wchar_t* path, const BackupResultRecord& record, DWORD* error)
{
  return WriteReportW(path, BackupReportText(record), error);
}
int WriteBackupReportA(const wchar_t* path, const BackupResultRecord& record, DWORD* error)
{
  return WriteReportA(path, BackupReportText(record), error);
}
int WriteRunLogW(const wchar_t* path, const BackupResultRecord& record, const std::vector<std::wstring>& outcome,
                 DWORD* error)
{
  return WriteReportW(path, RunLogText(record, outcome), error);
}
int WriteRunLogAddedW(const wchar_t* path, const std::wstring& standing, const std::vector<std::wstring>& added)
{
  ReportText report;
  // The standing text ends with its own line end: the first line added
  // follows it directly.
  for (size_t i = 0; i < added.size(); ++i)
    report.lines.push_back(i == 0 ? standing + added[i] : added[i]);
  if (report.lines.empty())
    report.lines.push_back(standing);
  return WriteReportW(path, report, nullptr);
}
int WriteFileListW(const wchar_t* path, const FoundFileLists& lists, DWORD* error)
{
  return WriteReportW(path, FileListText(lists), error);
}
int WriteFileListA(const wchar_t* path, const FoundFileLists& lists, DWORD* error)
{
  return WriteReportA(path, FileListText(lists), error);
}
int WriteRestoreReportW(const wchar_t* path, const RestoreReportFields& fields, DWORD* error)
{
  return WriteReportW(path, RestoreReportText(fields), error);
}
int WriteRestoreReportA(const wchar_t* path, const RestoreReportFields& fields, DWORD* error)
{
  return WriteReportA(path, RestoreReportText(fields), error);
}
