// The search measured against a bare walk, shared by the engine and schedule
// benchmarks.
#pragma once

#include <string>

namespace benchsearch {

// The plain walk: every entry of every folder, descending into subfolders;
// the number of files.
size_t PlainWalk(const std::wstring& folder);
// Seconds the engine's search of the folder takes as a quick backup of the
// extensions DAT and BIN; found is the number of files it kept.
double TimeSearch(const std::wstring& folder, size_t& found);

}  // namespace benchsearch
