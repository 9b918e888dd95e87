// A copy of a stored file under a name that must be new (a record kept in
// the history, a damaged file kept aside): the name is taken with a file made
// new, so nothing that stands there is opened or replaced, and the copy is
// put in its place whole by the one writer (CopyStoredFile), so a copy cut
// short by a full disk never stands under it.
//
// Threads: any.
#pragma once

#include <windows.h>

// 1 when the copy stands at target; 0 otherwise, with nothing left at
// target and the system's code in *error when given (ERROR_FILE_EXISTS when
// something stands there already).
int CopyStoredFileToNewName(const wchar_t* source, const wchar_t* target, DWORD* error = nullptr);
