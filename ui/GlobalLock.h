// Scope lock of a movable global memory block.
#pragma once

#include <windows.h>

// Holds the lock for as long as the object lives, so a pointer from Data must not be used after
// it; the block itself is not freed here.
class CGlobalLock {
 public:
  explicit CGlobalLock(HGLOBAL memory) : m_memory(memory), m_data(memory ? GlobalLock(memory) : nullptr) {}
  ~CGlobalLock()
  {
    if (m_data)
      GlobalUnlock(m_memory);
  }
  CGlobalLock(const CGlobalLock&) = delete;
  CGlobalLock& operator=(const CGlobalLock&) = delete;

  void* Data() const { return m_data; }
  SIZE_T Size() const { return m_data ? GlobalSize(m_memory) : 0; }
  explicit operator bool() const { return m_data != nullptr; }

 private:
  HGLOBAL m_memory;
  void* m_data;
};
