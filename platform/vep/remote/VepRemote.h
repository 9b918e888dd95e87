// Client of the framework's remote test mode, for end-to-end tests: it starts a
// program with the variable that turns the mode on (its own pipe name per start),
// connects to the pipe its VepCore.dll serves, and drives the program's skinned
// windows by skin and element name from the test's process.
//
//   vepremote::RemoteProgram app;
//   app.Start({L"P:\\uVelmora.exe"});
//   vepremote::Window main = app.WaitSkinWindow(L"HVMainFrame.aui");
//   app.Click(main, "butn_options");              // returns once the click was handled
//   vepremote::Window options = app.WaitSkinWindow(L"options.aui");
//   EXPECT_EQ(app.ListItemText(options, 1001, 0, 0), L"C:");  // native list by control id
//   app.Click(options, "butn_cancel");
//   app.WaitWindowGone(options);
//   app.Stop();                                   // WM_CLOSE, then terminate after a time-out
//
// Every call waits with a time-out and throws RemoteError with a message that names
// the call, the skin and the element, for a missing window or element, a refusal, a
// thread that did not answer, or a program that ended. A command that posts input
// (click, hover, choose, drag, close, list selection) returns once that input has
// been dispatched by the program, or once the nested loop it opened (a modal
// dialog) has begun dispatching; a reply to such a command therefore sees its effects
// unless the program defers them to a worker.
//
// A modal dialog's or message box's own loop answers the commands like the main
// loop does (they reach the window's thread as sent messages), so a test drives a
// dialog opened by a click the same way; no script needs to be queued into it.
// Native top-level windows (message boxes, common dialogs) are found with
// WaitNativeWindow and driven by control id.
//
// One thread at a time per RemoteProgram.
#pragma once

#include "RemoteProtocol.h"

#include <windows.h>

#include <owners/HandleOwners.h>

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace vepremote {

class RemoteError : public std::runtime_error {
 public:
  RemoteError(int status, const std::string& message) : std::runtime_error(message), status_(status) {}
  // A vepremote::Status of RemoteProtocol.h; -1 for failures of the client itself
  // (start, connection, the program ending).
  int Status() const { return status_; }

 private:
  int status_;
};

struct LaunchOptions {
  LaunchOptions(std::wstring programPath = std::wstring()) : program(std::move(programPath)) {}
  std::wstring program;    // the .exe
  std::wstring arguments;  // appended to the quoted program path
  // Added to (or replacing in) the test's own environment.
  std::vector<std::pair<std::wstring, std::wstring>> environment;
  std::wstring folder;  // current folder of the program; empty: the test's
  // When given, what the program writes to its output and its error stream
  // both go there (a file or pipe of the caller's); without, the program has
  // the streams the system gives it.
  HANDLE output = nullptr;
  DWORD startTimeoutMs = 20000;  // until the program serves its pipe
};

// A skinned window of the program.
struct Window {
  uint64_t handle = 0;
  std::wstring skin;
  explicit operator bool() const { return handle != 0; }
};

struct WindowInfo {
  Window window;
  bool visible;
};

// A shown native top-level window of the program (a message box, a common dialog).
struct NativeWindowInfo {
  Window window;  // its skin is the class and title, for messages
  std::wstring className, title;
};

struct NativeChild {
  int id;
  std::wstring className, text;
  bool visible;
};

// Where ListClickRow clicks a row.
enum class RowPart { Label, CheckBox, DoubleClickLabel };

// A native child window of a skinned window: by control id, or by the name of the
// element it lies over (the area element hosting a list view, an edit element).
struct NativeRef {
  NativeRef(int controlId) : id(controlId) {}
  NativeRef(const char* elementName) : element(elementName) {}
  NativeRef(const std::string& elementName) : element(elementName) {}
  int id = 0;
  std::string element;
};

class RemoteProgram {
 public:
  RemoteProgram();
  ~RemoteProgram();  // ends a program still running (Stop)
  RemoteProgram(const RemoteProgram&) = delete;
  RemoteProgram& operator=(const RemoteProgram&) = delete;

  // ---- the process
  // Starts the program and waits until it serves its pipe.
  void Start(const LaunchOptions& options);
  DWORD ProcessId() const { return processId_; }
  HANDLE Process() const { return process_.Get(); }
  bool IsRunning() const;
  // Waits for the program to end by itself; true when it did within the time.
  bool WaitExit(DWORD timeoutMs);
  DWORD ExitCode() const;  // STILL_ACTIVE while it runs; kept after Stop
  // Asks every shown top-level window of the program to close; terminates the
  // program when it has not ended after closeTimeoutMs. True when it ended by itself.
  bool Stop(DWORD closeTimeoutMs = 5000);

  // How long the program may take for each command (default 5000 ms).
  void SetCommandTimeout(DWORD ms) { commandTimeoutMs_ = ms; }

  // ---- windows
  std::vector<WindowInfo> Windows();
  // The most recent window of the skin (its bare file name, any case); empty when none.
  Window FindSkinWindow(const std::wstring& skin);
  // Waits until a window of the skin exists (and is shown, with mustBeVisible) and has
  // been laid out. Throws after the time-out, naming the windows that are open.
  Window WaitSkinWindow(const std::wstring& skin, DWORD timeoutMs = 10000, bool mustBeVisible = true);
  // Waits until the window is destroyed or hidden, or the program has ended.
  void WaitWindowGone(const Window& window, DWORD timeoutMs = 10000);
  bool WindowExists(const Window& window);
  bool WindowVisible(const Window& window);
  bool WindowEnabled(const Window& window);  // a window under a modal dialog is not
  // Posts WM_CLOSE to the window and lets it be handled.
  void CloseWindow(const Window& window);
  // Draws the window into a 24-bit BMP file (a path the program can write).
  void RenderWindow(const Window& window, const std::wstring& bmpPath);

  // ---- elements
  void Click(const Window& window, const std::string& element);
  void RightClick(const Window& window, const std::string& element);
  void Hover(const Window& window, const std::string& element);
  void SetEditText(const Window& window, const std::string& element, const std::wstring& text);
  void ChooseRow(const Window& window, const std::string& element, int row);
  void ChooseMenuItem(const Window& window, const std::string& menu, const std::string& item);
  void DragScroll(const Window& window, const std::string& element, int position);
  std::wstring GetText(const Window& window, const std::string& element);
  bool IsVisible(const Window& window, const std::string& element);  // itself and its ancestors
  bool IsEnabled(const Window& window, const std::string& element);
  int GetCheck(const Window& window, const std::string& element);  // radio buttons: 1 selected
  // Polls the element's text until it is the expected one; false after the time-out.
  bool WaitForText(const Window& window, const std::string& element, const std::wstring& expected,
                   DWORD timeoutMs = 5000);

  // ---- native child windows
  std::wstring NativeText(const Window& window, const NativeRef& control);
  int ListCount(const Window& window, const NativeRef& list);
  std::wstring ListItemText(const Window& window, const NativeRef& list, int row, int column = 0);
  // Selects only this row (-1: none), as a click on it would, with the notifications.
  void ListSelectRow(const Window& window, const NativeRef& list, int row);
  std::vector<int> ListSelection(const Window& window, const NativeRef& list);
  void ListSetCheck(const Window& window, const NativeRef& list, int row, bool checked);
  bool ListGetCheck(const Window& window, const NativeRef& list, int row);
  // Posts a real click on the row (as the pointer would, through the list's own
  // handling and any subclass): on its label, its check box, or a double click.
  void ListClickRow(const Window& window, const NativeRef& list, int row, RowPart part = RowPart::Label);
  void NativeSetText(const Window& window, const NativeRef& control, const std::wstring& text);

  // ---- native top-level windows (a message box: class "#32770", its text is child
  // 65535, its buttons IDOK, IDYES, ...). Their thread must also own a skinned window.
  std::vector<NativeWindowInfo> NativeWindows();
  // Waits for a shown one of the class and the exact title (an empty one matches any).
  Window WaitNativeWindow(const std::wstring& className, const std::wstring& title, DWORD timeoutMs = 10000);
  std::vector<NativeChild> NativeChildren(const Window& window);
  // Clicks the button child (BM_CLICK).
  void NativeClick(const Window& window, int controlId);

  // Polls the condition every 20 ms; false when it is still false after the time-out.
  static bool WaitUntil(const std::function<bool()>& condition, DWORD timeoutMs);

 private:
  struct Call;
  struct Answer {
    int64_t value;
    std::string text;
  };
  Answer Send(Call& call);
  void Connect(DWORD timeoutMs);
  bool ReadSome(DWORD timeoutMs);
  void Disconnect();
  [[noreturn]] void ThrowEnded(const std::string& doing, DWORD error = 0);

  CHandle process_;
  DWORD processId_ = 0;
  DWORD lastExitCode_ = 0;
  CHandle job_;
  CFileHandle pipe_;
  CHandle ioEvent_;
  std::wstring pipeName_;
  std::wstring programName_;
  std::string received_;  // bytes read but not yet taken as a reply
  uint32_t seq_ = 0;
  DWORD commandTimeoutMs_ = 5000;
};

}  // namespace vepremote
