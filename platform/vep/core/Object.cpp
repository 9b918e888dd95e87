/*
 * Keeps a set of the addresses of constructed objects, filled by the constructor and emptied by
 * the destructor, so that a handle is looked up by its address before anything reads through it.
 */
#include "Object.h"

#include <unordered_set>

namespace vepcore {

namespace {
std::unordered_set<const Object*>& LiveObjects()
{
  static std::unordered_set<const Object*> live;
  return live;
}
}  // namespace

std::recursive_mutex& FrameworkLock()
{
  static std::recursive_mutex lock;
  return lock;
}

Object::Object(int type) : type_(type)
{
  FrameworkGuard guard(FrameworkLock());
  LiveObjects().insert(this);
}

Object::~Object()
{
  FrameworkGuard guard(FrameworkLock());
  LiveObjects().erase(this);
}

void Object::Release()
{
  // The lock must be recursive: a delete here runs the destructor, which takes it again.
  FrameworkGuard guard(FrameworkLock());
  if (--refs_ == 0)
    delete this;
}

Object* FromHandle(VepObj handle)
{
  if (!handle)
    return nullptr;
  FrameworkGuard guard(FrameworkLock());
  Object* o = reinterpret_cast<Object*>(handle);
  return LiveObjects().count(o) ? o : nullptr;
}

long LiveObjectCount()
{
  FrameworkGuard guard(FrameworkLock());
  return static_cast<long>(LiveObjects().size());
}

}  // namespace vepcore
