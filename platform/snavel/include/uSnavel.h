// The shadow-copy libraries "uSnavel_xp.dll" and "uSnavel_ws03.dll": the
// exports the copy engine looks up by name, with their argument lists.
//
// No volume shadow service exists on this machine, so the libraries keep a
// snapshot folder of their own: a file X:\dir\f.txt of a snapshotted volume
// is read from <snapshot folder>\X\dir\f.txt. Test hooks, read from the
// environment when VSS_Initialize runs:
//   UV_SNAVEL_ROOT  the snapshot folder (default: the temporary folder + "uSnavel")
//   UV_SNAVEL_FAIL  a step that fails: Initialize, CreateSnapshotSetClinet,
//                   SnapshotSetInit, AddSnapshotSetVolume (every volume) or
//                   AddSnapshotSetVolume:X (volume X only), CreateSnapshotSet,
//                   GetFileInShadow
//   UV_SNAVEL_LOG   a file that gets one line per call: "<library> <step> [argument]"
#pragma once
#include <windows.h>

extern "C" {
typedef int(WINAPI* PFN_VSS_Initialize)();
typedef void*(WINAPI* PFN_VSS_CreateSnapshotSetClinet)();
typedef int(WINAPI* PFN_VSS_SnapshotSetInit)(void* set);
typedef int(WINAPI* PFN_VSS_AddSnapshotSetVolume)(void* set, const wchar_t* volumeRoot);
typedef int(WINAPI* PFN_VSS_CreateSnapshotSet)(void* set);
// out holds 261 characters.
typedef int(WINAPI* PFN_VSS_GetFileInShadow)(void* set, const wchar_t* source, wchar_t* out);
typedef int(WINAPI* PFN_VSS_CloseAllSnapshots)(void* set);
typedef int(WINAPI* PFN_VSS_Uninitialize)();
}

constexpr int kShadowPathCapacity = 261;
