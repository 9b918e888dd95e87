// The archive-attribute calls of the engine (clearing after a complete run)
// and of the searcher (the incremental rule), behind one seam: a test puts a
// table of its own in place of the file system's attributes.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

// A source as the copy read it: what it must still be for its archive
// attribute to be cleared after the run, and whether it had the attribute
// then (a file the search saw clear needs no clearing).
struct CopiedSourceState {
  DWORD attributes = 0;
  ULONGLONG size = 0;  // when the copy opened it
  FILETIME lastWrite = {};
  // What the copy read and wrote: more than size for a file that grew while
  // it was copied.
  ULONGLONG copied = 0;
};

struct ArchiveAttributeCalls {
  // Clears the bit of a file whose attributes are `attributes` now (the
  // other attributes are written back as they are); false when the file
  // did not take the change (no right to write its attributes).
  bool (*clear)(const wchar_t* path, DWORD attributes);
  // 1 when the file is unchanged since its last backup; `attributes` are
  // those its folder listing gave.
  int (*isClear)(const wchar_t* path, DWORD attributes);
  // The file's attributes now (INVALID_FILE_ATTRIBUTES when they cannot be
  // read); may be null, when the clearing is taken as kept everywhere.
  DWORD (*read)(const wchar_t* path);
};

// Null restores the file system's calls.
void SetArchiveAttributeCalls(const ArchiveAttributeCalls* calls);

// Clears the archive attribute of a copied source only when the file is
// still what was copied (same size and last-write time): a file changed
// during the run keeps its bit, so that the next incremental run takes it.
void ClearSourceArchiveBit(const wchar_t* path, const CopiedSourceState& copied);
int IsSourceArchiveBitClear(const wchar_t* path, DWORD attributes);

// The archive pass after a complete run: every copied source's bit cleared
// as ClearSourceArchiveBit does, except on a volume that does not keep the
// change (Wine's drives: the bit reads set again at once). The first file
// whose clearing succeeded on each volume is read back; where its bit is
// still set, the rest of that volume's files are passed over, which spares a
// write and a read of attributes per file that would change nothing. A file
// that refuses the change keeps its bit and says nothing of its volume.
class CArchivePass {
 public:
  void Clear(const wchar_t* path, const CopiedSourceState& copied);
  // The volumes passed over ("C:", "\\server\share"), in the order found.
  const std::vector<std::wstring>& PassedOver() const { return m_passedOver; }

 private:
  std::vector<std::wstring> m_keeping;
  std::vector<std::wstring> m_passedOver;
};
