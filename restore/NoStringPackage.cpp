// The shared library's texts by number come from the backup program's string
// package, which this program has not got (nor the skinned-UI framework that
// holds it): here every such text is empty, as it is in the backup program
// before its application object exists. The restore program's own texts come
// from FaldorRes.dll.
#include "UiText.h"

int LoadUiString(UINT, wchar_t *buffer, int capacity)
{
    if (buffer && capacity > 0)
        buffer[0] = L'\0';
    return 0;
}
