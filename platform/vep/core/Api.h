// Entry scopes of the exported functions, and work that must wait until the
// framework's lock is released: element callbacks, and window calls that send
// messages (which may reach code of the program that waits for a worker thread).
#pragma once

#include "Element.h"

#include <functional>

namespace vepcore {

// Held by every exported function for its whole run. When the outermost scope of
// the thread ends, the lock is released first and then the deferred work runs.
class ApiScope {
 public:
  ApiScope();
  ~ApiScope();
  ApiScope(const ApiScope&) = delete;
  ApiScope& operator=(const ApiScope&) = delete;
};

// Runs the work once no scope of this thread holds the lock (at once when none does).
void Defer(std::function<void()> work);

// Calls the element's callback with the lock released. The element (and `keep`, when
// given) stays alive until the callback returns. `point` events pass a pointer to a
// copy of the point as the argument.
void FireEvent(Element* element, int code, intptr_t argument, Element* keep = nullptr);
void FirePointEvent(Element* element, int code, POINT point);
// The argument is a pointer to a copy of the value.
void FireValueEvent(Element* element, int code, int value);

// Calls the callback now, on this thread; the caller holds no lock. The result is
// the callback's answer, 0 without one.
int CallNow(Element* element, int code, intptr_t argument);

}  // namespace vepcore
