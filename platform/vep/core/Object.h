// Reference-counted framework objects and the table of live handles.
#pragma once

#include <Vep.h>

#include <atomic>
#include <mutex>

namespace vepcore {

// The one lock of the framework. Every object operation runs under it; event
// callbacks are called with it released.
std::recursive_mutex& FrameworkLock();
using FrameworkGuard = std::lock_guard<std::recursive_mutex>;

class Object {
 public:
  explicit Object(int type);
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  int Type() const { return type_; }
  void Retain() { ++refs_; }
  // Deletes the object when the last reference goes.
  void Release();
  long References() const { return refs_; }

  // A new object of the same content with one reference, or null when the kind
  // cannot be copied.
  virtual Object* Copy() const { return nullptr; }

  VepObj Handle() { return reinterpret_cast<VepObj>(this); }

 private:
  std::atomic<long> refs_{1};
  int type_;
};

// The live object behind a handle, or null for a handle that names no live object
// (a stale or foreign pointer is refused, never followed).
Object* FromHandle(VepObj handle);
// Live objects of every kind; the test hook reads it to see that unloading frees all.
long LiveObjectCount();

template <class T>
T* As(VepObj handle, int type)
{
  Object* o = FromHandle(handle);
  return o && o->Type() == type ? static_cast<T*>(o) : nullptr;
}

}  // namespace vepcore
