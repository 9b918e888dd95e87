/*
 * Finds resources in the program's own module, preferring the thread's language, and unpacks
 * single strings from string tables.
 */
#include "mfc/Resources.h"

HINSTANCE AfxGetResourceHandle() { return ::GetModuleHandleW(nullptr); }

HRSRC AfxFindResource(LPCWSTR name, LPCWSTR type)
{
  HINSTANCE module = AfxGetResourceHandle();
  const LANGID language = LANGIDFROMLCID(::GetThreadLocale());
  if (HRSRC found = ::FindResourceExW(module, type, name, language))
    return found;
  // Reached when there is no entry in exactly the thread's language; the system then applies its
  // own language fallback.
  return ::FindResourceW(module, name, type);
}

bool AfxLoadStringText(UINT id, std::wstring& text)
{
  text.clear();
  // Strings live in blocks of sixteen, each a counted UTF-16 text.
  HRSRC block = AfxFindResource(MAKEINTRESOURCEW((id >> 4) + 1), RT_STRING);
  if (!block)
    return false;
  HGLOBAL loaded = ::LoadResource(AfxGetResourceHandle(), block);
  const auto* p = static_cast<const WCHAR*>(::LockResource(loaded));
  const DWORD size = ::SizeofResource(AfxGetResourceHandle(), block) / sizeof(WCHAR);
  if (!p)
    return false;
  const WCHAR* end = p + size;
  // Each string is a length word followed by that many characters, with no terminator. Id 37 lies
  // in block 3 (37 / 16 + 1) at index 5, so five strings are stepped over.
  for (UINT index = 0; index < (id & 15); ++index) {
    if (p >= end)
      return false;
    p += 1 + *p;
  }
  // A zero length marks an id without a string; the length must also fit inside the block before
  // it is copied.
  if (p >= end || *p == 0 || p + 1 + *p > end)
    return false;
  text.assign(p + 1, *p);
  return true;
}
