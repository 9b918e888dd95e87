// The chunked copy of one file.
#include <stdexcept>

#include "BackupEngine.h"
#include "EngineInternal.h"

namespace {

struct CopyFailed {};

// Owner of a file handle.
class CFileHandle {
 public:
  explicit CFileHandle(HANDLE handle = INVALID_HANDLE_VALUE) : handle_(handle) {}
  ~CFileHandle() { Close(); }
  CFileHandle(const CFileHandle&) = delete;
  CFileHandle& operator=(const CFileHandle&) = delete;
  HANDLE Get() const { return handle_; }
  bool IsOpen() const { return handle_ != INVALID_HANDLE_VALUE; }
  void Reset(HANDLE handle) {
    Close();
    handle_ = handle;
  }
  void Close() {
    if (IsOpen()) CloseHandle(handle_);
    handle_ = INVALID_HANDLE_VALUE;
  }

 private:
  HANDLE handle_;
};

HANDLE OpenSource(const wchar_t* path) {
  return CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                     FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
}

HANDLE CreateTarget(const wchar_t* path) {
  HANDLE handle = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE && GetLastError() == ERROR_ACCESS_DENIED) {
    // A read-only, hidden or system copy from an earlier backup into the same
    // target cannot be replaced as it is.
    DWORD attributes = GetFileAttributesW(path);
    if (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY) &&
        SetFileAttributesW(path, FILE_ATTRIBUTE_NORMAL))
      handle = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  }
  return handle;
}

FILETIME ToFileTime(const LARGE_INTEGER& time) {
  FILETIME out;
  out.dwLowDateTime = time.LowPart;
  out.dwHighDateTime = static_cast<DWORD>(time.HighPart);
  return out;
}

// One chunk buffer per copying thread, kept for the thread's life.
BYTE* ChunkBuffer() {
  thread_local BYTE buffer[kCopyChunkBytes];
  return buffer;
}

}  // namespace

int CopyFileChunkedWith(const wchar_t* source, const AlternateSource& alternate, const wchar_t* target,
                        CopyProgressFunction progress, void* context, ULONGLONG* sourceSize,
                        CopiedSourceState* sourceState) {
  try {
    if (!source || !target) throw CopyFailed();
    CFileHandle in(OpenSource(source));
    if (!in.IsOpen() && alternate) {
      std::wstring other = alternate();
      if (!other.empty()) in.Reset(OpenSource(other.c_str()));
    }
    if (!in.IsOpen()) throw CopyFailed();
    CFileHandle out(CreateTarget(target));
    if (!out.IsOpen()) throw CopyFailed();

    // Times, attributes and size only: GetFileInformationByHandle also asks
    // for the volume's serial number, which under Wine is a round trip to the
    // mount manager for every file and cost more than the copy of a small one.
    FILE_BASIC_INFO basic;
    LARGE_INTEGER size;
    if (!GetFileInformationByHandleEx(in.Get(), FileBasicInfo, &basic, sizeof(basic)) ||
        !GetFileSizeEx(in.Get(), &size))
      throw CopyFailed();
    if (sourceSize) *sourceSize = static_cast<ULONGLONG>(size.QuadPart);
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
      if (!ReadFile(in.Get(), buffer, kCopyChunkBytes, &read, nullptr)) throw CopyFailed();
      if (read == 0) break;
      DWORD written = 0;
      if (!WriteFile(out.Get(), buffer, read, &written, nullptr) || written != read) throw CopyFailed();
      copied += read;
      if (progress &&
          !progress(static_cast<DWORD>(copied & 0xFFFFFFFF), static_cast<DWORD>(copied >> 32), context))
        throw CopyFailed();
    }
    // The source's times and attributes in one call on the open target: a
    // call by path would open the file once more. A new file already carries
    // the archive attribute alone; then the times are all there is to set.
    FILE_BASIC_INFO finished = basic;
    finished.ChangeTime.QuadPart = 0;  // left to the file system
    const DWORD attributes = basic.FileAttributes & ~FILE_ATTRIBUTE_NORMAL;
    if (attributes == FILE_ATTRIBUTE_ARCHIVE) finished.FileAttributes = 0;  // 0: unchanged
    if (!SetFileInformationByHandle(out.Get(), FileBasicInfo, &finished, sizeof(finished))) {
      // Not every file system takes the attributes this way: times by handle,
      // attributes by path, as before.
      if (!SetFileTime(out.Get(), &created, &accessed, &written)) throw CopyFailed();
      out.Close();
      if (finished.FileAttributes) SetFileAttributesW(target, basic.FileAttributes);
    }
    return 1;
  } catch (const CopyFailed&) {
    return 0;
  } catch (const std::exception&) {
    return 0;
  }
}

int CopyFileChunked(const wchar_t* source, const wchar_t* alternate, const wchar_t* target,
                    CopyProgressFunction progress, void* context, ULONGLONG* sourceSize) {
  std::wstring other = alternate ? alternate : L"";
  AlternateSource resolve;
  if (!other.empty()) resolve = [other] { return other; };
  return CopyFileChunkedWith(source, resolve, target, progress, context, sourceSize);
}
