#include "StoredFileWrite.h"

#include "Files.h"
#include "Owners.h"
#include "StaleSaveSweep.h"

#include <ntsecapi.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Stored-file writes fail once this many bytes of one file are written.
std::atomic<size_t> g_writeLimit{SIZE_MAX};

// Writes every byte to the open file, each write checked; false at the first
// that fails or falls short (a full disk, a file size limit).
bool WriteAll(HANDLE file, const std::string& bytes)
{
  const size_t limit = g_writeLimit.load();
  size_t done = 0;
  while (done < bytes.size()) {
    size_t chunk = bytes.size() - done;
    if (chunk > (1u << 16))
      chunk = 1u << 16;
    if (done + chunk > limit) {
      chunk = limit > done ? limit - done : 0;
      DWORD written = 0;
      if (chunk > 0)
        WriteFile(file, bytes.data() + done, static_cast<DWORD>(chunk), &written, nullptr);
      SetLastError(ERROR_DISK_FULL);
      return false;
    }
    DWORD written = 0;
    if (!WriteFile(file, bytes.data() + done, static_cast<DWORD>(chunk), &written, nullptr) || written != chunk)
      return false;
    done += chunk;
  }
  return true;
}

// Whether the open file holds exactly bytes: what is on the disk, read back
// through the handle that wrote it, not what the writes answered.
bool HoldsExactly(HANDLE file, const std::string& bytes)
{
  LARGE_INTEGER size;
  if (!GetFileSizeEx(file, &size))
    return false;
  if (static_cast<unsigned long long>(size.QuadPart) != bytes.size()) {
    SetLastError(ERROR_WRITE_FAULT);
    return false;
  }
  LARGE_INTEGER start = {};
  if (!SetFilePointerEx(file, start, nullptr, FILE_BEGIN))
    return false;
  std::string chunk(1u << 16, '\0');
  size_t done = 0;
  for (;;) {
    DWORD got = 0;
    if (!ReadFile(file, &chunk[0], static_cast<DWORD>(chunk.size()), &got, nullptr))
      return false;
    if (got == 0)
      break;
    if (done + got > bytes.size() || memcmp(chunk.data(), bytes.data() + done, got) != 0) {
      SetLastError(ERROR_WRITE_FAULT);
      return false;
    }
    done += got;
  }
  if (done != bytes.size()) {
    SetLastError(ERROR_WRITE_FAULT);
    return false;
  }
  return true;
}

// How many names a save draws for its temporary file before it gives up:
// each is taken only by chance or by someone who plants names, and one that
// is taken is passed over at once.
constexpr int kTemporaryNameTries = 16;

std::atomic<SaveNumberSource> g_saveNumbers{nullptr};

// A number no other process can foresee: what tells this save's temporary
// file from every name planted before it.
bool NextSaveNumber(unsigned long long& number)
{
  if (const SaveNumberSource source = g_saveNumbers.load())
    return source(number);
  number = 0;
  return RtlGenRandom(&number, sizeof number) != FALSE;
}

// Makes the save's temporary file beside target, "<target>.<process>-<number>.tmp",
// as a new entry (never one opened over a name that stands, whatever stands
// there: a file, a link, a folder) that no other program may open while the
// save holds it. temp is its path; INVALID_HANDLE_VALUE when none was made.
HANDLE CreateTemporaryFileBeside(const wchar_t* target, std::wstring& temp)
{
  for (int attempt = 0; attempt < kTemporaryNameTries; ++attempt) {
    unsigned long long number = 0;
    if (!NextSaveNumber(number))
      return INVALID_HANDLE_VALUE;
    temp =
        std::wstring(target) + L"." + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(number) + L".tmp";
    SECURITY_ATTRIBUTES security = {sizeof(security), nullptr, FALSE};
    HANDLE file = CreateFileW(temp.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, 0, &security, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE)
      return file;
    // A name that stands (a folder answers "access denied", a file that is
    // being deleted a sharing violation) is passed over; any other error is
    // the folder's, and another name would not mend it.
    const DWORD error = GetLastError();
    if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS && error != ERROR_ACCESS_DENIED &&
        error != ERROR_SHARING_VIOLATION)
      return INVALID_HANDLE_VALUE;
  }
  return INVALID_HANDLE_VALUE;
}

// Marks the open file (opened with delete access) for deletion through its
// handle, wherever its name is now; the file goes when the handle closes.
// false when the system has no such call (and no links either: there the
// file may go by its name).
bool DeleteThroughHandle(HANDLE file)
{
  const SetInformationCall setInformation = FileInformationSetter();
  if (setInformation == nullptr)
    return false;
  FILE_DISPOSITION_INFO disposition = {TRUE};
  setInformation(file, FileDispositionInfo, &disposition, sizeof disposition);
  return true;
}

// Renames the open temporary file (opened with delete access) onto target,
// replacing what stands under that name, through its handle: the file
// renamed is the one written, whatever a name beside it has become since.
bool PutInPlaceOf(HANDLE file, const std::wstring& temp, const wchar_t* target)
{
  // A read-only file is not replaced, as on Windows itself (Wine would).
  const DWORD attributes = GetFileAttributesW(target);
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return false;
  }
  const SetInformationCall setInformation = FileInformationSetter();
  if (setInformation == nullptr)
    return MoveFileExW(temp.c_str(), target, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != FALSE;
  const size_t nameBytes = wcslen(target) * sizeof(wchar_t);
  std::vector<ULONGLONG> space((sizeof(FILE_RENAME_INFO) + nameBytes) / sizeof(ULONGLONG) + 1);
  auto* rename = reinterpret_cast<FILE_RENAME_INFO*>(space.data());
  rename->ReplaceIfExists = TRUE;
  rename->RootDirectory = nullptr;
  rename->FileNameLength = static_cast<DWORD>(nameBytes);
  memcpy(rename->FileName, target, nameBytes + sizeof(wchar_t));
  return setInformation(file, FileRenameInfo, rename, static_cast<DWORD>(space.size() * sizeof(ULONGLONG))) != FALSE;
}

// Gives the open new file the look asked for, through its handle.
bool TakeLook(HANDLE file, const std::wstring& temp, const StoredFileLook& look)
{
  if (look.lastWrite != nullptr && !SetFileTime(file, nullptr, nullptr, look.lastWrite))
    return false;
  if (look.attributes == 0)
    return true;
  const DWORD attributes = look.attributes | FILE_ATTRIBUTE_ARCHIVE;
  const SetInformationCall setInformation = FileInformationSetter();
  if (setInformation == nullptr)
    return SetFileAttributesW(temp.c_str(), attributes) != FALSE;
  FILE_BASIC_INFO basic = {};
  basic.FileAttributes = attributes;
  return setInformation(file, FileBasicInfo, &basic, sizeof basic) != FALSE;
}

// Reads the whole open file into bytes.
bool ReadWhole(HANDLE file, std::string& bytes)
{
  LARGE_INTEGER size;
  if (!GetFileSizeEx(file, &size))
    return false;
  if (static_cast<unsigned long long>(size.QuadPart) > SIZE_MAX / 2) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return false;
  }
  bytes.clear();
  std::string chunk(1u << 16, '\0');
  for (;;) {
    DWORD got = 0;
    if (!ReadFile(file, &chunk[0], static_cast<DWORD>(chunk.size()), &got, nullptr))
      return false;
    if (got == 0)
      return true;
    bytes.append(chunk.data(), got);
  }
}

// The answer 0 with the code of what failed.
int Failed(DWORD* error, DWORD code)
{
  if (error != nullptr)
    *error = code != 0 ? code : ERROR_WRITE_FAULT;
  return 0;
}

}  // namespace

int WriteStoredFile(const wchar_t* path, const std::string& bytes, DWORD* error)
{
  return WriteStoredFile(path, bytes, StoredFileLook(), error);
}

int WriteStoredFile(const wchar_t* path, const std::string& bytes, const StoredFileLook& look, DWORD* error)
{
  if (error != nullptr)
    *error = ERROR_SUCCESS;
  if (path == nullptr || path[0] == L'\0')
    return Failed(error, ERROR_INVALID_PARAMETER);
  RemoveStaleSaveFilesBesideSoon(path);
  std::wstring temp;
  CFileHandle file(CreateTemporaryFileBeside(path, temp));
  if (!file.IsOpen())
    return Failed(error, GetLastError());
  // Some writers answer success for a write the disk did not take: the file
  // replaces the old one only when it reads back whole.
  const bool written = WriteAll(file.Get(), bytes) && FlushFileBuffers(file.Get()) && HoldsExactly(file.Get(), bytes) &&
                       TakeLook(file.Get(), temp, look);
  if (written && PutInPlaceOf(file.Get(), temp, path))
    return 1;
  const DWORD failure = GetLastError();
  if (!DeleteThroughHandle(file.Get())) {
    file.Close();
    DeleteFileW(temp.c_str());
  }
  return Failed(error, failure);
}

int CopyStoredFile(const wchar_t* source, const wchar_t* target, DWORD* error)
{
  if (error != nullptr)
    *error = ERROR_SUCCESS;
  CFileHandle from(OpenFileForRead(source));
  if (!from.IsOpen())
    return Failed(error, GetLastError());
  std::string bytes;
  FILETIME lastWrite = {};
  if (!GetFileTime(from.Get(), nullptr, nullptr, &lastWrite) || !ReadWhole(from.Get(), bytes))
    return Failed(error, GetLastError());
  from.Close();
  StoredFileLook look;
  look.lastWrite = &lastWrite;
  return WriteStoredFile(target, bytes, look, error);
}

void SetStoredWriteLimit(size_t bytes) { g_writeLimit.store(bytes); }

void SetSaveNumberSource(SaveNumberSource source) { g_saveNumbers.store(source); }
