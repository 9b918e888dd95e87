// Texts of the restore program.
#include <windows.h>

extern "C" const wchar_t* WINAPI FaldorRes_GetTitle() { return L"Restore backup"; }
