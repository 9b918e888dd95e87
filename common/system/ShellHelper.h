// Item-id lists and display names of the shell namespace, shared by the
// controls that list files and folders and by the project documents; the
// user's Explorer view settings; the system image list.
// Every object is used on the thread that created it (COM initialised there).
#pragma once

#include <windows.h>
#include <shlobj.h>

#include <atomic>
#include <string>

#include "Owners.h"

// True while the shell hides protected operating-system files: entries that are
// both hidden and system are then left out of every list, walk and backup.
// Set on the UI thread and read by the search, count and collect workers: an
// atomic, read with load() and written with store() everywhere.
extern std::atomic<LONG> g_bSkipHiddenSystemFiles;

// The handle of the system image list (small icons unless large); never destroyed.
HIMAGELIST GetSystemImageList(BOOL large);

// Registers the clipboard format "UniformResourceLocator" once; its id.
UINT GetUrlClipboardFormat();

class CShellHelper {
 public:
  CShellHelper();
  virtual ~CShellHelper();
  CShellHelper(const CShellHelper&) = delete;
  CShellHelper& operator=(const CShellHelper&) = delete;

  virtual BOOL HandleItemMenuMessage(HWND owner, IShellFolder* folder, LPCITEMIDLIST item, UINT message, WPARAM wParam,
                                     LPARAM lParam);
  // A new text from the shell allocator (free with it); E_FAIL and no text when
  // the kind is unknown or the allocation fails.
  virtual HRESULT StrRetToString(STRRET value, LPWSTR* text, LPCITEMIDLIST item);
  virtual HRESULT GetShortcutTargetName(IShellFolder* folder, LPCITEMIDLIST item, std::wstring& text);
  virtual HRESULT GetItemURL(IShellFolder* folder, LPCITEMIDLIST item, std::wstring& text);
  virtual HRESULT GetInternetShortcutURL(const wchar_t* path, std::wstring& text);
  // On success *target is a 260-character buffer from the shell allocator.
  virtual HRESULT ResolveShortcut(HWND owner, const wchar_t* path, LPWSTR* target);
  virtual HRESULT ParseDisplayName(LPITEMIDLIST* list, const wchar_t* path, IShellFolder* folder);
  virtual HRESULT GetDisplayName(LPCITEMIDLIST item, std::wstring& text, IShellFolder* folder, DWORD flags);
  virtual HRESULT GetURLFromDataObject(IDataObject* data, std::wstring& text);

  IShellFolder* GetDesktopFolder() const { return m_desktop; }
  static LPCITEMIDLIST NextId(LPCITEMIDLIST id);
  static UINT CountIds(LPCITEMIDLIST list);
  static UINT PidlSize(LPCITEMIDLIST list);
  LPITEMIDLIST CopyPidl(LPCITEMIDLIST list) const;
  LPITEMIDLIST CopyItemId(LPCITEMIDLIST list, UINT n) const;
  LPITEMIDLIST ConcatPidls(LPCITEMIDLIST first, LPCITEMIDLIST second) const;
  void FreePidl(LPITEMIDLIST list) const;
  BOOL ComparePidls(IShellFolder* folder, LPCITEMIDLIST first, LPCITEMIDLIST second) const;
  BOOL GetItemSize(LPCITEMIDLIST list, BOOL* isFolder, ULONGLONG* size, IShellFolder* folder);
  BOOL FindItemFile(LPCITEMIDLIST list, WIN32_FIND_DATAW* entry);

 private:
  LPITEMIDLIST AllocZeroed(UINT bytes) const;

  IMalloc* m_malloc = nullptr;
  IShellFolder* m_desktop = nullptr;
};

class CShellSettings {
 public:
  CShellSettings();
  virtual ~CShellSettings();
  CShellSettings(const CShellSettings&) = delete;
  CShellSettings& operator=(const CShellSettings&) = delete;

  // Reads the Explorer settings; 1 on success. ShowSuperHidden() is 0 when the
  // shell hides protected operating-system files.
  int Read();
  int ShowSuperHidden() const { return m_showSuperHidden; }
  const SHELLFLAGSTATE& FlagState() const { return m_flagState; }

 private:
  SHELLFLAGSTATE m_flagState;
  SHELLSTATE m_state;
  CModule m_shell32;
  int m_showSuperHidden = 1;
};
