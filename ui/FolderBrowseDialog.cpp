/*
 * Lets the user choose a folder in the shell's browser and keeps the choice as a path. DoModal
 * blocks while the browser runs; meanwhile BrowseCallback, given the picker as its data, makes the
 * initial selection and switches the OK button after each selection change. The object must
 * therefore outlive the call. m_chosen is both the starting selection and the result, so a second
 * DoModal starts from the folder chosen last, and a cancelled one leaves it as it was.
 */
#include "FolderBrowseDialog.h"
#include "Owners.h"

#include <Paths.h>

#include <objbase.h>
#include <ole2.h>
#include <shlobj.h>

namespace {

// OLE for the browser's lifetime; balanced only when it started.
class COleScope {
 public:
  // OleInitialize also succeeds with S_FALSE when OLE is already running on the thread, and that
  // call needs its OleUninitialize too.
  COleScope() : m_started(SUCCEEDED(OleInitialize(nullptr))) {}
  ~COleScope()
  {
    if (m_started)
      OleUninitialize();
  }
  COleScope(const COleScope&) = delete;
  COleScope& operator=(const COleScope&) = delete;

 private:
  bool m_started;
};

// Sets the OK button's state now and once more after the browser's own
// handling of the current message: some shells re-check the selection after
// the callback and would otherwise overrule it.
void EnableOk(HWND dialog, BOOL enable)
{
  SendMessageW(dialog, BFFM_ENABLEOK, 0, enable);
  PostMessageW(dialog, BFFM_ENABLEOK, 0, enable);
}

bool SameFolder(std::wstring a, std::wstring b)
{
  // Makes "C:\Data" and "C:\Data\" equal. The comparison ignores case but not spelling, so a short
  // 8.3 name differs from its long form.
  EnsureTrailingBackslash(a, 1);
  EnsureTrailingBackslash(b, 1);
  return CompareStringOrdinal(a.c_str(), -1, b.c_str(), -1, TRUE) == CSTR_EQUAL;
}

}  // namespace

CFolderBrowseDialog::CFolderBrowseDialog(const wchar_t* title, const wchar_t* initialFolder, HWND owner,
                                         BOOL okEnabledAtStart)
    : m_owner(owner),
      m_title(title ? title : L""),
      m_initial(initialFolder ? initialFolder : L""),
      m_chosen(m_initial),
      m_okEnabledAtStart(okEnabledAtStart)
{
}

int CFolderBrowseDialog::IsFolderAcceptable(const wchar_t*) { return 1; }

int CFolderBrowseDialog::DoModal(UINT browseFlags)
{
  // Declared first so that it is destroyed last, after the allocator has been released.
  COleScope ole;
  CComPointer<IMalloc> allocator;
  if (FAILED(SHGetMalloc(allocator.Put())) || !allocator)
    return kCancelled;
  wchar_t displayName[MAX_PATH] = {};
  BROWSEINFOW browse{};
  browse.hwndOwner = m_owner;
  browse.pidlRoot = nullptr;
  browse.pszDisplayName = displayName;
  browse.lpszTitle = m_title.empty() ? nullptr : m_title.c_str();
  browse.ulFlags = browseFlags;
  browse.lpfn = &CFolderBrowseDialog::BrowseCallback;
  browse.lParam = reinterpret_cast<LPARAM>(this);
  LPITEMIDLIST chosen = SHBrowseForFolderW(&browse);
  if (!chosen)
    return kCancelled;
  wchar_t path[MAX_PATH] = {};
  const bool hasPath = SHGetPathFromIDListW(chosen, path) && path[0];
  // The shell allocated the item list and the caller has to free it, which happens before the path
  // is judged so that each way out is covered.
  allocator->Free(chosen);
  if (!hasPath)
    return kCancelled;
  std::wstring folder = path;
  EnsureTrailingBackslash(folder, 1);
  m_chosen = folder;
  return kChosen;
}

int CALLBACK CFolderBrowseDialog::BrowseCallback(HWND dialog, UINT message, LPARAM lParam, LPARAM data)
{
  auto* self = reinterpret_cast<CFolderBrowseDialog*>(data);
  if (!self)
    return 0;
  switch (message) {
    case BFFM_INITIALIZED:
      // Both flags are set before the selection message, which can bring BFFM_SELCHANGED back here
      // before SendMessageW returns. Resetting them also readies the picker for another DoModal.
      self->m_initialPending = !self->m_chosen.empty();
      self->m_initialRetried = false;
      if (self->m_initialPending)
        SendMessageW(dialog, BFFM_SETSELECTIONW, TRUE, reinterpret_cast<LPARAM>(self->m_chosen.c_str()));
      if (!self->m_okEnabledAtStart)
        EnableOk(dialog, FALSE);
      break;
    case BFFM_SELCHANGED: {
      wchar_t path[MAX_PATH] = {};
      const auto item = reinterpret_cast<LPCITEMIDLIST>(lParam);
      const bool hasPath = item && SHGetPathFromIDListW(item, path) && path[0];
      if (self->m_initialPending) {
        if (!hasPath || !SameFolder(path, self->m_chosen)) {
          // The shell put its own default selection over the initial
          // folder before anyone could choose: the initial folder is
          // selected once more, and OK keeps its start state.
          if (!self->m_initialRetried) {
            self->m_initialRetried = true;
            // Posted, so that it runs after the shell has finished its own selection. If another
            // folder turns up after this retry, it counts as the user's choice.
            PostMessageW(dialog, BFFM_SETSELECTIONW, TRUE, reinterpret_cast<LPARAM>(self->m_chosen.c_str()));
            break;
          }
        } else {
          self->m_initialPending = false;
          const bool acceptable = self->IsFolderAcceptable(path) != 0;
          // Reaching the initial folder is not a choice by the user, so a button that started
          // disabled stays disabled until another selection is made.
          EnableOk(dialog, self->m_okEnabledAtStart && acceptable ? TRUE : FALSE);
          break;
        }
        self->m_initialPending = false;
      }
      // Items without a file-system path, such as This PC, disable OK without asking
      // IsFolderAcceptable.
      const bool acceptable = hasPath && self->IsFolderAcceptable(path);
      EnableOk(dialog, acceptable ? TRUE : FALSE);
      break;
    }
    default:
      break;
  }
  return 0;
}
