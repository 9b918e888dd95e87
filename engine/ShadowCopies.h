// Shadow copies of the fixed drives around an engine run; the run itself is
// CBackupEngine's (StartShadowCopies ... ReleaseShadowCopies).
#pragma once

#include <windows.h>

// Which shadow-copy library a system version uses: "uSnavel_ws03.dll" from 5.2
// on, "uSnavel_xp.dll" on 5.1, none (null) before.
const wchar_t* SelectShadowCopyLibrary(DWORD major, DWORD minor);
