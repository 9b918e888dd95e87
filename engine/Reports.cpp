// Report folder, line writers and opening.
#include "Reports.h"

#include <shellapi.h>

#include <atomic>
#include <vector>

#include "BackupJob.h"
#include "BackupSetFile.h"
#include "Format.h"
#include "ProductIdentity.h"
#include "Folders.h"
#include "Paths.h"
#include "SysUtil.h"

namespace {

// The shell's results up to 32 are its errors (no program for the file's type among them).
int ShellOpenReport(const wchar_t* path)
{
  // The HINSTANCE that comes back is no real handle but a number, so it is cast to an integer of
  // pointer size before it is compared.
  return reinterpret_cast<INT_PTR>(ShellExecuteW(nullptr, L"open", path, nullptr, nullptr, SW_SHOWNORMAL)) > 32;
}

// Holds a function at all times: it starts with the shell's opener, and SetReportOpener puts that
// back for null, so WriteAndOpen calls it without a check.
std::atomic<ReportOpener> g_opener{&ShellOpenReport};

}  // namespace

void SetReportOpener(ReportOpener opener) { g_opener.store(opener ? opener : &ShellOpenReport); }

int UsesAnsiReports() { return IsWindows9xFamily() ? 1 : 0; }

std::wstring GetReportFolder()
{
  wchar_t documents[MAX_PATH] = L"";
  GetMyDocumentsFolder(documents, TRUE);
  const std::wstring folder =
      WithTrailingBackslash(JoinPath(JoinPath(documents, GetCompanyNameStr()), GetProductNameStr()));
  // A folder that could not be made is not told to the caller; the write into it then fails and
  // gives the error.
  CreateDirectoryPath(folder.c_str());
  return folder;
}

int WriteTextW(FILE* file, ULONGLONG& bytes, const wchar_t* text, int addLineEnd, size_t count)
{
  if (!file || !text)
    return 0;
  // A count of 0 means the text up to its null, so a caller cannot ask for no characters of a
  // longer text. L"ab" with 0 and a line end adds 4 + 4 = 8 to the counter.
  if (count == 0)
    count = wcslen(text);
  if (count && fwrite(text, sizeof(wchar_t), count, file) != count)
    return 0;
  bytes += count * sizeof(wchar_t);
  if (addLineEnd) {
    static const wchar_t kLineEnd[] = L"\r\n";
    if (fwrite(kLineEnd, sizeof(wchar_t), 2, file) != 2)
      return 0;
    bytes += 2 * sizeof(wchar_t);
  }
  return 1;
}

int WriteLineW(FILE* file, ULONGLONG& bytes, const std::wstring& text, int addLineEnd)
{
  // Passing the size writes a null inside the string too, where wcslen would stop at it. An empty
  // string gives 0, is measured as 0 again, and leaves only the line end.
  return WriteTextW(file, bytes, text.c_str(), addLineEnd, text.empty() ? 0 : text.size());
}

int WriteTextA(FILE* file, ULONGLONG& bytes, const wchar_t* text, int addLineEnd, size_t count)
{
  if (!file || !text)
    return 0;
  if (count == 0)
    count = wcslen(text);
  if (count) {
    // The first call only measures: a character may take more than one byte in the code page. As
    // count is given, n includes no terminating null.
    int n = WideCharToMultiByte(CP_ACP, 0, text, static_cast<int>(count), nullptr, 0, nullptr, nullptr);
    std::vector<char> ansi(n > 0 ? n : 1);
    WideCharToMultiByte(CP_ACP, 0, text, static_cast<int>(count), ansi.data(), n, nullptr, nullptr);
    if (n > 0 && fwrite(ansi.data(), 1, n, file) != static_cast<size_t>(n))
      return 0;
    bytes += n;
  }
  if (addLineEnd) {
    if (fwrite("\r\n", 1, 2, file) != 2)
      return 0;
    bytes += 2;
  }
  return 1;
}

wchar_t* FormatByteSizeAlloc(DWORD sizeLow, DWORD sizeHigh)
{
  auto* text = new wchar_t[MAX_PATH];
  // Makes the buffer an empty string should the formatter leave it untouched.
  text[0] = 0;
  // The high half is widened before the shift, since shifting a 32-bit value by 32 is undefined.
  // High 1 and low 5 give 4294967301.
  FormatByteSize(static_cast<LONGLONG>((static_cast<ULONGLONG>(sizeHigh) << 32) | sizeLow), text);
  return text;
}

namespace {

using ReportWriter = int (*)(const wchar_t*, const void*, DWORD*);

// One path for all three reports: data goes untyped to the writer, whose lambda casts it back, so
// both writers must expect the type that data points to. The result tells of the writing alone; a
// report written but not opened still gives 1.
int WriteAndOpen(const wchar_t* name, ReportWriter writeW, ReportWriter writeA, const void* data,
                 ReportOutcome* outcome)
{
  // The folder ends with a backslash already, so the name is simply appended.
  std::wstring path = GetReportFolder() + name;
  DWORD error = 0;
  const int written = UsesAnsiReports() ? writeA(path.c_str(), data, &error) : writeW(path.c_str(), data, &error);
  const int opened = written ? g_opener.load()(path.c_str()) : 0;
  if (outcome) {
    outcome->path = path;
    outcome->written = written;
    outcome->error = written ? 0 : error;
    outcome->opened = opened ? 1 : 0;
  }
  return written;
}

}  // namespace

int WriteBackupReportAndOpen(const BackupResultRecord& record, ReportOutcome* outcome)
{
  // The lambdas capture nothing, which lets them convert to the plain function pointers of
  // ReportWriter.
  return WriteAndOpen(
      L"BackupReport.txt",
      [](const wchar_t* p, const void* d, DWORD* e) {
        return WriteBackupReportW(p, *static_cast<const BackupResultRecord*>(d), e);
      },
      [](const wchar_t* p, const void* d, DWORD* e) {
        return WriteBackupReportA(p, *static_cast<const BackupResultRecord*>(d), e);
      },
      &record, outcome);
}

int WriteFileListReportAndOpen(const FoundFileLists& lists, ReportOutcome* outcome)
{
  return WriteAndOpen(
      L"FileList.txt",
      [](const wchar_t* p, const void* d, DWORD* e) {
        return WriteFileListW(p, *static_cast<const FoundFileLists*>(d), e);
      },
      [](const wchar_t* p, const void* d, DWORD* e) {
        return WriteFileListA(p, *static_cast<const FoundFileLists*>(d), e);
      },
      &lists, outcome);
}

int WriteRestoreReport(const RestoreReportFields& fields, ReportOutcome* outcome)
{
  return WriteAndOpen(
      L"Restore.txt",
      [](const wchar_t* p, const void* d, DWORD* e) {
        return WriteRestoreReportW(p, *static_cast<const RestoreReportFields*>(d), e);
      },
      [](const wchar_t* p, const void* d, DWORD* e) {
        return WriteRestoreReportA(p, *static_cast<const RestoreReportFields*>(d), e);
      },
      &fields, outcome);
}

RestoreReportFields RestoreReportFieldsOf(const BackupSetRecord& record)
{
  RestoreReportFields fields;
  fields.projectName = record.projectName;
  fields.saveTo = record.saveTo;
  // The record keeps the time as a 64-bit file-time value.
  ULARGE_INTEGER time;
  // Split through the union: 0x01D0000000000005 gives high 0x01D00000 and low 5.
  time.QuadPart = static_cast<ULONGLONG>(record.backupTime);
  fields.backupTime.dwLowDateTime = time.LowPart;
  fields.backupTime.dwHighDateTime = time.HighPart;
  return fields;
}

int WriteRestoreReportAndOpen(const BackupSetRecord& record, ReportOutcome* outcome)
{
  // The temporary fields live until the whole call returns, so the pointer handed on to the writer
  // stays valid.
  return WriteRestoreReport(RestoreReportFieldsOf(record), outcome);
}

// Sizes and times are read from the disk as the list is written, not taken from the scan; a file
// gone since then is listed with size 0.
void CBackupJob::ShowFileListReport(ReportOutcome* outcome) { WriteFileListReportAndOpen(m_foundLists, outcome); }
