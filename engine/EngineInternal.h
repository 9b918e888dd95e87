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

// As CopyFileChunked; sourceState, when given, receives the attributes, size
// and last-write time of the source that was read.
int CopyFileChunkedWith(const wchar_t* source, const AlternateSource& alternate, const wchar_t* target,
                        CopyProgressFunction progress, void* context, ULONGLONG* sourceSize,
                        CopiedSourceState* sourceState = nullptr);
