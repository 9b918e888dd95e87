#include "BackupProject.h"

#include "DomWalk.h"

#include "Format.h"
#include "StaleSaveSweep.h"
#include "XmlIo.h"

#include <oleauto.h>

#include <cwchar>

namespace {

// A project holds some twenty options; a file that makes the reader visit
// more nodes than this is no project, and walking it node by node through
// the component would take minutes.
constexpr int kMaxProjectNodesRead = 10000;

// Project saves write "<name>.xml" files under new names: each save and each
// reading removes, in the project's folder, the temporary files that saves of
// ended processes left there (a save on the clean-up thread, so that a
// folder of many names does not hold it up).
constexpr wchar_t kProjectPattern[] = L"*.xml";

// The folder of a project file; "" when the path names none.
std::wstring ProjectFolder(const std::wstring& path)
{
  const size_t slash = path.find_last_of(L'\\');
  return slash != std::wstring::npos ? path.substr(0, slash) : std::wstring();
}

void RemoveStaleProjectSaves(const std::wstring& path)
{
  const std::wstring folder = ProjectFolder(path);
  if (!folder.empty())
    RemoveStaleSaveFilesSoon(folder, kProjectPattern);
}

std::wstring ReplaceAll(const std::wstring& text, const std::wstring& from, const std::wstring& to)
{
  std::wstring result;
  size_t start = 0;
  for (;;) {
    size_t found = text.find(from, start);
    if (found == std::wstring::npos)
      break;
    result.append(text, start, found - start);
    result += to;
    start = found + from.size();
  }
  result.append(text, start, std::wstring::npos);
  return result;
}

std::wstring IntText(int value)
{
  wchar_t buffer[16];
  swprintf(buffer, 16, L"%d", value);
  return buffer;
}

// A text the node gives through get (its text, its name) as a string; false
// when the call fails.
bool NodeString(IXMLDOMNode* node, HRESULT (STDMETHODCALLTYPE IXMLDOMNode::*get)(BSTR*), std::wstring& text)
{
  BSTR value = nullptr;
  if (FAILED((node->*get)(&value)))
    return false;
  text = value != nullptr ? value : L"";
  SysFreeString(value);
  return true;
}

bool NodeText(IXMLDOMNode* node, std::wstring& text) { return NodeString(node, &IXMLDOMNode::get_text, text); }

bool NodeName(IXMLDOMNode* node, std::wstring& name) { return NodeString(node, &IXMLDOMNode::get_nodeName, name); }

// The visitor that counts each node (count() false past the reader's bound,
// which ends the walk with E_FAIL) before it hands it to visit.
template <typename Count, typename Visit>
auto Counted(Count count, Visit visit)
{
  return [count, visit](IXMLDOMNode* node) -> HRESULT { return count() ? visit(node) : E_FAIL; };
}

// Calls visit(node) for every element named tag in the document.
template <typename Visit>
HRESULT ForEachElement(IXMLDOMDocument* document, const wchar_t* tag, Visit visit)
{
  BSTR name = SysAllocString(tag);
  if (name == nullptr)
    return E_OUTOFMEMORY;
  CComPointer<IXMLDOMNodeList> list;
  HRESULT hr = document->getElementsByTagName(name, list.Put());
  SysFreeString(name);
  if (FAILED(hr) || !list)
    return FAILED(hr) ? hr : S_OK;
  return ForEachListItem(list.Get(), visit);
}

}  // namespace

CBackupProject::CBackupProject()
    : size(kBackupProjectSize),
      compression(0),
      projectGuid(),
      backupType(0),
      destType(0),
      verify(0),
      driveGuids(),
      backupProject(0),
      filterHiddenFile(0)
{
}

std::wstring CommentToStored(const std::wstring& comment) { return ReplaceAll(comment, L"\r\n", L"\n\n"); }

std::wstring CommentFromStored(const std::wstring& stored) { return ReplaceAll(stored, L"\n\n", L"\r\n"); }

CProjectDocument::CProjectDocument(int projectKind) : m_projectKind(projectKind) {}

CProjectDocument::~CProjectDocument() { ReleaseNodes(); }

void CProjectDocument::ReleaseNodes()
{
  m_currentNode.Reset();
  m_optionNode.Reset();
  m_contentNode.Reset();
}

int CProjectDocument::AppendElement(IXMLDOMNode* parent, CXmlElement& element, IXMLDOMNode** created)
{
  if (FAILED(AppendChild(parent, element)) || element.Node() == nullptr)
    return 0;
  if (created != nullptr) {
    *created = element.Node();
    (*created)->AddRef();
  }
  return 1;
}

int CProjectDocument::SaveProject(const wchar_t* path, const CBackupProject& record)
{
  if (path == nullptr || path[0] == L'\0')
    return 0;
  m_record = &record;
  m_path = path;
  ReleaseNodes();
  int ok = SUCCEEDED(Create()) && SUCCEEDED(GetRootNode(m_currentNode.Put())) && WriteSkeleton() && WriteBody() &&
           SaveToPath();
  ReleaseNodes();
  m_record = nullptr;
  return ok ? 1 : 0;
}

int CProjectDocument::WriteSkeleton()
{
  if (m_record == nullptr || !m_currentNode)
    return 0;
  GUID stop;
  if (FAILED(CoCreateGuid(&stop)))
    return 0;
  // Appends the element below the current node, which it then becomes.
  auto descendInto = [this](CXmlElement& element) {
    IXMLDOMNode* appended = nullptr;
    if (!AppendElement(m_currentNode.Get(), element, &appended))
      return false;
    m_currentNode.Reset(appended);
    return true;
  };
  CProjectElement project(m_document);
  project.SetText(CProjectElement::kPrjId, FormatGuidStr(m_record->projectGuid).c_str());
  project.SetText(CProjectElement::kStopId, FormatGuidStr(stop).c_str());
  if (!descendInto(project))
    return 0;
  CBackupElement backup(m_document);
  if (!descendInto(backup))
    return 0;

  COptionElement option(m_document);
  CContentElement content(m_document);
  return AppendElement(m_currentNode.Get(), option, m_optionNode.Put()) &&
                 AppendElement(m_currentNode.Get(), content, m_contentNode.Put())
             ? 1
             : 0;
}

int CProjectDocument::WriteBody() { return 1; }

int CProjectDocument::AddTextElement(const wchar_t* name, const wchar_t* value)
{
  if (!m_optionNode)
    return 0;
  CTextElement element(m_document, name, value);
  return AppendElement(m_optionNode.Get(), element, nullptr);
}

int CProjectDocument::WriteOptionValues()
{
  if (m_record == nullptr)
    return 0;
  const CBackupProject& r = *m_record;
  m_scratch = FormatDriveGuidList(r.driveGuids);
  return AddTextElement(L"DriveInfo", m_scratch.c_str()) && AddTextElement(L"Password", r.password.c_str()) &&
                 AddTextElement(L"ProjectName", r.projectName.c_str()) &&
                 AddTextElement(L"BackupType", IntText(r.backupType).c_str()) &&
                 AddTextElement(L"ZTComment", CommentToStored(r.comment).c_str()) &&
                 AddTextElement(L"DestType", IntText(r.destType).c_str()) && AddTextElement(L"Path", r.path.c_str()) &&
                 AddTextElement(L"BackupProject", IntText(m_projectKind).c_str()) &&
                 AddTextElement(L"FilterHiddenFile", IntText(r.filterHiddenFile).c_str())
             ? 1
             : 0;
}

int CProjectDocument::SaveToPath()
{
  const std::wstring folder = ProjectFolder(m_path);
  if (!folder.empty())
    RemoveStaleSaveFilesSoon(folder, kProjectPattern);
  // The document is written beside the old file, checked, and only then put
  // in its place (CXmlDocument::Save).
  VARIANT destination;
  MakeTextVariant(destination, m_path.c_str());
  HRESULT hr = Save(destination);
  VariantClear(&destination);
  return SUCCEEDED(hr) ? 1 : 0;
}

CProjectReader::~CProjectReader() = default;

int CProjectReader::LoadFile(const wchar_t* path, CBackupProject& record, std::vector<std::wstring>* contentItems)
{
  if (path == nullptr || path[0] == L'\0')
    return 0;
  m_contentItems = contentItems;
  m_rootNode.Reset();
  m_nodesRead = 0;
  // The search for stale saves reads the whole folder: a reader of many
  // projects of one folder searches it once.
  std::wstring folder = ProjectFolder(path);
  if (!folder.empty()) {
    CharUpperBuffW(&folder[0], static_cast<DWORD>(folder.size()));
    if (m_cleanedFolders.insert(folder).second)
      RemoveStaleProjectSaves(path);
  }
  // Read into a copy: a file that fails half-way leaves the record as it was.
  CBackupProject read = record;
  m_record = &read;
  VARIANT source;
  MakeTextVariant(source, path);
  // A load replaces the whole document: the one made for the first file
  // serves every later one.
  HRESULT hr = m_document != nullptr ? S_OK : Create();
  if (SUCCEEDED(hr))
    hr = Load(source);
  VariantClear(&source);
  if (SUCCEEDED(hr))
    hr = GetRootNode(m_rootNode.Put());
  if (SUCCEEDED(hr))
    hr = ReadProjectAttributes();
  if (SUCCEEDED(hr))
    hr = ReadOptions();
  m_record = nullptr;
  if (FAILED(hr))
    return 0;
  record = read;
  return 1;
}

bool CProjectReader::CountNodeRead() { return ++m_nodesRead <= kMaxProjectNodesRead; }

HRESULT CProjectReader::ReadProjectAttributes()
{
  CBackupProject& r = *m_record;
  auto count = [this] { return CountNodeRead(); };
  auto readAttribute = Counted(count, [&r](IXMLDOMNode* attribute) {
    std::wstring name, value;
    if (!NodeName(attribute, name) || !NodeText(attribute, value))
      return E_FAIL;
    if (name == L"prjID")
      r.prjId = value;
    else if (name == L"StopID")
      r.stopId = value;
    return S_OK;
  });
  return ForEachElement(m_document, L"Project", Counted(count, [&readAttribute](IXMLDOMNode* project) {
                          return ForEachAttribute(project, readAttribute);
                        }));
}

HRESULT CProjectReader::ReadOptions()
{
  CBackupProject& r = *m_record;
  auto count = [this] { return CountNodeRead(); };
  auto readOption = Counted(count, [this, &r](IXMLDOMNode* child) { return ReadOption(child, r); });
  return ForEachElement(m_document, L"Option", Counted(count, [&readOption](IXMLDOMNode* option) {
                          return ForEachChildNode(option, readOption);
                        }));
}

HRESULT CProjectReader::ReadOption(IXMLDOMNode* option, CBackupProject& r)
{
  std::wstring name, text;
  if (!NodeName(option, name))
    return E_FAIL;
  if (name == L"Filter")
    return ReadFilter(option, r);
  if (!NodeText(option, text))
    return E_FAIL;
  const int number = _wtoi(text.c_str());
  if (name == L"Compression")
    r.compression = number;
  else if (name == L"DriveInfo")
    ParseDriveGuidList(text.c_str(), r.driveGuids);
  else if (name == L"Password")
    r.password = text;
  else if (name == L"ProjectName")
    r.projectName = text;
  else if (name == L"BackupType")
    r.backupType = number;
  else if (name == L"ZTComment")
    r.comment = CommentFromStored(text);
  else if (name == L"CategoryName")
    r.categoryName = text;
  else if (name == L"DestType")
    r.destType = number;
  else if (name == L"Path")
    r.path = text;
  else if (name == L"Verify")
    r.verify = number;
  else if (name == L"BackupProject")
    r.backupProject = number;
  else if (name == L"FilterHiddenFile")
    r.filterHiddenFile = number;
  return S_OK;
}

HRESULT CProjectReader::ReadFilter(IXMLDOMNode* filter, CBackupProject& r)
{
  auto readRule = [&r](IXMLDOMNode* child) {
    std::wstring name, text;
    if (!NodeName(child, name))
      return E_FAIL;
    if (name != L"Include" && name != L"Exclude")
      return S_OK;
    if (!NodeText(child, text))
      return E_FAIL;
    (name == L"Include" ? r.includeFilter : r.excludeFilter) = text;
    return S_OK;
  };
  return ForEachChildNode(filter, Counted([this] { return CountNodeRead(); }, readRule));
}
