// Vepric skinned-UI framework: the public interface of its four libraries.
//
//   VepCore.dll      objects, reference counts, the generic call Vep0Inter, modules
//   VepUIEngine.dll  engine start-up, engine options, the capture and focus values
//   VepUIImage.dll   image start-up
//   VepUIInter.dll   window messages (Vep0EventKind, Vep0DispatchEvent,
//                    Vep0EndUseEvent) and the surface manager CSurfaceManage
//
// Every framework object is reference-counted: a function that creates or loads an
// object hands out one reference that the caller releases (Vep0Release); a function
// that finds or returns a contained object lends it (Vep0Retain to keep it).
//
// Threads: element operations may be called from any thread; the framework serialises
// them, and what touches a window is carried out on the thread that owns the window.
// Event callbacks run on the thread that dispatches the window's messages, never while
// the framework holds its lock, so a callback may wait for a worker that itself calls
// the framework.
//
// Skin files are UTF-8 text; their format is described in skin-format.md beside this
// header.
#pragma once

#include <windows.h>
#include <stdint.h>

#if defined(VEP_BUILD_CORE)
#define VEP_CORE_API __declspec(dllexport)
#else
#define VEP_CORE_API __declspec(dllimport)
#endif
#if defined(VEP_BUILD_ENGINE)
#define VEP_ENGINE_API __declspec(dllexport)
#else
#define VEP_ENGINE_API __declspec(dllimport)
#endif
#if defined(VEP_BUILD_IMAGE)
#define VEP_IMAGE_API __declspec(dllexport)
#else
#define VEP_IMAGE_API __declspec(dllimport)
#endif
#if defined(VEP_BUILD_INTER)
#define VEP_INTER_API __declspec(dllexport)
#else
#define VEP_INTER_API __declspec(dllimport)
#endif

// A framework object: engine, package, element, part, layer, image or environment.
typedef struct VepObjectTag* VepObj;

// Object kinds, as Vep0GetType answers and Vep0CreateObj takes them.
enum VepObjectType {
  VEP_TYPE_NONE = 0,
  VEP_TYPE_ELEMENT = 101,
  VEP_TYPE_PACKAGE = 102,
  VEP_TYPE_PART = 103,
  VEP_TYPE_LAYER = 104,
  VEP_TYPE_ENVIRONMENT = 105,
  VEP_TYPE_IMAGE = 106,
  VEP_TYPE_ENGINE = 120,
};

// Event codes delivered to element callbacks.
enum VepEventCode {
  VEP_EVENT_TIMER = 16,              // argument: the timer's period in ms
  VEP_EVENT_RELAYOUT = 17,           // the element's window rectangle changed
  VEP_EVENT_CLICK = 1000,            // argument: pointer to the POINT in window coordinates
  VEP_EVENT_RADIO_CHANGED = 1002,    // to the group; argument: const char* name of the selected radio
  VEP_EVENT_SCROLL = 1005,           // argument: pointer to the new position (int)
  VEP_EVENT_CHANGED = 1008,          // check box toggled (argument: new state) or splitter moved (new offset)
  VEP_EVENT_CURSOR = 1010,           // cursor query; argument: VepCursorQuery* to fill
  VEP_EVENT_SCROLL_END = 1021,       // scrolling ended; argument: pointer to the position (int)
  VEP_EVENT_LIST_CHANGED = 2001,     // list selection changed; argument: the row
  VEP_EVENT_COMBO_CHANGED = 2031,    // drop-down selection changed; argument: the item
  VEP_EVENT_MENU_ITEM = 0x4000,      // menu item chosen; argument: the item's index
  VEP_EVENT_MENU_ITEM_ALT = 0x4001,  // menu item chosen with the right button
  VEP_EVENT_MOUSE_MOVE = 0x40000001,
  VEP_EVENT_MOUSE_PRESS = 0x40000002,
  VEP_EVENT_MOUSE_RELEASE = 0x40000003,
  VEP_EVENT_HOVER = 0x40000007,  // the pointer came over the element
};

// Element callback: (element, code, argument, context); the result is the handler's
// answer (0 unless an event says otherwise).
typedef int (*VepEventCallback)(VepObj element, int code, intptr_t argument, void* context);

// The record of the cursor query (1010): a handler that sets answer to -1 chooses the
// cursor, by handle or else by name ("Hand", "SizeNWSE", "Arrow", "IBeam", ...).
struct VepCursorQuery {
  int32_t size;    // sizeof(VepCursorQuery)
  int32_t answer;  // 0; -1 when the handler chose
  const wchar_t* name;
  HCURSOR cursor;
};

// Vep0GetGValue / Vep0SetGValue ids.
enum VepGlobalValue { VEP_GVALUE_CAPTURE = 1, VEP_GVALUE_FOCUS = 2 };

// ---------------------------------------------------------------------------------
// Records passed through Vep0Inter. Sizes are the real sizeof on this build.

// GetElementFont (21, 5): the element's font.
struct VepFontRecord {
  int32_t size;    // character height in pixels (a logical font uses its negative)
  int32_t weight;  // 400 normal, 700 bold
  uint8_t bold;
  uint8_t italic;
  uint8_t underline;
  uint8_t strikeOut;
  uint8_t reserved;
  uint8_t charSet;
  uint8_t reserved2[2];
  char faceName[32];
};

// Skin scroll bar state for GetScrollInfo / SetScrollInfo (23, 3 and 4).
struct VepScrollRecord {
  uint32_t size;  // sizeof(VepScrollRecord), 32
  uint32_t mask;  // VEP_SCROLL_*
  int32_t minimum;
  int32_t maximum;
  int32_t position;
  int32_t page;
  int32_t step;   // 1
  int32_t page2;  // the page again
};
enum { VEP_SCROLL_RANGE = 1 | 2, VEP_SCROLL_POS = 4, VEP_SCROLL_PAGE = 8, VEP_SCROLL_ALL = 63 };

// SetLayerBitmap (5, 8) description of a picture, passed as (0, pointer).
struct VepBitmapRecord {
  uint32_t size;  // sizeof(VepBitmapRecord)
  int32_t width;
  int32_t height;
  int32_t pixelFormat;  // VEP_PIXEL_BGR24
  const void* topRow;   // first byte of the top row
  int32_t reserved;     // 0
  int32_t rowStep;      // bytes from one row to the next one down (negative for bottom-up)
};
enum { VEP_PIXEL_BGR24 = 105 };

// RegisterHandlers (4, 9): one entry per element; the handler receives every event of
// the element found (recursively, pre-order) by that name.
struct VepHandlerEntry {
  const char* elementName;
  VepEventCallback handler;
  void* context;
};

// Text out of a list row: GetListItemText (27, 54) takes (row, pointer to this).
struct VepTextBuffer {
  wchar_t* text;
  int capacity;  // characters, the terminating zero included
};

// A text change in a list row: SetListItemText (27, 55) and SetListItemTip (27, 60)
// take (row, text); AddListItem (27, 50) takes (text, 0).

// Window message record handed to the engine, and the engine's answer.
struct VepEventRecord {
  uint32_t kind;    // set by Vep0EventKind: 0 not claimed
  uint32_t passOn;  // nonzero after dispatch: the window's previous procedure handles it too
  MSG message;
  LRESULT result;  // the engine's result when passOn stays 0 (the skinned window returns 0)
};

// Surface creation (CSurfaceManage::CreateSurfaceW).
struct tagSurParamW {
  uint32_t size;  // sizeof(tagSurParamW)
  uint32_t reserved1;
  uint32_t reserved2;
  VepObj root;              // filled in by the framework: the surface's root element
  const wchar_t* skinName;  // bare skin file name, found in the engine's skin folder
  VepObj engine;
  int32_t left, top, right, bottom;
  uint32_t flags;  // 1
  uint32_t reserved3;
  uint32_t reserved4;
};

// ---------------------------------------------------------------------------------
// Interface and operation numbers of Vep0Inter (object, interface, operation, a, b).
// The comment of each operation gives its object, a, b and result.

enum VepInterface {
  VEP_IF_SIZE = 1,
  VEP_IF_ENVIRONMENT = 2,
  VEP_IF_ELEMENT = 3,
  VEP_IF_CONTAINER = 4,
  VEP_IF_LAYER = 5,
  VEP_IF_PACKAGE = 6,
  VEP_IF_PART = 13,
  VEP_IF_LAYOUT = 18,
  VEP_IF_CHECK = 19,
  VEP_IF_RADIO = 20,
  VEP_IF_TEXT = 21,
  VEP_IF_RADIO_GROUP = 22,
  VEP_IF_SCROLL = 23,
  VEP_IF_EDIT = 24,
  VEP_IF_ENGINE = 26,
  VEP_IF_LIST = 27,
  VEP_IF_COMBO = 29,
  VEP_IF_COMBO_OPTIONS = 31,
  VEP_IF_TIMER = 39,
  VEP_IF_MENU = 43,
  VEP_IF_ROWS = 56,
};

enum VepOperation {
  // 1 size
  VEP_OP_GET_ELEMENT_SIZE = 3,  // element, SIZE* out, 0 -> 1/0
  VEP_OP_SET_ELEMENT_SIZE = 5,  // element, cx, cy -> 1/0 (lays the children out)
  // 2 environment (a surface)
  VEP_OP_GET_ENVIRONMENT_ROOT = 2,  // environment -> root element (lent)
  // 3 element
  VEP_OP_REDRAW_ELEMENT = 2,        // element -> 1/0 (repaints its rectangle)
  VEP_OP_FOCUS_ELEMENT = 4,         // element -> 1/0 (keyboard focus to its native window)
  VEP_OP_GET_ELEMENT_POSITION = 5,  // element, POINT* out (window client coordinates) -> 1/0
  VEP_OP_SHOW_ELEMENT = 8,          // element, show -> 1/0
  VEP_OP_IS_ELEMENT_ENABLED = 9,    // element -> flag
  VEP_OP_ENABLE_ELEMENT = 10,       // element, enable -> 1/0
  VEP_OP_ATTACH_ELEMENT = 11,       // element, new parent, index (-1 at the end) -> 1/0;
                                    // parent 0 with index -1 detaches (DetachElement)
  VEP_OP_SET_EVENT_CALLBACK = 18,   // element, VepEventCallback or 0, context -> 1/0
  VEP_OP_GET_ELEMENT_NAME = 19,     // element -> const char* (lent; the tag once one is set)
  VEP_OP_SET_ELEMENT_TAG = 20,      // element, const char* tag -> 1/0
  VEP_OP_GET_PART_COUNT = 22,       // element -> count
  VEP_OP_GET_PART = 23,             // element, index -> part (lent)
  VEP_OP_GET_DEFAULT_SIZE = 33,     // element, SIZE* out -> 1/0
  VEP_OP_SET_DEFAULT_SIZE = 34,     // element, cx, cy -> 1/0
  VEP_OP_SYNC_NATIVE_WINDOW = 37,   // element -> 1/0 (native window moved onto the element)
  VEP_OP_SET_ELEMENT_MODE = 58,     // element, mode -> 1/0 (1: hosts a native window, which
                                    // draws and takes the mouse there; 0: normal)
  VEP_OP_SET_ELEMENT_CURSOR = 62,   // element, kind (VEP_CURSOR_*), const wchar_t* name -> 1/0
  VEP_OP_SET_TOOLTIP = 79,          // element, const wchar_t* text -> 1/0
  // 4 container
  VEP_OP_GET_ITEM_COUNT = 5,     // element -> number of children
  VEP_OP_GET_ITEM = 6,           // element, index -> child (lent)
  VEP_OP_REGISTER_HANDLERS = 9,  // element, const VepHandlerEntry*, count -> entries bound
  VEP_OP_FIND_ELEMENT = 12,      // element, const char* name, recursive -> element (lent)
  // 5 layer
  VEP_OP_GET_LAYER_CONTENT = 1,  // layer -> content (lent; an image has type 106)
  VEP_OP_SET_LAYER_BITMAP = 8,   // layer, 0, const VepBitmapRecord* -> 1/0 (pixels copied)
  // 6 package
  VEP_OP_GET_PACKAGE_STRING = 2,  // package, UI text number -> text element (lent)
  VEP_OP_GET_PACKAGE_ROOT = 16,   // package -> root element (lent)
  // 13 part
  VEP_OP_GET_LAYER_COUNT = 1,  // part -> count
  VEP_OP_GET_LAYER = 2,        // part, index -> layer (lent)
  // 18 layout
  VEP_OP_GET_LAYOUT_RECT = 1,  // element, RECT* out (relative to its parent) -> 1/0
  VEP_OP_SET_LAYOUT_RECT = 2,  // element, const RECT* -> 1/0
  // 19 check
  VEP_OP_GET_CHECK = 1,  // element -> state
  VEP_OP_SET_CHECK = 2,  // element, state -> 1/0 (no event)
  // 20 radio
  VEP_OP_GET_RADIO = 1,  // element -> state
  VEP_OP_SET_RADIO = 2,  // element, state -> 1/0 (selecting clears the group's others)
  // 21 text
  VEP_OP_GET_ELEMENT_FONT = 5,   // element, VepFontRecord* out -> 1/0
  VEP_OP_GET_ELEMENT_TEXT = 26,  // element, capacity n, wchar_t* buffer or 0 ->
                                 // without a buffer the length; else the characters copied
                                 // (at most n - 1, always terminated)
  VEP_OP_SET_ELEMENT_TEXT = 27,  // element, const wchar_t* (or a UI text number) -> 1/0
  // 22 radio group
  VEP_OP_GET_SELECTED_RADIO = 1,  // group -> selected radio (lent) or 0
  // 23 scroll bar
  VEP_OP_SET_SCROLL_POS = 2,   // bar, position -> the position after clamping
  VEP_OP_GET_SCROLL_INFO = 3,  // bar, VepScrollRecord* (size and mask set) -> 1/0
  VEP_OP_SET_SCROLL_INFO = 4,  // bar, const VepScrollRecord* -> 1/0
  VEP_OP_SET_SCROLL_MAX = 6,   // bar, maximum -> 1/0
  VEP_OP_SET_SCROLL_PAGE = 7,  // bar, page -> 1/0
  // 24 edit
  VEP_OP_SET_EDIT_OPTION = 2,    // edit, VEP_EDIT_*, value -> 1/0
  VEP_OP_SET_EDIT_LIMIT = 3,     // edit, characters -> 1/0
  VEP_OP_GET_NATIVE_WINDOW = 6,  // edit -> HWND
  // 26 engine
  VEP_OP_UNLOAD_SKIN = 3,      // engine -> 1 (forgets the skin folder)
  VEP_OP_SET_SKIN_FOLDER = 7,  // engine, const wchar_t* folder -> 1/0
  VEP_OP_LOAD_SKIN = 10,       // engine, const wchar_t* file name -> package (owned) or 0
  // 27 list
  VEP_OP_REMOVE_LIST_ITEM = 4,     // list, row -> 1/0
  VEP_OP_CLEAR_LIST = 6,           // list -> 1
  VEP_OP_GET_LIST_SELECTION = 8,   // list -> row or -1
  VEP_OP_SET_LIST_SELECTION = 9,   // list, row (-1 none) -> 1/0 (no event)
  VEP_OP_GET_LIST_COUNT = 19,      // list -> rows
  VEP_OP_SET_LIST_OPTION = 30,     // list, VEP_LIST_*, value -> 1
  VEP_OP_ADD_LIST_ITEM = 50,       // list, const wchar_t* text -> the new row or -1
  VEP_OP_GET_LIST_ITEM_TEXT = 54,  // list, row, VepTextBuffer* -> characters copied
  VEP_OP_SET_LIST_ITEM_TEXT = 55,  // list, row, const wchar_t* -> 1/0
  VEP_OP_SET_LIST_ITEM_TIP = 60,   // list, row, const wchar_t* -> 1/0
  // 29 drop-down list
  VEP_OP_COMBO_CLEAR = 6,          // combo -> 1
  VEP_OP_COMBO_GET_SELECTION = 8,  // combo -> item or -1
  VEP_OP_COMBO_SET_SELECTION = 9,  // combo, item -> 1/0 (no event)
  VEP_OP_COMBO_ADD_ITEM = 50,      // combo, const wchar_t* (or a UI text number) -> item or -1
  // 31 drop-down options
  VEP_OP_SET_COMBO_OPTION = 2,  // combo, VEP_COMBO_* -> 1
  // 39 timer
  VEP_OP_START_ELEMENT_TIMER = 1,  // element, period ms -> 1/0 (event 16 on every tick)
  VEP_OP_STOP_ELEMENT_TIMER = 2,   // element -> 1/0
  // 43 menu
  VEP_OP_FIND_MENU_ITEM = 16,  // menu, const char* item name -> item (lent)
  // 56 rows
  VEP_OP_GET_ROW_LIMIT = 0,  // container -> children that fit inside it
};

// SetElementCursor kinds.
enum { VEP_CURSOR_DEFAULT = 0, VEP_CURSOR_NAMED = 8 };  // named: "Hand", "SizeNWSE", "Arrow", ...
// SetEditOption options.
enum { VEP_EDIT_READONLY = 1, VEP_EDIT_PASSWORD = 2, VEP_EDIT_NUMBER = 3 };
// SetListOption options.
enum { VEP_LIST_TIPS = 1 };
// SetComboOption options.
enum { VEP_COMBO_TIPS = 1 };

// ---------------------------------------------------------------------------------
// Exports.

extern "C" {

// VepCore.dll
VEP_CORE_API int Vep0InitCore(void);
VEP_CORE_API int Vep0UninitCore(void);
VEP_CORE_API VepObj Vep0CreateObj(int type);
VEP_CORE_API intptr_t Vep0Inter(VepObj object, int iface, int operation, intptr_t a, intptr_t b);
VEP_CORE_API VepObj Vep0Retain(VepObj object);
VEP_CORE_API void Vep0Release(VepObj object);
VEP_CORE_API VepObj Vep0CopyObject(VepObj object);  // a new object (owned); elements with their children
VEP_CORE_API int Vep0GetType(VepObj object);
VEP_CORE_API HMODULE Vep0LoadModuleDllW(const wchar_t* path);
VEP_CORE_API int Vep0FreeModuleDll(HMODULE module);

// VepUIEngine.dll
VEP_ENGINE_API int Vep0InitEngine(void);
VEP_ENGINE_API int Vep0UninitEngine(void);
// Option 0: value is the number 1, or the address of a 32-bit variable that holds it.
VEP_ENGINE_API int Vep0ConfigEngine(int option, intptr_t value);
VEP_ENGINE_API int Vep0SetGValue(int id, VepObj element);
VEP_ENGINE_API VepObj Vep0GetGValue(int id);

// VepUIImage.dll
VEP_IMAGE_API int Vep0InitImage(void);
VEP_IMAGE_API int Vep0UninitImage(void);

// VepUIInter.dll
VEP_INTER_API int Vep0InitInter(void);
VEP_INTER_API int Vep0UninitInter(void);
// Offers a window message to the engine; nonzero when a surface claims it. The caller
// then calls Vep0DispatchEvent, and Vep0EndUseEvent in every case.
VEP_INTER_API int Vep0EventKind(const MSG* message, VepEventRecord* event);
VEP_INTER_API int Vep0DispatchEvent(VepEventRecord* event);
VEP_INTER_API void Vep0EndUseEvent(VepEventRecord* event);

}  // extern "C"

// Surfaces: one per skinned window, the window's skin tree and event state.
class VEP_INTER_API CSurfaceManage {
 public:
  // Loads the skin named in the record for the window; fills param->root; returns the
  // surface's environment (owned by the caller; the manager keeps its own reference).
  static VepObj CreateSurfaceW(HWND window, tagSurParamW* param);
  // The window's environment (lent), or 0.
  static VepObj GetEnvironment(HWND window);
  // Forgets the window's surface (its native children stay with the window).
  static int DetachSurface(HWND window);
};

// ---------------------------------------------------------------------------------
// Typed forms of the operations, for readable callers.
namespace vep {

inline intptr_t Call(VepObj o, int i, int op, intptr_t a = 0, intptr_t b = 0) { return Vep0Inter(o, i, op, a, b); }
inline intptr_t Ptr(const void* p) { return reinterpret_cast<intptr_t>(p); }

inline int GetElementSize(VepObj e, SIZE* s) { return (int)Call(e, VEP_IF_SIZE, VEP_OP_GET_ELEMENT_SIZE, Ptr(s)); }
inline int SetElementSize(VepObj e, int cx, int cy)
{
  return (int)Call(e, VEP_IF_SIZE, VEP_OP_SET_ELEMENT_SIZE, cx, cy);
}
inline VepObj GetEnvironmentRoot(VepObj env)
{
  return (VepObj)Call(env, VEP_IF_ENVIRONMENT, VEP_OP_GET_ENVIRONMENT_ROOT);
}
inline int RedrawElement(VepObj e) { return (int)Call(e, VEP_IF_ELEMENT, VEP_OP_REDRAW_ELEMENT); }
inline int FocusElement(VepObj e) { return (int)Call(e, VEP_IF_ELEMENT, VEP_OP_FOCUS_ELEMENT); }
inline int GetElementPosition(VepObj e, POINT* p)
{
  return (int)Call(e, VEP_IF_ELEMENT, VEP_OP_GET_ELEMENT_POSITION, Ptr(p));
}
inline int ShowElement(VepObj e, int show) { return (int)Call(e, VEP_IF_ELEMENT, VEP_OP_SHOW_ELEMENT, show); }
inline int IsElementEnabled(VepObj e) { return (int)Call(e, VEP_IF_ELEMENT, VEP_OP_IS_ELEMENT_ENABLED); }
inline int EnableElement(VepObj e, int enable) { return (int)Call(e, VEP_IF_ELEMENT, VEP_OP_ENABLE_ELEMENT, enable); }
inline int AttachElement(VepObj e, VepObj parent, int index)
{
  return (int)Call(e, VEP_IF_ELEMENT, VEP_OP_ATTACH_ELEMENT, Ptr(parent), index);
}
inline int DetachElement(VepObj e) { return (int)Call(e, VEP_IF_ELEMENT, VEP_OP_ATTACH_ELEMENT, 0, -1); }
inline int SetEventCallback(VepObj e, VepEventCallback cb, void* context)
{
  return (int)Call(e, VEP_IF_ELEMENT, VEP_OP_SET_EVENT_CALLBACK, (intptr_t)cb, Ptr(context));
}
inline const char* GetElementName(VepObj e) { return (const char*)Call(e, VEP_IF_ELEMENT, VEP_OP_GET_ELEMENT_NAME); }
inline int SetElementTag(VepObj e, const char* tag)
{
  return (int)Call(e, VEP_IF_ELEMENT, VEP_OP_SET_ELEMENT_TAG, Ptr(tag));
}
inline int GetPartCount(VepObj e) { return (int)Call(e, VEP_IF_ELEMENT, VEP_OP_GET_PART_COUNT); }
inline VepObj GetPart(VepObj e, int i) { return (VepObj)Call(e, VEP_IF_ELEMENT, VEP_OP_GET_PART, i); }
inline int GetDefaultSize(VepObj e, SIZE* s) { return (int)Call(e, VEP_IF_ELEMENT, VEP_OP_GET_DEFAULT_SIZE, Ptr(s)); }
inline int SetDefaultSize(VepObj e, int cx, int cy)
{
  return (int)Call(e, VEP_IF_ELEMENT, VEP_OP_SET_DEFAULT_SIZE, cx, cy);
}
inline int SyncNativeWindow(VepObj e) { return (int)Call(e, VEP_IF_ELEMENT, VEP_OP_SYNC_NATIVE_WINDOW); }
inline int SetElementMode(VepObj e, int mode) { return (int)Call(e, VEP_IF_ELEMENT, VEP_OP_SET_ELEMENT_MODE, mode); }
inline int SetElementCursor(VepObj e, int kind, const wchar_t* name)
{
  return (int)Call(e, VEP_IF_ELEMENT, VEP_OP_SET_ELEMENT_CURSOR, kind, Ptr(name));
}
inline int SetTooltip(VepObj e, const wchar_t* text)
{
  return (int)Call(e, VEP_IF_ELEMENT, VEP_OP_SET_TOOLTIP, Ptr(text));
}
inline int GetItemCount(VepObj e) { return (int)Call(e, VEP_IF_CONTAINER, VEP_OP_GET_ITEM_COUNT); }
inline VepObj GetItem(VepObj e, int i) { return (VepObj)Call(e, VEP_IF_CONTAINER, VEP_OP_GET_ITEM, i); }
inline int RegisterHandlers(VepObj root, const VepHandlerEntry* entries, int count)
{
  return (int)Call(root, VEP_IF_CONTAINER, VEP_OP_REGISTER_HANDLERS, Ptr(entries), count);
}
inline VepObj FindElement(VepObj e, const char* name, int recursive = 1)
{
  return (VepObj)Call(e, VEP_IF_CONTAINER, VEP_OP_FIND_ELEMENT, Ptr(name), recursive);
}
inline VepObj GetLayerContent(VepObj layer) { return (VepObj)Call(layer, VEP_IF_LAYER, VEP_OP_GET_LAYER_CONTENT); }
inline int SetLayerBitmap(VepObj layer, const VepBitmapRecord* r)
{
  return (int)Call(layer, VEP_IF_LAYER, VEP_OP_SET_LAYER_BITMAP, 0, Ptr(r));
}
inline VepObj GetPackageString(VepObj package, int number)
{
  return (VepObj)Call(package, VEP_IF_PACKAGE, VEP_OP_GET_PACKAGE_STRING, number);
}
inline VepObj GetPackageRoot(VepObj package) { return (VepObj)Call(package, VEP_IF_PACKAGE, VEP_OP_GET_PACKAGE_ROOT); }
inline int GetLayerCount(VepObj part) { return (int)Call(part, VEP_IF_PART, VEP_OP_GET_LAYER_COUNT); }
inline VepObj GetLayer(VepObj part, int i) { return (VepObj)Call(part, VEP_IF_PART, VEP_OP_GET_LAYER, i); }
inline int GetLayoutRect(VepObj e, RECT* r) { return (int)Call(e, VEP_IF_LAYOUT, VEP_OP_GET_LAYOUT_RECT, Ptr(r)); }
inline int SetLayoutRect(VepObj e, const RECT* r)
{
  return (int)Call(e, VEP_IF_LAYOUT, VEP_OP_SET_LAYOUT_RECT, Ptr(r));
}
inline int GetCheck(VepObj e) { return (int)Call(e, VEP_IF_CHECK, VEP_OP_GET_CHECK); }
inline int SetCheck(VepObj e, int state) { return (int)Call(e, VEP_IF_CHECK, VEP_OP_SET_CHECK, state); }
inline int GetRadio(VepObj e) { return (int)Call(e, VEP_IF_RADIO, VEP_OP_GET_RADIO); }
inline int SetRadio(VepObj e, int state) { return (int)Call(e, VEP_IF_RADIO, VEP_OP_SET_RADIO, state); }
inline int GetElementFont(VepObj e, VepFontRecord* f)
{
  return (int)Call(e, VEP_IF_TEXT, VEP_OP_GET_ELEMENT_FONT, Ptr(f));
}
inline int GetElementText(VepObj e, int capacity, wchar_t* buffer)
{
  return (int)Call(e, VEP_IF_TEXT, VEP_OP_GET_ELEMENT_TEXT, capacity, Ptr(buffer));
}
inline int SetElementText(VepObj e, const wchar_t* text)
{
  return (int)Call(e, VEP_IF_TEXT, VEP_OP_SET_ELEMENT_TEXT, Ptr(text));
}
inline VepObj GetSelectedRadio(VepObj group)
{
  return (VepObj)Call(group, VEP_IF_RADIO_GROUP, VEP_OP_GET_SELECTED_RADIO);
}
inline int SetScrollPos(VepObj bar, int pos) { return (int)Call(bar, VEP_IF_SCROLL, VEP_OP_SET_SCROLL_POS, pos); }
inline int GetScrollInfo(VepObj bar, VepScrollRecord* r)
{
  return (int)Call(bar, VEP_IF_SCROLL, VEP_OP_GET_SCROLL_INFO, Ptr(r));
}
inline int SetScrollInfo(VepObj bar, const VepScrollRecord* r)
{
  return (int)Call(bar, VEP_IF_SCROLL, VEP_OP_SET_SCROLL_INFO, Ptr(r));
}
inline int SetScrollMax(VepObj bar, int max) { return (int)Call(bar, VEP_IF_SCROLL, VEP_OP_SET_SCROLL_MAX, max); }
inline int SetScrollPage(VepObj bar, int page) { return (int)Call(bar, VEP_IF_SCROLL, VEP_OP_SET_SCROLL_PAGE, page); }
inline int SetEditOption(VepObj e, int option, int value)
{
  return (int)Call(e, VEP_IF_EDIT, VEP_OP_SET_EDIT_OPTION, option, value);
}
inline int SetEditLimit(VepObj e, int chars) { return (int)Call(e, VEP_IF_EDIT, VEP_OP_SET_EDIT_LIMIT, chars); }
inline HWND GetNativeWindow(VepObj e) { return (HWND)Call(e, VEP_IF_EDIT, VEP_OP_GET_NATIVE_WINDOW); }
inline int UnloadSkin(VepObj engine) { return (int)Call(engine, VEP_IF_ENGINE, VEP_OP_UNLOAD_SKIN); }
inline int SetSkinFolder(VepObj engine, const wchar_t* folder)
{
  return (int)Call(engine, VEP_IF_ENGINE, VEP_OP_SET_SKIN_FOLDER, Ptr(folder));
}
inline VepObj LoadSkin(VepObj engine, const wchar_t* name)
{
  return (VepObj)Call(engine, VEP_IF_ENGINE, VEP_OP_LOAD_SKIN, Ptr(name));
}
inline int RemoveListItem(VepObj l, int row) { return (int)Call(l, VEP_IF_LIST, VEP_OP_REMOVE_LIST_ITEM, row); }
inline int ClearList(VepObj l) { return (int)Call(l, VEP_IF_LIST, VEP_OP_CLEAR_LIST); }
inline int GetListSelection(VepObj l) { return (int)Call(l, VEP_IF_LIST, VEP_OP_GET_LIST_SELECTION); }
inline int SetListSelection(VepObj l, int row) { return (int)Call(l, VEP_IF_LIST, VEP_OP_SET_LIST_SELECTION, row); }
inline int GetListCount(VepObj l) { return (int)Call(l, VEP_IF_LIST, VEP_OP_GET_LIST_COUNT); }
inline int SetListOption(VepObj l, int option, int value = 1)
{
  return (int)Call(l, VEP_IF_LIST, VEP_OP_SET_LIST_OPTION, option, value);
}
inline int AddListItem(VepObj l, const wchar_t* text)
{
  return (int)Call(l, VEP_IF_LIST, VEP_OP_ADD_LIST_ITEM, Ptr(text));
}
inline int GetListItemText(VepObj l, int row, wchar_t* buffer, int capacity)
{
  VepTextBuffer t{buffer, capacity};
  return (int)Call(l, VEP_IF_LIST, VEP_OP_GET_LIST_ITEM_TEXT, row, Ptr(&t));
}
inline int SetListItemText(VepObj l, int row, const wchar_t* text)
{
  return (int)Call(l, VEP_IF_LIST, VEP_OP_SET_LIST_ITEM_TEXT, row, Ptr(text));
}
inline int SetListItemTip(VepObj l, int row, const wchar_t* text)
{
  return (int)Call(l, VEP_IF_LIST, VEP_OP_SET_LIST_ITEM_TIP, row, Ptr(text));
}
inline int ComboClear(VepObj c) { return (int)Call(c, VEP_IF_COMBO, VEP_OP_COMBO_CLEAR); }
inline int ComboGetSelection(VepObj c) { return (int)Call(c, VEP_IF_COMBO, VEP_OP_COMBO_GET_SELECTION); }
inline int ComboSetSelection(VepObj c, int item)
{
  return (int)Call(c, VEP_IF_COMBO, VEP_OP_COMBO_SET_SELECTION, item);
}
inline int ComboAddItem(VepObj c, const wchar_t* text)
{
  return (int)Call(c, VEP_IF_COMBO, VEP_OP_COMBO_ADD_ITEM, Ptr(text));
}
inline int SetComboOption(VepObj c, int option)
{
  return (int)Call(c, VEP_IF_COMBO_OPTIONS, VEP_OP_SET_COMBO_OPTION, option);
}
inline int StartElementTimer(VepObj e, int ms) { return (int)Call(e, VEP_IF_TIMER, VEP_OP_START_ELEMENT_TIMER, ms); }
inline int StopElementTimer(VepObj e) { return (int)Call(e, VEP_IF_TIMER, VEP_OP_STOP_ELEMENT_TIMER); }
inline VepObj FindMenuItem(VepObj menu, const char* name)
{
  return (VepObj)Call(menu, VEP_IF_MENU, VEP_OP_FIND_MENU_ITEM, Ptr(name));
}
inline int GetRowLimit(VepObj container) { return (int)Call(container, VEP_IF_ROWS, VEP_OP_GET_ROW_LIMIT); }

}  // namespace vep
