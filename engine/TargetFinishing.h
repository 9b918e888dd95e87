// Finishing a backup target: what goes beside the copies so that the backup
// can be found and restored.
#pragma once

#include <string>
#include <vector>

// What finishing could not write into a target, each as its path there.
struct TargetShortfall {
  std::wstring marker;                 // the marker file, when it could not be made
  std::vector<std::wstring> kitFiles;  // the restore kit's files that could not be copied
  std::wstring categoryCopy;           // the category file's copy, when it could not be written whole
  // The target's disk had less room left than the largest of them needed:
  // only then do the lines say that the destination is full.
  bool targetFull = false;
  bool Whole() const { return marker.empty() && kitFiles.empty() && categoryCopy.empty(); }
};

// Finishes a backup target: the marker file, the category file copy, the
// restore kit (per the [USER] settings), each written as StoredFileWrite.h
// writes. 0 when the marker could not be made, the category file's copy or
// the restore kit could not be written whole (what is missing goes to
// shortfall, when given; a target's earlier file of the name stays), else 1.
int FinishBackupTarget(const wchar_t* categoryFile, const wchar_t* targetFolder, TargetShortfall* shortfall = nullptr);
// Copies the restore kit from the program folder, or from `sourceFolder` when
// given. 0 when a kit file that is there could not be copied (its partial
// copy is removed; its target path goes to missing, when given); 1
// otherwise, also when there is no kit.
int CopyRestoreKit(const wchar_t* targetFolder, const wchar_t* sourceFolder = nullptr,
                   std::vector<std::wstring>* missing = nullptr);
// The lines that tell the user what a target lacks: for the restore kit UI
// text kRunKitFailedText (kRunKitFailedFullText on a full target) and the
// paths of its missing files, for the marker kRunMarkerFailedText
// (kRunMarkerFailedFullText) and its path, for the category file's copy
// kRunCategoryCopyFailedText and its path. Empty for a whole target.
std::vector<std::wstring> DescribeTargetShortfall(const TargetShortfall& shortfall);
// The same lines by part: each text with the paths that follow it.
struct TargetShortfallPart {
  std::wstring text;
  std::vector<std::wstring> paths;
};
std::vector<TargetShortfallPart> TargetShortfallParts(const TargetShortfall& shortfall);

constexpr wchar_t kCategoryCopyName[] = L"TovBackup.diz";
