#include "StoredFileWrite.h"

#include "Files.h"
#include "Owners.h"
#include "StaleSaveSweep.h"

#include <ntsecapi.h>

#include <atomic>
#include <climits>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Stored-file writes fail once this many bytes of one file are written, as
// g_writeFailure tells.
std::atomic<size_t> g_writeLimit{SIZE_MAX};
std::atomic<StoredWriteFailure> g_writeFailure{StoredWriteFailure::kRefused};
std::atomic<bool> g_handleDeleteRefused{false};

// The piece a copy reads and a save writes at a time.
constexpr DWORD kPieceBytes = 1u << 16;

// Appends size bytes to the open file, each write checked: false at the
// first that fails or takes fewer bytes than given (a full disk, a file size
// limit). done counts the bytes the file holds so far.
bool WritePieces(HANDLE file, const char* data, size_t size, unsigned long long& done)
{
  const size_t limit = g_writeLimit.load();
  while (size > 0) {
    DWORD piece = size > kPieceBytes ? kPieceBytes : static_cast<DWORD>(size);
    DWORD written = 0;
    if (done + piece > limit) {
      // What the tests make of a disk that takes no more.
      const DWORD taken = limit > done ? static_cast<DWORD>(limit - done) : 0;
      if (taken > 0 && !WriteFile(file, data, taken, &written, nullptr))
        return false;
      done += written;
      switch (g_writeFailure.load()) {
        case StoredWriteFailure::kRefused:
          SetLastError(ERROR_DISK_FULL);
          return false;
        case StoredWriteFailure::kAnsweredShort:
          break;
        case StoredWriteFailure::kAnsweredWhole:
          done += piece - written;
          written = piece;
          break;
      }
    } else {
      if (!WriteFile(file, data, piece, &written, nullptr))
        return false;
      done += written;
    }
    if (written != piece) {
      SetLastError(ERROR_WRITE_FAULT);
      return false;
    }
    data += piece;
    size -= piece;
  }
  return true;
}

// Whether the open file holds as many bytes as its writes took, the check
// that a writer which answers success for bytes the file did not take is
// caught by. The bytes themselves are not read back: through the handle that
// wrote them they would come from the system's cache, never the disk.
bool HoldsWritten(HANDLE file, unsigned long long written)
{
  LARGE_INTEGER size;
  if (!GetFileSizeEx(file, &size))
    return false;
  if (static_cast<unsigned long long>(size.QuadPart) != written) {
    SetLastError(ERROR_WRITE_FAULT);
    return false;
  }
  return true;
}

// The digits of value, zero-padded to width.
void AppendDigits(std::wstring& text, unsigned long long value, size_t width)
{
  wchar_t digits[24];
  size_t count = 0;
  do {
    digits[count++] = static_cast<wchar_t>(L'0' + value % 10);
    value /= 10;
  } while (value != 0);
  for (size_t i = count; i < width; ++i)
    text += L'0';
  while (count > 0)
    text += digits[--count];
}

// The value of the digits text[from, to), of 1 to width of them; false for
// none, more, or any other character.
bool ReadDigits(const std::wstring& text, size_t from, size_t to, size_t width, unsigned long long& value)
{
  if (from >= to || to - from > width)
    return false;
  value = 0;
  for (size_t i = from; i < to; ++i) {
    if (text[i] < L'0' || text[i] > L'9')
      return false;
    const unsigned long long digit = text[i] - L'0';
    if (value > (ULLONG_MAX - digit) / 10)
      return false;
    value = value * 10 + digit;
  }
  return true;
}

constexpr size_t kProcessDigits = 10;
constexpr size_t kNumberDigits = 20;
constexpr wchar_t kSaveEnding[] = L".tmp";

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

// The folder part of path (up to and with its last separator) and its name.
void SplitPath(const wchar_t* path, std::wstring& folder, std::wstring& name)
{
  const wchar_t* slash = wcsrchr(path, L'\\');
  const wchar_t* forward = wcsrchr(path, L'/');
  if (forward != nullptr && (slash == nullptr || forward > slash))
    slash = forward;
  if (slash == nullptr && path[0] != L'\0' && path[1] == L':')
    slash = path + 1;
  const size_t cut = slash != nullptr ? static_cast<size_t>(slash - path) + 1 : 0;
  folder.assign(path, cut);
  name.assign(path + cut);
}

// The path by which a file may be made at path when it is longer than the
// drive form allows (MAX_PATH - 1): the same path in the "\\?\" form, which
// the system takes as it stands. A path that is relative or not plain
// (dots, forward slashes) stays as it is.
std::wstring LongFormOf(const std::wstring& path)
{
  if (path.size() < MAX_PATH || path.compare(0, 4, L"\\\\?\\") == 0 || path.find(L'/') != std::wstring::npos ||
      path.find(L"\\.") != std::wstring::npos)
    return path;
  if (path.size() > 2 && path[1] == L':' && path[2] == L'\\')
    return L"\\\\?\\" + path;
  if (path.compare(0, 2, L"\\\\") == 0)
    return L"\\\\?\\UNC\\" + path.substr(2);
  return path;
}

// Makes the save's temporary file beside target (TemporarySaveName) as a new
// entry (never one opened over a name that stands, whatever stands there: a
// file, a link, a folder) that no other program may open while the save
// holds it. temp is its path; INVALID_HANDLE_VALUE when none was made.
HANDLE CreateTemporaryFileBeside(const wchar_t* target, std::wstring& temp)
{
  std::wstring folder, name;
  SplitPath(target, folder, name);
  for (int attempt = 0; attempt < kTemporaryNameTries; ++attempt) {
    unsigned long long number = 0;
    if (!NextSaveNumber(number))
      return INVALID_HANDLE_VALUE;
    temp = LongFormOf(folder + TemporarySaveName(name, GetCurrentProcessId(), number));
    SECURITY_ATTRIBUTES security = {sizeof(security), nullptr, FALSE};
    // Access to its rules, which it takes from the file it replaces.
    HANDLE file = CreateFileW(temp.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE | WRITE_DAC, 0, &security, CREATE_NEW,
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
// file may go by its name) or the call failed.
bool DeleteThroughHandle(HANDLE file)
{
  const SetInformationCall setInformation = FileInformationSetter();
  if (setInformation == nullptr)
    return false;
  if (g_handleDeleteRefused.load()) {
    SetLastError(ERROR_ACCESS_DENIED);
    return false;
  }
  FILE_DISPOSITION_INFO disposition = {TRUE};
  return setInformation(file, FileDispositionInfo, &disposition, sizeof disposition) != FALSE;
}

// Renames the open temporary file (opened with delete access) onto target,
// replacing what stands under that name, through its handle: the file
// renamed is the one written, whatever a name beside it has become since.
bool PutInPlaceOf(HANDLE file, const std::wstring& temp, const wchar_t* target)
{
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

// What the file a save replaces hands on to the new one.
struct ReplacedLook {
  DWORD attributes = 0;
  std::vector<ULONGLONG> rules;  // its security descriptor, self-relative; empty: none read
};

// The attributes a replaced file hands on: what a user or the system set on
// it and the new file may carry (read-only is refused before, and what
// tells how it is stored is the disk's).
constexpr DWORD kKeptAttributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

// Reads the look of the file that stands at target, when it is the folder's
// own entry of the name (the temporary file lies in that folder, under
// tempName): a link there, a folder or nothing hands on nothing.
void ReadReplacedLook(HANDLE temp, const std::wstring& tempName, const wchar_t* target, ReplacedLook& look)
{
  CFileHandle entry(CreateFileW(target, READ_CONTROL | FILE_READ_ATTRIBUTES,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!entry.IsOpen())
    return;
  BY_HANDLE_FILE_INFORMATION info;
  if (!GetFileInformationByHandle(entry.Get(), &info) ||
      (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)))
    return;
  // Where the file at target really lies, against the folder of the
  // temporary file: a link at the name leads elsewhere (Wine shows a file
  // link as a plain file).
  std::wstring folder = SystemNameOf(temp);
  const std::wstring actual = SystemNameOf(entry.Get());
  if (folder.size() <= tempName.size() || actual.empty())
    return;
  folder.resize(folder.size() - tempName.size());
  std::wstring unused, name;
  SplitPath(target, unused, name);
  const std::wstring expected = folder + name;
  if (CompareStringOrdinal(expected.c_str(), static_cast<int>(expected.size()), actual.c_str(),
                           static_cast<int>(actual.size()), TRUE) != CSTR_EQUAL)
    return;
  look.attributes = info.dwFileAttributes & kKeptAttributes;
  DWORD needed = 0;
  std::vector<ULONGLONG> rules(512);
  for (int attempt = 0; attempt < 2; ++attempt) {
    const DWORD capacity = static_cast<DWORD>(rules.size() * sizeof(ULONGLONG));
    if (GetKernelObjectSecurity(entry.Get(), DACL_SECURITY_INFORMATION, rules.data(), capacity, &needed)) {
      look.rules = std::move(rules);
      return;
    }
    if (GetLastError() != ERROR_INSUFFICIENT_BUFFER)
      return;
    rules.assign(needed / sizeof(ULONGLONG) + 1, 0);
  }
}

// Gives the open new file the look asked for and the one the file it
// replaces hands on, through its handle. Access rules that the disk does
// not keep (a FAT drive's) are not asked for.
bool TakeLook(HANDLE file, const std::wstring& temp, const StoredFileLook& look, const ReplacedLook& replaced)
{
  if (look.lastWrite != nullptr && !SetFileTime(file, nullptr, nullptr, look.lastWrite))
    return false;
  if (!replaced.rules.empty()) {
    auto* rules = reinterpret_cast<SECURITY_DESCRIPTOR*>(const_cast<ULONGLONG*>(replaced.rules.data()));
    SECURITY_DESCRIPTOR_CONTROL control = 0;
    DWORD revision = 0;
    SECURITY_INFORMATION parts = DACL_SECURITY_INFORMATION;
    if (GetSecurityDescriptorControl(rules, &control, &revision))
      parts |=
          (control & SE_DACL_PROTECTED) ? PROTECTED_DACL_SECURITY_INFORMATION : UNPROTECTED_DACL_SECURITY_INFORMATION;
    SetKernelObjectSecurity(file, parts, rules);
  }
  const DWORD wanted = look.attributes | replaced.attributes;
  if (wanted == 0)
    return true;
  const DWORD attributes = wanted | FILE_ATTRIBUTE_ARCHIVE;
  const SetInformationCall setInformation = FileInformationSetter();
  if (setInformation == nullptr)
    return SetFileAttributesW(temp.c_str(), attributes) != FALSE;
  FILE_BASIC_INFO basic = {};
  basic.FileAttributes = attributes;
  return setInformation(file, FileBasicInfo, &basic, sizeof basic) != FALSE;
}

// The answer 0 with the code of what failed.
int Failed(DWORD* error, DWORD code)
{
  if (error != nullptr)
    *error = code != 0 ? code : ERROR_WRITE_FAULT;
  return 0;
}

// Makes the temporary file beside path, fills it (fill appends through the
// handle and counts the bytes it wrote), checks it, gives it its look and
// puts it in place of path; what failed is told as WriteStoredFile tells it.
template <typename Fill>
int PutNewFile(const wchar_t* path, const StoredFileLook& look, DWORD* error, Fill fill)
{
  RemoveStaleSaveFilesBesideSoon(path);
  std::wstring temp;
  CFileHandle file(CreateTemporaryFileBeside(path, temp));
  if (!file.IsOpen())
    return Failed(error, GetLastError());
  std::wstring unused, tempName;
  SplitPath(temp.c_str(), unused, tempName);
  unsigned long long written = 0;
  ReplacedLook replaced;
  // Some writers answer success for a write the disk did not take: the file
  // replaces the old one only when it is as long as its writes were.
  bool whole = fill(file.Get(), written) && HoldsWritten(file.Get(), written) && FlushFileBuffers(file.Get());
  if (whole) {
    // A read-only file is not replaced, as on Windows itself (Wine would);
    // nor are its rules taken, which Wine keeps as the file's mode.
    const DWORD attributes = GetFileAttributesW(path);
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) {
      SetLastError(ERROR_ACCESS_DENIED);
      whole = false;
    } else {
      ReadReplacedLook(file.Get(), tempName, path, replaced);
      whole = TakeLook(file.Get(), temp, look, replaced);
    }
  }
  if (whole && PutInPlaceOf(file.Get(), temp, path))
    return 1;
  const DWORD failure = GetLastError();
  if (!DeleteThroughHandle(file.Get())) {
    file.Close();
    DeleteFileW(temp.c_str());
  }
  return Failed(error, failure);
}

}  // namespace

std::wstring SaveTargetPart(const std::wstring& targetName)
{
  if (targetName.size() <= kSaveTargetCharsKept)
    return targetName;
  return targetName.substr(0, kSaveTargetCharsKept - kSaveEndingKept) +
         targetName.substr(targetName.size() - kSaveEndingKept);
}

std::wstring TemporarySaveName(const std::wstring& targetName, DWORD process, unsigned long long number)
{
  std::wstring name = SaveTargetPart(targetName);
  name.reserve(name.size() + kSaveNameSuffixChars);
  name += L'.';
  AppendDigits(name, process, kProcessDigits);
  name += L'-';
  AppendDigits(name, number, kNumberDigits);
  name += kSaveEnding;
  return name;
}

bool ReadTemporarySaveName(const std::wstring& name, std::wstring& targetPart, DWORD& process)
{
  const size_t endingChars = wcslen(kSaveEnding);
  if (name.size() <= endingChars || _wcsicmp(name.c_str() + name.size() - endingChars, kSaveEnding) != 0)
    return false;
  const size_t end = name.size() - endingChars;
  const size_t dash = name.find_last_of(L'-', end - 1);
  if (dash == std::wstring::npos || dash == 0)
    return false;
  const size_t dot = name.find_last_of(L'.', dash - 1);
  if (dot == std::wstring::npos || dot == 0)
    return false;
  unsigned long long id = 0, number = 0;
  if (!ReadDigits(name, dot + 1, dash, kProcessDigits, id) || id > 0xFFFFFFFFull ||
      !ReadDigits(name, dash + 1, end, kNumberDigits, number))
    return false;
  targetPart = name.substr(0, dot);
  process = static_cast<DWORD>(id);
  return true;
}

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
  return PutNewFile(path, look, error, [&bytes](HANDLE file, unsigned long long& written) {
    return WritePieces(file, bytes.data(), bytes.size(), written);
  });
}

int CopyStoredFile(const wchar_t* source, const wchar_t* target, DWORD* error)
{
  if (error != nullptr)
    *error = ERROR_SUCCESS;
  if (target == nullptr || target[0] == L'\0')
    return Failed(error, ERROR_INVALID_PARAMETER);
  CFileHandle from(OpenFileForRead(source));
  if (!from.IsOpen())
    return Failed(error, GetLastError());
  FILETIME lastWrite = {};
  if (!GetFileTime(from.Get(), nullptr, nullptr, &lastWrite))
    return Failed(error, GetLastError());
  StoredFileLook look;
  look.lastWrite = &lastWrite;
  // A read that fails is the source's: its code is told, not the target's.
  DWORD readFailure = ERROR_SUCCESS;
  const int copied = PutNewFile(target, look, error, [&](HANDLE file, unsigned long long& written) {
    std::vector<char> piece(kPieceBytes);
    for (;;) {
      DWORD got = 0;
      if (!ReadFile(from.Get(), piece.data(), kPieceBytes, &got, nullptr)) {
        readFailure = GetLastError();
        return false;
      }
      if (got == 0)
        return true;
      if (!WritePieces(file, piece.data(), got, written))
        return false;
    }
  });
  if (!copied && readFailure != ERROR_SUCCESS)
    return Failed(error, readFailure);
  return copied;
}

void SetStoredWriteLimit(size_t bytes, StoredWriteFailure how)
{
  g_writeFailure.store(how);
  g_writeLimit.store(bytes);
}

void SetStoredHandleDeleteRefused(bool refused) { g_handleDeleteRefused.store(refused); }

void SetSaveNumberSource(SaveNumberSource source) { g_saveNumbers.store(source); }
