// Path tests of the tree's alias rules. The shell writes some folder paths
// with a trailing backslash ("C:\Users\me\Documents\") and some without, so
// both tests ignore one.
#pragma once

#include <cwchar>
#include <string>

// True when prefix names the path or one of its ancestors: case-blind, and on
// a component boundary, so "C:\Doc" is no prefix of "C:\Documents".
inline bool PathStartsWith(const std::wstring& path, const std::wstring& prefix)
{
  size_t length = prefix.size();
  while (length > 0 && prefix[length - 1] == L'\\' && !(length == 3 && prefix[1] == L':'))
    --length;
  if (length == 0 || path.size() < length)
    return false;
  if (_wcsnicmp(path.c_str(), prefix.c_str(), length) != 0)
    return false;
  return path.size() == length || prefix[length - 1] == L'\\' || path[length] == L'\\';
}

inline bool SamePath(const std::wstring& a, const std::wstring& b)
{
  return PathStartsWith(a, b) && PathStartsWith(b, a);
}
