// The program the remote test mode's tests start and drive from another process: a
// skinned main window whose handlers write what they saw into text elements, a
// modal dialog with its own nested loop, a native list view with check boxes and a
// native edit. Arguments: --refuse-close (the main window ignores WM_CLOSE), any
// other text is shown with the variable REMOTETEST_GREETING in "view_env".
#include <Vep.h>
#include <VepTestHook.h>

#include "../FrameworkRoute.h"

#include <commctrl.h>

#include <cstdio>
#include <string>

#include "../../../common/TestFiles.h"

namespace {

// Shows a skinned window and records what happens to it as text, so that another process can act
// on it and read back the outcome. main reads the arguments, starts the framework, builds the
// window and its native controls, then pumps messages until the main window is destroyed. Skin
// events arrive in OnMainEvent and OnDialogEvent, native notifications in WindowProc, and nearly
// all end in SetText on an element of g_mainRoot. The globals link these handlers, so the order in
// main matters: engine, window, event bindings, native controls, optional native dialog.
constexpr int kFilesListId = 1001;
constexpr int kNoteEditId = 1002;

VepObj g_engine = nullptr;
// Assigned only when CreateSkinned has returned, so messages that arrive during creation do not
// yet match the main window.
HWND g_main = nullptr;
VepObj g_mainRoot = nullptr;
// Null until CreateNatives runs; the relayout branch of OnMainEvent tests it, because a layout can
// come before the list exists.
HWND g_files = nullptr;
HWND g_note = nullptr;
bool g_refuseClose = false;
int g_exitCode = 0;  // --exit-code N: what the program ends with
int g_count = 0;

// The modal dialog's state while its loop runs.
struct DialogState {
  // RunDialog reads ok and answer after the window is gone, so the handlers must leave everything
  // it needs here. Closing or cancelling leaves ok false.
  HWND window = nullptr;
  VepObj root = nullptr;
  bool done = false;
  bool ok = false;
  std::wstring answer;
};
// Points at a local variable of RunDialog and is null whenever no dialog runs, so handlers must
// test it before use.
DialogState* g_dialog = nullptr;

void SetText(VepObj root, const char* name, const std::wstring& text)
{
  vep::SetElementText(vep::FindElement(root, name), text.c_str());
}

std::wstring ElementText(VepObj root, const char* name)
{
  VepObj e = vep::FindElement(root, name);
  wchar_t buffer[512] = L"";
  vep::GetElementText(e, 512, buffer);
  return buffer;
}

// Turns position and size into edges: position (10, 20) with size 100 by 50 gives {10, 20, 110,
// 70}.
RECT ElementRect(VepObj root, const char* name)
{
  VepObj e = vep::FindElement(root, name);
  POINT p{};
  SIZE s{};
  vep::GetElementPosition(e, &p);
  vep::GetElementSize(e, &s);
  return {p.x, p.y, p.x + s.cx, p.y + s.cy};
}

// Lays both native controls over their placeholder elements. Skin layout does not move native
// windows by itself, so this runs again on each relayout of "cata_files"; both controls follow
// from that one event.
void PlaceNatives()
{
  RECT files = ElementRect(g_mainRoot, "cata_files");
  MoveWindow(g_files, files.left, files.top, files.right - files.left, files.bottom - files.top, TRUE);
  RECT note = ElementRect(g_mainRoot, "cata_note");
  MoveWindow(g_note, note.left, note.top, note.right - note.left, note.bottom - note.top, TRUE);
}

// "selected: 1; checked: 0,2", from the list view as it is now.
void ShowFilesState()
{
  std::wstring selected, checked;
  const int count = static_cast<int>(SendMessageW(g_files, LVM_GETITEMCOUNT, 0, 0));
  for (int row = 0; row < count; ++row) {
    // Only the bits named in the mask come back: the selection flag and the state image that
    // stands for the check box.
    const UINT state =
        static_cast<UINT>(SendMessageW(g_files, LVM_GETITEMSTATE, row, LVIS_SELECTED | LVIS_STATEIMAGEMASK));
    if (state & LVIS_SELECTED) {
      selected += (selected.empty() ? L"" : L",") + std::to_wstring(row);
      // The selected row's name goes into the native edit; with several selected rows the last one
      // stays. Setting the text raises EN_CHANGE, so WindowProc also writes "note: ..." into
      // "view_answer".
      wchar_t name[64] = L"";
      LVITEMW item{};
      item.pszText = name;
      item.cchTextMax = 64;
      SendMessageW(g_files, LVM_GETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item));
      SetWindowTextW(g_note, name);
    }
    // The state image index sits in bits 12 to 15 and counts from one: 1 is unchecked, 2 is
    // checked. A state of 0x2000 shifted by 12 gives 2.
    if (((state & LVIS_STATEIMAGEMASK) >> 12) == 2)
      checked += (checked.empty() ? L"" : L",") + std::to_wstring(row);
  }
  SetText(g_mainRoot, "view_files", L"selected: " + selected + L"; checked: " + checked);
}

HWND CreateSkinned(const wchar_t* skin, HWND owner, int x, int y, VepObj* root);
int OnDialogEvent(VepObj element, int code, intptr_t argument, void* context);

// Makes the dialog modal by disabling the main window and pumping messages here until a handler
// sets done. It is called from OnMainEvent, so that event callback returns only after the dialog
// has ended.
void RunDialog()
{
  DialogState state;
  g_dialog = &state;
  state.window = CreateSkinned(L"remotetest_dialog.aui", g_main, 60, 60, &state.root);
  vep::SetEventCallback(vep::FindElement(state.root, "butn_ok"), &OnDialogEvent, nullptr);
  vep::SetEventCallback(vep::FindElement(state.root, "butn_cancel"), &OnDialogEvent, nullptr);
  EnableWindow(g_main, FALSE);
  // The dialog's own loop: the remote mode must answer inside it.
  MSG m;
  // done is tested before each GetMessageW, so the loop ends right after the message that set it
  // instead of blocking for another one.
  while (!state.done && GetMessageW(&m, nullptr, 0, 0) > 0) {
    TranslateMessage(&m);
    DispatchMessageW(&m);
  }
  EnableWindow(g_main, TRUE);
  // OK, Cancel and WM_CLOSE destroy the window themselves; it is still alive here only if the loop
  // ended another way, such as on WM_QUIT.
  if (IsWindow(state.window))
    DestroyWindow(state.window);
  g_dialog = nullptr;
  SetText(g_mainRoot, "view_dialog", state.ok ? L"ok: " + state.answer : L"cancelled");
}

// Picks the action from the event code and the element name together. The meaning of argument
// depends on the code: a row index, a check state or a pointer.
int OnMainEvent(VepObj element, int code, intptr_t argument, void*)
{
  const std::string name = vep::GetElementName(element);
  if (code == VEP_EVENT_CLICK) {
    if (name == "butn_count")
      SetText(g_mainRoot, "view_count", std::to_wstring(++g_count));
    if (name == "butn_dialog")
      RunDialog();
    // Blocks this thread for three seconds without pumping messages, which is how a caller gets to
    // see a program that does not answer.
    if (name == "butn_busy")
      Sleep(3000);
    if (name == "butn_ask") {
      // A native message box: its own loop, on the thread of the skinned windows.
      const int answer = MessageBoxW(g_main, L"Remove the file?", L"Question", MB_YESNO | MB_ICONQUESTION);
      SetText(g_mainRoot, "view_answer", answer == IDYES ? L"yes" : answer == IDNO ? L"no" : L"other");
    }
  } else if (code == VEP_EVENT_LIST_CHANGED && name == "listbox_colours") {
    wchar_t text[64] = L"";
    vep::GetListItemText(element, static_cast<int>(argument), text, 64);
    SetText(g_mainRoot, "view_colour", L"row " + std::to_wstring(argument) + L": " + text);
  } else if (code == VEP_EVENT_CHANGED && name == "chck_flag") {
    SetText(g_mainRoot, "view_flag", argument ? L"on" : L"off");
  } else if ((code == VEP_EVENT_MENU_ITEM || code == VEP_EVENT_MENU_ITEM_ALT) && name == "mece_link") {
    // This branch must stay ahead of the general menu item branch, or a left click on "mece_link"
    // would be written to "view_menu" as "remove".
    SetText(g_mainRoot, "view_link", code == VEP_EVENT_MENU_ITEM ? L"left" : L"right");
  } else if (code == VEP_EVENT_MENU_ITEM) {
    SetText(g_mainRoot, "view_menu", name == "mece_rename" ? L"rename" : L"remove");
  } else if (code == VEP_EVENT_HOVER && name == "butn_dialog") {
    SetText(g_mainRoot, "view_dialog", L"hovered");
  } else if (code == VEP_EVENT_SCROLL_END && name == "vscrl_level") {
    // Here argument is the address of the level, not the level itself.
    SetText(g_mainRoot, "view_level", L"level " + std::to_wstring(*reinterpret_cast<const int*>(argument)));
  } else if (code == VEP_EVENT_RELAYOUT && name == "cata_files" && g_files) {
    PlaceNatives();
  }
  return 0;
}

int OnDialogEvent(VepObj element, int code, intptr_t, void*)
{
  if (code != VEP_EVENT_CLICK || !g_dialog)
    return 0;
  const std::string name = vep::GetElementName(element);
  if (name == "butn_ok") {
    g_dialog->ok = true;
    // Read before DestroyWindow below, while the dialog's elements can still be looked up.
    g_dialog->answer = ElementText(g_dialog->root, "edit_answer");
  }
  if (name == "butn_ok" || name == "butn_cancel") {
    // Destroying the window does not end RunDialog's loop; this flag does.
    g_dialog->done = true;
    // Destroyed at once, as the program's own dialogs do on OK.
    DestroyWindow(g_dialog->window);
  }
  return 0;
}

// Serves the main window and the skinned dialog alike. The framework sees each message first, and
// its answer decides only whether DefWindowProcW runs at the end; the cases below are handled
// either way.
LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
  const bool passOn = RouteToFramework(window, message, wParam, lParam);
  switch (message) {
    case WM_NOTIFY: {
      const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
      if (header->hwndFrom == g_files && header->code == LVN_ITEMCHANGED)
        ShowFilesState();
      if (header->hwndFrom == g_files && header->code == NM_DBLCLK) {
        const int row = reinterpret_cast<const NMITEMACTIVATE*>(lParam)->iItem;
        SetText(g_mainRoot, "view_answer", L"opened " + std::to_wstring(row));
      }
      break;
    }
    case WM_COMMAND: {
      // For a control's notification lParam is the control's window and the high word of wParam
      // its code. Menu commands carry a null lParam, so g_note must be non-null or they could
      // match before the edit exists.
      if (reinterpret_cast<HWND>(lParam) == g_note && g_note && HIWORD(wParam) == EN_CHANGE) {
        wchar_t text[128] = L"";
        GetWindowTextW(g_note, text, 128);
        SetText(g_mainRoot, "view_answer", std::wstring(L"note: ") + text);
      }
      break;
    }
    case WM_CLOSE:
      // Returning here keeps the message from DefWindowProcW, which would destroy the window.
      if (window == g_main && g_refuseClose)
        return 0;
      if (g_dialog && window == g_dialog->window) {
        g_dialog->done = true;
        DestroyWindow(window);
        return 0;
      }
      break;
    case WM_DESTROY:
      CSurfaceManage::DetachSurface(window);
      // Only the main window ends the program; the dialog passes through here too and must not.
      // The code becomes the wParam of WM_QUIT, which main returns.
      if (window == g_main)
        PostQuitMessage(g_exitCode);
      break;
  }
  if (!passOn)
    return 0;
  return DefWindowProcW(window, message, wParam, lParam);
}

// Makes a popup of provisional size, attaches the skin and then takes the skin's default size. A
// window can come back with a null root, so callers that need the skin must test the root as main
// does.
HWND CreateSkinned(const wchar_t* skin, HWND owner, int x, int y, VepObj* root)
{
  HWND window = CreateWindowExW(0, L"RemoteTestWindow", L"", WS_POPUP | WS_CLIPCHILDREN, x, y, 100, 100, owner, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
  if (!window) {
    fwprintf(stderr, L"%ls: no window (error %lu; is there a display?)\n", skin, GetLastError());
    *root = nullptr;
    return nullptr;
  }
  tagSurParamW param{};
  param.size = sizeof param;
  param.skinName = skin;
  param.engine = g_engine;
  param.flags = 1;
  VepObj surface = CSurfaceManage::CreateSurfaceW(window, &param);
  if (surface)
    Vep0Release(surface);
  *root = param.root;
  // Beneath every other window: tests of other areas click the real pointer.
  ShowWindow(window, SW_SHOWNOACTIVATE);
  SetWindowPos(window, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  SIZE size{};
  vep::GetDefaultSize(*root, &size);
  // SWP_NOZORDER makes the null second argument irrelevant, so the window stays at the bottom
  // where the call before put it.
  SetWindowPos(window, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  return window;
}

// --open-dialog: a native dialog laid out as the Open dialog is: a list view of
// id 1 nested in a container, made before the OK button, also of id 1.
bool g_openDialog = false;
WNDPROC g_dialogProc = nullptr;

LRESULT CALLBACK OpenDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
  // A control's own notification carries its window in lParam; a command without one is not taken
  // as a press of the button.
  if (message == WM_COMMAND && LOWORD(wParam) == IDOK && reinterpret_cast<HWND>(lParam) != nullptr) {
    SetText(g_mainRoot, "view_answer", L"open pressed");
    DestroyWindow(window);
    return 0;
  }
  return CallWindowProcW(g_dialogProc, window, message, wParam, lParam);
}

void CreateOpenDialog()
{
  HWND dialog = CreateWindowExW(WS_EX_DLGMODALFRAME, L"#32770", L"Open", WS_POPUP | WS_CAPTION | WS_VISIBLE, 200, 200,
                                300, 200, g_main, nullptr, GetModuleHandleW(nullptr), nullptr);
  // Subclasses the dialog before its children exist and keeps the class's own procedure, which
  // OpenDialogProc needs for everything it does not handle.
  g_dialogProc =
      reinterpret_cast<WNDPROC>(SetWindowLongPtrW(dialog, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&OpenDialogProc)));
  HWND view = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 0, 0, 300, 120, dialog,
                              reinterpret_cast<HMENU>(static_cast<INT_PTR>(0x461)), GetModuleHandleW(nullptr), nullptr);
  CreateWindowExW(0, WC_LISTVIEWW, L"", WS_CHILD | WS_VISIBLE | LVS_LIST, 0, 0, 300, 120, view,
                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDOK)), GetModuleHandleW(nullptr), nullptr);
  CreateWindowExW(0, L"BUTTON", L"Open", WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON, 200, 130, 80, 24, dialog,
                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDOK)), GetModuleHandleW(nullptr), nullptr);
}

// names must hold at least count entries; entries beyond count stay unbound without any sign.
void BindAll(VepObj root, VepEventCallback callback, const char* const* names, int count)
{
  for (int i = 0; i < count; ++i)
    vep::SetEventCallback(vep::FindElement(root, names[i]), callback, nullptr);
}

void CreateNatives()
{
  g_files = CreateWindowExW(0, WC_LISTVIEWW, L"", WS_CHILD | WS_VISIBLE | WS_BORDER | LVS_REPORT | LVS_SHOWSELALWAYS, 0,
                            0, 10, 10, g_main, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kFilesListId)),
                            GetModuleHandleW(nullptr), nullptr);
  // The first value is a mask, so only the check box style changes and other extended styles stay.
  SendMessageW(g_files, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_CHECKBOXES, LVS_EX_CHECKBOXES);
  const wchar_t* headings[] = {L"Name", L"Size"};
  for (int c = 0; c < 2; ++c) {
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH;
    column.cx = 150;
    column.pszText = const_cast<wchar_t*>(headings[c]);
    SendMessageW(g_files, LVM_INSERTCOLUMNW, c, reinterpret_cast<LPARAM>(&column));
  }
  const wchar_t* rows[][2] = {{L"alpha.txt", L"1 KB"}, {L"beta.doc", L"20 KB"}, {L"gamma.png", L"300 KB"}};
  for (int r = 0; r < 3; ++r) {
    LVITEMW item{};
    item.mask = LVIF_TEXT;
    item.iItem = r;
    item.pszText = const_cast<wchar_t*>(rows[r][0]);
    // The row comes from item.iItem; the wParam of this message is unused.
    SendMessageW(g_files, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
    item.iSubItem = 1;
    item.pszText = const_cast<wchar_t*>(rows[r][1]);
    // For this message the row is the wParam, and iSubItem 1 selects the "Size" column.
    SendMessageW(g_files, LVM_SETITEMTEXTW, r, reinterpret_cast<LPARAM>(&item));
  }
  // ES_READONLY stops typing only. WM_SETTEXT still changes the text and raises EN_CHANGE.
  g_note =
      CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE | ES_READONLY, 0, 0, 10, 10, g_main,
                      reinterpret_cast<HMENU>(static_cast<INT_PTR>(kNoteEditId)), GetModuleHandleW(nullptr), nullptr);
  vep::SetElementMode(vep::FindElement(g_mainRoot, "cata_files"), 1);
  vep::SetElementMode(vep::FindElement(g_mainRoot, "cata_note"), 1);
  PlaceNatives();
}

}  // namespace

int main()
{
  std::wstring arguments;
  {
    int count = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &count);
    for (int i = 1; i < count; ++i) {
      // An option that needs a value but comes last fails its test and falls through to the last
      // branch, where it is kept as shown text.
      if (std::wstring(argv[i]) == L"--refuse-close") {
        g_refuseClose = true;
      } else if (std::wstring(argv[i]) == L"--exit-code" && i + 1 < count) {
        g_exitCode = _wtoi(argv[++i]);
      } else if (std::wstring(argv[i]) == L"--open-dialog") {
        g_openDialog = true;
      } else if (std::wstring(argv[i]) == L"--say" && i + 1 < count) {
        // A line on each of the program's streams.
        const std::wstring said = argv[++i];
        fwprintf(stdout, L"%ls on the output stream\n", said.c_str());
        fwprintf(stderr, L"%ls on the error stream\n", said.c_str());
        // Redirected output is buffered, so flushing stdout before stderr puts the two lines in
        // this order when both go to one file.
        fflush(stdout);
        fflush(stderr);
      } else {
        arguments += (arguments.empty() ? L"" : L" ") + std::wstring(argv[i]);
      }
    }
    LocalFree(argv);
  }
  // Registers the list view class, without which CreateNatives and CreateOpenDialog could not
  // create their lists.
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_LISTVIEW_CLASSES};
  InitCommonControlsEx(&controls);
  Vep0InitCore();
  Vep0InitEngine();
  Vep0InitImage();
  Vep0InitInter();
  Vep0ConfigEngine(0, 1);
  g_engine = Vep0CreateObj(VEP_TYPE_ENGINE);
  // Must precede CreateSkinned, which names its skins by file name alone.
  vep::SetSkinFolder(g_engine, BinFile(L"UI").c_str());

  WNDCLASSW wc{};
  wc.lpfnWndProc = WindowProc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.lpszClassName = L"RemoteTestWindow";
  RegisterClassW(&wc);

  g_main = CreateSkinned(L"remotetest_main.aui", nullptr, 20, 20, &g_mainRoot);
  if (!g_mainRoot) {
    wchar_t error[512] = L"";
    VepTestLastLoadError(error, 512);
    fwprintf(stderr, L"remotetest_main.aui: %ls\n", error);
    return 2;
  }
  const char* mainElements[] = {"butn_count", "listbox_colours", "chck_flag",   "butn_dialog",
                                "butn_busy",  "mece_rename",     "mece_remove", "cata_files",
                                "mece_link",  "vscrl_level",     "butn_ask"};
  // The count must match the array above; a name added there needs a higher number here.
  BindAll(g_mainRoot, &OnMainEvent, mainElements, 11);
  CreateNatives();
  // What the program's own code sees of its environment: the remote mode's variable
  // is not among it.
  wchar_t greeting[128] = L"", remote[128] = L"-";
  // A variable that is not set leaves its buffer as initialised, so "-" in the last part of
  // "view_env" means that the remote variable is absent.
  GetEnvironmentVariableW(L"REMOTETEST_GREETING", greeting, 128);
  GetEnvironmentVariableW(L"VEP_TEST_REMOTE", remote, 128);
  SetText(g_mainRoot, "view_env", std::wstring(greeting) + L"|" + arguments + L"|" + remote);

  if (g_openDialog)
    CreateOpenDialog();

  MSG m;
  while (GetMessageW(&m, nullptr, 0, 0) > 0) {
    TranslateMessage(&m);
    DispatchMessageW(&m);
  }
  // The engine object goes first, then the parts of the framework in the reverse of their start
  // order.
  Vep0Release(g_engine);
  Vep0UninitInter();
  Vep0UninitImage();
  Vep0UninitEngine();
  Vep0UninitCore();
  return static_cast<int>(m.wParam);
}
