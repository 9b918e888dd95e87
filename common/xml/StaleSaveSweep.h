// The clean-up of what killed saves left, on behalf of a save: done on a
// thread of its own, so that a folder of many names (tens of thousands,
// planted or not, each a look at its process and its entry) costs the save
// nothing. It removes and leaves what RemoveStaleSaveFiles does.
//
// Threads: any. The clean-up thread holds the module it runs in until it
// ends, so that a library unloaded meanwhile stays until then.
#pragma once

#include <string>

// Asks for RemoveStaleSaveFiles(folder, targetPattern) on the clean-up thread
// and returns at once; a request already waiting there is not asked twice.
void RemoveStaleSaveFilesSoon(const std::wstring& folder, const std::wstring& targetPattern);
// The same for the one target named by the path (RemoveStaleSaveFilesBeside).
void RemoveStaleSaveFilesBesideSoon(const std::wstring& target);
// Returns once every clean-up asked for so far has ended. For the tests that
// plant names where a clean-up looks.
void WaitForStaleSaveRemoval();
