#include "EngineTestKit.h"

#include <gtest/gtest.h>

#include <ostream>

#include "Settings.h"

namespace testkit {

namespace {

std::wstring Widen(const std::string& text) {
  int n = MultiByteToWideChar(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring out(n, L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), out.data(), n);
  return out;
}

std::wstring TestName() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "engine";
  for (char& c : name) {
    if (c == '/') c = '_';
  }
  return Widen(name);
}

}  // namespace

std::wstring FreshFolder(wchar_t drive, const wchar_t* suffix) {
  std::wstring folder = std::wstring(1, drive) + L":\\" + TestName() + suffix + L"\\";
  RemoveTree(folder);
  MakeFolders(folder);
  return folder;
}

void MakeFolders(const std::wstring& folder) {
  for (size_t i = 3; i <= folder.size(); ++i) {
    if (i == folder.size() || folder[i] == L'\\') CreateDirectoryW(folder.substr(0, i).c_str(), nullptr);
  }
}

void RemoveTree(const std::wstring& folder) {
  std::wstring base = folder;
  if (!base.empty() && base.back() != L'\\') base += L'\\';
  WIN32_FIND_DATAW data;
  HANDLE find = FindFirstFileW((base + L"*").c_str(), &data);
  if (find != INVALID_HANDLE_VALUE) {
    do {
      std::wstring name = data.cFileName;
      if (name == L"." || name == L"..") continue;
      std::wstring path = base + name;
      SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
      if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        RemoveTree(path);
      else
        DeleteFileW(path.c_str());
    } while (FindNextFileW(find, &data));
    FindClose(find);
  }
  SetFileAttributesW(base.c_str(), FILE_ATTRIBUTE_NORMAL);
  RemoveDirectoryW(base.c_str());
}

void WriteBytes(const std::wstring& path, const std::string& bytes) {
  size_t slash = path.find_last_of(L'\\');
  if (slash != std::wstring::npos) MakeFolders(path.substr(0, slash + 1));
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE) << "cannot write " << std::string(path.begin(), path.end());
  DWORD written = 0;
  WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  CloseHandle(file);
}

std::string ReadBytes(const std::wstring& path) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return std::string();
  std::string bytes;
  char buffer[65536];
  DWORD read = 0;
  while (ReadFile(file, buffer, sizeof(buffer), &read, nullptr) && read > 0) bytes.append(buffer, read);
  CloseHandle(file);
  return bytes;
}

bool Exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

FILETIME LastWriteTime(const std::wstring& path) {
  WIN32_FILE_ATTRIBUTE_DATA data = {};
  GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data);
  return data.ftLastWriteTime;
}

std::string Pattern(size_t n, char seed) {
  std::string text(n, '\0');
  for (size_t i = 0; i < n; ++i) text[i] = static_cast<char>(seed + (i * 7 + i / 251) % 26);
  return text;
}

ScopedSettings::ScopedSettings(const std::vector<std::string>& productLines,
                               const std::vector<std::string>& userLines) {
  previousProduct_ = GetProductSettingsPath() ? GetProductSettingsPath() : L"";
  previousUser_ = GetUserSettingsPath() ? GetUserSettingsPath() : L"";
  std::wstring folder = FreshFolder(L'C', L".settings");
  product_ = folder + L"HVBackup.set";
  user_ = folder + L"HVBackup.ini";
  std::string product, user;
  for (const auto& line : productLines) product += line + "\r\n";
  for (const auto& line : userLines) user += line + "\r\n";
  WriteBytes(product_, product);
  WriteBytes(user_, user);
  SetSettingsFilePaths(product_.c_str(), user_.c_str());
}

ScopedSettings::~ScopedSettings() {
  SetSettingsFilePaths(previousProduct_.c_str(), previousUser_.c_str());
}

ScopedEnv::ScopedEnv(const wchar_t* name, const std::wstring& value) : name_(name) {
  SetEnvironmentVariableW(name, value.c_str());
}

ScopedEnv::~ScopedEnv() { SetEnvironmentVariableW(name_.c_str(), nullptr); }

std::ostream& operator<<(std::ostream& out, const RecordedEvent& e) {
  return out << "{event " << e.event << ", " << e.value << ", " << e.index << "}";
}

void RecordingCallback::StopAt(int event, int nth, short answer) {
  stopEvent_ = event;
  stopNth_ = nth;
  answer_ = answer;
}

short RecordingCallback::Call(int event, LPARAM parameter, void* user) {
  auto* self = static_cast<RecordingCallback*>(user);
  RecordedEvent recorded = {event, static_cast<long long>(parameter), 0};
  if (event == kEventProgress) {
    const auto* info = reinterpret_cast<const BackupProgressInfo*>(parameter);
    recorded.value = info->percent;
    recorded.index = info->index;
  }
  self->events.push_back(recorded);
  ++self->seenAny_;
  if (event >= 0 && event < 4) ++self->seen_[event];
  if (self->stopEvent_ == -1 && self->seenAny_ == self->stopNth_) return self->answer_;
  if (event == self->stopEvent_ && self->seen_[event] == self->stopNth_) return self->answer_;
  return 0;
}

TestLists::~TestLists() {
  FreeFoundLists(lists);
}

void TestLists::Add(const std::vector<std::wstring>& paths) {
  FoundFileList inner;
  for (const auto& path : paths) inner.push_back(NewFoundFileRecord(path.c_str(), kFoundFile));
  lists.push_back(inner);
}

}  // namespace testkit
