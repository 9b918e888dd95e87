// The test programs' view of the processes of the prefix: the programs that
// a started program starts in turn (the monitor stand-in, a report viewer)
// outlive it, and a test finds or ends them by their file name.
#pragma once

#include <windows.h>

#include <tlhelp32.h>

#include <owners/HandleOwners.h>

#include <vector>

// The ids of the running processes of that file name (any case).
inline std::vector<DWORD> ProcessesNamed(const wchar_t* name)
{
  std::vector<DWORD> found;
  const CFileHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));  // INVALID_HANDLE_VALUE on failure
  if (!snapshot)
    return found;
  PROCESSENTRY32W entry{sizeof entry};
  for (BOOL more = Process32FirstW(snapshot.Get(), &entry); more; more = Process32NextW(snapshot.Get(), &entry)) {
    if (_wcsicmp(entry.szExeFile, name) == 0)
      found.push_back(entry.th32ProcessID);
  }
  return found;
}

// Ends every running process of that file name and waits for each to go.
inline void EndProcessesNamed(const wchar_t* name)
{
  for (DWORD id : ProcessesNamed(name)) {
    const CHandle process(OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, id));
    if (process) {
      TerminateProcess(process.Get(), 0);
      WaitForSingleObject(process.Get(), 5000);
    }
  }
}
