// The project file of a scheduled backup: the in-memory record, the base
// writer of the common option values, and the reader. Project files are UTF-16
// XML written and read through the system XML DOM (XmlDocument.h); the
// schedule-runner library reads them too. Used on a thread with COM initialised.
#pragma once

#include "DriveGuidText.h"
#include "ShellHelper.h"
#include "XmlDocument.h"

#include <string>
#include <unordered_set>
#include <vector>

// The record's size field: set on construction, and by the advanced page when
// it fills the record.
constexpr int kBackupProjectSize = 724;
constexpr int kBackupProjectSizeAdvanced = 740;

// What a project backs up (BackupProject): quick, personal documents, advanced.
enum ProjectKind : int { kProjectQuick = 0, kProjectPersonal = 1, kProjectAdvanced = 2 };

class CBackupProject {
 public:
  CBackupProject();
  CBackupProject(const CBackupProject&) = default;
  CBackupProject& operator=(const CBackupProject&) = default;
  virtual ~CBackupProject() = default;

  int size;
  int compression;
  std::wstring password;  // never filled by the program; written empty
  std::wstring projectName;
  GUID projectGuid;
  int backupType;  // BackupCopyType (BackupSetFile.h)
  std::wstring includeFilter;
  std::wstring excludeFilter;
  std::wstring comment;  // CR LF line breaks
  std::wstring categoryName;
  int destType;
  std::wstring path;
  int verify;
  GUID driveGuids[kDriveGuidSlots];
  int backupProject;  // ProjectKind
  std::wstring prjId;
  std::wstring stopId;
  int filterHiddenFile;
};

// Comments are stored with every CR LF as two line feeds.
std::wstring CommentToStored(const std::wstring& comment);
std::wstring CommentFromStored(const std::wstring& stored);

// The base writer: Project (prjID, StopID) > Backup > Option, Content.
class CProjectDocument : public CXmlDocument, public CShellHelper {
 public:
  explicit CProjectDocument(int projectKind);
  ~CProjectDocument() override;

  // Builds the document and saves it to path, replacing an earlier file only
  // once the new one is complete. 1 on success.
  int SaveProject(const wchar_t* path, const CBackupProject& record);

  virtual int WriteSkeleton();
  virtual int WriteBody();

  int WriteOptionValues();
  int SaveToPath();
  int AddTextElement(const wchar_t* name, const wchar_t* value);

  int ProjectKindWritten() const { return m_projectKind; }

 protected:
  // Appends element under parent; on success *created holds its node (AddRef'd).
  int AppendElement(IXMLDOMNode* parent, CXmlElement& element, IXMLDOMNode** created);
  void ReleaseNodes();

  CComPointer<IXMLDOMNode> m_currentNode;
  CComPointer<IXMLDOMNode> m_optionNode;
  CComPointer<IXMLDOMNode> m_contentNode;
  const CBackupProject* m_record = nullptr;
  std::wstring m_path;
  std::wstring m_scratch;
  int m_projectKind;
};

class CProjectReader : public CXmlDocument {
 public:
  CProjectReader() = default;
  ~CProjectReader() override;

  // Fills record from the file; fields whose element is missing keep their
  // values. 0 for a missing or malformed file (record unchanged) or a failing
  // call, and for a file that breaks the rules of stored documents
  // (StoredXml.h) or holds far more options than a project has. The content
  // list is kept for the caller and not filled.
  //
  // One reader may read many files in turn (a list of schedules): it makes
  // its document once and loads each file into it, and removes the stale
  // saves of each folder once, at its first file there.
  int LoadFile(const wchar_t* path, CBackupProject& record, std::vector<std::wstring>* contentItems);

 private:
  HRESULT ReadProjectAttributes();
  HRESULT ReadOptions();
  HRESULT ReadOption(IXMLDOMNode* option, CBackupProject& into);
  HRESULT ReadFilter(IXMLDOMNode* filter, CBackupProject& into);
  // Counts one more node visited; false past the bound.
  bool CountNodeRead();

  CBackupProject* m_record = nullptr;
  CComPointer<IXMLDOMNode> m_rootNode;
  std::vector<std::wstring>* m_contentItems = nullptr;
  int m_nodesRead = 0;
  // The folders whose stale saves this reader removed, upper-cased.
  std::unordered_set<std::wstring> m_cleanedFolders;
};
