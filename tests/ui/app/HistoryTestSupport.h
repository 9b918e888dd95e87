// Fixtures of the backup history tests: an application object over the real
// framework with the English string package, the per-user history folder
// "MyBackup" emptied for each case, backup-set records and files, and
// helpers that run code inside a modal window's own loop.
#pragma once

#include <windows.h>

#include <VepTestHelpers.h>

#include <cwchar>
#include <functional>
#include <memory>
#include <string>

#include "BackupSetFile.h"
#include "ProjectNames.h"
#include "SkinApp.h"
#include "SkinWnd.h"
#include "../../common/TestFiles.h"
#include "../../common/TestStartup.h"
#include "../../common/TestStrings.h"
#include "../../common/TestWaits.h"

namespace history_test {

inline StartupRecord TestStartup() { return TestStartupRecord(L"UI", L"history-no-plugins"); }

// The framework with the program's string package registered, as the
// application object has it.
class CHistoryTestApp : public CSkinApp {
 public:
  CHistoryTestApp() : CSkinApp(TestStartup()) {}
  ~CHistoryTestApp() override { Stop(); }

  int Start()
  {
    if (!InitInstance())
      return 0;
    return m_strings.Load(*this) ? 1 : 0;
  }
  void Stop()
  {
    if (!m_started)
      return;
    m_started = false;
    m_strings.Unload();
    ExitInstance();
  }
  int InitInstance() override
  {
    m_started = true;
    return CSkinApp::InitInstance();
  }

 private:
  CTestStrings m_strings;
  bool m_started = false;
};

using ::ElementText;
using ::WaitUntil;
using ::WhenWindowOpens;

// The per-user history folder with a trailing backslash, made when missing.
inline std::wstring HistoryFolder()
{
  std::wstring folder;
  GetUserDataFolder(folder, L"MyBackup");
  CreateDirectoryW(folder.c_str(), nullptr);
  return folder + L"\\";
}

// Removes every file of the folder (not its subfolders' contents).
inline void EmptyFolder(const std::wstring& folder)
{
  for (const FolderEntry& entry : ListFolder(folder)) {
    const std::wstring path = folder + entry.name;
    if (entry.IsFolder()) {
      RemoveDirectoryW(path.c_str());
      continue;
    }
    SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileW(path.c_str());
  }
}

inline bool Exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

using ::ReadBytes;

inline bool WriteBytes(const std::wstring& path, const std::string& bytes) { return WriteWholeFile(path, bytes); }

inline std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

inline GUID MakeGuid(DWORD first)
{
  GUID guid = {first, 0x1234, 0x5678, {0x90, 0xAB, 0xCD, 0xEF, 0x01, 0x23, 0x45, 0x67}};
  return guid;
}

struct RecordSpec {
  const wchar_t* name;
  const wchar_t* guid;
  const wchar_t* saveTo;
  const wchar_t* destDudFile;
  LONGLONG size = 0;
  LONGLONG time = 0;
  const wchar_t* comment = L"";
};

inline std::unique_ptr<BackupSetRecord> MakeRecord(const RecordSpec& spec)
{
  auto record = std::make_unique<BackupSetRecord>();
  lstrcpynW(record->projectName, spec.name, 32);
  lstrcpynW(record->guidText, spec.guid, 128);
  lstrcpynW(record->saveTo, spec.saveTo, MAX_PATH);
  lstrcpynW(record->destDudFile, spec.destDudFile, MAX_PATH);
  lstrcpynW(record->comment, spec.comment, 1024);
  record->totalSize = spec.size;
  record->backupTime = spec.time;
  return record;
}

inline bool WriteSet(const BackupSetRecord& record, const std::wstring& path)
{
  CBackupSetFile file;
  return file.Write(record, path.c_str()) == 1;
}

inline std::unique_ptr<BackupSetRecord> ReadSet(const std::wstring& path)
{
  auto record = std::make_unique<BackupSetRecord>();
  CBackupSetFile file;
  if (!file.Read(path.c_str(), *record))
    return nullptr;
  return record;
}

// A fresh, empty scratch folder below D:\ for this process, with a trailing
// backslash.
inline std::wstring ScratchFolder(const wchar_t* name)
{
  std::wstring folder = std::wstring(L"D:\\history-") + name + L"-" + std::to_wstring(GetCurrentProcessId());
  CreateDirectoryW(folder.c_str(), nullptr);
  folder += L"\\";
  EmptyFolder(folder);
  return folder;
}

}  // namespace history_test
