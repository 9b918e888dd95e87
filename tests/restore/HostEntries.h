// Entries of a backup folder that no Windows program can make: names with a
// backslash or a colon, device names, links to outside any drive. They are
// made with copies of the host's ln and mkdir beside the tests, which Wine
// starts as Unix programs; as such a start gives no handle to wait on, each
// helper waits until the folder's listing shows the entry.
#pragma once

#include <windows.h>

#include <map>
#include <string>
#include <vector>

namespace restoretest {

// Starts the host tool ("ln", "mkdir") with the arguments in folder; the caller
// waits for what it makes.
bool RunHostTool(const wchar_t* tool, const std::wstring& arguments, const std::wstring& folder);
// A folder beside the test drives, on no drive, holding "secret.txt" (a hard
// link to the file seed in folder); its host path relative to folder, which
// lies depth folders below its drive's root. Empty when it could not be made.
std::wstring HostFolderOnNoDrive(const std::wstring& folder, const std::wstring& seed, int depth);
// Removes the folder and all it holds (crafted names too, links not
// followed) with the host's rm; true once it is gone.
bool HostRemoveTree(const std::wstring& folder);
// Removes a crafted tree at the end of the scope, so that no other test's
// search of the drives meets it.
class CHostTreeRemover {
 public:
  explicit CHostTreeRemover(std::wstring folder) : m_folder(std::move(folder)) {}
  ~CHostTreeRemover() { HostRemoveTree(m_folder); }
  CHostTreeRemover(const CHostTreeRemover&) = delete;
  CHostTreeRemover& operator=(const CHostTreeRemover&) = delete;

 private:
  std::wstring m_folder;
};
// A folder of this process's own, made in base; at the end of the scope it
// is removed with the host's tools, with all that a test made there under
// names no plain path reaches.
class COwnHostFolder {
 public:
  explicit COwnHostFolder(const std::wstring& base);
  const std::wstring& Path() const { return m_path; }  // with its trailing backslash

 private:
  std::wstring m_path;
  CHostTreeRemover m_remover;
};
// The files below the folder as they are spelled, listed in the "\\?\" form
// (relative paths, sorted); folders left out.
std::vector<std::wstring> SpelledFilesBelow(const std::wstring& folder);
// The names a listing of the folder gives.
std::vector<std::wstring> NamesIn(const std::wstring& folder);
// A hard link named name to the file existing, both in folder: a file of that name.
bool HostHardLink(const std::wstring& folder, const std::wstring& existing, const std::wstring& name);
// A file of the bytes named name (a path below folder, "\\" between its
// parts) in folder: a seed written there, linked under the name with the
// host's ln, then removed; true once the name is reached in the "\\?\" form.
bool HostFile(const std::wstring& folder, const std::wstring& name, const std::string& bytes);
// A folder named name in folder.
bool HostFolder(const std::wstring& folder, const std::wstring& name);
// A symbolic link named name in folder to target (a host path, relative to folder).
bool HostSymlink(const std::wstring& folder, const std::wstring& target, const std::wstring& name);

// Names of dots and blanks alone, and a device's name with a dot at its end:
// names of their own where a backup keeps them.
std::vector<std::wstring> DottedNames();
// For each name, below mirrorTop (whose folders "files" and "dirs" exist):
// files\<name> holding "file <name>" and dirs\<name>\in.txt holding
// "folder <name>", made with the host's tools. What was made goes into made
// (relative to mirrorTop, with its bytes); false, with failed naming the name,
// when an entry could not be made.
bool MakeDottedMirror(const std::wstring& mirrorTop, const std::vector<std::wstring>& names,
                      std::map<std::wstring, std::string>& made, std::wstring& failed);

}  // namespace restoretest
