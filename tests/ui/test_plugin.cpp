// A framework module for the plug-in loader's tests: a DLL that does nothing.
#include <windows.h>

extern "C" __declspec(dllexport) int UiTestPluginMarker() { return 42; }
