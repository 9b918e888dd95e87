// Stands in for the text editor in the backup pages' end-to-end tests: the
// shell starts it for a report the program opens, and it appends the path it
// was given as a line to the file named by UV_REPORT_PROBE_LOG, then ends.
#include <windows.h>

#include <string>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR commandLine, int)
{
  wchar_t log[MAX_PATH] = L"";
  if (!GetEnvironmentVariableW(L"UV_REPORT_PROBE_LOG", log, MAX_PATH))
    return 1;
  std::wstring line = commandLine ? commandLine : L"";
  line += L"\r\n";
  HANDLE file = CreateFileW(log, FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE)
    return 1;
  DWORD written = 0;
  WriteFile(file, line.data(), static_cast<DWORD>(line.size() * sizeof(wchar_t)), &written, nullptr);
  CloseHandle(file);
  return 0;
}
