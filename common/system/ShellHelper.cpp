/*
 * Turns items of the shell namespace, given as a folder and an item-id list, into names, link
 * targets, URLs and file data, and copies, joins and compares such lists. An item usually goes
 * through a COM interface to a temporary text or list, which is copied to the caller's string and
 * then freed. The allocator and the desktop folder are fetched once at construction and shared;
 * methods that need a missing one fail. Memory handed out as a raw pointer belongs to the caller.
 * The Explorer view settings are read apart from this, through functions looked up in shell32 at
 * run time.
 */
#include "ShellHelper.h"

#include "Files.h"
#include "Owners.h"
#include "SysUtil.h"

#include <intshcut.h>
#include <shlwapi.h>

#include <cstring>

std::atomic<LONG> g_bSkipHiddenSystemFiles{0};

namespace {

// mingw's import libraries do not carry these two ids.
const CLSID kClsidInternetShortcut = {0xFBF23B40, 0xE3F0, 0x101B, {0x84, 0x88, 0x00, 0xAA, 0x00, 0x3E, 0x56, 0xF8}};
const IID kIidUniformResourceLocatorW = {0xCABB0DA0, 0xDA57, 0x11CF, {0x99, 0x74, 0x00, 0x20, 0xAF, 0xD7, 0x97, 0x62}};

// Loads the file into an object that persists in files (a shortcut, an
// Internet shortcut).
HRESULT LoadFromFile(IUnknown* object, const wchar_t* path)
{
  CComPointer<IPersistFile> file;
  HRESULT hr = object->QueryInterface(IID_IPersistFile, file.PutVoid());
  // Mode 0 is STGM_READ: the file is opened for reading only.
  return SUCCEEDED(hr) ? file->Load(path, 0) : hr;
}

// An ANSI text as a new wide text from the shell allocator.
HRESULT AnsiToShellText(IMalloc* allocator, const char* ansi, LPWSTR* text)
{
  // The length -1 makes the count include the terminator, so nothing is added below: "abc" gives 4
  // characters and 8 bytes.
  int chars = MultiByteToWideChar(CP_ACP, 0, ansi, -1, nullptr, 0);
  if (chars <= 0)
    return E_FAIL;
  LPWSTR out = static_cast<LPWSTR>(allocator->Alloc(chars * sizeof(wchar_t)));
  if (out == nullptr)
    return E_FAIL;
  MultiByteToWideChar(CP_ACP, 0, ansi, -1, out, chars);
  *text = out;
  return S_OK;
}

// An object of the item in the folder (its shortcut, its data object);
// E_FAIL for a missing folder or item and for a call that gave none.
template <typename Object>
HRESULT GetItemObject(IShellFolder* folder, LPCITEMIDLIST item, REFIID id, CComPointer<Object>& object)
{
  if (folder == nullptr || item == nullptr)
    return E_FAIL;
  // The item is passed as an array of one and must be relative to the folder, not a full list from
  // the desktop.
  const HRESULT hr = folder->GetUIObjectOf(nullptr, 1, &item, id, nullptr, object.PutVoid());
  if (FAILED(hr) || !object)
    return FAILED(hr) ? hr : E_FAIL;
  return hr;
}

}  // namespace

UINT GetUrlClipboardFormat()
{
  static UINT format = RegisterClipboardFormatW(L"UniformResourceLocator");
  return format;
}

HIMAGELIST GetSystemImageList(BOOL large)
{
  SHFILEINFOW info = {};
  UINT flags = SHGFI_SYSICONINDEX | (large ? 0 : SHGFI_SMALLICON);
  // With SHGFI_SYSICONINDEX the return value is the image list itself; the icon index left in info
  // is not used, and the path only serves to make the call.
  return reinterpret_cast<HIMAGELIST>(SHGetFileInfoW(L"C:\\", 0, &info, sizeof info, flags));
}

CShellHelper::CShellHelper()
{
  if (FAILED(SHGetMalloc(&m_malloc)))
    m_malloc = nullptr;
  if (FAILED(SHGetDesktopFolder(&m_desktop)))
    m_desktop = nullptr;
}

CShellHelper::~CShellHelper()
{
  ReleaseAndClear(m_desktop);
  ReleaseAndClear(m_malloc);
}

BOOL CShellHelper::HandleItemMenuMessage(HWND owner, IShellFolder* folder, LPCITEMIDLIST item, UINT message,
                                         WPARAM wParam, LPARAM lParam)
{
  if (folder == nullptr || item == nullptr)
    return FALSE;
  CComPointer<IContextMenu> menu;
  if (FAILED(folder->GetUIObjectOf(owner, 1, &item, IID_IContextMenu, nullptr, menu.PutVoid())) || !menu)
    return FALSE;
  CComPointer<IContextMenu2> menu2;
  if (SUCCEEDED(menu->QueryInterface(IID_IContextMenu2, menu2.PutVoid())) && menu2)
    menu2->HandleMenuMsg(message, wParam, lParam);
  // TRUE tells only that the item gave a context menu; a menu without IContextMenu2 simply does
  // not get the message.
  return TRUE;
}

HRESULT CShellHelper::StrRetToString(STRRET value, LPWSTR* text, LPCITEMIDLIST item)
{
  if (text == nullptr || m_malloc == nullptr)
    return E_FAIL;
  *text = nullptr;
  switch (value.uType) {
    case STRRET_WSTR: {
      if (value.pOleStr == nullptr)
        return E_FAIL;
      size_t chars = wcslen(value.pOleStr) + 1;
      LPWSTR out = static_cast<LPWSTR>(m_malloc->Alloc(chars * sizeof(wchar_t)));
      if (out != nullptr)
        memcpy(out, value.pOleStr, chars * sizeof(wchar_t));
      // The source text is freed even when the copy could not be allocated, so value is used up by
      // this call and the caller must not free or read its pointer again.
      m_malloc->Free(value.pOleStr);
      if (out == nullptr)
        return E_FAIL;
      *text = out;
      return S_OK;
    }
    case STRRET_OFFSET:
      if (item == nullptr)
        return E_FAIL;
      // The offset counts bytes from the start of the item to an ANSI text inside it, so item must
      // be the one that value was obtained for.
      return AnsiToShellText(m_malloc, reinterpret_cast<const char*>(item) + value.uOffset, text);
    case STRRET_CSTR:
      return AnsiToShellText(m_malloc, value.cStr, text);
    default:
      return E_FAIL;
  }
}

HRESULT CShellHelper::GetDisplayName(LPCITEMIDLIST item, std::wstring& text, IShellFolder* folder, DWORD flags)
{
  // Without a folder the item is read from the desktop, so it must then be a full list; with one
  // it is relative to that folder.
  IShellFolder* source = folder != nullptr ? folder : m_desktop;
  if (source == nullptr)
    return E_FAIL;
  STRRET value = {};
  HRESULT hr = source->GetDisplayNameOf(item, flags, &value);
  if (FAILED(hr))
    return hr;
  LPWSTR name = nullptr;
  hr = StrRetToString(value, &name, item);
  if (FAILED(hr))
    return hr;
  text = name;
  m_malloc->Free(name);
  return hr;
}

HRESULT CShellHelper::GetShortcutTargetName(IShellFolder* folder, LPCITEMIDLIST item, std::wstring& text)
{
  CComPointer<IShellLinkW> link;
  HRESULT hr = GetItemObject(folder, item, IID_IShellLinkW, link);
  if (FAILED(hr))
    return hr;
  LPITEMIDLIST target = nullptr;
  hr = link->GetIDList(&target);
  if (SUCCEEDED(hr) && target != nullptr) {
    // A link holds a full list, hence the null folder, which selects the desktop.
    hr = GetDisplayName(target, text, nullptr, SHGDN_NORMAL);
    FreePidl(target);
  } else if (SUCCEEDED(hr)) {
    // A link can succeed without giving a list; that becomes a failure, so success means that text
    // was set.
    hr = E_FAIL;
  }
  return hr;
}

HRESULT CShellHelper::GetURLFromDataObject(IDataObject* data, std::wstring& text)
{
  text.clear();
  if (data == nullptr)
    return E_FAIL;
  FORMATETC format = {static_cast<CLIPFORMAT>(GetUrlClipboardFormat()), nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
  HRESULT hr = data->QueryGetData(&format);
  // S_FALSE is a success code that means the format is not offered, so SUCCEEDED would not do
  // here.
  if (hr != S_OK)
    return FAILED(hr) ? hr : E_FAIL;
  STGMEDIUM medium = {};
  hr = data->GetData(&format, &medium);
  if (FAILED(hr))
    return hr;
  const char* url = static_cast<const char*>(GlobalLock(medium.hGlobal));
  if (url != nullptr) {
    // The format carries an ANSI text, bounded by the memory block.
    size_t limit = GlobalSize(medium.hGlobal);
    size_t length = strnlen(url, limit);
    int chars = MultiByteToWideChar(CP_ACP, 0, url, static_cast<int>(length), nullptr, 0);
    text.resize(chars > 0 ? chars : 0);
    if (chars > 0)
      MultiByteToWideChar(CP_ACP, 0, url, static_cast<int>(length), &text[0], chars);
    GlobalUnlock(medium.hGlobal);
  }
  // The medium is released after the unlock and after the text has been copied, since url points
  // into its memory.
  ReleaseStgMedium(&medium);
  return hr;
}

HRESULT CShellHelper::GetItemURL(IShellFolder* folder, LPCITEMIDLIST item, std::wstring& text)
{
  CComPointer<IDataObject> data;
  const HRESULT hr = GetItemObject(folder, item, IID_IDataObject, data);
  return FAILED(hr) ? hr : GetURLFromDataObject(data.Get(), text);
}

HRESULT CShellHelper::GetInternetShortcutURL(const wchar_t* path, std::wstring& text)
{
  if (path == nullptr)
    return E_FAIL;
  CComPointer<IUniformResourceLocatorW> locator;
  HRESULT hr = CoCreateInstance(kClsidInternetShortcut, nullptr, CLSCTX_INPROC_SERVER, kIidUniformResourceLocatorW,
                                locator.PutVoid());
  if (FAILED(hr) || !locator)
    return FAILED(hr) ? hr : E_FAIL;
  hr = LoadFromFile(locator.Get(), path);
  if (SUCCEEDED(hr)) {
    CTaskMemory url;
    hr = locator->GetURL(reinterpret_cast<LPWSTR*>(url.Put()));
    // GetURL can succeed without a URL; text then keeps what it held before.
    if (SUCCEEDED(hr) && url)
      text = static_cast<const wchar_t*>(url.Get());
  }
  return hr;
}

HRESULT CShellHelper::ResolveShortcut(HWND owner, const wchar_t* path, LPWSTR* target)
{
  if (path == nullptr || target == nullptr || m_malloc == nullptr)
    return E_FAIL;
  *target = nullptr;
  CComPointer<IShellLinkW> link;
  HRESULT hr = CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, link.PutVoid());
  if (FAILED(hr) || !link)
    return FAILED(hr) ? hr : E_FAIL;
  hr = LoadFromFile(link.Get(), path);
  // Resolve comes before GetPath so that the path of a moved target is the updated one; SLR_NO_UI
  // keeps it from showing a dialog when the target is not found.
  if (SUCCEEDED(hr))
    hr = link->Resolve(owner, SLR_NO_UI);
  if (SUCCEEDED(hr)) {
    LPWSTR buffer = static_cast<LPWSTR>(m_malloc->Alloc(MAX_PATH * sizeof(wchar_t)));
    if (buffer == nullptr) {
      hr = E_OUTOFMEMORY;
    } else {
      // A link to something that is not a file can succeed without a path; the caller then gets an
      // empty text instead of unset memory.
      buffer[0] = L'\0';
      hr = link->GetPath(buffer, MAX_PATH - 1, nullptr, SLGP_UNCPRIORITY);
      buffer[MAX_PATH - 1] = L'\0';
      if (SUCCEEDED(hr))
        *target = buffer;
      else
        m_malloc->Free(buffer);
    }
  }
  return hr;
}

HRESULT CShellHelper::ParseDisplayName(LPITEMIDLIST* list, const wchar_t* path, IShellFolder* folder)
{
  if (list == nullptr || path == nullptr)
    return E_FAIL;
  CComPointer<IShellFolder> desktop;
  IShellFolder* source = folder;
  if (source == nullptr) {
    if (FAILED(SHGetDesktopFolder(desktop.Put())) || !desktop)
      return E_FAIL;
    source = desktop.Get();
  }
  wchar_t buffer[MAX_PATH];
  // The shell call takes a writable text, so it gets a copy, which holds at most 259 characters
  // and the terminator.
  lstrcpynW(buffer, path, MAX_PATH);
  return source->ParseDisplayName(nullptr, nullptr, buffer, nullptr, list, nullptr);
}

LPCITEMIDLIST CShellHelper::NextId(LPCITEMIDLIST id)
{
  // cb counts the whole id, its own two bytes included. The id must not be the terminator: its cb
  // of 0 would give the same address again.
  return reinterpret_cast<LPCITEMIDLIST>(reinterpret_cast<const BYTE*>(id) + id->mkid.cb);
}

UINT CShellHelper::CountIds(LPCITEMIDLIST list)
{
  UINT count = 0;
  if (list == nullptr)
    return 0;
  for (; list->mkid.cb != 0; list = NextId(list))
    ++count;
  return count;
}

UINT CShellHelper::PidlSize(LPCITEMIDLIST list)
{
  if (list == nullptr)
    return 0;
  // Starts with the closing zero cb: ids of 20 and 30 bytes give 52, an empty list gives 2 and
  // null gives 0.
  UINT size = sizeof(USHORT);
  for (; list->mkid.cb != 0; list = NextId(list))
    size += list->mkid.cb;
  return size;
}

LPITEMIDLIST CShellHelper::AllocZeroed(UINT bytes) const
{
  if (m_malloc == nullptr)
    return nullptr;
  void* memory = m_malloc->Alloc(bytes);
  // The copying methods rely on this zeroing for the terminator, which they never write
  // themselves.
  if (memory != nullptr)
    memset(memory, 0, bytes);
  return static_cast<LPITEMIDLIST>(memory);
}

LPITEMIDLIST CShellHelper::CopyPidl(LPCITEMIDLIST list) const
{
  UINT size = PidlSize(list);
  // Only null gives 0 here; an empty list has size 2 and is copied as a lone terminator.
  if (size == 0)
    return nullptr;
  LPITEMIDLIST copy = AllocZeroed(size);
  if (copy != nullptr)
    memcpy(copy, list, size - sizeof(USHORT));
  return copy;
}

LPITEMIDLIST CShellHelper::CopyItemId(LPCITEMIDLIST list, UINT n) const
{
  if (list == nullptr || list->mkid.cb == 0)
    return nullptr;
  LPCITEMIDLIST item = list;
  // n counts from 1, 0 also gives the first id, and an n past the end gives the last: of three
  // ids, 2 takes the second and 7 the third.
  for (UINT i = 1; i < n; ++i) {
    LPCITEMIDLIST next = NextId(item);
    if (next->mkid.cb == 0)
      break;
    item = next;
  }
  LPITEMIDLIST copy = AllocZeroed(item->mkid.cb + sizeof(USHORT));
  if (copy != nullptr)
    memcpy(copy, item, item->mkid.cb);
  return copy;
}

LPITEMIDLIST CShellHelper::ConcatPidls(LPCITEMIDLIST first, LPCITEMIDLIST second) const
{
  // Each terminator is taken off and one is added back for the result: lists of 52 and 22 bytes
  // give 50 + 20 + 2 = 72. Null counts as empty, so two nulls give an empty list, not null.
  UINT firstBytes = first != nullptr ? PidlSize(first) - sizeof(USHORT) : 0;
  UINT secondBytes = second != nullptr ? PidlSize(second) - sizeof(USHORT) : 0;
  LPITEMIDLIST result = AllocZeroed(firstBytes + secondBytes + sizeof(USHORT));
  if (result == nullptr)
    return nullptr;
  if (firstBytes != 0)
    memcpy(result, first, firstBytes);
  if (secondBytes != 0)
    memcpy(reinterpret_cast<BYTE*>(result) + firstBytes, second, secondBytes);
  return result;
}

void CShellHelper::FreePidl(LPITEMIDLIST list) const
{
  if (list != nullptr && m_malloc != nullptr)
    m_malloc->Free(list);
}

BOOL CShellHelper::ComparePidls(IShellFolder* folder, LPCITEMIDLIST first, LPCITEMIDLIST second) const
{
  if (first == nullptr || second == nullptr)
    return FALSE;
  IShellFolder* source = folder != nullptr ? folder : m_desktop;
  if (source == nullptr)
    return FALSE;
  HRESULT hr = source->CompareIDs(0, first, second);
  // CompareIDs returns the order in the code part of the result, and 0 there means equal; a failed
  // comparison counts as different.
  return (FAILED(hr) || HRESULT_CODE(hr) != 0) ? FALSE : TRUE;
}

BOOL CShellHelper::GetItemSize(LPCITEMIDLIST list, BOOL* isFolder, ULONGLONG* size, IShellFolder* folder)
{
  std::wstring name;
  if (FAILED(GetDisplayName(list, name, folder, SHGDN_FORPARSING)))
    return FALSE;
  *isFolder = TRUE;
  WIN32_FIND_DATAW entry;
  CFindHandle find(FindFirstFileW(name.c_str(), &entry));
  // Whatever is not found as a plain file, such as a drive root or a virtual item, stays reported
  // as a folder. Size is written only for a file, so the caller must set it beforehand.
  if (find.IsOpen()) {
    if (!(entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
      *isFolder = FALSE;
      *size = EntryFileSize(entry);
    }
  }
  return TRUE;
}

BOOL CShellHelper::FindItemFile(LPCITEMIDLIST list, WIN32_FIND_DATAW* entry)
{
  std::wstring name;
  if (FAILED(GetDisplayName(list, name, nullptr, SHGDN_FORPARSING)))
    return FALSE;
  // The list must be a full one from the desktop. Directories are found as well as files; entry is
  // meaningful only when TRUE is returned.
  CFindHandle find(FindFirstFileW(name.c_str(), entry));
  if (!find.IsOpen())
    return FALSE;
  return TRUE;
}

CShellSettings::CShellSettings()
{
  // FlagState gives these starting values until Read finds SHGetSettings, and keeps them if it
  // does not.
  memset(&m_flagState, 0, sizeof m_flagState);
  *reinterpret_cast<BYTE*>(&m_flagState) = 0x80;
  memset(&m_state, 0, sizeof m_state);
  m_shell32.Reset(LoadLibraryW(L"shell32.dll"));
}

CShellSettings::~CShellSettings() = default;

int CShellSettings::Read()
{
  using GetSettingsFn = void(WINAPI*)(SHELLFLAGSTATE*, DWORD);
  using GetSetSettingsFn = void(WINAPI*)(SHELLSTATE*, DWORD, BOOL);

  bool flagsRead = false;
  if (m_shell32) {
    flagsRead = true;
    auto getSettings = reinterpret_cast<GetSettingsFn>(GetProcAddress(m_shell32.Get(), "SHGetSettings"));
    if (getSettings != nullptr) {
      memset(&m_flagState, 0, sizeof m_flagState);
      getSettings(&m_flagState, 0xFFAB);
    }
  }

  OSVERSIONINFOW version;
  QuerySystemVersion(version);
  const bool meOr2000Later =
      version.dwMajorVersion > 4 || (version.dwMajorVersion == 4 && version.dwMinorVersion >= 90);
  // On these older systems, such as 4.10, m_showSuperHidden keeps its value, initially 1; 4.90 and
  // 5.0 go on to read it.
  if (!meOr2000Later)
    return flagsRead ? 1 : 0;

  GetSetSettingsFn getSetSettings = nullptr;
  if (m_shell32) {
    getSetSettings = reinterpret_cast<GetSetSettingsFn>(GetProcAddress(m_shell32.Get(), "SHGetSetSettings"));
    // Where the name is not exported, the function is looked up by its ordinal.
    if (getSetSettings == nullptr)
      getSetSettings = reinterpret_cast<GetSetSettingsFn>(GetProcAddress(m_shell32.Get(), MAKEINTRESOURCEA(68)));
  }
  memset(&m_state, 0, sizeof m_state);
  if (flagsRead && getSetSettings != nullptr) {
    // FALSE asks the function to fill m_state rather than to apply it, so the user's settings are
    // not changed.
    getSetSettings(&m_state, 0x4FFAB, FALSE);
    m_showSuperHidden = m_state.fShowSuperHidden ? 1 : 0;
    return 1;
  }
  // A setting that could not be read counts as protected files being hidden.
  m_showSuperHidden = 0;
  return 0;
}
