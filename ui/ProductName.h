// The product window name that titles the program's windows and messages.
#pragma once

#include <string>

// [KVBackup] WindowName of "HVBackup.set" when [Common] UseRes is set, else UI
// text 269, else "HV Backup".
std::wstring UiProductWindowName();
