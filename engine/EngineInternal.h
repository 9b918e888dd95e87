// Pieces the engine's sources share and the tests reach.
#pragma once

#include <functional>
#include <string>

#include "ArchiveAttributes.h"
#include "BackupEngine.h"

// Gives the alternate source of a copy; asked only when the source itself
// cannot be opened, so that a run with shadow copies asks the snapshot once
// per locked file rather than once per file.
typedef std::function<std::wstring()> AlternateSource;

// Where a copy made under a temporary name goes once it is whole.
struct CopyPlacement {
  std::wstring destination;
  bool made = false;  // set: the destination did not exist before
};

// As CopyFileChunked; sourceState, when given, receives the attributes, size
// and last-write time of the source that was read. With a placement, target
// is a temporary name: the complete copy is renamed to the placement's
// destination (replacing an earlier copy there) before it is closed; a copy
// that fails or cannot be renamed stays under the temporary name.
int CopyFileChunkedWith(const wchar_t* source, const AlternateSource& alternate, const wchar_t* target,
                        CopyProgressFunction progress, void* context, ULONGLONG* sourceSize,
                        CopiedSourceState* sourceState = nullptr, CopyPlacement* placement = nullptr);
