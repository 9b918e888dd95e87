/*
 * Looks the window name up anew on each call, in a fixed order of sources; an empty UI text counts
 * as missing.
 */
#include "ProductName.h"

#include <Settings.h>
#include <UiText.h>

std::wstring UiProductWindowName()
{
    wchar_t name[260] = {};
    if (GetProductSettingBool(L"Common", L"UseRes", 0)) {
        GetProductSettingString(L"KVBackup", L"WindowName", L"HV Backup", name, 260);
        return name;
    }
    if (LoadUiString(269, name, 260) > 0 && name[0])
        return name;
    return L"HV Backup";
}
