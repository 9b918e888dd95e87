// The destination the backup pages propose: the folder chosen last, found
// again on its drive by the drive's identity GUID, or a drive of the maker's
// that the drive-inquiry library reports, or the user's documents.
// Threads: the UI thread.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

class CDestinationPicker {
 public:
  CDestinationPicker() = default;
  CDestinationPicker(const CDestinationPicker&) = delete;
  CDestinationPicker& operator=(const CDestinationPicker&) = delete;

  // The proposed folder, always ending with a backslash.
  std::wstring SelectDefault();
  // Remembers the folder and the identity GUID of its drive (none when it
  // has none), both in one save of the user settings file: 1 when saved, 0
  // with the system's code in *error and the file as it was.
  int SaveDestination(const wchar_t* path, DWORD* error = nullptr);

  // Asks "uDorvance.dll" about every drive; 1 when it answered.
  int InquireDrives();
  int InquireDefaultDrive(std::wstring& root);
  int IsDefaultDriveMatch(const wchar_t* path);
  void SelectFallback(std::wstring& out);

  const std::vector<BYTE>& InquiryBuffer() const { return m_buffer; }

 private:
  std::wstring m_proposed;
  std::vector<BYTE> m_buffer;  // the inquiry buffer, made on the first inquiry
};

// The first drive record of the inquiry buffer that is usable, whose
// description begins with [USER] DEFAULTDRIVE and whose root is a writable
// folder: 1 with its root ("E:\").
int ParseDriveInfo(const BYTE* buffer, std::wstring& root);

// The identity GUID text of the path's drive; 1 when the path starts with a drive letter.
int GetDriveGuidOfPath(const wchar_t* path, std::wstring& guid);

// The folder on the drive that carries the GUID now: the path with that
// drive's letter, or else that drive's root. 1 when one is a writable folder.
int ResolvePathByGuid(const wchar_t* path, const wchar_t* guid, std::wstring& out);
