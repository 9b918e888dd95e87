// The chunked copy of one file.
#include "CopyFileChunked.h"

#include <cstring>
#include <stdexcept>
#include <vector>

#include "Owners.h"

namespace {

struct CopyFailed {};

HANDLE OpenSource(const wchar_t* path)
{
  return CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                     FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
}

HANDLE CreateTarget(const wchar_t* path, DWORD access)
{
  HANDLE handle = CreateFileW(path, access, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE && GetLastError() == ERROR_ACCESS_DENIED) {
    // A read-only, hidden or system copy from an earlier backup into the same
    // target cannot be replaced as it is.
    DWORD attributes = GetFileAttributesW(path);
    if (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY) &&
        SetFileAttributesW(path, FILE_ATTRIBUTE_NORMAL))
      handle = CreateFileW(path, access, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  }
  return handle;
}

bool RenameOpenFile(HANDLE file, const std::wstring& name, bool replace)
{
  std::vector<BYTE> buffer(sizeof(FILE_RENAME_INFO) + name.size() * sizeof(wchar_t));
  auto* info = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
  info->ReplaceIfExists = replace ? TRUE : FALSE;
  info->RootDirectory = nullptr;
  info->FileNameLength = static_cast<DWORD>(name.size() * sizeof(wchar_t));
  memcpy(info->FileName, name.c_str(), name.size() * sizeof(wchar_t));
  return SetFileInformationByHandle(file, FileRenameInfo, info, static_cast<DWORD>(buffer.size())) != FALSE;
}

// Gives the complete copy, still open, the destination's name: one call on
// the handle, where a rename by path would open the file again. `made` tells
// whether the destination did not exist before.
bool PlaceCopy(HANDLE file, const std::wstring& destination, bool& made)
{
  made = RenameOpenFile(file, destination, false);
  if (made)
    return true;
  const DWORD error = GetLastError();
  if (error != ERROR_ALREADY_EXISTS && error != ERROR_FILE_EXISTS)
    return false;
  // A copy of an earlier run in the same place is replaced by the whole new one.
  if (RenameOpenFile(file, destination, true))
    return true;
  const DWORD attributes = GetFileAttributesW(destination.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY))
    return false;
  // A read-only, hidden or system copy cannot be replaced as it is.
  if (!SetFileAttributesW(destination.c_str(), FILE_ATTRIBUTE_NORMAL))
    return false;
  if (RenameOpenFile(file, destination, true))
    return true;
  SetFileAttributesW(destination.c_str(), attributes);
  return false;
}

// The attributes a file's basic information can be given.
constexpr DWORD kSettableAttributes = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                      FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_TEMPORARY | FILE_ATTRIBUTE_OFFLINE |
                                      FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

// The source's times and attributes given to the open copy in one call; a
// call by path would open the file once more. The change time is left to
// the file system.
bool SetTimesAndAttributes(HANDLE file, const FILE_BASIC_INFO& source)
{
  FILE_BASIC_INFO info = source;
  info.ChangeTime.QuadPart = 0;
  info.FileAttributes = source.FileAttributes & kSettableAttributes;
  if (!info.FileAttributes)
    info.FileAttributes = FILE_ATTRIBUTE_NORMAL;
  return SetFileInformationByHandle(file, FileBasicInfo, &info, sizeof(info)) != FALSE;
}

FILETIME ToFileTime(const LARGE_INTEGER& time)
{
  FILETIME out;
  out.dwLowDateTime = time.LowPart;
  out.dwHighDateTime = static_cast<DWORD>(time.HighPart);
  return out;
}

// One chunk buffer per copying thread, kept for the thread's life.
BYTE* ChunkBuffer()
{
  thread_local BYTE buffer[kCopyChunkBytes];
  return buffer;
}

}  // namespace

int CopyFileChunkedWith(const wchar_t* source, const AlternateSource& alternate, const wchar_t* target,
                        CopyProgressFunction progress, void* context, ULONGLONG* sourceSize,
                        CopiedSourceState* sourceState, CopyPlacement* placement)
{
  try {
    if (!source || !target)
      throw CopyFailed();
    CFileHandle in(OpenSource(source));
    if (!in.IsOpen() && alternate) {
      std::wstring other = alternate();
      if (!other.empty())
        in.Reset(OpenSource(other.c_str()));
    }
    if (!in.IsOpen())
      throw CopyFailed();
    // Renaming the open copy needs the right to delete its temporary name.
    CFileHandle out(CreateTarget(target, placement ? GENERIC_WRITE | DELETE : GENERIC_WRITE));
    if (!out.IsOpen())
      throw CopyFailed();

    // Times, attributes and size only: GetFileInformationByHandle also asks
    // for the volume's serial number, which under Wine is a round trip to the
    // mount manager for every file and cost more than the copy of a small one.
    FILE_BASIC_INFO basic;
    LARGE_INTEGER size;
    if (!GetFileInformationByHandleEx(in.Get(), FileBasicInfo, &basic, sizeof(basic)) ||
        !GetFileSizeEx(in.Get(), &size))
      throw CopyFailed();
    if (sourceSize)
      *sourceSize = static_cast<ULONGLONG>(size.QuadPart);
    const FILETIME created = ToFileTime(basic.CreationTime);
    const FILETIME accessed = ToFileTime(basic.LastAccessTime);
    const FILETIME written = ToFileTime(basic.LastWriteTime);
    if (sourceState) {
      sourceState->attributes = basic.FileAttributes;
      sourceState->size = static_cast<ULONGLONG>(size.QuadPart);
      sourceState->lastWrite = written;
    }

    BYTE* buffer = ChunkBuffer();
    ULONGLONG copied = 0;
    for (;;) {
      DWORD read = 0;
      if (!ReadFile(in.Get(), buffer, kCopyChunkBytes, &read, nullptr))
        throw CopyFailed();
      if (read == 0)
        break;
      DWORD wrote = 0;
      if (!WriteFile(out.Get(), buffer, read, &wrote, nullptr) || wrote != read)
        throw CopyFailed();
      copied += read;
      if (progress && !progress(static_cast<DWORD>(copied & 0xFFFFFFFF), static_cast<DWORD>(copied >> 32), context))
        throw CopyFailed();
    }
    if (sourceState)
      sourceState->copied = copied;
    const bool attributesSet = SetTimesAndAttributes(out.Get(), basic);
    if (!attributesSet && !SetFileTime(out.Get(), &created, &accessed, &written))
      throw CopyFailed();
    if (placement && !PlaceCopy(out.Get(), placement->destination, placement->made))
      throw CopyFailed();
    out.Close();
    in.Close();
    // Where the open copy took no attributes, they are set by path; a new file
    // already carries the archive attribute alone.
    const DWORD attributes = basic.FileAttributes & ~FILE_ATTRIBUTE_NORMAL;
    if (!attributesSet && attributes != FILE_ATTRIBUTE_ARCHIVE)
      SetFileAttributesW(placement ? placement->destination.c_str() : target, basic.FileAttributes);
    return 1;
  } catch (const CopyFailed&) {
    return 0;
  } catch (const std::exception&) {
    return 0;
  }
}

int CopyFileChunked(const wchar_t* source, const wchar_t* alternate, const wchar_t* target,
                    CopyProgressFunction progress, void* context, ULONGLONG* sourceSize)
{
  std::wstring other = alternate ? alternate : L"";
  AlternateSource resolve;
  if (!other.empty())
    resolve = [other] { return other; };
  return CopyFileChunkedWith(source, resolve, target, progress, context, sourceSize);
}
