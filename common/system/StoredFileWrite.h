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
// every write checked (the bytes each write took and the file's size at the
// end), and puts it in place of path only when it holds the bytes whole: a
// full disk, a file size limit or a write that failed leaves the earlier
// file as it was. 1 when the new file is in place; 0 otherwise, with the
// system's code of the call that failed in *error when given
// (ERROR_WRITE_FAULT for a write that took fewer bytes than it was given or
// a file whose size is not what was written). Temporary files of ended
// processes beside path go on the clean-up thread (StaleSaveSweep.h).
// The temporary file (TemporarySaveName below, with a number no other
// process can foresee) is an entry the save makes new: a name that stands
// (a file, a link, a folder) is never opened but passed over for another. It
// is written and renamed onto path through the one handle that made it, and
// no other program may open it meanwhile. What stands at path is replaced as
// an entry, so a link there is replaced, never followed (nor its attributes
// or access rules taken); a read-only file is not replaced
// (ERROR_ACCESS_DENIED). A file of its own at path hands the new file its
// attributes (hidden, system, not indexed) and its access rules, as the
// system's ReplaceFileW does: the new file looks as the one it replaces,
// with the look's attributes added.
// The longest path taken is one the system takes for a file of its own: a
// name of up to 255 characters (kLongestSaveName), in a path of up to
// MAX_PATH - 1 characters in the drive form ("D:\...", "\\server\share\...")
// or up to 32,767 in the "\\?\" form.
int WriteStoredFile(const wchar_t* path, const std::string& bytes, DWORD* error = nullptr);
int WriteStoredFile(const wchar_t* path, const std::string& bytes, const StoredFileLook& look, DWORD* error);

// Writes a copy of the file source at target as WriteStoredFile writes, with
// its source's last-write time, a piece at a time (never the whole file in
// memory): a copy cut short by a full disk never stands at target. 0 when the
// source cannot be read (its code in *error) or the copy not written.
int CopyStoredFile(const wchar_t* source, const wchar_t* target, DWORD* error = nullptr);

// The names of the temporary files, made and read by this one pair:
// "<target>.<process>-<number>.tmp", the process id in 10 digits and the
// number in 20 (zero-padded), kSaveNameSuffixChars characters after the
// target's name whatever the process and number. A target name of more than
// kSaveTargetCharsKept characters stands in it shortened to its first
// characters and its last kSaveEndingKept, so that no temporary name is
// longer than kLongestSaveName: every name the system takes for a file can
// be saved.
constexpr size_t kLongestSaveName = 255;
constexpr size_t kSaveNameSuffixChars = 1 + 10 + 1 + 20 + 4;
constexpr size_t kSaveTargetCharsKept = kLongestSaveName - kSaveNameSuffixChars;
constexpr size_t kSaveEndingKept = 24;
// The target's name as the names of its temporary files hold it.
std::wstring SaveTargetPart(const std::wstring& targetName);
// The temporary file's name (no folder) for the target's name.
std::wstring TemporarySaveName(const std::wstring& targetName, DWORD process, unsigned long long number);
// Takes a name apart as TemporarySaveName makes it; the numbers of the
// names that earlier versions made, of 1 to 10 and 1 to 20 digits, are read
// too (what they left behind goes as well). False for any other name.
bool ReadTemporarySaveName(const std::wstring& name, std::wstring& targetPart, DWORD& process);

// The numbers of the temporary files' names: the system's random numbers,
// or (for the tests that plant names where a save will look) the source
// given; false from it fails the save. Null gives back the system's.
using SaveNumberSource = bool (*)(unsigned long long& number);
void SetSaveNumberSource(SaveNumberSource source);
// How a write fails past the limit of SetStoredWriteLimit. For the tests of
// failing saves.
enum class StoredWriteFailure {
  kRefused,        // the write fails, as on a full disk
  kAnsweredShort,  // the write succeeds, telling fewer bytes written than given
  kAnsweredWhole,  // the write tells every byte written, yet the file holds only the limit's
};
// From now on every write of WriteStoredFile and CopyStoredFile fails, as
// told by how, once bytes bytes of its file are written; SIZE_MAX (the start)
// lets all pass.
void SetStoredWriteLimit(size_t bytes, StoredWriteFailure how = StoredWriteFailure::kRefused);
// While set, a failed save's delete of its temporary file through its handle
// fails, as on a system that refuses it: the file then goes by its name.
// For the tests of that fallback.
void SetStoredHandleDeleteRefused(bool refused);
