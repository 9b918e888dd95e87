// The chunked copy of one file.
#include "CopyFileChunked.h"

#include <cstring>
#include <stdexcept>
#include <vector>

#include "Files.h"
#include "Owners.h"

namespace {

// A failed step, with the system's code of the call that failed.
struct CopyFailed {
  DWORD error;
};

CopyFailed LastCallFailed() { return CopyFailed{GetLastError()}; }

// A read of the open source that failed: a source that is no file on a disk
// (a pipe or a device listed in a folder) is told as such, since the
// system's code for it says nothing of why.
CopyFailed SourceReadFailed(HANDLE source)
{
  const DWORD error = GetLastError();
  return CopyFailed{GetFileType(source) == FILE_TYPE_DISK ? error : kCopySourceNotDiskFile};
}

HANDLE OpenSource(const wchar_t* path)
{
  return CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                     FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
}

// A temporary copy is made new; a copy onto its own name replaces what
// stands there, as a copy does.
HANDLE CreateTarget(const wchar_t* path, DWORD access, bool temporary)
{
  if (temporary)
    return CreateFileW(path, access, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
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

// A temporary copy that does not reach its place goes through its handle
// as the copy ends: its name may lead elsewhere by now, the handle is the
// file written. Where the system has no such call (and no links), by name.
class UnplacedCopy {
 public:
  UnplacedCopy(CFileHandle& file, const wchar_t* name) : m_file(file), m_name(name) {}
  ~UnplacedCopy()
  {
    if (m_placed || !m_file.IsOpen())
      return;
    FILE_DISPOSITION_INFO disposition = {TRUE};
    const SetInformationCall setInformation = FileInformationSetter();
    if (setInformation != nullptr &&
        setInformation(m_file.Get(), FileDispositionInfo, &disposition, sizeof disposition))
      return;
    m_file.Close();
    if (setInformation == nullptr)
      DeleteFileW(m_name);
  }
  void Placed() { m_placed = true; }

 private:
  CFileHandle& m_file;
  const wchar_t* m_name;
  bool m_placed = false;
};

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
                        CopiedSourceState* sourceState, CopyPlacement* placement, DWORD* error)
{
  if (error)
    *error = ERROR_SUCCESS;
  try {
    if (!source || !target)
      throw CopyFailed{ERROR_INVALID_PARAMETER};
    CFileHandle in(OpenSource(source));
    // The source's own reason is the one to tell: its snapshot is asked only
    // because the source could not be opened.
    const DWORD openError = in.IsOpen() ? ERROR_SUCCESS : GetLastError();
    if (!in.IsOpen() && alternate) {
      std::wstring other = alternate();
      if (!other.empty())
        in.Reset(OpenSource(other.c_str()));
    }
    if (!in.IsOpen())
      throw CopyFailed{openError};
    // Renaming the open copy needs the right to delete its temporary name.
    CFileHandle out(CreateTarget(target, placement ? GENERIC_WRITE | DELETE : GENERIC_WRITE, placement != nullptr));
    if (!out.IsOpen())
      throw LastCallFailed();
    UnplacedCopy unplaced(out, target);
    if (!placement)
      unplaced.Placed();

    // Times, attributes and size only: GetFileInformationByHandle also asks
    // for the volume's serial number, which under Wine is a round trip to the
    // mount manager for every file and cost more than the copy of a small one.
    FILE_BASIC_INFO basic;
    LARGE_INTEGER size;
    if (!GetFileInformationByHandleEx(in.Get(), FileBasicInfo, &basic, sizeof(basic)) ||
        !GetFileSizeEx(in.Get(), &size))
      throw SourceReadFailed(in.Get());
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
        throw SourceReadFailed(in.Get());
      if (read == 0)
        break;
      DWORD wrote = 0;
      if (!WriteFile(out.Get(), buffer, read, &wrote, nullptr))
        throw LastCallFailed();
      if (wrote != read)
        throw CopyFailed{ERROR_WRITE_FAULT};
      copied += read;
      if (progress && !progress(static_cast<DWORD>(copied & 0xFFFFFFFF), static_cast<DWORD>(copied >> 32), context))
        throw CopyFailed{ERROR_REQUEST_ABORTED};
    }
    if (sourceState)
      sourceState->copied = copied;
    const bool attributesSet = SetTimesAndAttributes(out.Get(), basic);
    if (!attributesSet && !SetFileTime(out.Get(), &created, &accessed, &written))
      throw LastCallFailed();
    if (placement && !PlaceCopy(out.Get(), placement->destination, placement->made))
      throw LastCallFailed();
    unplaced.Placed();
    out.Close();
    in.Close();
    // Where the open copy took no attributes, they are set by path; a new file
    // already carries the archive attribute alone.
    const DWORD attributes = basic.FileAttributes & ~FILE_ATTRIBUTE_NORMAL;
    if (!attributesSet && attributes != FILE_ATTRIBUTE_ARCHIVE)
      SetFileAttributesW(placement ? placement->destination.c_str() : target, basic.FileAttributes);
    return 1;
  } catch (const CopyFailed& failed) {
    if (error)
      *error = failed.error != ERROR_SUCCESS ? failed.error : ERROR_GEN_FAILURE;
    return 0;
  } catch (const std::exception&) {
    if (error)
      *error = ERROR_NOT_ENOUGH_MEMORY;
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
