/*
 * Answers questions about files by path, opens them, and deletes a file only after checking which
 * entry was really opened. The simple queries use attributes or the directory entry, while
 * FileExists tries a real open. DeleteOwnFile is the longest path: it opens folder and file, has
 * IsOwnEntryOf compare the names SystemNameOf gets for both handles, and then deletes through the
 * file's handle. The two system functions looked up at run time are kept in function statics.
 */
#include "Files.h"

#include "Owners.h"
#include "VersionBlock.h"

#include <vector>

int FileExists(const wchar_t* path)
{
  CFileHandle file(OpenFileForRead(path));
  return file.IsOpen() ? 1 : 0;
}

int IsExistingFile(const wchar_t* path)
{
  if (path == nullptr)
    return 0;
  const DWORD attributes = GetFileAttributesW(path);
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY) ? 1 : 0;
}

ULONGLONG GetFileSize64(const wchar_t* path)
{
  WIN32_FIND_DATAW data;
  // FindFirstFileW accepts wildcards, so a path containing them would give the size of the first
  // match.
  CFindHandle find(FindFirstFileW(path, &data));
  if (!find.IsOpen())
    return 0;
  return EntryFileSize(data);
}

void ClearArchiveBit(const wchar_t* path)
{
  if (path == nullptr)
    return;
  const DWORD attributes = GetFileAttributesW(path);
  if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_ARCHIVE))
    return;
  // Reached only when the bit is set, which spares a needless write; the mask keeps the other
  // attributes.
  SetFileAttributesW(path, attributes & ~FILE_ATTRIBUTE_ARCHIVE);
}

int IsArchiveBitClear(const wchar_t* path)
{
  if (path == nullptr)
    return 0;
  const DWORD attributes = GetFileAttributesW(path);
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_ARCHIVE) ? 1 : 0;
}

HANDLE OpenFileForRead(const wchar_t* path)
{
  if (path == nullptr)
    return INVALID_HANDLE_VALUE;
  SECURITY_ATTRIBUTES security = {sizeof(security), nullptr, FALSE};
  // Sharing only reading makes the open fail while another program has the file open for writing,
  // and keeps writers out while this handle is open.
  return CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, &security, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

HANDLE CreateFileForWrite(const wchar_t* path)
{
  if (path == nullptr)
    return INVALID_HANDLE_VALUE;
  SECURITY_ATTRIBUTES security = {sizeof(security), nullptr, FALSE};
  // CREATE_ALWAYS empties an existing file as soon as it is opened. Share mode 0 makes the open
  // fail while another handle has the file open for reading or writing.
  return CreateFileW(path, GENERIC_WRITE, 0, &security, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
}

FILE* OpenFileW(const wchar_t* path, const wchar_t* mode)
{
  if (path == nullptr || mode == nullptr)
    return nullptr;
  return _wfopen(path, mode);
}

int GetProgramFileVersion(wchar_t* buffer) { return ReadProgramVersionString(L"FileVersion", buffer, MAX_PATH); }

std::wstring SystemNameOf(HANDLE handle)
{
  // ObjectNameInformation: a counted text, then its characters. The kernel32
  // form of the question (GetFinalPathNameByHandleW) answers nothing under
  // Wine for a path longer than MAX_PATH, nor by device for a drive mapped
  // while Wine runs.
  using QueryObjectFunction = LONG(WINAPI*)(HANDLE, int, void*, ULONG, ULONG*);
  static const auto queryObject = reinterpret_cast<QueryObjectFunction>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtQueryObject")));
  constexpr int kObjectNameInformation = 1;
  struct CountedText {
    USHORT length, capacity;
    wchar_t* buffer;
  };
  if (queryObject == nullptr || handle == nullptr || handle == INVALID_HANDLE_VALUE)
    return std::wstring();
  auto nameIn = [](const void* space) {
    const auto* name = static_cast<const CountedText*>(space);
    if (name->buffer == nullptr || name->length == 0)
      return std::wstring();
    // length counts bytes, so 24 means 12 characters. The text is copied because buffer points
    // into the space that was queried, which ends with the call.
    return std::wstring(name->buffer, name->length / sizeof(wchar_t));
  };
  // Most names fit a buffer on the stack. The room for the longest name a
  // counted text holds is taken only for a name that does not: made anew
  // for each question, that room costs more than the question itself (a
  // fresh mapping of 128 KiB under Wine, about ten times the query).
  ULONGLONG onStack[(sizeof(CountedText) + 1024 * sizeof(wchar_t)) / sizeof(ULONGLONG)];
  ULONG needed = 0;
  // A negative status means failure. Any failure, not just a short buffer, leads to the second try
  // with the large one.
  if (queryObject(handle, kObjectNameInformation, onStack, sizeof onStack, &needed) >= 0)
    return nameIn(onStack);
  // A USHORT length cannot exceed 65535 bytes, so room for 65536 characters holds any name.
  // ULONGLONG elements align the pointer in CountedText, and the extra one makes up for the
  // division rounding down.
  std::vector<ULONGLONG> space((sizeof(CountedText) + 65536 * sizeof(wchar_t)) / sizeof(ULONGLONG) + 1);
  if (queryObject(handle, kObjectNameInformation, space.data(), static_cast<ULONG>(space.size() * sizeof(ULONGLONG)),
                  &needed) < 0)
    return std::wstring();
  return nameIn(space.data());
}

bool IsOwnEntryOf(HANDLE folder, HANDLE entry, const std::wstring& name)
{
  std::wstring expected = SystemNameOf(folder);
  const std::wstring actual = SystemNameOf(entry);
  // An unknown name counts as no match, so DeleteOwnFile then leaves the file alone.
  if (expected.empty() || actual.empty() || name.empty())
    return false;
  // A folder name that already ends in a backslash must not get a second one, or the comparison
  // would fail.
  if (expected.back() != L'\\')
    expected += L'\\';
  expected += name;
  // Compares ordinally with case ignored, so the user's language settings have no influence.
  return CompareStringOrdinal(expected.c_str(), static_cast<int>(expected.size()), actual.c_str(),
                              static_cast<int>(actual.size()), TRUE) == CSTR_EQUAL;
}

bool DeleteOwnFile(const std::wstring& folder, const std::wstring& name)
{
  std::wstring path = folder;
  if (!path.empty() && path.back() != L'\\')
    path += L'\\';
  path += name;
  const SetInformationCall setInformation = FileInformationSetter();
  if (setInformation == nullptr) {
    // Without the call by handle the file is deleted by its path, with no check of the entry. The
    // attributes are reset first because DeleteFileW refuses a read-only file.
    SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    return DeleteFileW(path.c_str()) != FALSE;
  }
  constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
  CFileHandle opened(
      CreateFileW(folder.c_str(), 0, kShareAll, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  // FILE_FLAG_OPEN_REPARSE_POINT opens a link standing at the path itself, not its target. The
  // handle stays open from the check to the deletion, so both concern the same file even if the
  // path is renamed in between.
  CFileHandle file(CreateFileW(path.c_str(), DELETE | FILE_WRITE_ATTRIBUTES, kShareAll, nullptr, OPEN_EXISTING,
                               FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  if (!opened.IsOpen() || !file.IsOpen() || !IsOwnEntryOf(opened.Get(), file.Get(), name))
    return false;
  // A read-only file is not deleted as it is.
  FILE_BASIC_INFO basic = {};
  // The time fields stay zero, which leaves the file's times unchanged.
  basic.FileAttributes = FILE_ATTRIBUTE_NORMAL;
  setInformation(file.Get(), FileBasicInfo, &basic, sizeof basic);
  FILE_DISPOSITION_INFO disposition = {TRUE};
  // This only marks the file; it disappears once the last handle to it is closed.
  return setInformation(file.Get(), FileDispositionInfo, &disposition, sizeof disposition) != FALSE;
}

SetInformationCall FileInformationSetter()
{
  // The lookup runs once, on the first call, and a null result is kept as well.
  static const SetInformationCall call = [] {
    HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
    return kernel != nullptr ? reinterpret_cast<SetInformationCall>(
                                   reinterpret_cast<void*>(GetProcAddress(kernel, "SetFileInformationByHandle")))
                             : nullptr;
  }();
  return call;
}
