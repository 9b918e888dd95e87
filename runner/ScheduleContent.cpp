// The selection of an advanced project: its Content element of nested Folder
// and File elements (Name, State), read back into the files to copy.
//
// A Folder in State 2 stands for the whole folder; a Folder in State 3 for
// what it lists and nothing else; a File in State 2 for itself. A drive is
// named by its root without the backslash ("C:").
#include <windows.h>
#include <msxml.h>

#include <cwchar>
#include <string>
#include <vector>

#include "ArchiveAttributes.h"
#include "FilterStore.h"
#include "Files.h"
#include "Folders.h"
#include "MirrorPaths.h"
#include "Paths.h"
#include "ScheduleRun.h"
#include "SearchFilter.h"
#include "Settings.h"
#include "ShellHelper.h"
#include "Owners.h"

namespace {

constexpr int kStateChecked = 2;
constexpr int kStateMixed = 3;

bool IsComponent(const std::wstring& name)
{
  return name.find_first_of(L"\\/:") == std::wstring::npos && name != L"." && name != L"..";
}

// The element's name, empty for any other node.
std::wstring ElementName(IXMLDOMNode* node)
{
  DOMNodeType type = NODE_INVALID;
  BSTR name = nullptr;
  if (!node || FAILED(node->get_nodeType(&type)) || type != NODE_ELEMENT || FAILED(node->get_nodeName(&name)))
    return std::wstring();
  std::wstring text = name ? name : L"";
  SysFreeString(name);
  return text;
}

bool IsElement(IXMLDOMNode* node, const wchar_t* name) { return ElementName(node) == name; }

// The attribute's value; false when the element has no such attribute.
bool GetAttribute(IXMLDOMNode* node, const wchar_t* name, std::wstring& value)
{
  CComPointer<IXMLDOMElement> element;
  if (FAILED(node->QueryInterface(IID_IXMLDOMElement, element.PutVoid())) || !element)
    return false;
  BSTR attribute = SysAllocString(name);
  VARIANT read;
  VariantInit(&read);
  const HRESULT hr = attribute ? element->getAttribute(attribute, &read) : E_OUTOFMEMORY;
  SysFreeString(attribute);
  const bool found = hr == S_OK && read.vt == VT_BSTR;
  if (found)
    value = read.bstrVal ? read.bstrVal : L"";
  VariantClear(&read);
  return found;
}

// The node's first child or next sibling; null at the end or on a failure.
CComPointer<IXMLDOMNode> FirstChild(IXMLDOMNode* node)
{
  CComPointer<IXMLDOMNode> child;
  if (node->get_firstChild(child.Put()) != S_OK)
    child.Reset();
  return child;
}

CComPointer<IXMLDOMNode> NextSibling(IXMLDOMNode* node)
{
  CComPointer<IXMLDOMNode> next;
  if (node->get_nextSibling(next.Put()) != S_OK)
    next.Reset();
  return next;
}

// The include or exclude list of the filter store (".JPG.MP3."), upper case.
struct ExtensionFilter {
  std::wstring include;
  std::wstring exclude;

  void Load()
  {
    FilterLists lists;
    int mode = 1;
    if (!LoadFiltersIntoSettings(lists, &mode))
      return;
    GetFilterExtensionList(lists, mode ? 1 : 0, mode ? include : exclude);
    CharUpperW(include.data());
    CharUpperW(exclude.data());
  }
  bool Passes(const wchar_t* path) const
  {
    if (include.empty() && exclude.empty())
      return true;
    wchar_t extension[_MAX_EXT] = L"";
    _wsplitpath(path, nullptr, nullptr, nullptr, extension);
    if (!extension[0])
      return true;
    std::wstring key = std::wstring(extension) + L".";
    CharUpperW(key.data());
    if (!include.empty() && include.find(key) == std::wstring::npos)
      return false;
    return exclude.empty() || exclude.find(key) == std::wstring::npos;
  }
};

class ContentWalk {
 public:
  ContentWalk(bool incremental, CScheduleRun& run, FoundFileList& files, ContentFindings& findings)
      : m_incremental(incremental), m_run(run), m_files(files), m_findings(findings)
  {
    m_filter.Load();
    m_skipProtected = g_bSkipHiddenSystemFiles.load() != 0;
    m_skipMarked = BackupTargetsAreMarked();
  }

  // Walks the children of a Content or Folder element under the folder path.
  // The stop is looked at once for each element's children and once for each
  // folder listed: a stop ends the walk within one folder.
  bool Children(IXMLDOMNode* element, const std::wstring& folder)
  {
    if (m_run.StopRequested(false))
      return false;
    for (CComPointer<IXMLDOMNode> node = FirstChild(element); node; node = NextSibling(node.Get())) {
      const bool isFolder = IsElement(node.Get(), L"Folder");
      if (!isFolder && !IsElement(node.Get(), L"File"))
        continue;
      std::wstring name, stateText;
      if (!GetAttribute(node.Get(), L"Name", name) || name.empty())
        continue;
      GetAttribute(node.Get(), L"State", stateText);
      const int state = _wtoi(stateText.c_str());
      // A name is one component below a drive ("C:"): nothing stored may lead
      // out of its folder.
      if (folder.empty() ? !IsDriveWithoutPath(name) : !IsComponent(name))
        continue;
      const std::wstring path = JoinPath(folder, name);
      if (state == kStateChecked)
        m_findings.namesSomething = true;
      if (!isFolder) {
        if (state != kStateChecked)
          continue;
        const DWORD attributes = GetFileAttributesW(LongPathForm(path).c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES)
          m_findings.missing.push_back(path);
        else
          AddFile(path, attributes);
      } else if (state == kStateChecked) {
        // A drive ("C:") is a folder by its root.
        if (!IsDirectory(folder.empty() ? WithTrailingBackslash(path).c_str() : LongPathForm(path).c_str()))
          m_findings.missing.push_back(path);
        else if (!WholeFolder(path, true))
          return false;
      } else if (state == kStateMixed) {
        if (!Children(node.Get(), path))
          return false;
      }
    }
    return true;
  }

 private:
  // Whether a file of these attributes goes into the backup.
  // A path of any length is kept whole: the copy reaches it through its
  // long form.
  bool Keeps(const wchar_t* path, DWORD attributes) const
  {
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY))
      return false;
    if (m_skipProtected && IsHiddenSystemFile(attributes))
      return false;
    if (m_incremental && IsSourceArchiveBitClear(path, attributes))
      return false;
    return m_filter.Passes(path);
  }
  void AddFile(const std::wstring& path, DWORD attributes)
  {
    if (Keeps(path.c_str(), attributes))
      m_files.push_back(NewFoundFileRecord(path.c_str(), kFoundFile));
  }

  // A backup target (an earlier run's, or this run's own) is never part of
  // what is backed up: a destination inside the selection would otherwise
  // grow by a copy of itself with every run.
  bool IsBackupTarget(const std::wstring& folder) const
  {
    return IsOwnTarget(folder) ||
           (m_skipMarked && IsExistingFile(LongPathForm(JoinPath(folder, kBackupMarkerName)).c_str()));
  }
  bool IsOwnTarget(const std::wstring& folder) const
  {
    return !m_findings.skipFolder.empty() && _wcsicmp(folder.c_str(), m_findings.skipFolder.c_str()) == 0;
  }

  // A folder that is not copied, for the run to count and list with why.
  void AddPassedOver(const std::wstring& folder, uint32_t kind)
  {
    m_files.push_back(NewFoundFileRecord(WithTrailingBackslash(folder).c_str(), kind));
  }

  // The folder's files, depth first; junctions and links below it are not
  // followed. A folder that cannot be listed is not copied, wherever it lies;
  // the selected folder itself, passed over by a rule, is not copied either.
  // Links and earlier backups below it are passed over by rule and named.
  bool WholeFolder(const std::wstring& folder, bool selected)
  {
    if (IsBackupTarget(folder)) {
      // The run's own target is no part of any backup, and nothing to name.
      if (!IsOwnTarget(folder))
        AddPassedOver(folder, selected ? kFoundEarlierBackup : kFoundEarlierBackupBelow);
      return true;
    }
    m_run.OnSearchFolder(folder);
    std::vector<ListedEntry> entries;
    std::vector<std::wstring> links;
    FolderListingOutcome outcome = FolderListingOutcome::kListed;
    ListDirectoryEntries(folder.c_str(), entries, INVALID_FILE_ATTRIBUTES, nullptr, &outcome, &links);
    if (outcome == FolderListingOutcome::kUnlisted)
      AddPassedOver(folder, kFoundUnlistedFolder);
    else if (outcome == FolderListingOutcome::kProtected && selected)
      AddPassedOver(folder, kFoundProtectedFolder);
    for (const std::wstring& link : links)
      AddPassedOver(link, kFoundLinkBelow);
    bool goOn = !m_run.StopRequested(false);
    for (const ListedEntry& entry : entries) {
      FoundFileRecord* record = entry.record;
      if (goOn && record->kind == kFoundFolder) {
        std::wstring path = record->path;
        while (!path.empty() && path.back() == L'\\')
          path.pop_back();
        goOn = WholeFolder(path, false);
      } else if (goOn && Keeps(record->path, entry.attributes)) {
        // The listing's record becomes the found file's: no second copy of its path.
        m_files.push_back(record);
        continue;
      }
      FreeFoundFileRecord(record);
    }
    return goOn;
  }

  bool m_incremental;
  bool m_skipProtected = false;
  bool m_skipMarked = true;
  CScheduleRun& m_run;
  FoundFileList& m_files;
  ContentFindings& m_findings;
  ExtensionFilter m_filter;
};

}  // namespace

int CollectContentFiles(IXMLDOMDocument* document, bool incremental, CScheduleRun& run, FoundFileList& files,
                        ContentFindings& findings)
{
  CComPointer<IXMLDOMElement> root;
  if (!document || document->get_documentElement(root.Put()) != S_OK || !root)
    return 1;
  bool goOn = true;
  for (CComPointer<IXMLDOMNode> backup = FirstChild(root.Get()); backup && goOn; backup = NextSibling(backup.Get())) {
    if (!IsElement(backup.Get(), L"Backup"))
      continue;
    for (CComPointer<IXMLDOMNode> content = FirstChild(backup.Get()); content && goOn;
         content = NextSibling(content.Get())) {
      if (!IsElement(content.Get(), L"Content"))
        continue;
      ContentWalk walk(incremental, run, files, findings);
      goOn = walk.Children(content.Get(), L"");
    }
  }
  return goOn ? 1 : 0;
}
