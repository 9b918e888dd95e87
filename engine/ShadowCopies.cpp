// Shadow copies of the fixed drives around one engine run.
#include "ShadowCopies.h"

#include <cwchar>

#include "BackupEngine.h"
#include "BackupTargetRule.h"
#include "Settings.h"
#include "SysUtil.h"
#include "uSnavel.h"

namespace {

// Null when the library is not loaded or lacks the export, so callers test only the pointer they
// get back.
template <typename F>
F Export(HMODULE library, const char* name)
{
  return library ? reinterpret_cast<F>(GetProcAddress(library, name)) : nullptr;
}

bool IsDriveType(wchar_t letter, UINT type)
{
  wchar_t root[4] = {letter, L':', L'\\', 0};
  return GetDriveTypeW(root) == type;
}

bool IsNtfsVolume(wchar_t letter)
{
  wchar_t root[4] = {letter, L':', L'\\', 0};
  wchar_t fileSystem[MAX_PATH + 1] = L"";
  return GetVolumeInformationW(root, nullptr, 0, nullptr, nullptr, nullptr, fileSystem, MAX_PATH + 1) &&
         _wcsicmp(fileSystem, L"NTFS") == 0;
}

}  // namespace

// Compares major before minor: 6.1 and 5.2 take the first branch, 5.1 the second, and 5.0 gets
// null, which leaves the run without a library to load.
const wchar_t* SelectShadowCopyLibrary(DWORD major, DWORD minor)
{
  if (major > 5 || (major == 5 && minor >= 2))
    return L"uSnavel_ws03.dll";
  if (major == 5 && minor == 1)
    return L"uSnavel_xp.dll";
  return nullptr;
}

// Returns 0 when the backup mutex is not held or the start threw. After a throw the library and
// snapshot set may still be open, and ReleaseShadowCopies is what closes them.
int CBackupEngine::StartShadowCopiesLocked()
{
  const CBackupMutexLock lock;
  if (!lock.Held())
    return 0;
  int result = 0;
  try {
    result = StartShadowCopies();
  } catch (...) {
    m_shadowActive = false;
  }
  return result;
}

// Returns 1 on every path, even when no snapshot was made; whether shadow copies can be used is
// told by m_shadowActive alone, which GetShadowPath checks.
int CBackupEngine::StartShadowCopies()
{
  m_shadowActive = false;
  bool forced = IsProductSettingOn(settings::kForceShadowCopy);
  bool ntfsFound = false;
  // One fixed NTFS drive is enough, so the scan ends at the first. The force setting replaces this
  // condition but not the allow setting below.
  for (wchar_t letter = L'C'; letter <= L'Z' && !ntfsFound; ++letter)
    ntfsFound = IsDriveType(letter, DRIVE_FIXED) && IsNtfsVolume(letter);
  if (!ntfsFound && !forced)
    return 1;
  if (!IsProductSettingOn(settings::kAllowShadowCopy))
    return 1;

  OSVERSIONINFOW version;
  QuerySystemVersion(version);
  const wchar_t* name = SelectShadowCopyLibrary(version.dwMajorVersion, version.dwMinorVersion);
  if (name)
    m_shadowLibrary.Reset(LoadLibraryW(name));
  bool active = m_shadowLibrary.IsOpen();

  auto initialize = Export<PFN_VSS_Initialize>(m_shadowLibrary.Get(), "VSS_Initialize");
  auto createSet = Export<PFN_VSS_CreateSnapshotSetClinet>(m_shadowLibrary.Get(), "VSS_CreateSnapshotSetClinet");
  auto initSet = Export<PFN_VSS_SnapshotSetInit>(m_shadowLibrary.Get(), "VSS_SnapshotSetInit");
  auto addVolume = Export<PFN_VSS_AddSnapshotSetVolume>(m_shadowLibrary.Get(), "VSS_AddSnapshotSetVolume");
  auto createSnapshots = Export<PFN_VSS_CreateSnapshotSet>(m_shadowLibrary.Get(), "VSS_CreateSnapshotSet");

  // From here each step runs only if the one before succeeded. A failure part way leaves the
  // library and any set in place for ReleaseShadowCopies.
  active = active && initialize && initialize();
  if (active) {
    m_snapshotSet = createSet ? createSet() : nullptr;
    active = m_snapshotSet != nullptr;
  }
  active = active && initSet && initSet(m_snapshotSet);
  for (wchar_t letter = L'C'; active && letter <= L'Z'; ++letter) {
    if (!IsDriveType(letter, DRIVE_FIXED))
      continue;
    wchar_t root[4];
    swprintf(root, 4, L"%c:\\", letter);
    // The first volume that is refused ends the loop, and the snapshots are then not created for
    // any drive.
    active = addVolume && addVolume(m_snapshotSet, root);
  }
  active = active && createSnapshots && createSnapshots(m_snapshotSet);
  m_shadowActive = active;
  return 1;
}

// On 1, out holds the shadow path and needs room for kShadowPathCapacity characters; on 0 it is
// left untouched.
int CBackupEngine::GetShadowPath(const wchar_t* source, wchar_t* out)
{
  if (!m_shadowActive || !m_snapshotSet)
    return 0;
  auto get = Export<PFN_VSS_GetFileInShadow>(m_shadowLibrary.Get(), "VSS_GetFileInShadow");
  wchar_t path[kShadowPathCapacity] = L"";
  if (!get || !get(m_snapshotSet, source, path))
    return 0;
  path[kShadowPathCapacity - 1] = 0;
  wcscpy(out, path);
  return 1;
}

// Tests the handles and not m_shadowActive, so a start that failed half way is undone too. The
// snapshots are closed before the library is uninitialized and unloaded, since both calls live in
// it. A second call finds nothing left to release.
int CBackupEngine::ReleaseShadowCopies()
{
  if (m_shadowLibrary && m_snapshotSet) {
    auto close = Export<PFN_VSS_CloseAllSnapshots>(m_shadowLibrary.Get(), "VSS_CloseAllSnapshots");
    if (close)
      close(m_snapshotSet);
    m_snapshotSet = nullptr;
  }
  if (m_shadowLibrary) {
    auto uninitialize = Export<PFN_VSS_Uninitialize>(m_shadowLibrary.Get(), "VSS_Uninitialize");
    if (uninitialize)
      uninitialize();
    m_shadowLibrary.Close();
  }
  m_shadowActive = false;
  return 1;
}
