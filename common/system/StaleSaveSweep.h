// The clean-up of what killed saves left. A save killed between writing its
// temporary file (TemporarySaveName, StoredFileWrite.h) and
// renaming it leaves the file; a later save or read of the same folder asks
// for it to go. The clean-up runs on a thread of its own, so that a folder of
// many names (tens of thousands, planted or not, each a look at its process
// and its entry) holds up neither a save nor a read, nor the window that
// asked for either.
//
// Threads: any. The clean-up thread holds the module it runs in until it
// ends, so that a library unloaded meanwhile stays until then.
#pragma once

#include <string>

// Deletes, here and now, the temporary files in folder whose target matches
// targetPattern (a name, or "*" and an ending such as "*.DUD") and whose
// process has ended; those of living processes (this one included), links
// and every other name stay. The names are taken in their order, from the
// one after where the last sweep of the folder and pattern was stopped by
// the end of its process (kept for the user across processes), round to
// it; a link is looked at once a process, so no sweep spends its time again
// on what an earlier one passed over, and the links that lead to one file
// (what a listing tells of them alike: its id, size and last write) cost a
// sweep one look between them, however many they are.
void RemoveStaleSaveFiles(const std::wstring& folder, const wchar_t* targetPattern);
// The same for the one target named by the path.
void RemoveStaleSaveFilesBeside(const std::wstring& target);

// Asks for RemoveStaleSaveFiles(folder, targetPattern) on the clean-up thread
// and returns at once; a request already waiting there is not asked twice.
void RemoveStaleSaveFilesSoon(const std::wstring& folder, const std::wstring& targetPattern);
// The same for the one target named by the path (RemoveStaleSaveFilesBeside).
void RemoveStaleSaveFilesBesideSoon(const std::wstring& target);
// Returns once every clean-up asked for so far has ended. For the tests that
// plant names where a clean-up looks.
void WaitForStaleSaveRemoval();
// While held, the clean-up thread takes up no request (those asked for wait
// their turn); releasing it lets them run. For the tests that show that no
// save or read waits for a clean-up. Never wait for the removal while held.
void HoldStaleSaveRemoval(bool hold);
// From now on a sweep stops after looks looks at entries (each entry opened:
// a link found or a file deleted), as the end of its process stops it;
// SIZE_MAX (the start) lets it run to its end. For the tests of sweeps taken
// up by the next.
void SetStaleSaveLookLimit(size_t looks);
