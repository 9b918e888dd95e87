// The restore program. It writes how it was started - its command line, its
// working folder, its own folder and whether its resource library loaded - as
// UTF-8 lines to the file named by the environment variable UV_FALDOR_LOG,
// then ends.
#include <windows.h>

#include <string>

namespace {

std::string ToUtf8(const std::wstring& text) {
  int bytes = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0,
                                  nullptr, nullptr);
  std::string out(bytes, '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), out.data(), bytes, nullptr,
                      nullptr);
  return out;
}

std::wstring ResourceTitle() {
  HMODULE res = LoadLibraryW(L"FaldorRes.dll");
  if (!res) return L"missing";
  using GetTitle = const wchar_t*(WINAPI*)();
  auto get = reinterpret_cast<GetTitle>(GetProcAddress(res, "FaldorRes_GetTitle"));
  std::wstring title = get ? get() : L"missing";
  FreeLibrary(res);
  return title;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  wchar_t log[MAX_PATH];
  DWORD n = GetEnvironmentVariableW(L"UV_FALDOR_LOG", log, MAX_PATH);
  if (n == 0 || n >= MAX_PATH) return 0;
  wchar_t folder[MAX_PATH] = L"";
  GetCurrentDirectoryW(MAX_PATH, folder);
  wchar_t module[MAX_PATH] = L"";
  GetModuleFileNameW(nullptr, module, MAX_PATH);
  std::wstring text = std::wstring(L"command=") + GetCommandLineW() + L"\r\nfolder=" + folder +
                      L"\r\nmodule=" + module + L"\r\nres=" + ResourceTitle() + L"\r\n";
  HANDLE file = CreateFileW(log, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 1;
  std::string bytes = ToUtf8(text);
  DWORD written = 0;
  WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  CloseHandle(file);
  return 0;
}
