// Reading one string of a module file's version block.
#pragma once

#include <windows.h>

// Copies the string `name` ("ProductName", "FileVersion") of the first
// translation of the module file's version block into the buffer (cut to
// capacity - 1 characters). 0, with an empty buffer, when it cannot be read.
int ReadVersionString(const wchar_t* modulePath, const wchar_t* name, wchar_t* buffer, int capacity);

// The same for the running program's own file.
int ReadProgramVersionString(const wchar_t* name, wchar_t* buffer, int capacity);
