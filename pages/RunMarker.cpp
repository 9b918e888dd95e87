#include "RunMarker.h"

#include "Paths.h"

namespace {

// The last number tried before the folder counts as full of markers.
constexpr int kLastMarkerNumber = 0x0FFFFFFF;

}  // namespace

HRESULT CreateRunMarker(const std::wstring& folder, DWORD access, DWORD attributes, CFileHandle& marker,
                        std::wstring& path)
{
  marker.Close();
  std::wstring base = folder;
  EnsureTrailingBackslash(base, 1);
  path = base + kMarkerStem + L"." + kMarkerExtension;
  SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
  for (int number = 0;; ++number) {
    marker.Reset(CreateFileW(path.c_str(), access, 0, &inherit, CREATE_NEW, attributes, nullptr));
    if (marker.IsOpen())
      return S_OK;
    // A name that stands: a file, a link (one that leads nowhere too) or a
    // folder, which answers "access denied".
    const DWORD error = GetLastError();
    const bool taken = error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS ||
                       (error == ERROR_ACCESS_DENIED && GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES);
    if (!taken)
      return HRESULT_FROM_WIN32(error);
    if (number >= kLastMarkerNumber)
      return HRESULT_FROM_WIN32(ERROR_FILE_EXISTS);
    path = base + kMarkerStem + std::to_wstring(number) + L"." + kMarkerExtension;
  }
}
