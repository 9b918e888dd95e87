// UI texts by number from the string package of the application object.
// Callable from any thread.
#pragma once

#include <windows.h>

#include <string>

// Copies UI text `number` into the buffer (at most capacity - 1 characters and
// a terminating zero) and returns the count the text source copied; 0, with
// the buffer untouched, when there is no application object, it holds no text
// source, or the source has no text with that number.
int LoadUiString(UINT number, wchar_t* buffer, int capacity);

// UI text `number` of any length: read into 256 characters, and 256 more for as
// long as the text fills the buffer. Empty when there is no such text.
std::wstring LoadUiText(UINT number);

// Arguments that name a folder, path or text take either a pointer or, below
// 0x10000, the number of a UI text.
inline bool IsUiTextNumber(const wchar_t* textOrNumber) { return reinterpret_cast<ULONG_PTR>(textOrNumber) < 0x10000; }

// The text an argument stands for: the pointed text, or the UI text of that
// number (empty for a null pointer or an unknown number).
std::wstring ResolveUiTextArgument(const wchar_t* textOrNumber);
