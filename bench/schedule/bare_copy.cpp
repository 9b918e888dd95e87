// The reference a scheduled backup is measured against: a bare Win32 copy of
// a folder tree in 10240-byte chunks (the engine's chunk size), with the
// files' times, and nothing else: no events, no records, no finishing.
//   bare_copy.exe <source folder> <target folder>
// Ends with 0 when every file was copied, 1 otherwise.
#include <windows.h>

#include <string>

namespace {

constexpr DWORD kChunkBytes = 10240;

bool CopyOne(const std::wstring& source, const std::wstring& target, char* buffer)
{
  HANDLE in = CreateFileW(source.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (in == INVALID_HANDLE_VALUE)
    return false;
  HANDLE out = CreateFileW(target.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (out == INVALID_HANDLE_VALUE) {
    CloseHandle(in);
    return false;
  }
  bool ok = true;
  for (;;) {
    DWORD read = 0, written = 0;
    if (!ReadFile(in, buffer, kChunkBytes, &read, nullptr)) {
      ok = false;
      break;
    }
    if (read == 0)
      break;
    if (!WriteFile(out, buffer, read, &written, nullptr) || written != read) {
      ok = false;
      break;
    }
  }
  FILETIME created, accessed, modified;
  if (ok && GetFileTime(in, &created, &accessed, &modified))
    SetFileTime(out, &created, &accessed, &modified);
  CloseHandle(out);
  CloseHandle(in);
  return ok;
}

bool CopyTree(const std::wstring& source, const std::wstring& target, char* buffer)
{
  CreateDirectoryW(target.c_str(), nullptr);
  WIN32_FIND_DATAW data;
  HANDLE find = FindFirstFileW((source + L"\\*").c_str(), &data);
  if (find == INVALID_HANDLE_VALUE)
    return true;
  bool ok = true;
  do {
    const wchar_t* name = data.cFileName;
    if (wcscmp(name, L".") == 0 || wcscmp(name, L"..") == 0)
      continue;
    const std::wstring from = source + L"\\" + name;
    const std::wstring to = target + L"\\" + name;
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
      ok = CopyTree(from, to, buffer) && ok;
    else
      ok = CopyOne(from, to, buffer) && ok;
  } while (FindNextFileW(find, &data));
  FindClose(find);
  return ok;
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
  if (argc != 3)
    return 2;
  static char buffer[kChunkBytes];
  return CopyTree(argv[1], argv[2], buffer) ? 0 : 1;
}
