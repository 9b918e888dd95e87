// Names and paths of a restore. Everything read from a backup folder is
// outside input: a name found in a listing (a file name on a Linux disk may
// hold a backslash) is taken only when it is one valid file name, and every
// path handed to the file system goes in the "\\?\" form, so that the system
// neither reinterprets a part of it nor stops at MAX_PATH. Window-free.
#pragma once

#include <string>

// Whether two names or paths are one to the system, which is blind to letter case.
bool SameText(const std::wstring& a, const std::wstring& b);

// Why a name found in a backup cannot be taken; None when it can.
enum class NameProblem {
  None,
  Invalid,  // empty, "." or "..", a separator, ":" or another character no file name holds, a blank or dot at the end
  Device,   // a device name such as NUL, CON, AUX, COM1 (with or without an extension)
};
NameProblem CheckName(const std::wstring& name);
// A name found in a backup's mirror, which a restore only ever hands on in the
// "\\?\" form: as CheckName, but a blank or dot at its end is part of the name
// ("report." and "report" are two files there, "Docs." a folder of its own,
// "..." and " .." names like any other, "CON." no device). Only "." and ".."
// stay invalid, and a device's name that the plain form opens as the device.
NameProblem CheckMirrorName(const std::wstring& name);

// The "\\?\" form of an absolute path ("\\?\X:\..." or "\\?\UNC\server\share\..."),
// the path unchanged when it is not absolute or already in that form.
std::wstring SystemPath(const std::wstring& path);
// The path lies below the folder: it starts with it and every part after it
// is a name CheckMirrorName takes. Letter case does not count.
bool LiesBelow(const std::wstring& path, const std::wstring& folder);

// What a folder typed as the destination is, once checked part by part with
// CheckName: "/" counts as "\", empty parts are dropped, and a part that is
// no valid name ("..", "NUL", "a*b", "con.txt") refuses the whole folder.
enum class TypedFolderProblem {
  None,
  NotAbsolute,  // no drive or share: it would depend on the working folder
  BadPart,      // a part is no valid name or a device's name
};
struct TypedFolder {
  TypedFolderProblem problem = TypedFolderProblem::NotAbsolute;
  std::wstring folder;  // None: the folder in the system's spelling ("D:\Out", "D:\", "\\server\share")
  std::wstring part;    // BadPart: the first part refused
};
// Blanks at the end of the text do not count; nothing is made or asked of the
// file system.
TypedFolder CheckTypedFolder(const std::wstring& typed);

// The text with every character that changes the direction of what follows
// or shows nothing (U+200E, U+200F, U+202A to U+202E, U+2066 to U+2069,
// U+061C, U+200B to U+200D, U+FEFF) written as "[U+XXXX]", so that a name
// cannot pass for another ("invoice-[U+202E]fdp.exe", not "invoice-exe.pdf").
std::wstring VisibleName(const std::wstring& text);
