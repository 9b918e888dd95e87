#include "UiText.h"

// No application object exists in this build yet, so no UI text can be found.
int LoadUiString(UINT number, wchar_t* buffer, int capacity)
{
  return 0;
}
