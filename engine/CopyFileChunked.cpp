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

// One chunk buffer per copying thread, kept for the thread's life.
BYTE* ChunkBuffer() {
  thread_local BYTE buffer[kCopyChunkBytes];
  return buffer;
}

}  // namespace

int CopyFileChunkedWith(const wchar_t* source, const AlternateSource& alternate, const wchar_t* target,
                        CopyProgressFunction progress, void* context, ULONGLONG* sourceSize,
                        DWORD* sourceAttributes) {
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

    BY_HANDLE_FILE_INFORMATION info;
    if (!GetFileInformationByHandle(in.Get(), &info)) throw CopyFailed();
    if (sourceSize) *sourceSize = (static_cast<ULONGLONG>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    if (sourceAttributes) *sourceAttributes = info.dwFileAttributes;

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
    if (!SetFileTime(out.Get(), &info.ftCreationTime, &info.ftLastAccessTime, &info.ftLastWriteTime))
      throw CopyFailed();
    out.Close();
    in.Close();
    // A new file already carries the archive attribute alone.
    DWORD attributes = info.dwFileAttributes & ~FILE_ATTRIBUTE_NORMAL;
    if (attributes != FILE_ATTRIBUTE_ARCHIVE) SetFileAttributesW(target, info.dwFileAttributes);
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
