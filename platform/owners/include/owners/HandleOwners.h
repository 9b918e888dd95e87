// Owner classes for the handles and records a program acquires: each frees
// what it holds in its destructor, cannot be copied, can be moved, attached
// and detached. The empty value is the one the acquiring call reports on
// failure: null for most kernel handles, INVALID_HANDLE_VALUE for files and
// find handles. An owner is used on one thread at a time, like the handle.
//
// Header only and of the lowest layer, so that the platform's own libraries
// and programs hold their handles the way the rest of the product does. The
// GDI owner gets its name in the foundation's Owners.h: the MFC stand-in,
// which the launcher uses beside these owners, has a class of that name.
#pragma once

#include <windows.h>

#include <objbase.h>
#include <shtypes.h>

#include <utility>

// The generic owner; Traits gives the value type, its empty value and how
// to free it.
template <typename Traits>
class COwner {
 public:
  using Value = typename Traits::Value;

  COwner() : m_value(Traits::Empty()) {}
  explicit COwner(Value value) : m_value(value) {}
  ~COwner() { Reset(); }
  COwner(const COwner&) = delete;
  COwner& operator=(const COwner&) = delete;
  COwner(COwner&& other) noexcept : m_value(other.Detach()) {}
  COwner& operator=(COwner&& other) noexcept
  {
    if (this != &other)
      Reset(other.Detach());
    return *this;
  }

  Value Get() const { return m_value; }
  bool IsOpen() const { return m_value != Traits::Empty(); }
  explicit operator bool() const { return IsOpen(); }

  // Frees what is held and holds value instead.
  void Reset(Value value = Traits::Empty())
  {
    Value old = m_value;
    m_value = value;
    if (old != Traits::Empty() && old != value)
      Traits::Free(old);
  }
  // Frees what is held now, before the owner ends.
  void Close() { Reset(); }
  // Gives up what is held without freeing it.
  Value Detach()
  {
    Value value = m_value;
    m_value = Traits::Empty();
    return value;
  }
  // For a call that returns the value through an out-parameter: frees what
  // is held first.
  Value* Put()
  {
    Reset();
    return &m_value;
  }

 private:
  Value m_value;
};

struct KernelHandleTraits {
  using Value = HANDLE;
  static Value Empty() { return nullptr; }
  static void Free(Value handle)
  {
    // Some calls report failure as INVALID_HANDLE_VALUE where most report
    // null; neither is a handle to close.
    if (handle != INVALID_HANDLE_VALUE)
      CloseHandle(handle);
  }
};

struct FileHandleTraits {
  using Value = HANDLE;
  static Value Empty() { return INVALID_HANDLE_VALUE; }
  static void Free(Value handle)
  {
    if (handle != nullptr)
      CloseHandle(handle);
  }
};

struct FindHandleTraits {
  using Value = HANDLE;
  static Value Empty() { return INVALID_HANDLE_VALUE; }
  static void Free(Value handle)
  {
    if (handle != nullptr)
      FindClose(handle);
  }
};

struct ModuleTraits {
  using Value = HMODULE;
  static Value Empty() { return nullptr; }
  static void Free(Value module) { FreeLibrary(module); }
};

// A font, brush, pen or bitmap: the owner must outlive every device context
// the object is selected into.
struct GdiObjectTraits {
  using Value = HGDIOBJ;
  static Value Empty() { return nullptr; }
  static void Free(Value object) { DeleteObject(object); }
};

// What the system allocates for the caller to free with LocalFree
// (FormatMessage's buffer, CommandLineToArgvW's arguments).
struct LocalMemoryTraits {
  using Value = HLOCAL;
  static Value Empty() { return nullptr; }
  static void Free(Value memory) { LocalFree(memory); }
};

// What COM and the shell allocate for the caller to free with CoTaskMemFree
// (SHBrowseForFolder's item list).
struct TaskMemoryTraits {
  using Value = void*;
  static Value Empty() { return nullptr; }
  static void Free(Value memory) { CoTaskMemFree(memory); }
};

// A shell item list (what SHGetSpecialFolderLocation, SHBrowseForFolder and
// an item enumeration hand out), freed with CoTaskMemFree.
struct ItemIdListTraits {
  using Value = LPITEMIDLIST;
  static Value Empty() { return nullptr; }
  static void Free(Value list) { CoTaskMemFree(list); }
};

// What GlobalAlloc returns: the pictures of the skins travel in such blocks.
struct GlobalMemoryTraits {
  using Value = HGLOBAL;
  static Value Empty() { return nullptr; }
  static void Free(Value memory) { GlobalFree(memory); }
};

// What CreateCompatibleDC returns.
struct MemoryDeviceContextTraits {
  using Value = HDC;
  static Value Empty() { return nullptr; }
  static void Free(Value dc) { DeleteDC(dc); }
};

// Events, threads, processes, mutexes, mappings: what CreateEvent,
// CreateThread, OpenProcess and their kin return (null on failure).
using CHandle = COwner<KernelHandleTraits>;
// What CreateFile returns (INVALID_HANDLE_VALUE on failure).
using CFileHandle = COwner<FileHandleTraits>;
// What FindFirstFile returns.
using CFindHandle = COwner<FindHandleTraits>;
// What LoadLibrary returns.
using CModule = COwner<ModuleTraits>;
using CLocalMemory = COwner<LocalMemoryTraits>;
using CTaskMemory = COwner<TaskMemoryTraits>;
using CItemIdList = COwner<ItemIdListTraits>;
using CGlobalMemory = COwner<GlobalMemoryTraits>;
using CMemoryDeviceContext = COwner<MemoryDeviceContextTraits>;

// The device context of a window (of the screen for a null window) from
// GetDC, given back to that window at the end. Not copyable.
class CWindowDeviceContext {
 public:
  explicit CWindowDeviceContext(HWND window) : m_window(window), m_dc(GetDC(window)) {}
  ~CWindowDeviceContext()
  {
    if (m_dc != nullptr)
      ReleaseDC(m_window, m_dc);
  }
  CWindowDeviceContext(const CWindowDeviceContext&) = delete;
  CWindowDeviceContext& operator=(const CWindowDeviceContext&) = delete;

  HDC Get() const { return m_dc; }
  explicit operator bool() const { return m_dc != nullptr; }

 private:
  HWND m_window;
  HDC m_dc;
};

// One object selected into a device context while the scope lasts: the
// object it replaced is selected again at the end, so that the object can be
// deleted and the context freed. The owners of both must outlive the scope.
class CObjectSelection {
 public:
  CObjectSelection(HDC dc, HGDIOBJ object)
      : m_dc(dc), m_previous(dc != nullptr && object != nullptr ? SelectObject(dc, object) : nullptr)
  {
  }
  ~CObjectSelection()
  {
    if (m_previous != nullptr)
      SelectObject(m_dc, m_previous);
  }
  CObjectSelection(const CObjectSelection&) = delete;
  CObjectSelection& operator=(const CObjectSelection&) = delete;

 private:
  HDC m_dc;
  HGDIOBJ m_previous;
};

// Releases an interface pointer, if any, and leaves it null.
template <typename T>
void ReleaseAndClear(T*& p)
{
  if (p != nullptr) {
    p->Release();
    p = nullptr;
  }
}

// Owner of one reference to a COM interface.
template <typename T>
class CComPointer {
 public:
  CComPointer() = default;
  // Takes over the reference p carries.
  explicit CComPointer(T* p) : m_p(p) {}
  ~CComPointer() { ReleaseAndClear(m_p); }
  CComPointer(const CComPointer&) = delete;
  CComPointer& operator=(const CComPointer&) = delete;
  CComPointer(CComPointer&& other) noexcept : m_p(other.Detach()) {}
  CComPointer& operator=(CComPointer&& other) noexcept
  {
    if (this != &other)
      Reset(other.Detach());
    return *this;
  }

  T* Get() const { return m_p; }
  T* operator->() const { return m_p; }
  explicit operator bool() const { return m_p != nullptr; }

  // Releases what is held and takes over the reference p carries.
  void Reset(T* p = nullptr)
  {
    T* old = m_p;
    m_p = p;
    if (old != nullptr && old != p)
      old->Release();
  }
  T* Detach()
  {
    T* p = m_p;
    m_p = nullptr;
    return p;
  }
  // For a call that returns an interface through an out-parameter: releases
  // what is held first.
  T** Put()
  {
    Reset();
    return &m_p;
  }
  // The same for calls typed void** (QueryInterface, CoCreateInstance).
  void** PutVoid() { return reinterpret_cast<void**>(Put()); }

 private:
  T* m_p = nullptr;
};
