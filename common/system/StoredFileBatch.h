// Several stored files saved as one: every new file is written first, each
// beside its target under "<target>.new" through the one writer
// (WriteStoredFile), and only when all of them are whole are they renamed
// onto their targets. A write the disk refuses, a full disk or a target that
// may not be replaced then leaves every target as it was. The renames take
// no space; should one fail all the same, the targets already replaced get
// their earlier bytes back.
//
// Threads: one batch on one thread; batches of different targets may run at
// once.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

class CStoredFileBatch {
 public:
  struct Failure {
    std::wstring path;
    DWORD error;
  };

  // The bytes to stand at path once the batch is committed.
  void Add(const std::wstring& path, std::string bytes);
  // A file of the batch whose bytes could not be made (its old file could
  // not be read, say): the batch fails with it, the code kept for the tale.
  void Refuse(const std::wstring& path, DWORD error);

  // 1 when every file is in place; 0 when none was changed (or, after a
  // rename that failed, every one put back that could be), each file that
  // failed in Failures() with the system's code. Once only.
  int Commit();
  const std::vector<Failure>& Failures() const { return m_failures; }

  // The name a file of a batch is written under before it is put in place.
  static std::wstring StagedPath(const std::wstring& path);

 private:
  struct Entry {
    std::wstring path;
    std::string bytes;
  };
  void DiscardStaged(size_t count);

  std::vector<Entry> m_entries;
  std::vector<Failure> m_failures;
};
