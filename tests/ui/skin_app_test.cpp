/*
 * Checks the program side of the skin library: the path helpers, and the life of an application
 * object from start to shutdown. Run starts the libraries in order, loads plugins, sets up the
 * engine and serves the message loop, and ExitInstance undoes this, so the tests look at the state
 * both between the two and after the end. Library starts are replaced by counting fakes where a
 * failure is needed. PATH, the current directory and the fake call table belong to the whole
 * process, so a test that changes one sets it back or gives it a usable value before it ends.
 */
#include "UiTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../common/TestFiles.h"

namespace {

TEST(GetModuleFolderFile, JoinsTheProgramFolderAndTheNameWithinTheCapacity)
{
  // GetModuleFolderFile is compared with the folder including its backslash, so the length
  // arithmetic below counts that character too.
  const std::wstring folder = BinFolder() + L"\\";
  wchar_t buffer[MAX_PATH];
  wchar_t* part = GetModuleFolderFile(nullptr, L"UI\\x.aui", buffer, MAX_PATH);
  ASSERT_NE(part, nullptr);
  EXPECT_EQ(std::wstring(buffer), folder + L"UI\\x.aui");
  EXPECT_STREQ(part, L"x.aui");
  // With a folder of 10 characters the full path has 15, so a capacity of 16 is the smallest that
  // works and 15 must give null instead of a cut path.
  const int exact = static_cast<int>(folder.size() + 5);  // "a.dll" and its terminator just fit
  EXPECT_NE(GetModuleFolderFile(nullptr, L"a.dll", buffer, exact + 1), nullptr);
  EXPECT_EQ(GetModuleFolderFile(nullptr, L"a.dll", buffer, exact), nullptr);
  EXPECT_EQ(GetModuleFolderFile(nullptr, nullptr, buffer, MAX_PATH), nullptr);
  EXPECT_EQ(GetModuleFolderFile(nullptr, L"a", nullptr, MAX_PATH), nullptr);
}

TEST(SplitSkinPath, GivesTheFolderAndTheBareName)
{
  wchar_t folder[MAX_PATH], name[MAX_PATH];
  ASSERT_EQ(SplitSkinPath(L"P:\\UI\\sub\\about.aui", folder, name), 1);
  EXPECT_STREQ(folder, L"P:\\UI\\sub");
  EXPECT_STREQ(name, L"about.aui");
  // The folder output is optional: with null there the call still succeeds and fills the name.
  EXPECT_EQ(SplitSkinPath(L"P:\\UI\\x.aui", nullptr, name), 1);
  EXPECT_EQ(SplitSkinPath(L"", folder, name), 0);
  EXPECT_EQ(SplitSkinPath(nullptr, folder, name), 0);
}

// Library starts that succeed up to one that fails, counting every call.
int g_starts[4], g_stops[4], g_failAt = -1;
// The call is counted before the result is chosen, so the failing start shows up in the counts as
// well. One function per N is needed because a plain function pointer carries no index of its own.
template <int N>
int FakeStart()
{
  ++g_starts[N];
  return N == g_failAt ? 0 : 1;
}
template <int N>
int FakeStop()
{
  ++g_stops[N];
  return 1;
}
// A start and its stop share an index, which lets the tests check that a given start was undone.
const UiLibraryCalls kFakeCalls = {{&FakeStart<0>, &FakeStart<1>, &FakeStart<2>, &FakeStart<3>},
                                   {&FakeStop<0>, &FakeStop<1>, &FakeStop<2>, &FakeStop<3>}};

class CCountingApp : public CTestSkinApp {
 public:
  int exits = 0;
  void ExitInstance() override
  {
    // Counted before the base class does its work; the tests expect one call per Run, even when a
    // library start fails.
    ++exits;
    CSkinApp::ExitInstance();
  }
};

TEST(SkinAppStart, AFailedLibraryStartEndsTheRunAndStopsWhatWasStarted)
{
  // With failAt 2 the starts must read 1, 1, 1, 0 and the stops 1, 1, 0, 0: the failing start is
  // tried but not stopped, and nothing after it is touched.
  for (int failAt = 0; failAt < 4; ++failAt) {
    std::fill(std::begin(g_starts), std::end(g_starts), 0);
    std::fill(std::begin(g_stops), std::end(g_stops), 0);
    g_failAt = failAt;
    CUiModuleLoader::SetLibraryCalls(&kFakeCalls);
    {
      // The inner scope destroys the application while the fakes are still installed, so stops
      // made by the destructor would be counted too.
      CCountingApp app;
      EXPECT_NE(app.Run(), 0) << "a failed start is reported";
      EXPECT_EQ(app.exits, 1);
      EXPECT_EQ(app.GetEngine(), nullptr);
    }
    CUiModuleLoader::SetLibraryCalls(nullptr);
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(g_starts[i], i <= failAt ? 1 : 0) << "fail at " << failAt << ", start " << i;
      EXPECT_EQ(g_stops[i], i < failAt ? 1 : 0) << "fail at " << failAt << ", stop " << i;
    }
  }
}

TEST(SkinAppStart, WithoutAMainWindowRunEndsAtOnce)
{
  CCountingApp app;
  EXPECT_EQ(app.Run(), 0);
  EXPECT_EQ(app.exits, 1);
  EXPECT_EQ(app.GetEngine(), nullptr) << "shut down again";
  EXPECT_EQ(GetSkinApp(), &app);
}

TEST(SkinAppStart, LoadsOnlyDllFilesOfThePluginFolderAndGivesPathBack)
{
  // The process id keeps test programs that run at the same time out of each other's folder.
  const std::wstring name = L"uishell-plugins-" + std::to_wstring(GetCurrentProcessId());
  const std::wstring folder = BinFile(name);
  CreateDirectoryW(folder.c_str(), nullptr);
  const std::wstring plugin = BinFile(L"ui_test_plugin.dll");
  // The same plugin is copied under four names, so only the name can decide what gets loaded. The
  // upper-case extension must count, while .dllx must not, although a Windows search for *.dll can
  // match it through its short name.
  for (const wchar_t* file : {L"One.DLL", L"two.dll", L"three.dllx", L"notes.txt"})
    ASSERT_TRUE(CopyFileW(plugin.c_str(), (folder + L"\\" + file).c_str(), FALSE)) << file;
  // A known value makes it possible to see below that PATH is back to exactly this text once
  // InitInstance has returned.
  SetEnvironmentVariableW(L"PATH", L"C:\\windows\\system32;C:\\windows");
  std::vector<std::wstring> loaded;
  wchar_t current[MAX_PATH] = {}, path[4096] = {};
  {
    CTestSkinApp app(TestStartup(name.c_str()));
    ASSERT_EQ(app.InitInstance(), 1);
    // Module names and process state are read before ExitInstance, because the modules are freed
    // there.
    for (HMODULE module : app.GetModuleLoader()->Modules()) {
      wchar_t file[MAX_PATH] = {};
      GetModuleFileNameW(module, file, MAX_PATH);
      loaded.push_back(wcsrchr(file, L'\\') + 1);
    }
    GetCurrentDirectoryW(MAX_PATH, current);
    GetEnvironmentVariableW(L"PATH", path, 4096);
    app.ExitInstance();
  }
  // Sorted because the order of loading is not part of what is checked; capital O comes before
  // small t.
  std::sort(loaded.begin(), loaded.end());
  EXPECT_EQ(loaded, (std::vector<std::wstring>{L"One.DLL", L"two.dll"}));
  EXPECT_EQ(std::wstring(current), folder);
  EXPECT_STREQ(path, L"C:\\windows\\system32;C:\\windows");
  // The full path is asked for, so another module with the same bare name cannot answer.
  EXPECT_EQ(GetModuleHandleW((folder + L"\\two.dll").c_str()), nullptr) << "freed at the end";
  // Windows does not remove a folder that is a process's current directory, so the test leaves it
  // before cleaning up.
  SetCurrentDirectoryW(BinFolder().c_str());
  for (const wchar_t* file : {L"One.DLL", L"two.dll", L"three.dllx", L"notes.txt"})
    DeleteFileW((folder + L"\\" + file).c_str());
  RemoveDirectoryW(folder.c_str());
}

TEST(SkinAppStart, PathWithoutAValueIsRemovedAgain)
{
  SetEnvironmentVariableW(L"PATH", nullptr);
  {
    CTestSkinApp app;
    ASSERT_EQ(app.InitInstance(), 1);
    app.ExitInstance();
  }
  // Asking with size 0 returns the needed size including the terminator, so an empty but existing
  // PATH would give 1; 0 means the variable is gone.
  EXPECT_EQ(GetEnvironmentVariableW(L"PATH", nullptr, 0), 0u);
  SetEnvironmentVariableW(L"PATH", L"C:\\windows\\system32");
}

class CF1MainWnd : public CSkinMainWnd {
 public:
  int helpCommands = 0;
  BEGIN_MSG_MAP(CF1MainWnd)
  COMMAND_ID_HANDLER(40001, OnHelp)
  CHAIN_MSG_MAP(CSkinMainWnd)
  END_MSG_MAP()
  LRESULT OnHelp(WORD, WORD, HWND, BOOL&)
  {
    ++helpCommands;
    // The close is posted, not sent, so this handler returns before the window goes away and the
    // loop ends.
    PostMessageW(m_hWindow, WM_CLOSE, 0, 0);
    return 0;
  }
};

// The windows are members of the application, so they still exist after Run and can be examined.
class CLoopApp : public CTestSkinApp {
 public:
  CF1MainWnd main;
  CSkinWnd other;
  int InitInstance() override
  {
    if (!CSkinApp::InitInstance())
      return 0;
    main.CreateFromSkin(TestSkin(L"main.aui").c_str(), RECT{0, 0, 640, 420}, nullptr);
    other.CreateFromSkin(TestSkin(L"main.aui").c_str(), RECT{0, 0, 640, 420}, nullptr);
    SetMainWindow(&main);
    // The entry's command number must match the one in the message map of CF1MainWnd; FVIRTKEY
    // without modifiers means F1 pressed alone.
    ACCEL f1{FVIRTKEY, VK_F1, 40001};
    SetAccelerators(CreateAcceleratorTableW(&f1, 1));
    // F1 pressed in another window of the loop.
    PostMessageW(other.GetHwnd(), WM_KEYDOWN, VK_F1, 0x003B0001);
    return 1;
  }
  // The application lets go of the table and the main window before the base class shuts down.
  void ExitInstance() override
  {
    DestroyAcceleratorTable(GetAccelerators());
    SetAccelerators(nullptr);
    SetMainWindow(nullptr);
    CSkinApp::ExitInstance();
  }
};

// The key is posted to the second window, comes out as command 40001 in the main window, whose
// handler posts the close that ends Run with 0.
TEST(SkinAppLoop, F1InAnyWindowReachesTheMainWindowAndClosingItEndsTheLoop)
{
  CLoopApp app;
  EXPECT_EQ(app.Run(), 0);
  EXPECT_EQ(app.main.helpCommands, 1);
  EXPECT_TRUE(app.main.IsDestroyed());
  EXPECT_EQ(app.GetEngine(), nullptr);
}

TEST(SkinAppSkins, TemplatesAreLentOnceAndPathsPointIntoTheSkinFolder)
{
  CTestSkinApp app;
  ASSERT_EQ(app.InitInstance(), 1);
  wchar_t bare[MAX_PATH] = {};
  EXPECT_EQ(app.SetSkinPath(TestSkin(L"dialog.aui").c_str(), bare), 1);
  EXPECT_STREQ(bare, L"dialog.aui");
  app.ResetSkinPath();
  // The baseline is taken before loading, so an extra reference kept by the application would show
  // as a higher count after the release.
  const int before = VepTestLiveObjects();
  VepObj root = app.LoadSkinTemplate(TestSkin(L"dialog.aui").c_str());
  ASSERT_NE(root, nullptr);
  EXPECT_NE(vep::FindElement(root, "butn_Ok"), nullptr);
  // The caller owns the reference that LoadSkinTemplate returned and has to release it before the
  // engine goes down.
  Vep0Release(root);
  EXPECT_EQ(VepTestLiveObjects(), before) << "nothing kept after the caller's release";
  EXPECT_EQ(app.LoadSkinTemplate(TestSkin(L"none.aui").c_str()), nullptr);
  app.ExitInstance();
  EXPECT_EQ(app.SetSkinPath(L"x.aui", bare), 0) << "no engine";
}

}  // namespace
