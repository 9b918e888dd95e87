#include "StoredFileCopy.h"

#include "Owners.h"
#include "StoredFileWrite.h"

int CopyStoredFileToNewName(const wchar_t* source, const wchar_t* target, DWORD* error)
{
  if (error != nullptr)
    *error = ERROR_SUCCESS;
  {
    // The name taken: an entry made new, never one that stands.
    const CFileHandle reserved(
        CreateFileW(target, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!reserved.IsOpen()) {
      if (error != nullptr)
        *error = GetLastError();
      return 0;
    }
  }
  DWORD failure = ERROR_SUCCESS;
  if (CopyStoredFile(source, target, &failure))
    return 1;
  // The name holds the empty file made above: it goes again.
  DeleteFileW(target);
  if (error != nullptr)
    *error = failure;
  return 0;
}
