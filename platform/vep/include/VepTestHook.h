// Test hook of the Vepric framework, exported by VepCore.dll for tests only: it finds
// skinned windows and their elements by name and drives them through real window
// messages, so that a window's whole procedure, message map and engine path run.
// The program itself never calls it.
//
// Every function that drives a window posts or sends to it; the caller pumps its
// thread's messages (VepTestPump) for the effects to arrive.
#pragma once

#include "Vep.h"

typedef void (*VepTestScript)(HWND window, void* context);

extern "C" {

// Objects alive in the framework now (every kind); back to its earlier value after
// everything loaded is released.
VEP_CORE_API int VepTestLiveObjects(void);
// The message of the last skin that failed to load (file and line), into the buffer.
VEP_CORE_API int VepTestLastLoadError(wchar_t* buffer, int capacity);

// The window whose surface was made from the skin file of this bare name (compared
// without regard to case); the most recent one when several are open. 0 when none.
VEP_CORE_API HWND VepTestFindWindow(const wchar_t* skinName);
// An element of the window's surface by name (pre-order), lent; 0 when missing.
VEP_CORE_API VepObj VepTestFindElement(HWND window, const char* name);

// Posts a mouse move, press and release at the element's centre. 0 when the element
// is missing or not laid out.
VEP_CORE_API int VepTestClick(HWND window, const char* name);
VEP_CORE_API int VepTestRightClick(HWND window, const char* name);
// Moves the pointer over the element (mouse move at its centre).
VEP_CORE_API int VepTestHover(HWND window, const char* name);
// Sets a native edit's text as typing would (WM_SETTEXT to the edit, notifications
// to its parent).
VEP_CORE_API int VepTestSetEditText(HWND window, const char* name, const wchar_t* text);
// Clicks a list's row, or opens a drop-down list and clicks its item.
VEP_CORE_API int VepTestChooseRow(HWND window, const char* name, int row);
// Chooses an item of a menu element as its pop-up would (0x4000 to the item).
VEP_CORE_API int VepTestChooseMenuItem(HWND window, const char* menuName, const char* itemName);
// Drags a scroll bar's thumb to a position (press on the thumb, move, release).
VEP_CORE_API int VepTestDragScroll(HWND window, const char* name, int position);

// State as the element shows it; -1 when the element is missing.
VEP_CORE_API int VepTestGetText(HWND window, const char* name, wchar_t* buffer, int capacity);
VEP_CORE_API int VepTestIsVisible(HWND window, const char* name);  // itself and its ancestors
VEP_CORE_API int VepTestIsEnabled(HWND window, const char* name);  // itself and its ancestors
VEP_CORE_API int VepTestGetCheck(HWND window, const char* name);   // check state or radio selection

// Where the element lies in the window's client area, as it was last laid out;
// 0 when it is missing or not laid out.
VEP_CORE_API int VepTestGetElementRect(HWND window, const char* name, RECT* rect);
// Where the open list of a drop-down list lies in the window's client area; 0
// when the element is missing, no drop-down list or not open.
VEP_CORE_API int VepTestGetDropDownRect(HWND window, const char* name, RECT* rect);
// Posts a mouse move, press and release at a point of the client area.
VEP_CORE_API int VepTestClickAt(HWND window, int x, int y);

// Draws the window with its native children into a 24-bit BMP file. 1 on success.
VEP_CORE_API int VepTestRenderWindow(HWND window, const wchar_t* bmpPath);

// Runs the script inside the message loop that dispatches the first window made from
// this skin after the call (a modal dialog's own nested loop, for instance).
VEP_CORE_API int VepTestQueueScript(const wchar_t* skinName, VepTestScript script, void* context);

// Dispatches this thread's messages for about the given time, at least once.
VEP_CORE_API void VepTestPump(int milliseconds);

}  // extern "C"
