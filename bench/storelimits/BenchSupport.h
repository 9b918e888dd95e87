// What the store benches share: a project document that writes the options
// as the program's own documents do, and the timing of one piece of work.
#pragma once

#include "BackupProject.h"

#include <algorithm>
#include <chrono>
#include <vector>

namespace bench {

class OptionsDocument : public CProjectDocument {
 public:
  OptionsDocument() : CProjectDocument(0) {}
  int WriteBody() override { return WriteOptionValues(); }
};

inline double Median(std::vector<double> times)
{
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

template <typename Work>
double Ms(Work work)
{
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace bench
