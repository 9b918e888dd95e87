// The run-now page's marker in the destination folder: a hidden system file
// that tells other programs a backup is being written there. It is always a
// file made new (CREATE_NEW): a name that stands is passed over for the next
// one, so a link planted at a marker's name, even one that leads nowhere,
// never has a file made where it leads.
#pragma once

#include <windows.h>

#include <string>

#include "Owners.h"

constexpr const wchar_t kMarkerStem[] = L"~TovTFR";
constexpr const wchar_t kMarkerExtension[] = L"~$TovelinBackupTFR$";

// Makes the marker in folder: "~TovTFR.~$TovelinBackupTFR$", else the first
// of "~TovTFR0...", "~TovTFR1..." that is free, opened with access and
// inheritable. S_OK with the open file and its path; otherwise the system's
// code as an HRESULT and marker closed.
HRESULT CreateRunMarker(const std::wstring& folder, DWORD access, DWORD attributes, CFileHandle& marker,
                        std::wstring& path);
