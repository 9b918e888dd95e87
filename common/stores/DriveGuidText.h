// The stored text form of the 32 drive GUIDs of a project or backup set: one
// braced GUID text per drive letter A to Z and six spare slots, run together.
#pragma once

#include <windows.h>

#include <string>

constexpr int kDriveGuidSlots = 32;
constexpr int kGuidTextLength = 38;

// 32 texts of FormatGuid, slot 0 first (1216 characters).
std::wstring FormatDriveGuidList(const GUID (&guids)[kDriveGuidSlots]);

// Fills each slot whose 38 characters are a complete, well-formed GUID text;
// every other slot (cut off, damaged, or past the end of the text) is zero.
void ParseDriveGuidList(const wchar_t* text, GUID (&guids)[kDriveGuidSlots]);

// true for exactly the form "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" (hexadecimal
// digits of either case) in the first 38 characters of text.
bool IsWellFormedGuidText(const wchar_t* text, size_t available);
// true when the whole text is one such GUID text and nothing else. Only these
// name the kernel objects and files that come from stored keys and projects,
// so that no stored text can name a device ("NUL", "COM1") or another
// program's object ("Global\\...").
bool IsGuidText(const wchar_t* text);
