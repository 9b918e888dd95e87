// The chunked copy of one file, with progress and a stop between chunks.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "ArchiveAttributes.h"

// Progress of one chunked copy: the bytes copied so far; 0 ends the copy as failed.
typedef int (*CopyProgressFunction)(DWORD copiedLow, DWORD copiedHigh, void* context);

constexpr DWORD kCopyChunkBytes = 10240;

// Copies source to target in chunks of kCopyChunkBytes, with the source's
// times and attributes. When the source cannot be opened and alternate is not
// empty, the alternate is read instead. The target is replaced; on failure a
// partial target stays for the caller to delete. 1 on success, 0 on failure.
// (The engine copies to a temporary name beside the file's own and renames it
// when complete, so that a file under its real name is always whole.)
int CopyFileChunked(const wchar_t* source, const wchar_t* alternate, const wchar_t* target,
                    CopyProgressFunction progress, void* context, ULONGLONG* sourceSize = nullptr);

// Gives the alternate source of a copy; asked only when the source itself
// cannot be opened, so that a run with shadow copies asks the snapshot once
// per locked file rather than once per file.
typedef std::function<std::wstring()> AlternateSource;

// Where a copy made under a temporary name goes once it is whole.
struct CopyPlacement {
  std::wstring destination;
  bool made = false;  // set: the destination did not exist before
};

// The code a failed copy gives for a source that is no file on a disk (a
// pipe, a device): it opens, but no read of it gives a file's bytes.
constexpr DWORD kCopySourceNotDiskFile = ERROR_BAD_FILE_TYPE;

// As CopyFileChunked; sourceState, when given, receives the attributes, size
// and last-write time of the source that was read. With a placement, target
// is a temporary name, made new (a file or link already standing at it is
// never opened: the copy fails with ERROR_FILE_EXISTS): the complete copy is
// renamed to the placement's destination (replacing an earlier copy there)
// before it is closed; a copy that fails or cannot be renamed is deleted
// through its handle, never by its name. error,
// when given, receives the system's code of the call that failed (the
// source's own when neither it nor its alternate opens; ERROR_REQUEST_ABORTED
// when the progress function ended the copy; kCopySourceNotDiskFile).
int CopyFileChunkedWith(const wchar_t* source, const AlternateSource& alternate, const wchar_t* target,
                        CopyProgressFunction progress, void* context, ULONGLONG* sourceSize,
                        CopiedSourceState* sourceState = nullptr, CopyPlacement* placement = nullptr,
                        DWORD* error = nullptr);
