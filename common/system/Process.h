// Starting programs and telling whether a process has ended. Callable from
// any thread.
#pragma once

#include <windows.h>

#include <string>

// Starts the program at path (which is not searched for) in its own folder,
// with the given command line (which may be null) and this process's standard
// handles. With wait, returns only after the program ended. Nonzero when the
// process started.
int RunProgram(const wchar_t* path, const wchar_t* commandLine, int wait);
int LaunchProgram(const wchar_t* path, const wchar_t* commandLine, int wait);

// Whether the process of that id has ended (or never was).
bool HasProcessEnded(DWORD id);
// This process as the work it leaves in shared folders names it (a copy
// under a temporary name, a folder's claim): "<id>-<start>", the start being
// the process's creation time in 100-ns units, so that a later process given
// the same id is not taken for it.
std::wstring CurrentProcessStamp();
// Whether the process a stamp at the start of `text` names has ended: no
// process has its id, or the one that has it started at another time. A
// stamp of an id alone ("<id>", from before the start was written) asks
// HasProcessEnded. False when no stamp can be read (its owner cannot be told
// from a live one); `end`, when given, receives where the stamp ends.
bool HasStampedProcessEnded(const wchar_t* text, const wchar_t** end = nullptr);

// How LaunchProgram starts a program (RunProgram by default); a test puts its
// own in place to see what would be started. Null restores RunProgram.
typedef int (*ProgramStarter)(const wchar_t* path, const wchar_t* commandLine, int wait);
void SetProgramStarter(ProgramStarter starter);

// ShellExecuteW "Open" of the target; its result.
HINSTANCE ShellOpen(const wchar_t* target);
