// Drive inquiry: describes the drives that exist now, by their volume labels
// or by the descriptions a test gives (see uDorvance.h).
#include "uDorvance.h"

#include <cwchar>
#include <string>

namespace {

// Description of one letter from UV_DORVANCE_DRIVES ("E=text;F=text"), if listed.
bool FindTestDescription(wchar_t letter, std::wstring& description)
{
  wchar_t buffer[2048];
  DWORD n = GetEnvironmentVariableW(L"UV_DORVANCE_DRIVES", buffer, 2048);
  // Zero means unset or empty; 2048 or more means the text did not fit, and the list is then
  // ignored as a whole.
  if (n == 0 || n >= 2048)
    return false;
  std::wstring list(buffer, n);
  size_t start = 0;
  while (start < list.size()) {
    size_t end = list.find(L';', start);
    if (end == std::wstring::npos)
      end = list.size();
    std::wstring entry = list.substr(start, end - start);
    // Only the listed letter is raised to upper case, so the letter asked for must already be a
    // capital; the range check in IDI_GetDriveInfo2 sees to that.
    if (entry.size() >= 2 && entry[1] == L'=' && towupper(entry[0]) == letter) {
      description = entry.substr(2);
      return true;
    }
    start = end + 1;
  }
  return false;
}

}  // namespace

// The buffer must hold lastLetter - firstLetter + 1 records; A to Z takes 26 * 1032 = 26832 bytes.
extern "C" int WINAPI IDI_GetDriveInfo2(int firstLetter, int lastLetter, void* buffer)
{
  if (!buffer || firstLetter < 'A' || lastLetter > 'Z' || firstLetter > lastLetter)
    return 0;
  auto* records = static_cast<DriveInfoRecord*>(buffer);
  int found = 0;
  for (int letter = firstLetter; letter <= lastLetter; ++letter) {
    DriveInfoRecord& record = records[letter - firstLetter];
    // Cleared first, so a letter without a drive still gets an empty description.
    ZeroMemory(&record, sizeof(record));
    wchar_t root[4] = {static_cast<wchar_t>(letter), L':', L'\\', 0};
    UINT type = GetDriveTypeW(root);
    record.driveType = type;
    if (type == DRIVE_NO_ROOT_DIR || type == DRIVE_UNKNOWN) {
      record.state = 1;
      continue;
    }
    std::wstring description;
    if (!FindTestDescription(static_cast<wchar_t>(letter), description)) {
      wchar_t label[MAX_PATH + 1] = L"";
      // A drive that cannot be queried, such as one without a medium, still counts, with an empty
      // description.
      if (!GetVolumeInformationW(root, label, MAX_PATH + 1, nullptr, nullptr, nullptr, nullptr, 0))
        label[0] = 0;
      description = label;
    }
    // Network and optical drives are described and counted too, but marked 1.
    record.state = (type == DRIVE_FIXED || type == DRIVE_REMOVABLE) ? 0 : 1;
    wcsncpy(record.description, description.c_str(), 511);
    // wcsncpy adds no terminator when the text fills all 511 places.
    record.description[511] = 0;
    ++found;
  }
  return found;
}
