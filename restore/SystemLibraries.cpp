// Where the program's libraries come from. It runs from a restore kit on a
// medium anyone may have written, and the system looks in a program's own
// folder first for every library that is not one of its known ones; the
// libraries the system's own libraries import count too (Wine's user32
// imports version.dll). So the program imports at its start only what every
// system takes from the system folder whatever lies beside the program
// (kernel32, msvcrt, advapi32), and every other system library with a delay
// (the import libraries its CMake file makes): those are first loaded when
// first called, which is after the search was limited here.
#include <windows.h>

#include <delayimp.h>

namespace {

// Whether the system knows LOAD_LIBRARY_SEARCH_SYSTEM32: from Windows 8 on,
// and on Windows Vista and 7 once updated.
bool g_searchLimitedToSystem = false;

void LimitLibrarySearchToTheSystemFolder()
{
  using SetDefaultDllDirectoriesFunction = BOOL(WINAPI*)(DWORD);
  const auto setDefault = reinterpret_cast<SetDefaultDllDirectoriesFunction>(
      GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "SetDefaultDllDirectories"));
  if (setDefault != nullptr && setDefault(LOAD_LIBRARY_SEARCH_SYSTEM32))
    g_searchLimitedToSystem = true;
  // Older systems: at least the current folder, the backup's, is searched no more.
  SetDllDirectoryW(L"");
}

// A delayed library by its system folder's path. The libraries it imports
// are then looked for in the system folder too: as its dependencies with the
// search limited, else in the alternate order, which starts in the folder of
// the library loaded instead of the program's. Null leaves the load to the
// delay-load helper, which finds nothing the search would not.
HMODULE LoadFromTheSystemFolder(const char* name)
{
  if (g_searchLimitedToSystem)
    return LoadLibraryExA(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
  char path[MAX_PATH];
  const UINT length = GetSystemDirectoryA(path, MAX_PATH);
  const size_t nameLength = lstrlenA(name);
  if (length == 0 || length + 1 + nameLength >= MAX_PATH)
    return nullptr;
  path[length] = '\\';
  lstrcpyA(path + length + 1, name);
  return LoadLibraryExA(path, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

FARPROC WINAPI OnDelayLoad(unsigned notice, PDelayLoadInfo info)
{
  if (notice != dliNotePreLoadLibrary || info == nullptr || info->szDll == nullptr)
    return nullptr;
  return reinterpret_cast<FARPROC>(LoadFromTheSystemFolder(info->szDll));
}

// Called by the loader before the C runtime starts, so before any
// constructor of a static object could call into a delayed library.
void NTAPI OnProcessStart(PVOID, DWORD reason, PVOID)
{
  if (reason != DLL_PROCESS_ATTACH)
    return;
  LimitLibrarySearchToTheSystemFolder();
  __pfnDliNotifyHook2 = &OnDelayLoad;
}

}  // namespace

// The loader calls the callbacks between the sections ".CRT$XLA" and
// ".CRT$XLZ" of the runtime's thread-local storage directory, in the order of
// their names: this one before the runtime's own.
extern "C" __attribute__((section(".CRT$XLB"), used)) const PIMAGE_TLS_CALLBACK g_limitLibrarySearch = &OnProcessStart;
