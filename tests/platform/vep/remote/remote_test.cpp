// The remote test mode from another process: the target program (RemoteTarget.cpp)
// is started through the client and driven by element name; what its handlers saw
// is read back from its text elements.
#include <gtest/gtest.h>

#include <VepRemote.h>

#include <aclapi.h>

#include <algorithm>
#include <fstream>
#include <functional>

#include "../../../common/TestFiles.h"
#include "../../../common/TestWaits.h"

using vepremote::RemoteError;
using vepremote::RemoteProgram;
using vepremote::Window;

namespace {

// Starts the target program, acts on it from outside and compares the text its handlers wrote with
// what the action should cause. The RemoteTest fixture gives each test its own running program;
// the RemoteStartTest cases launch their own because they vary arguments, environment or output.
// The tests in namespace pipe bypass the client: RawTarget starts the process, Connect opens its
// pipe, and WriteFrame and ReadReply exchange frames, with Ping telling by process id which target
// answered. Element names, control ids and expected texts must agree with RemoteTarget.cpp, since
// nothing checks them at compile time.
std::wstring TargetPath() { return BinFile(L"vep_remote_target.exe"); }

const wchar_t* kMain = L"remotetest_main.aui";
const wchar_t* kDialog = L"remotetest_dialog.aui";
// The same numbers as kFilesListId and kNoteEditId in the target; changing one side alone makes
// the control lookups fail.
constexpr int kFilesList = 1001;
constexpr int kNoteEdit = 1002;

// The status of the RemoteError the call throws; -2 when it throws none.
int StatusOf(const std::function<void()>& call, std::string* message = nullptr)
{
  // Only RemoteError is turned into a status. Any other exception passes on and fails the test,
  // and message is left untouched when nothing is thrown.
  try {
    call();
  } catch (const RemoteError& e) {
    if (message)
      *message = e.what();
    return e.Status();
  }
  // Kept apart from -1, which is the status the tests below expect when there is no running
  // program.
  return -2;
}

// GoogleTest builds a new fixture for each test, so every test meets a fresh process with its
// counter at zero and no row selected.
class RemoteTest : public ::testing::Test {
 protected:
  void SetUp() override
  {
    m_app.Start(vepremote::LaunchOptions(TargetPath()));
    m_main = m_app.WaitSkinWindow(kMain);
    // A fatal failure in SetUp keeps the test body from running with a window that was never
    // found.
    ASSERT_TRUE(m_main);
  }

  RemoteProgram m_app;
  Window m_main;
};

TEST_F(RemoteTest, ClicksReachTheHandlersBeforeTheCallReturns)
{
  // The target writes this element only after a click, so the first "0" is the text the skin
  // starts with.
  EXPECT_EQ(m_app.GetText(m_main, "view_count"), L"0");
  for (int i = 1; i <= 3; ++i) {
    m_app.Click(m_main, "butn_count");
    // No polling: the click has been handled when Click returns.
    EXPECT_EQ(m_app.GetText(m_main, "view_count"), std::to_wstring(i));
  }
}

TEST_F(RemoteTest, EveryKindOfElementIsDriven)
{
  struct Case {
    const char* what;
    std::function<void()> act;
    const char* shown;  // the element the handler writes to
    std::wstring expected;
  };
  // The first text mixes umlauts, quotes and a tab, so a wrong encoding or escaping on the way
  // would show. Its edit has no handler in the target, so that case reads the edit itself; the
  // others read what a handler wrote. The lambdas refer to the fixture's members and are valid
  // only during the test.
  const Case cases[] = {
      {"edit text", [&] { m_app.SetEditText(m_main, "edit_name", L"Grüße, \"x\"\ty"); }, "edit_name",
       L"Grüße, \"x\"\ty"},
      {"list row", [&] { m_app.ChooseRow(m_main, "listbox_colours", 2); }, "view_colour", L"row 2: blue"},
      {"check box", [&] { m_app.Click(m_main, "chck_flag"); }, "view_flag", L"on"},
      {"menu item", [&] { m_app.ChooseMenuItem(m_main, "menu_actions", "mece_remove"); }, "view_menu", L"remove"},
      {"left click on an item", [&] { m_app.Click(m_main, "mece_link"); }, "view_link", L"left"},
      {"right click on an item", [&] { m_app.RightClick(m_main, "mece_link"); }, "view_link", L"right"},
      {"hover", [&] { m_app.Hover(m_main, "butn_dialog"); }, "view_dialog", L"hovered"},
      {"scroll drag", [&] { m_app.DragScroll(m_main, "vscrl_level", 6); }, "view_level", L"level 6"},
      {"native edit text", [&] { m_app.NativeSetText(m_main, kNoteEdit, L"typed"); }, "view_answer", L"note: typed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.act();
    EXPECT_EQ(m_app.GetText(m_main, c.shown), c.expected);
  }
  EXPECT_EQ(m_app.NativeText(m_main, "edit_name"), L"Grüße, \"x\"\ty") << "the edit window itself has it";
  // Asks the element for its state, where the loop above only saw the text written by the handler.
  EXPECT_EQ(m_app.GetCheck(m_main, "chck_flag"), 1);
  EXPECT_TRUE(m_app.IsVisible(m_main, "butn_count"));
  EXPECT_FALSE(m_app.IsVisible(m_main, "butn_hidden"));
  EXPECT_TRUE(m_app.IsEnabled(m_main, "butn_count"));
}

TEST_F(RemoteTest, ModalDialogsNestedLoopAnswers)
{
  struct Case {
    const char* what;
    bool viaOk;
    std::wstring expected;
  };
  // Both cases type 42, yet the second expects "cancelled": OnDialogEvent copies the text only on
  // OK, so closing drops it. Running both in one program also shows that the dialog can be opened
  // again.
  const Case cases[] = {{"OK", true, L"ok: 42"}, {"closed", false, L"cancelled"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Returns while the click's handler runs the dialog's loop.
    m_app.Click(m_main, "butn_dialog");
    // Click may return before the dialog exists, so the window has to be waited for.
    Window dialog = m_app.WaitSkinWindow(kDialog, 5000);
    // RunDialog disables the main window for as long as its loop runs.
    EXPECT_FALSE(m_app.WindowEnabled(m_main));
    // The main window's thread is inside the dialog's loop and still answers.
    EXPECT_EQ(m_app.GetText(m_main, "view_count"), L"0");
    m_app.SetEditText(dialog, "edit_answer", L"42");
    if (c.viaOk) {
      m_app.Click(dialog, "butn_ok");
    } else {
      m_app.CloseWindow(dialog);
    }
    EXPECT_FALSE(m_app.WindowExists(dialog));
    EXPECT_FALSE(m_app.FindSkinWindow(kDialog));
    // RunDialog writes this text after its loop has ended. Reading it without a wait therefore
    // also checks that the outer click handler has got past the loop.
    EXPECT_EQ(m_app.GetText(m_main, "view_dialog"), c.expected);
    EXPECT_TRUE(m_app.WindowEnabled(m_main));
  }
}

TEST_F(RemoteTest, NativeListViewRowsAreReadSelectedAndChecked)
{
  EXPECT_EQ(m_app.ListCount(m_main, kFilesList), 3);
  EXPECT_EQ(m_app.ListCount(m_main, "cata_files"), 3) << "found by the element it lies over";
  struct Cell {
    int row, column;
    const wchar_t* text;
  };
  // Column 0 is the name and column 1 the size, so row 2, column 1 is "300 KB". The cells cover
  // all three rows and both columns.
  for (const Cell& c :
       {Cell{0, 0, L"alpha.txt"}, Cell{1, 0, L"beta.doc"}, Cell{2, 1, L"300 KB"}, Cell{0, 1, L"1 KB"}}) {
    EXPECT_EQ(m_app.ListItemText(m_main, kFilesList, c.row, c.column), c.text) << c.row << "," << c.column;
  }

  // The selection raises LVN_ITEMCHANGED in the target, where ShowFilesState copies the row's name
  // into the edit; the next checks follow that path.
  m_app.ListSelectRow(m_main, kFilesList, 1);
  EXPECT_EQ(m_app.ListSelection(m_main, kFilesList), std::vector<int>{1});
  // The program's notification handler ran: it wrote the row into its native edit.
  EXPECT_EQ(m_app.NativeText(m_main, kNoteEdit), L"beta.doc");
  EXPECT_EQ(m_app.NativeText(m_main, "cata_note"), L"beta.doc");
  m_app.ListSelectRow(m_main, kFilesList, 2);
  EXPECT_EQ(m_app.ListSelection(m_main, kFilesList), std::vector<int>{2}) << "a click selects only its row";

  m_app.ListSetCheck(m_main, kFilesList, 0, true);
  m_app.ListSetCheck(m_main, "cata_files", 2, true);
  EXPECT_TRUE(m_app.ListGetCheck(m_main, kFilesList, 0));
  EXPECT_FALSE(m_app.ListGetCheck(m_main, kFilesList, 1));
  EXPECT_TRUE(m_app.ListGetCheck(m_main, kFilesList, 2));
  // Built by the target from its own view of the list, so it confirms the client's answers
  // independently. Row 1 was selected earlier and no longer appears.
  EXPECT_EQ(m_app.GetText(m_main, "view_files"), L"selected: 2; checked: 0,2");
  m_app.ListSetCheck(m_main, kFilesList, 0, false);
  EXPECT_FALSE(m_app.ListGetCheck(m_main, kFilesList, 0));
  // Here -1 clears the selection, whereas ListSetCheck refuses -1 as a row.
  m_app.ListSelectRow(m_main, kFilesList, -1);
  EXPECT_TRUE(m_app.ListSelection(m_main, kFilesList).empty());
}

TEST_F(RemoteTest, RealClicksOnListRowsGoThroughTheListsOwnHandling)
{
  // A click on the check box part must tick row 1 and leave row 0 alone; the label click that
  // follows selects row 2 without changing the tick, hence "selected: 2; checked: 1".
  m_app.ListClickRow(m_main, kFilesList, 1, vepremote::RowPart::CheckBox);
  EXPECT_TRUE(m_app.ListGetCheck(m_main, kFilesList, 1));
  EXPECT_FALSE(m_app.ListGetCheck(m_main, kFilesList, 0));
  m_app.ListClickRow(m_main, kFilesList, 2, vepremote::RowPart::Label);
  EXPECT_EQ(m_app.ListSelection(m_main, kFilesList), std::vector<int>{2});
  EXPECT_EQ(m_app.GetText(m_main, "view_files"), L"selected: 2; checked: 1");
  // Selecting row 0 first puts "note: alpha.txt" into "view_answer" through the native edit.
  // NM_DBLCLK comes later and overwrites it, so "opened 0" also depends on that order.
  m_app.ListClickRow(m_main, "cata_files", 0, vepremote::RowPart::DoubleClickLabel);
  EXPECT_EQ(m_app.GetText(m_main, "view_answer"), L"opened 0");
}

TEST_F(RemoteTest, NativeMessageBoxIsReadAndAnswered)
{
  struct Case {
    int button;
    const wchar_t* shown;
  };
  // Each round opens a new box in the same program, so the second one also shows that the first
  // was properly ended.
  for (const Case& c : {Case{IDYES, L"yes"}, Case{IDNO, L"no"}}) {
    SCOPED_TRACE(c.button);
    // Returns while the click's handler is inside the message box's loop.
    m_app.Click(m_main, "butn_ask");
    // #32770 is the system's dialog class, which message boxes use; the title is the one the
    // target passes to MessageBoxW.
    Window box = m_app.WaitNativeWindow(L"#32770", L"Question", 5000);
    // The control with id 0xFFFF is the static text that holds the question.
    EXPECT_EQ(m_app.NativeText(box, 0xFFFF), L"Remove the file?");
    bool hasButton = false;
    for (const vepremote::NativeChild& child : m_app.NativeChildren(box)) {
      // Window class names ignore case, so the comparison does too. The button counts only when it
      // is visible as well.
      if (child.id == c.button && lstrcmpiW(child.className.c_str(), L"Button") == 0)
        hasButton = child.visible;
    }
    EXPECT_TRUE(hasButton);
    m_app.NativeClick(box, c.button);
    EXPECT_EQ(m_app.GetText(m_main, "view_answer"), c.shown);
    // The box must be gone by now; the target's list and edit are children of the main window and
    // do not count as windows here.
    EXPECT_TRUE(m_app.NativeWindows().empty());
  }
}

TEST_F(RemoteTest, WhatIsMissingOrRefusedIsAnErrorNamingIt)
{
  struct Case {
    const char* what;
    std::function<void()> call;
    int status;
    const char* mentions;
  };
  Window gone;
  // A made-up handle with a skin name that is not loaded, so neither can lead to a window.
  gone.handle = 12345;
  gone.skin = L"gone.aui";
  // Each case gives a call, the status it must end with and a part of the message that names the
  // culprit. The index cases use the first value outside the range: the colour list and the file
  // list have rows 0 to 2, the file list columns 0 and 1. For a missing skinned window the message
  // must list what is open, so the main skin's name is expected there.
  const Case cases[] = {
      {"missing element", [&] { m_app.Click(m_main, "butn_missing"); }, vepremote::kNoElement, "butn_missing"},
      {"missing element text", [&] { m_app.GetText(m_main, "view_missing"); }, vepremote::kNoElement, "view_missing"},
      {"hidden element", [&] { m_app.Click(m_main, "butn_hidden"); }, vepremote::kRefused, "hidden"},
      {"row of a button", [&] { m_app.ChooseRow(m_main, "butn_count", 0); }, vepremote::kRefused, "butn_count"},
      {"row out of range", [&] { m_app.ChooseRow(m_main, "listbox_colours", 3); }, vepremote::kRefused, "row 3"},
      {"missing menu item", [&] { m_app.ChooseMenuItem(m_main, "menu_actions", "mece_nothing"); },
       vepremote::kNoElement, "mece_nothing"},
      {"text into a button", [&] { m_app.SetEditText(m_main, "butn_count", L"x"); }, vepremote::kRefused, "edit"},
      {"no such window", [&] { m_app.Click(gone, "butn_count"); }, vepremote::kNoWindow, "remotetest_main.aui"},
      {"window that never comes", [&] { m_app.WaitSkinWindow(L"never.aui", 300); }, vepremote::kNoWindow,
       "open: remotetest_main.aui"},
      {"missing control", [&] { m_app.ListCount(m_main, 4242); }, vepremote::kNoElement, "control 4242"},
      {"edit taken for a list", [&] { m_app.ListCount(m_main, kNoteEdit); }, vepremote::kRefused, "not a list view"},
      {"list row out of range", [&] { m_app.ListItemText(m_main, kFilesList, 3, 0); }, vepremote::kRefused, "no row 3"},
      {"list column out of range", [&] { m_app.ListItemText(m_main, kFilesList, 0, 2); }, vepremote::kRefused,
       "no column 2"},
      {"check of a row out of range", [&] { m_app.ListSetCheck(m_main, kFilesList, -1, true); }, vepremote::kRefused,
       "no row -1"},
      {"native window that never comes", [&] { m_app.WaitNativeWindow(L"#32770", L"Nothing", 300); },
       vepremote::kNoWindow, "no native window of class #32770"},
      {"click on a missing control", [&] { m_app.NativeClick(m_main, 4242); }, vepremote::kNoElement, "control 4242"},
      {"click on an edit", [&] { m_app.NativeClick(m_main, kNoteEdit); }, vepremote::kRefused, "not a button"},
      {"picture into no folder", [&] { m_app.RenderWindow(m_main, L"Q:\\none\\x.bmp"); }, vepremote::kFailed, "x.bmp"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string message;
    // The message is streamed on failure because the status alone does not tell which part of the
    // call went wrong.
    EXPECT_EQ(StatusOf(c.call, &message), c.status) << message;
    EXPECT_NE(message.find(c.mentions), std::string::npos) << message;
  }
  // Nothing of it reached the program, and the connection still works.
  EXPECT_EQ(m_app.GetText(m_main, "view_count"), L"0");
}

// The handler sleeps for 3000 ms and the limit is 500 ms, so the click must time out while the
// target is still asleep.
TEST_F(RemoteTest, BusyThreadIsATimeOutAndTheConnectionRecovers)
{
  m_app.SetCommandTimeout(500);
  std::string message;
  EXPECT_EQ(StatusOf([&] { m_app.Click(m_main, "butn_busy"); }, &message), vepremote::kTimeout) << message;
  EXPECT_NE(message.find("did not answer"), std::string::npos) << message;
  // About 2500 ms of the sleep are left at this point. The longer limit lets the next click wait
  // them out, and a count of 1 shows that it was handled exactly once.
  m_app.SetCommandTimeout(10000);
  m_app.Click(m_main, "butn_count");
  EXPECT_EQ(m_app.GetText(m_main, "view_count"), L"1");
}

TEST_F(RemoteTest, RendersTheWindowIntoABitmap)
{
  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  // The process id keeps test runs side by side from writing to the same picture.
  const std::wstring path = std::wstring(temp) + L"remote-" + std::to_wstring(GetCurrentProcessId()) + L".bmp";
  m_app.RenderWindow(m_main, path);
  std::ifstream in(path.c_str(), std::ios::binary);
  // Fatal, because the headers read below would stay zeroed without a file.
  ASSERT_TRUE(in) << "no picture written";
  BITMAPFILEHEADER file{};
  BITMAPINFOHEADER info{};
  in.read(reinterpret_cast<char*>(&file), sizeof file);
  in.read(reinterpret_cast<char*>(&info), sizeof info);
  // The bytes "BM" that open a bitmap file, read as a little-endian word.
  EXPECT_EQ(file.bfType, 0x4D42);
  EXPECT_EQ(info.biWidth, 420);
  // The sign matters: a positive height means that the rows are stored from the bottom up.
  EXPECT_EQ(info.biHeight, 360);
  // Closed first, because Windows does not delete a file while a stream holds it open without
  // delete sharing.
  in.close();
  DeleteFileW(path.c_str());
}

TEST_F(RemoteTest, ProgramEndsWhenTheClientEndsIt)
{
  const HANDLE process = m_app.Process();
  HANDLE watch = nullptr;
  // A handle of the test's own, so the process can still be waited on after Stop, whatever the
  // client does with its handle. SYNCHRONIZE is the only right a wait needs.
  DuplicateHandle(GetCurrentProcess(), process, GetCurrentProcess(), &watch, SYNCHRONIZE, FALSE, 0);
  EXPECT_TRUE(m_app.Stop(5000)) << "the main window closes on WM_CLOSE";
  EXPECT_EQ(m_app.ExitCode(), 0u);
  // With a wait of zero this passes only if the process has already ended when Stop returns.
  EXPECT_EQ(WaitForSingleObject(watch, 0), WAIT_OBJECT_0);
  CloseHandle(watch);
  std::string message;
  EXPECT_EQ(StatusOf([&] { m_app.GetText(m_main, "view_count"); }, &message), -1);
  EXPECT_NE(message.find("no program"), std::string::npos) << message;
}

TEST_F(RemoteTest, ProgramThatEndsItselfIsReportedOnTheNextCall)
{
  m_app.CloseWindow(m_main);
  // The window and its process vanish together here, so the wait has to accept a lost program as
  // success.
  m_app.WaitWindowGone(m_main, 5000);  // gone with its program, not an error
  EXPECT_TRUE(m_app.WaitExit(5000));
  std::string message;
  EXPECT_EQ(StatusOf([&] { m_app.GetText(m_main, "view_count"); }, &message), -1);
  // Unlike after Stop, the client did not end the program, so the message must say that it ended
  // and with which code: 0, as no --exit-code was given.
  EXPECT_NE(message.find("ended (exit code 0)"), std::string::npos) << message;
}

// ---------------------------------------------------------------------------------
// Starting.

TEST(RemoteStartTest, ArgumentsAndEnvironmentReachTheProgramButNotTheRemoteVariable)
{
  RemoteProgram app;
  vepremote::LaunchOptions options(TargetPath());
  // The target splits this into two arguments, first and second part without its quotes, and joins
  // them again with a blank.
  options.arguments = L"first \"second part\"";
  options.environment = {{L"REMOTETEST_GREETING", L"hello"}};
  app.Start(options);
  Window main = app.WaitSkinWindow(kMain);
  // The three parts are the greeting, the joined arguments and the remote variable. The last one
  // stays "-" because the target's code must not find that variable in its environment.
  EXPECT_EQ(app.GetText(main, "view_env"), L"hello|first second part|-");
}

TEST(RemoteStartTest, BothStreamsOfTheProgramGoToTheOutputGivenAndNothingElse)
{
  wchar_t folder[MAX_PATH] = L"";
  ASSERT_GT(GetTempPathW(MAX_PATH, folder), 0u);
  const std::wstring path =
      std::wstring(folder) + L"remote-streams-" + std::to_wstring(GetCurrentProcessId()) + L".txt";
  {
    // The handle is created as not inheritable, so the target's output reaches the file only if
    // the client passes it on by its own means.
    SECURITY_ATTRIBUTES attributes{sizeof attributes, nullptr, FALSE};
    CFileHandle file(CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &attributes,
                                 CREATE_ALWAYS, 0, nullptr));
    ASSERT_TRUE(file.IsOpen());
    RemoteProgram app;
    vepremote::LaunchOptions options(TargetPath());
    options.arguments = L"--say hello";
    options.output = file.Get();
    app.Start(options);
    // The target prints while reading its arguments, before it makes a window, so both lines are
    // written once the window is found.
    app.WaitSkinWindow(kMain);
    app.Stop();
  }
  std::string text;
  {
    // This open shares reading only and fails while a handle with write access is open. The block
    // above must have ended first, closing the file and destroying the client.
    CFileHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(file.IsOpen());
    char buffer[4096];
    DWORD read = 0;
    ASSERT_TRUE(ReadFile(file.Get(), buffer, sizeof buffer, &read, nullptr));
    text.assign(buffer, read);
  }
  DeleteFileW(path.c_str());
  // The C runtime's text mode writes line ends as CR LF; dropping the CR lets the comparison use
  // plain newlines.
  text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
  // Compared as a whole, so any further output, such as a diagnostic line, would fail here. The
  // order rests on the target flushing stdout before stderr.
  EXPECT_EQ(text, "hello on the output stream\nhello on the error stream\n");
}

TEST(RemoteStartTest, TwoProgramsEachOnItsOwnPipe)
{
  RemoteProgram one, two;
  one.Start(vepremote::LaunchOptions(TargetPath()));
  two.Start(vepremote::LaunchOptions(TargetPath()));
  EXPECT_NE(one.ProcessId(), two.ProcessId());
  Window mainOne = one.WaitSkinWindow(kMain);
  Window mainTwo = two.WaitSkinWindow(kMain);
  // Two clicks on one program and one on the other give different counts, so a command sent to the
  // wrong pipe would show in both.
  one.Click(mainOne, "butn_count");
  one.Click(mainOne, "butn_count");
  two.Click(mainTwo, "butn_count");
  EXPECT_EQ(one.GetText(mainOne, "view_count"), L"2");
  EXPECT_EQ(two.GetText(mainTwo, "view_count"), L"1");
}

TEST(RemoteStartTest, ProgramThatRefusesToCloseIsTerminated)
{
  RemoteProgram app;
  vepremote::LaunchOptions options(TargetPath());
  options.arguments = L"--refuse-close";
  app.Start(options);
  app.WaitSkinWindow(kMain);
  // The target swallows WM_CLOSE, so Stop has to use up its 1000 ms and end the process itself;
  // false reports that.
  EXPECT_FALSE(app.Stop(1000));
  // A program that closes normally without --exit-code ends with 0, so 1 can only come from the
  // forced end.
  EXPECT_EQ(app.ExitCode(), 1u);
  EXPECT_FALSE(app.IsRunning());
}

TEST(RemoteStartTest, ExitCodeAfterWaitExitIsTheProgramsOwn)
{
  RemoteProgram app;
  vepremote::LaunchOptions options(TargetPath());
  // The number travels from g_exitCode through PostQuitMessage into the wParam of WM_QUIT and out
  // of main.
  options.arguments = L"--exit-code 7";
  app.Start(options);
  Window main = app.WaitSkinWindow(kMain);
  app.CloseWindow(main);
  ASSERT_TRUE(app.WaitExit(10000));
  EXPECT_FALSE(app.IsRunning());
  EXPECT_EQ(app.ExitCode(), 7u);
  // Stop finds nothing left to end and must not replace the code already recorded.
  app.Stop();
  EXPECT_EQ(app.ExitCode(), 7u) << "kept after Stop";
}

TEST(RemoteStartTest, NativeClickByIdPressesTheButtonOfThatId)
{
  RemoteProgram app;
  vepremote::LaunchOptions options(TargetPath());
  options.arguments = L"--open-dialog";
  app.Start(options);
  Window main = app.WaitSkinWindow(kMain);
  Window open = app.WaitNativeWindow(L"#32770", L"Open", 5000);
  int lists = 0, buttons = 0;
  for (const vepremote::NativeChild& child : app.NativeChildren(open)) {
    if (child.id != IDOK)
      continue;
    // lstrcmpiW returns 0 for equal names, so each comparison adds one for a match. The
    // precondition is one list and one button sharing the id; otherwise the click below would
    // prove nothing.
    lists += lstrcmpiW(child.className.c_str(), L"SysListView32") == 0;
    buttons += lstrcmpiW(child.className.c_str(), L"Button") == 0;
  }
  ASSERT_EQ(lists, 1) << "a list view of the same id comes first";
  ASSERT_EQ(buttons, 1);
  // Only the button makes the dialog receive WM_COMMAND with its window in lParam, so a click sent
  // to the list would leave "view_answer" without this text.
  app.NativeClick(open, IDOK);
  EXPECT_EQ(app.GetText(main, "view_answer"), L"open pressed");
}

TEST(RemoteStartTest, StartFailuresAreErrors)
{
  struct Case {
    const char* what;
    std::wstring program, arguments;
    const char* mentions;
  };
  // The first program cannot be created at all. The second starts but exits before a framework
  // could answer, and its exit code of 7 must turn up in the message.
  const Case cases[] = {
      {"no such program", BinFile(L"no_such_program.exe"), L"", "could not start"},
      {"a program without the framework", L"C:\\windows\\system32\\cmd.exe", L"/c exit 7", "ended with exit code 7"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RemoteProgram app;
    vepremote::LaunchOptions options(c.program);
    options.arguments = c.arguments;
    // Limits the wait for a program that never answers; one that ends early should be reported by
    // its exit code rather than by this limit.
    options.startTimeoutMs = 10000;
    std::string message;
    EXPECT_EQ(StatusOf([&] { app.Start(options); }, &message), -1);
    EXPECT_NE(message.find(c.mentions), std::string::npos) << message;
    EXPECT_FALSE(app.IsRunning());
  }
}

}  // namespace

// ---------------------------------------------------------------------------------
// The pipe itself, spoken to without the client.

namespace pipe {

// The target started with the variable set to this value, not waited for.
class RawTarget {
 public:
  explicit RawTarget(const std::wstring& variable)
  {
    // CreateProcessW below gets no environment block, so the child inherits this process's
    // variables. The variable is set just for that call and removed right after it, or later
    // children would inherit it too.
    SetEnvironmentVariableW(vepremote::kRemoteVariable, variable.c_str());
    // CreateProcessW may write into its command line, so it needs a buffer of its own; the quotes
    // keep a path with blanks in one piece.
    std::wstring command = L"\"" + TargetPath() + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    m_started = CreateProcessW(TargetPath().c_str(), &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                               &startup, &m_info) != FALSE;
    SetEnvironmentVariableW(vepremote::kRemoteVariable, nullptr);
    if (m_started)
      CloseHandle(m_info.hThread);
  }
  ~RawTarget()
  {
    if (!m_started)
      return;
    // TerminateProcess only starts the end of the process. The wait lets it finish, and give up
    // its pipe name, before the next test goes on.
    TerminateProcess(m_info.hProcess, 0);
    WaitForSingleObject(m_info.hProcess, 5000);
    CloseHandle(m_info.hProcess);
  }
  bool Started() const { return m_started; }
  DWORD Id() const { return m_info.dwProcessId; }
  // A zero wait times out only while the process lives. If the start failed the handle is null,
  // the wait fails and the answer is false.
  bool Running() const { return WaitForSingleObject(m_info.hProcess, 0) == WAIT_TIMEOUT; }
  // Waits until the target shows a window of its own: by then the framework,
  // which decides when it is loaded, has taken the pipe or left it.
  bool WaitForWindow(DWORD timeoutMs) const
  {
    // Also stops when the process ends, so a crash at start does not use up the whole time; the
    // second HasWindow then tells the two outcomes apart.
    return WaitUntil([&] { return HasWindow() || !Running(); }, timeoutMs) && HasWindow();
  }

 private:
  bool HasWindow() const
  {
    struct Search {
      DWORD pid;
      bool found;
    } search{m_info.dwProcessId, false};
    // The callback is a plain function pointer and cannot capture, so the process id and the
    // result travel through the LPARAM. Only top-level windows are visited.
    EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
          auto* s = reinterpret_cast<Search*>(data);
          DWORD pid = 0;
          GetWindowThreadProcessId(window, &pid);
          if (pid == s->pid && IsWindowVisible(window))
            s->found = true;
          // Returning FALSE ends the enumeration at the first match.
          return !s->found;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
  }

  bool m_started = false;
  PROCESS_INFORMATION m_info{};
};

// Tries again until the pipe exists and accepts a client. Returns INVALID_HANDLE_VALUE when the
// time runs out; otherwise the caller owns the handle and must close it.
HANDLE Connect(const std::wstring& name, DWORD timeoutMs)
{
  HANDLE pipe = INVALID_HANDLE_VALUE;
  WaitUntil(
      [&] {
        pipe = CreateFileW(vepremote::PipePath(name).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                           0, nullptr);
        return pipe != INVALID_HANDLE_VALUE;
      },
      timeoutMs);
  return pipe;
}

// size is separate from the payload so that a test can announce a length that is not true. With 3
// and "abc" the frame has seven bytes: 03 00 00 00 61 62 63.
bool WriteFrame(HANDLE h, uint32_t size, const std::string& payload)
{
  std::string frame(reinterpret_cast<const char*>(&size), sizeof size);
  frame += payload;
  DWORD written = 0;
  return WriteFile(h, frame.data(), static_cast<DWORD>(frame.size()), &written, nullptr) && written == frame.size();
}

// The next reply, or false when the pipe broke or nothing came within the time.
bool ReadReply(HANDLE h, vepremote::Reply* reply, DWORD timeoutMs = 5000)
{
  std::string bytes;
  bool broken = false;
  uint32_t size = 0;
  // A whole frame: its size, then that many bytes.
  const auto framed = [&] {
    // Fewer than four bytes do not yet hold the length. Once they do, a length of 10 makes the
    // frame complete at 14 bytes. The lambda leaves size set for the decoding at the end.
    if (bytes.size() < sizeof size)
      return false;
    memcpy(&size, bytes.data(), sizeof size);
    return bytes.size() >= sizeof size + size;
  };
  // The pipe was opened for blocking reads, which know no time-out: only
  // what has already arrived is read.
  WaitUntil(
      [&] {
        DWORD available = 0;
        // Peeking fails once the other end has closed the pipe, which is how a dropped connection
        // is told from a slow one.
        broken = !PeekNamedPipe(h, nullptr, 0, nullptr, &available, nullptr);
        if (!broken && available > 0) {
          // Asks for no more than the peek reported, so ReadFile returns at once instead of
          // blocking.
          std::string chunk(available, '\0');
          DWORD got = 0;
          broken = !ReadFile(h, &chunk[0], available, &got, nullptr);
          bytes.append(chunk, 0, got);
        }
        return broken || framed();
      },
      timeoutMs);
  // The wait may have ended by time-out, so the frame is checked again. Bytes behind the first
  // frame are dropped, so a caller must read one reply before it sends the next request.
  return !broken && framed() && vepremote::Decode(bytes.substr(sizeof size, size), reply);
}

vepremote::Reply Ping(HANDLE h)
{
  vepremote::Request ping;
  ping.seq = 7;
  ping.command = vepremote::Command::Ping;
  const std::string payload = vepremote::Encode(ping);
  vepremote::Reply reply;
  // Stands if the request cannot be written, so a failure is not mistaken for kOk.
  reply.status = -1;
  if (WriteFrame(h, static_cast<uint32_t>(payload.size()), payload))
    ReadReply(h, &reply);
  return reply;
}

// Process id and tick count keep names apart between runs; what keeps them apart within one test
// program.
std::wstring UniqueName(const wchar_t* what)
{
  return std::wstring(L"vep-raw-") + what + L"-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
         std::to_wstring(GetTickCount());
}

TEST(RemotePipeTest, MalformedRequestsAreRefusedAndTheNextClientIsServed)
{
  const std::wstring name = UniqueName(L"malformed");
  RawTarget target(name);
  ASSERT_TRUE(target.Started());
  HANDLE h = Connect(name, 10000);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);

  vepremote::Reply reply;
  // The length is honest but the three bytes are no request, so this tests the decoding and not
  // the framing.
  ASSERT_TRUE(WriteFrame(h, 3, "abc"));
  ASSERT_TRUE(ReadReply(h, &reply));
  EXPECT_EQ(reply.status, vepremote::kBadRequest) << reply.text;
  reply = Ping(h);
  EXPECT_EQ(reply.status, vepremote::kOk) << "a bad request leaves the connection usable";
  EXPECT_EQ(reply.seq, 7u);
  // The reply's value is the process id of the server, which proves that this target answered.
  EXPECT_EQ(reply.value, static_cast<int64_t>(target.Id()));

  // A frame larger than any command needs: the server drops the connection rather
  // than allocate it, and serves the next client.
  ASSERT_TRUE(WriteFrame(h, 0x7FFFFFF0u, "x"));
  // The announced body never comes. False with the pipe still open would look the same here, so
  // the reconnect below has to confirm that the server is free again.
  EXPECT_FALSE(ReadReply(h, &reply, 2000));
  CloseHandle(h);
  h = Connect(name, 5000);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  EXPECT_EQ(Ping(h).value, static_cast<int64_t>(target.Id()));
  CloseHandle(h);
  EXPECT_TRUE(target.Running());
}

TEST(RemotePipeTest, NamesThatCouldLeaveThePipeNamespaceServeNothing)
{
  // Path separators, a blank and a name of 129 characters, each of which must make the target go
  // without a pipe.
  for (const std::wstring& bad :
       {std::wstring(L"up\\..\\x"), std::wstring(L"a/b"), std::wstring(L"a b"), std::wstring(129, L'n')}) {
    SCOPED_TRACE(vepremote::ToUtf8(bad));
    RawTarget target(bad);
    ASSERT_TRUE(target.Started());
    // The framework decides about the pipe while it loads. Without this wait a failed connection
    // could simply mean that the target was not ready.
    ASSERT_TRUE(target.WaitForWindow(60000));
    EXPECT_EQ(Connect(bad, 700), INVALID_HANDLE_VALUE);
    EXPECT_TRUE(target.Running()) << "the program runs as it would without the variable";
  }
}

TEST(RemotePipeTest, ThePipeAdmitsTheCurrentUserOnly)
{
  const std::wstring name = UniqueName(L"acl");
  RawTarget target(name);
  ASSERT_TRUE(target.Started());
  HANDLE h = Connect(name, 10000);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  // dacl points into the block behind descriptor, so the block is freed only after the last entry
  // has been looked at.
  PACL dacl = nullptr;
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  ASSERT_EQ(
      GetSecurityInfo(h, SE_KERNEL_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, &dacl, nullptr, &descriptor),
      static_cast<DWORD>(ERROR_SUCCESS));
  CloseHandle(h);
  // A DACL (no DACL at all would let anyone in) with one entry: this user.
  ASSERT_NE(dacl, nullptr);
  HANDLE token = nullptr;
  ASSERT_TRUE(OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token));
  // Holds the TOKEN_USER followed by the SID it points to, so me is valid only as long as this
  // buffer.
  BYTE user[256];
  DWORD size = 0;
  ASSERT_TRUE(GetTokenInformation(token, TokenUser, user, sizeof user, &size));
  CloseHandle(token);
  PSID me = reinterpret_cast<TOKEN_USER*>(user)->User.Sid;
  EXPECT_EQ(dacl->AceCount, 1);
  for (WORD i = 0; i < dacl->AceCount; ++i) {
    void* ace = nullptr;
    ASSERT_TRUE(GetAce(dacl, i, &ace));
    // The type is checked next: SidStart is where the SID begins in an access-allowed entry, and
    // other entry types may be laid out differently.
    auto* allowed = static_cast<ACCESS_ALLOWED_ACE*>(ace);
    EXPECT_EQ(allowed->Header.AceType, ACCESS_ALLOWED_ACE_TYPE);
    EXPECT_TRUE(EqualSid(reinterpret_cast<PSID>(&allowed->SidStart), me));
  }
  LocalFree(descriptor);
}

TEST(RemotePipeTest, ASecondProcessWithTheSameNameDoesNotTakeThePipe)
{
  const std::wstring name = UniqueName(L"twice");
  RawTarget first(name);
  ASSERT_TRUE(first.Started());
  // A successful connection proves that the first target owns the name before the second starts;
  // otherwise either could win.
  HANDLE probe = Connect(name, 10000);
  ASSERT_NE(probe, INVALID_HANDLE_VALUE);
  CloseHandle(probe);
  RawTarget second(name);
  ASSERT_TRUE(second.Started());
  ASSERT_TRUE(second.WaitForWindow(60000)) << "the second process has started as far as the first";
  // Repeated, since a second server on the same name could answer some connections and not others;
  // each reply must carry the first target's process id.
  for (int i = 0; i < 3; ++i) {
    HANDLE h = Connect(name, 5000);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    EXPECT_EQ(Ping(h).value, static_cast<int64_t>(first.Id()));
    CloseHandle(h);
  }
}

}  // namespace pipe
