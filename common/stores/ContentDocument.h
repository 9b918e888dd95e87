// The project document of an advanced schedule: the common options, then the
// folders and files checked in the file-selection tree as nested Folder and
// File elements under Content.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <string>

#include "FileSelectionItem.h"
#include "BackupProject.h"

class CContentDocument : public CProjectDocument {
 public:
  // The settings page passes filter mode 1 and list-unchecked 0.
  CContentDocument(int filterMode, int listUnchecked);
  ~CContentDocument() override;

  // selectionTree is the file-selection tree's control; its item data are
  // the tree's records. 1 when the file was written.
  int SaveProject(const wchar_t* path, HWND selectionTree, const CBackupProject& record);
  int WriteBody() override;

  int WriteContentTree();
  int WriteTreeItem(IXMLDOMNode* parent, HTREEITEM item);
  int AddFolderElement(IXMLDOMNode* parent, HTREEITEM item, IXMLDOMNode** created);
  int AddFileElement(IXMLDOMNode* parent, const FileSelectionItem* file);
  int WriteFolderContents(IXMLDOMNode* folder, HTREEITEM item);
  int WriteSubfolderItems(IXMLDOMNode* folder, HTREEITEM item);
  int WriteFileItems(IXMLDOMNode* folder, HTREEITEM item);
  HTREEITEM FindMyComputerItem(HTREEITEM root);
  static std::wstring GetItemLeafName(const std::wstring& path);

 private:
  FileSelectionItem* Record(HTREEITEM item) const;
  // Whether a mixed folder lists its unchecked children (written "4")
  // rather than its checked ones (written "3").
  bool ListsUnchecked(FileCheckState folderState) const;
  bool IsListedChild(FileCheckState folderState, FileCheckState childState) const;

  HWND m_selectionTree = nullptr;
  int m_listUnchecked;
  int m_filterMode;
};
