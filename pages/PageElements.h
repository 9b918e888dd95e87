// Small conveniences of the pages over the framework's element calls: each
// finds an element by name below a page's root and does nothing (or answers
// empty) when the skin lacks it.
//
// Threads: UI thread only, like the elements themselves.
#pragma once

#include <Vep.h>

#include <string>

VepObj FindPageElement(VepObj root, const char* name);
std::wstring GetPageElementText(VepObj root, const char* name, int capacity = 1025);
void SetPageElementText(VepObj root, const char* name, const wchar_t* text);
void ShowPageElement(VepObj root, const char* name, int show);
void EnablePageElement(VepObj root, const char* name, int enable);
// The width in pixels of the text in the element's font (0 when it cannot
// be measured).
int MeasureElementTextWidth(VepObj element, const wchar_t* text);
// The text without white space at its start and end.
std::wstring TrimBlanks(const std::wstring& text);
// Selects "rado_fullbackup" or "rado_incrementalbackup" below the root (when
// both exist) and gives the job's full-backup flag the same value.
void SetPageFullBackup(VepObj root, int full);

// The product window name as title, the UI text by number, the style word:
// 0 OK or Yes, 1 No or Cancel, -1 closed otherwise.
int ShowPageMessage(UINT textId, DWORD style);
int ShowPageMessageText(const std::wstring& text, DWORD style);
