// The one way the programs write a file: the stores, the options' type
// lists, the reports and logs, the markers and the copies put into a backup
// target. A file is never opened in place under its name (a link planted
// there would have what it leads to overwritten, and a write the disk
// refuses would leave the old file cut): it is made new beside its target,
// written, read back and only then renamed onto the target.
//
// Threads: any. Each write is on its own; two writes of one target at once
// leave one of the two files whole.
#pragma once

#include <windows.h>

#include <string>

// How the new file looks once in place, besides its bytes.
struct StoredFileLook {
  // Attributes added to FILE_ATTRIBUTE_NORMAL (hidden and system for a
  // marker), set on the new file before it takes the target's name.
  DWORD attributes = 0;
  // The last-write time it gets (a copy keeps its source's); null: now.
  const FILETIME* lastWrite = nullptr;
};

// Writes the bytes (none for an empty file) to a temporary file beside path,
// every write checked, reads the file back and puts it in place of path only
// when it holds the bytes whole: a full disk, a file size limit or a write
// that failed leaves the earlier file as it was. 1 when the new file is in
// place; 0 otherwise, with the system's code of the call that failed in
// *error when given (ERROR_WRITE_FAULT for a file that read back otherwise
// than written). Temporary files of ended processes beside path go on the
// clean-up thread (StaleSaveSweep.h).
// The temporary file, "<path>.<process id>-<number>.tmp" with a number no
// other process can foresee, is an entry the save makes new: a name that
// stands (a file, a link, a folder) is never opened but passed over for
// another. It is written, read back and renamed onto path through the one
// handle that made it, and no other program may open it meanwhile. What
// stands at path is replaced as an entry, so a link there is replaced, never
// followed; a read-only file is not replaced (ERROR_ACCESS_DENIED).
int WriteStoredFile(const wchar_t* path, const std::string& bytes, DWORD* error = nullptr);
int WriteStoredFile(const wchar_t* path, const std::string& bytes, const StoredFileLook& look, DWORD* error);

// Writes a copy of the file source at target as WriteStoredFile writes, with
// its source's last-write time: a copy cut short by a full disk never stands
// at target. 0 when the source cannot be read (its code in *error) or the
// copy not written.
int CopyStoredFile(const wchar_t* source, const wchar_t* target, DWORD* error = nullptr);

// The numbers of the temporary files' names: the system's random numbers,
// or (for the tests that plant names where a save will look) the source
// given; false from it fails the save. Null gives back the system's.
using SaveNumberSource = bool (*)(unsigned long long& number);
void SetSaveNumberSource(SaveNumberSource source);
// From now on every write of WriteStoredFile fails, as on a full disk, once
// bytes bytes of its file are written; SIZE_MAX (the start) lets all pass.
// For the tests of failing saves.
void SetStoredWriteLimit(size_t bytes);
