/*
 * Keeps callbacks and other deferred work outside the framework lock. ApiScope counts its nesting
 * per thread; work given to Defer inside a scope is queued, and the destructor that brings the
 * count back to zero unlocks first and then drains the queue. The Fire functions retain their
 * elements before deferring, so these outlive the wait.
 */
#include "Api.h"

#include <vector>

namespace vepcore {

namespace {
thread_local int t_depth = 0;
thread_local std::vector<std::function<void()>>* t_deferred = nullptr;

void RunDeferred()
{
  while (t_deferred && !t_deferred->empty()) {
    std::vector<std::function<void()>> work;
    // Work may open a scope of its own and defer more; the swap keeps that from growing the vector
    // being iterated.
    work.swap(*t_deferred);
    for (auto& w : work)
      w();
  }
}
}  // namespace

ApiScope::ApiScope()
{
  FrameworkLock().lock();
  ++t_depth;
}

ApiScope::~ApiScope()
{
  --t_depth;
  FrameworkLock().unlock();
  if (t_depth == 0)
    RunDeferred();
}

void Defer(std::function<void()> work)
{
  if (t_depth == 0) {
    work();
    return;
  }
  if (!t_deferred)
    t_deferred = new std::vector<std::function<void()>>();
  t_deferred->push_back(std::move(work));
}

int CallNow(Element* e, int code, intptr_t argument)
{
  VepEventCallback callback;
  void* context;
  {
    FrameworkGuard guard(FrameworkLock());
    callback = e->callback;
    context = e->context;
  }
  if (!callback)
    return 0;
  return callback(e->Handle(), code, argument, context);
}

void FireEvent(Element* e, int code, intptr_t argument, Element* keep)
{
  e->Retain();
  if (keep)
    keep->Retain();
  Defer([e, code, argument, keep]() {
    CallNow(e, code, argument);
    if (keep)
      keep->Release();
    e->Release();
  });
}

void FirePointEvent(Element* e, int code, POINT point)
{
  e->Retain();
  Defer([e, code, point]() {
    POINT p = point;
    CallNow(e, code, reinterpret_cast<intptr_t>(&p));
    e->Release();
  });
}

void FireValueEvent(Element* e, int code, int value)
{
  e->Retain();
  Defer([e, code, value]() {
    int v = value;
    CallNow(e, code, reinterpret_cast<intptr_t>(&v));
    e->Release();
  });
}

}  // namespace vepcore
