// Names and paths of a restore. Everything read from a backup folder is
// outside input: a name found in a listing (a file name on a Linux disk may
// hold a backslash) is taken only when it is one valid file name, and every
// path handed to the file system goes in the "\\?\" form, so that the system
// neither reinterprets a part of it nor stops at MAX_PATH. Window-free.
#pragma once

#include <string>

// Why a name found in a backup cannot be taken; None when it can.
enum class NameProblem {
  None,
  Invalid,  // empty, "." or "..", a separator, ":" or another character no file name holds, a blank or dot at the end
  Device,   // a device name such as NUL, CON, AUX, COM1 (with or without an extension)
};
NameProblem CheckName(const std::wstring& name);

// "X:\..." or "\\server\share...": a path that names its drive or share.
bool IsAbsolutePath(const std::wstring& path);
// The "\\?\" form of an absolute path ("\\?\X:\..." or "\\?\UNC\server\share\..."),
// the path unchanged when it is not absolute or already in that form.
std::wstring SystemPath(const std::wstring& path);
// The path lies below the folder: it starts with it and every part after it
// is a name CheckName takes. Letter case does not count.
bool LiesBelow(const std::wstring& path, const std::wstring& folder);
