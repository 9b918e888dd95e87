// Helpers of the engine tests: folders of a test's own, files with given
// bytes, a settings file of the test's own, and a callback that records the
// engine's events and answers from a script.
#pragma once

#include <windows.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "../../common/TestFiles.h"
#include "ArchiveAttributes.h"
#include "BackupEngine.h"
#include "FixtureTree.h"
#include "UiTextSource.h"

class CBackupJob;

namespace testkit {

using fixture::MakeFolders;
using fixture::Pattern;
using fixture::RemoveTree;

// "<drive>:\<suite>.<test>\" for the running test, emptied and made anew.
std::wstring FreshFolder(wchar_t drive, const wchar_t* suffix = L"");

// Writes the file (and its folders); a file that cannot be written fails the test.
void WriteBytes(const std::wstring& path, const std::string& bytes);
using ::ReadBytes;  // empty when missing
bool Exists(const std::wstring& path);
FILETIME LastWriteTime(const std::wstring& path);
// The files below folder (relative paths, sorted), folders left out.
std::vector<std::wstring> FilesBelow(const std::wstring& folder);
// Every folder at and below folder (relative paths, sorted, "" for folder
// itself) with its last-write time: what changes when an entry is made or
// removed in one of them, even one removed again.
std::vector<std::pair<std::wstring, ULONGLONG>> FolderTimesBelow(const std::wstring& folder);
// Sets the last-write time of every folder at and below folder to one long
// past, so that any later change of them shows.
void AgeFoldersBelow(const std::wstring& folder);

// Points the settings accessors at a product settings file holding `lines`
// ("[USER]", "CopyRestore=0", ...) and a user file, both in the test's folder;
// restores the previous paths when destroyed.
class ScopedSettings {
 public:
  explicit ScopedSettings(const std::vector<std::string>& productLines, const std::vector<std::string>& userLines = {});
  ~ScopedSettings();
  const std::wstring& UserPath() const { return m_user; }

 private:
  std::wstring m_previousProduct, m_previousUser, m_product, m_user;
};

// Sets an environment variable for the test's life.
class ScopedEnv {
 public:
  ScopedEnv(const wchar_t* name, const std::wstring& value);
  ~ScopedEnv();

 private:
  std::wstring m_name;
};

// The attribute seam holds `calls` for the object's life; the file system's
// calls afterwards.
class ScopedArchiveAttributeCalls {
 public:
  explicit ScopedArchiveAttributeCalls(const ArchiveAttributeCalls& calls) { SetArchiveAttributeCalls(&calls); }
  ~ScopedArchiveAttributeCalls() { SetArchiveAttributeCalls(nullptr); }
  ScopedArchiveAttributeCalls(const ScopedArchiveAttributeCalls&) = delete;
  ScopedArchiveAttributeCalls& operator=(const ScopedArchiveAttributeCalls&) = delete;
};

// The archive-attribute calls of the run on volumes of the test's making,
// for the object's life: `refuses(path)` (may be null) is a file that takes
// no change of its attributes; `keeps(path)` one whose volume keeps a
// cleared bit (elsewhere the bit reads set again at once, as on Wine's
// drives). Every clear asked for is counted.
class ScopedArchiveVolumes {
 public:
  ScopedArchiveVolumes(bool (*refuses)(const wchar_t* path), bool (*keeps)(const wchar_t* path));
  ~ScopedArchiveVolumes();
  ScopedArchiveVolumes(const ScopedArchiveVolumes&) = delete;
  ScopedArchiveVolumes& operator=(const ScopedArchiveVolumes&) = delete;
  // Forgets the clears counted so far.
  void Forget();
  bool Refuses(const wchar_t* path) const { return m_refuses && m_refuses(path); }
  bool Keeps(const wchar_t* path) const { return m_keeps(path); }
  std::map<std::wstring, int> clears;  // the clears asked for, by path
  std::map<std::wstring, DWORD> kept;  // the attributes of each file whose cleared bit stayed

 private:
  bool (*m_refuses)(const wchar_t*);
  bool (*m_keeps)(const wchar_t*);
  ScopedArchiveAttributeCalls m_calls;
};

// One recorded event: for progress events the percent and index, for the
// others the parameter.
struct RecordedEvent {
  int event;
  long long value;  // parameter, or percent for progress
  int index;        // progress only
  bool operator==(const RecordedEvent& other) const
  {
    return event == other.event && value == other.value && index == other.index;
  }
};
std::ostream& operator<<(std::ostream& out, const RecordedEvent& e);

class RecordingCallback {
 public:
  // Answer `answer` to the n-th (from 1) call of `event` (-1: any event).
  void StopAt(int event, int nth, short answer = kStopAnswer);
  static short Call(int event, LPARAM parameter, void* user);
  std::vector<RecordedEvent> events;

 private:
  int m_stopEvent = -2;
  int m_stopNth = 0;
  short m_answer = 0;
  std::vector<int> m_seen = std::vector<int>(4, 0);
  int m_seenAny = 0;
};

// An empty run of the job for each type of task, each into a fresh target of
// its own: the quick types' targets get the categories file of the quick set
// (its bytes `quick`), the personal types' the personal set's, the advanced
// types' none; every target is marked as a backup's.
void ExpectEachTaskTypeCarriesItsCategoriesFile(CBackupJob& job, const std::string& quick, const std::string& personal);

// Found-file lists owned by a test: one inner list per call of Add.
class TestLists {
 public:
  ~TestLists();
  void Add(const std::vector<std::wstring>& paths);
  FoundFileLists lists;
};

// Every text reads as its number: "text 407".
class NumberedTexts : public IUiTextSource {
 public:
  void AddRef() override {}
  void Release() override {}
  int CopyText(UINT number, wchar_t* buffer, int capacity) override
  {
    const std::wstring text = L"text " + std::to_wstring(number);
    lstrcpynW(buffer, text.c_str(), capacity);
    return lstrlenW(buffer);
  }
};

}  // namespace testkit
