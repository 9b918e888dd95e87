#pragma once
// Resource lookup in the language of the calling thread's locale.
//
// The system's own lookup follows the thread locale on some versions and the
// user-interface language on others; a program that picks its language by
// setting the thread locale asks for that language explicitly here and falls
// back to the system's choice when the resources have no such variant.

#include <windows.h>

#include <string>

// The module whose resources the framework loads (the program's own).
HINSTANCE AfxGetResourceHandle();

// The resource `name` of `type` in the thread's language, else in the
// system's default choice; NULL when there is none.
HRSRC AfxFindResource(LPCWSTR name, LPCWSTR type);

// String `id` of the string table, in the same language choice, which (as
// the system's) takes the whole block of sixteen strings that holds it:
// false when that block lacks the string.
bool AfxLoadStringText(UINT id, std::wstring& text);
