// Detects another instance of the program through two named mutexes derived
// from a text (by default the program's path): one in the global namespace and
// one in the session's. Used by the UI thread at start.
#pragma once

#include <windows.h>

#include <string>

#include "Owners.h"

class CSingleInstanceGuard {
 public:
  enum CheckResult {
    kCheckFailed = -1,
    kFirstInstance = 0,
    kOtherInstance = 1,
    kOtherInstanceElsewhere = 2,  // in a session whose mutex this user may not open
  };
  // Mutex names are bounded to this many characters.
  static constexpr size_t kMaxNameChars = MAX_PATH - 1;

  // text null: the program's module path. Lower-cased, ":" and "\" made "_".
  explicit CSingleInstanceGuard(const wchar_t* text);
  ~CSingleInstanceGuard();
  CSingleInstanceGuard(const CSingleInstanceGuard&) = delete;
  CSingleInstanceGuard& operator=(const CSingleInstanceGuard&) = delete;

  // Creates (or opens) both mutexes and keeps them open.
  int Check();
  // Releases both mutexes and forgets their handles without closing them, so
  // that the named mutexes exist until the process ends.
  void Release();
  // String 11000 of the resource library "Res_DLL.DLL" (the text shown to a
  // second start); 0 when the buffer is null or the library or text is missing.
  static int LoadMessage(wchar_t* buffer, int capacity);

  const std::wstring& GlobalName() const { return m_globalName; }
  const std::wstring& LocalName() const { return m_localName; }

 private:
  std::wstring m_globalName;
  std::wstring m_localName;
  CHandle m_global;
  CHandle m_local;
};
