// Operation tables of the generic call Vep0Inter: each (interface, operation) pair an
// element serves names one small handler. A table is sorted once when it is first
// used, and a call finds its handler by binary search.
// Threads: the table is read-only after construction; handlers run under the
// framework lock the caller holds.
#pragma once

#include "Element.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace vepcore {

using OpHandler = intptr_t (*)(Element* e, intptr_t a, intptr_t b);

struct OpEntry {
  int iface;
  int op;
  OpHandler handler;
};

class OpTable {
 public:
  template <size_t N>
  explicit OpTable(const OpEntry (&entries)[N]) : entries_(entries, entries + N)
  {
    std::sort(entries_.begin(), entries_.end(), Before);
  }

  // False when no entry names the interface, so that another dispatcher may serve
  // it. Otherwise true, with the handler's answer in *result, or 0 for an operation
  // the interface does not have.
  bool Run(Element* e, int iface, int op, intptr_t a, intptr_t b, intptr_t* result) const
  {
    const OpEntry key{iface, op, nullptr};
    auto at = std::lower_bound(entries_.begin(), entries_.end(), key, Before);
    if (at != entries_.end() && at->iface == iface && at->op == op) {
      *result = at->handler(e, a, b);
      return true;
    }
    const OpEntry first{iface, INT32_MIN, nullptr};
    auto served = std::lower_bound(entries_.begin(), entries_.end(), first, Before);
    if (served == entries_.end() || served->iface != iface)
      return false;
    *result = 0;
    return true;
  }

 private:
  static bool Before(const OpEntry& x, const OpEntry& y)
  {
    return x.iface != y.iface ? x.iface < y.iface : x.op < y.op;
  }
  std::vector<OpEntry> entries_;
};

}  // namespace vepcore
