#include "Files.h"

#include "Owners.h"
#include "VersionBlock.h"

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
  CFindHandle find(FindFirstFileW(path, &data));
  if (!find.IsOpen())
    return 0;
  return (static_cast<ULONGLONG>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

void ClearArchiveBit(const wchar_t* path)
{
  if (path == nullptr)
    return;
  const DWORD attributes = GetFileAttributesW(path);
  if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_ARCHIVE))
    return;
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
  return CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, &security, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

HANDLE CreateFileForWrite(const wchar_t* path)
{
  if (path == nullptr)
    return INVALID_HANDLE_VALUE;
  SECURITY_ATTRIBUTES security = {sizeof(security), nullptr, FALSE};
  return CreateFileW(path, GENERIC_WRITE, 0, &security, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
}

FILE* OpenFileW(const wchar_t* path, const wchar_t* mode)
{
  if (path == nullptr || mode == nullptr)
    return nullptr;
  return _wfopen(path, mode);
}

int GetProgramFileVersion(wchar_t* buffer) { return ReadProgramVersionString(L"FileVersion", buffer, MAX_PATH); }
