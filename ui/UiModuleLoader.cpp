/*
 * Starts four UI libraries in order through a table of functions, then loads the DLLs of the
 * plug-in folder. Shutdown runs the other way: plug-ins are freed first, then the libraries stop
 * in reverse order. A started flag makes a repeated Init or Uninit do nothing, which lets the
 * destructor call Uninit in either state.
 */
#include "SkinApp.h"
#include "Owners.h"
#include "Paths.h"

#include <cwctype>
#include <string>

namespace {

const UiLibraryCalls kFrameworkCalls = {
    {&Vep0InitCore, &Vep0InitEngine, &Vep0InitImage, &Vep0InitInter},
    {&Vep0UninitCore, &Vep0UninitEngine, &Vep0UninitImage, &Vep0UninitInter},
};

// Shared by all loaders and read anew by Init and Uninit, so a change between the two would stop
// libraries through a different table than the one that started them.
const UiLibraryCalls* g_libraryCalls = &kFrameworkCalls;

bool EndsInDll(const wchar_t* name)
{
  const size_t length = std::wcslen(name);
  if (length < 4)
    return false;
  std::wstring tail(name + length - 4);
  for (wchar_t& c : tail)
    c = static_cast<wchar_t>(std::towlower(c));
  return tail == L".dll";
}

// The process's "PATH" while the plug-ins load, given back afterwards.
class CPathOverride {
 public:
  explicit CPathOverride(const wchar_t* value)
  {
    const DWORD needed = GetEnvironmentVariableW(L"PATH", nullptr, 0);
    if (needed > 0) {
      m_saved.resize(needed);
      const DWORD got = GetEnvironmentVariableW(L"PATH", &m_saved[0], needed);
      // The first call counts the terminator, the second does not: for a four-character value
      // needed is 5 and got is 4.
      m_saved.resize(got < needed ? got : 0);
      m_had = true;
    }
    SetEnvironmentVariableW(L"PATH", value);
  }
  // Passing null deletes the variable, which restores a process that had no PATH.
  ~CPathOverride() { SetEnvironmentVariableW(L"PATH", m_had ? m_saved.c_str() : nullptr); }
  CPathOverride(const CPathOverride&) = delete;
  CPathOverride& operator=(const CPathOverride&) = delete;

 private:
  std::wstring m_saved;
  bool m_had = false;
};

}  // namespace

const UiLibraryCalls& CUiModuleLoader::FrameworkCalls() { return kFrameworkCalls; }

void CUiModuleLoader::SetLibraryCalls(const UiLibraryCalls* calls)
{
  g_libraryCalls = calls ? calls : &kFrameworkCalls;
}

CUiModuleLoader::CUiModuleLoader(const StartupRecord& startup) : m_startup(startup) {}

CUiModuleLoader::~CUiModuleLoader() { Uninit(); }

int CUiModuleLoader::Init()
{
  if (m_started)
    return 0;
  const UiLibraryCalls& calls = *g_libraryCalls;
  for (int i = 0; i < 4; ++i) {
    if (!calls.start[i]()) {
      OutputDebugStringW(L"UI framework library failed to start\n");
      // Only the libraries already started are stopped. If the one at index 2 fails, 1 and 0 are
      // stopped and the result is 3; 0 stands for success.
      for (int j = i - 1; j >= 0; --j)
        calls.stop[j]();
      return i + 1;
    }
  }
  m_started = true;
  // The number of plug-ins loaded is not part of the result; Init succeeds without any.
  LoadPlugins();
  return 0;
}

int CUiModuleLoader::Uninit()
{
  if (!m_started)
    return 0;
  FreePlugins();
  const UiLibraryCalls& calls = *g_libraryCalls;
  for (int i = 3; i >= 0; --i)
    calls.stop[i]();
  m_started = false;
  return 0;
}

int CUiModuleLoader::LoadPlugins()
{
  wchar_t folder[MAX_PATH];
  if (!GetModuleFolderFile(m_startup.instance, m_startup.pluginFolderName, folder, MAX_PATH))
    return 0;
  SetCurrentDirectoryW(folder);
  // Plug-ins find the libraries they depend on in their own folder.
  CPathOverride path(folder);
  const std::wstring patternName = JoinPath(m_startup.pluginFolderName, L"*.dll");
  wchar_t pattern[MAX_PATH];
  wchar_t* namePart = GetModuleFolderFile(m_startup.instance, patternName.c_str(), pattern, MAX_PATH);
  if (!namePart)
    return 0;
  // The pattern buffer is reused for the full path of each file, written from namePart on. If that
  // part starts at index 30, room is 230 and a name may have 229 characters.
  const size_t room = MAX_PATH - (namePart - pattern);
  WIN32_FIND_DATAW found;
  CFindHandle search(FindFirstFileW(pattern, &found));
  if (!search.IsOpen())
    return 0;
  do {
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
      continue;
    // "*.dll" also matches longer extensions through their short names.
    if (!EndsInDll(found.cFileName) || std::wcslen(found.cFileName) >= room)
      continue;
    wcscpy_s(namePart, room, found.cFileName);
    if (HMODULE module = Vep0LoadModuleDllW(pattern))
      m_modules.push_back(module);
  } while (FindNextFileW(search.Get(), &found));
  return static_cast<int>(m_modules.size());
}

void CUiModuleLoader::FreePlugins()
{
  for (HMODULE module : m_modules)
    Vep0FreeModuleDll(module);
  m_modules.clear();
}
