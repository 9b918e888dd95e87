// The backup program's application object started in the test process, with
// the program's own main-window skin and string package in "UI\mainwnd-tests"
// beside small page skins of the tests, and test pages that record what the
// main frame does to them. The main window is kept off the visible display.
#pragma once

#include <gtest/gtest.h>

#include <VepTestHelpers.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../../common/RealPointer.h"
#include "BackupApp.h"
#include "MainFrame.h"
#include "SearchFilter.h"
#include "Startup.h"
#include "WizardPage.h"
#include "../../common/TestStartup.h"

constexpr const wchar_t kMainFrameTestSkins[] = L"UI\\mainwnd-tests";
// The test windows' class: no start of the program takes one of them for its
// own running instance.
constexpr const wchar_t kMainFrameTestClass[] = L"UvMainwndTestFrame";

inline StartupRecord MainFrameTestStartup(const wchar_t* skinFolder = kMainFrameTestSkins)
{
  wcscpy_s(g_mainWindowClassName, kMainFrameTestClass);
  return TestStartupRecord(skinFolder, L"mainwnd-no-plugins", SW_SHOWNOACTIVATE);
}

// A page that records its life and the notices it gets.
class CTestPage : public CWizardPage {
 public:
  CTestPage(int pageId, CMainFrame* frame, VepObj host, VepObj root, VepObj home)
      : CWizardPage(frame, host, root, home), id(pageId)
  {
  }
  void OnShow() override
  {
    ++shows;
    CWizardPage::OnShow();
  }
  void OnHide() override
  {
    ++hides;
    CWizardPage::OnHide();
  }
  void OnEntryFound(SearchNotice* notice, int flags) override
  {
    ++entries;
    if (!IsShown() || m_frame->GetCurrentPageId() != id)
      ++notShownCalls;
    if (flags == 1 && notice && notice->folder && *notice->folder == L" " && notice->owned == 1)
      ++lastNotices;
    if (onEntry)
      onEntry();
  }
  void OnSearchFinished() override
  {
    ++finishes;
    if (!IsShown())
      ++notShownCalls;
  }

  const int id;
  int shows = 0;
  int hides = 0;
  std::atomic<int> entries{0};
  std::atomic<int> notShownCalls{0};
  std::atomic<int> lastNotices{0};
  std::atomic<int> finishes{0};
  std::function<void()> onEntry;
};

// Pages made by the test factories, by number, and how often each was made.
struct TestPageRegistry {
  CTestPage* pages[kLastPage + 1] = {};
  int made[kLastPage + 1] = {};
};
inline TestPageRegistry& TestPages()
{
  static TestPageRegistry registry;
  return registry;
}

template <int Id>
CWizardPage* MakeTestPage(CMainFrame* frame, VepObj host, VepObj root, VepObj home)
{
  auto* page = new CTestPage(Id, frame, host, root, home);
  TestPages().pages[Id] = page;
  ++TestPages().made[Id];
  return page;
}

inline void ClearPageFactories()
{
  for (int id = kFirstPage; id <= kLastPage; ++id)
    SetWizardPageFactory(id, nullptr);
  TestPages() = TestPageRegistry();
}

// The application object's start and end around each test.
class MainFrameTest : public ::testing::Test {
 protected:
  void SetUp() override
  {
    // The window opens in the middle of the screen before it is moved off:
    // a pointer that an earlier case left there would hover it meanwhile.
    ASSERT_TRUE(real_pointer::ParkInCorner());
    ClearPageFactories();
    RegisterPages();
    m_app = std::make_unique<CBackupApp>(MainFrameTestStartup(SkinFolder()));
    ASSERT_EQ(m_app->InitInstance(), 1);
    m_frame = m_app->GetMainFrame();
    ASSERT_NE(m_frame, nullptr);
    m_window = m_frame->GetHwnd();
    // Off the shared display's visible area: other test programs use it too.
    SetWindowPos(m_window, nullptr, -3000, -3000, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    VepTestPump(50);
  }
  void TearDown() override
  {
    if (m_app)
      m_app->ExitInstance();
    m_app.reset();
    ClearPageFactories();
    // A closed main window posted WM_QUIT; it must not end a later test's loop.
    MSG quit;
    while (PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
  }
  // The pages the test gives the program; none by default.
  virtual void RegisterPages() {}
  // Where the program's skins come from: the tests' own by default.
  virtual const wchar_t* SkinFolder() const { return kMainFrameTestSkins; }

  bool Visible(const char* name) { return VepTestIsVisible(m_window, name) == 1; }
  int Check(const char* name) { return VepTestGetCheck(m_window, name); }
  std::wstring Text(const char* name)
  {
    wchar_t buffer[512] = L"";
    return VepTestGetText(m_window, name, buffer, 512) < 0 ? L"<missing>" : buffer;
  }
  void Click(const char* name)
  {
    ASSERT_EQ(VepTestClick(m_window, name), 1) << name;
    VepTestPump(60);
  }
  void ChooseMenuItem(const char* item)
  {
    ASSERT_EQ(VepTestChooseMenuItem(m_window, "Menu1", item), 1) << item;
    VepTestPump(60);
  }

  std::unique_ptr<CBackupApp> m_app;
  CMainFrame* m_frame = nullptr;
  HWND m_window = nullptr;
};
