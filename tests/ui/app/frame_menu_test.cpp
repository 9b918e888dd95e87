// The window menu, the help button and the help command: each web link opens
// the address of its key of "HVBackup.set", help opens the help file, About
// shows the About window. Addresses and the help file name copies of a probe
// program that signals its start.
#include "MainFrameTestSupport.h"
#include "DialogTestSupport.h"
#include "HelpLinks.h"

#include <algorithm>
#include <fstream>

#include "../../common/ScratchFolder.h"
#include "../../common/TestFiles.h"
#include "ProductIdentity.h"
#include "Settings.h"
#include "UiTextIds.h"
#include "../../common/TestWaits.h"

namespace {

std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

// The event a probe copy of this name signals when the shell starts it.
class CProbeEvent {
 public:
  explicit CProbeEvent(const std::wstring& name)
      : m_event(CreateEventW(nullptr, TRUE, FALSE, (L"UvMainwndLinkProbe-" + name).c_str()))
  {
  }
  ~CProbeEvent() { CloseHandle(m_event); }
  // Whether the probe started within the time, dispatching messages meanwhile.
  bool Started(int milliseconds = 20000)
  {
    return WaitUntil([&] { return WaitForSingleObject(m_event, 0) == WAIT_OBJECT_0; }, milliseconds);
  }
  void Reset() { ResetEvent(m_event); }

 private:
  HANDLE m_event;
};

class MenuTest : public MainFrameTest {
 protected:
  void SetUp() override
  {
    MainFrameTest::SetUp();
    std::string settings = "[USER]\r\n";
    const struct {
      const char* key;
      const wchar_t* probe;
    } links[] = {{"HVBackupProductRegistration", L"registration"},
                 {"HVBackupViewAccessories", L"accessories"},
                 {"HVBackupVisitHVStore", L"store"},
                 {"HVBackupProductUpdates", L"updates"},
                 {"LearnMore", L"learnmore"}};
    for (const auto& link : links)
      settings += std::string(link.key) + "=" + Narrow(Probe(link.probe)) + "\r\n";
    settings += "[MENUINTERNET]\r\nMI00=" + Narrow(Probe(L"internet00")) + "\r\n";
    SetSettingsFilePaths(m_folder.Write(L"HVBackup.set", settings).c_str(), nullptr);
  }
  void TearDown() override
  {
    SetSettingsFilePaths(nullptr, nullptr);
    MainFrameTest::TearDown();
  }
  // A copy of the probe program under this name in the scratch folder.
  std::wstring Probe(const std::wstring& name)
  {
    const std::wstring path = m_folder / (name + L".exe");
    CopyFileW((BinFile(L"mainwnd_link_probe.exe")).c_str(), path.c_str(), FALSE);
    return path;
  }

  CScratchFolder m_folder;
};

TEST_F(MenuTest, EachWebLinkItemOpensTheAddressOfItsKey)
{
  const struct {
    const char* item;
    const wchar_t* probe;
  } cases[] = {{"MenuItem28", L"registration"},
               {"mece_view_access", L"accessories"},
               {"mece_visit_hv_store", L"store"},
               {"mece_1", L"updates"},
               {"MI98", L"learnmore"},
               {"MI00", L"internet00"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.item);
    CProbeEvent opened(c.probe);
    ChooseMenuItem(c.item);
    EXPECT_TRUE(opened.Started());
  }
}

TEST_F(MenuTest, ALinkThatNothingCanOpenSaysSo)
{
  const std::wstring missing = m_folder / L"no-such-page.exe";
  SetSettingsFilePaths(
      m_folder.Write(L"HVBackup.set", "[USER]\r\nHVBackupProductRegistration=" + Narrow(missing) + "\r\n").c_str(),
      nullptr);
  const struct {
    const char* item;
    const wchar_t* target;                                       // empty: any
  } cases[] = {{"MenuItem28", missing.c_str()}, {"MI98", L""}};  // LearnMore is not set: an empty address
  for (const auto& c : cases) {
    SCOPED_TRACE(c.item);
    auto shown = dialogtest::AnswerNextMessage(dialogtest::Answer::Ok);
    ChooseMenuItem(c.item);
    WaitUntil([&] { return shown->opened && !VepTestFindWindow(kGeneralDialogSkin); }, 5000);
    ASSERT_TRUE(shown->opened) << "a message says the link cannot be opened";
    std::wstring text = shown->text;  // the dialog lays it out in lines
    text.erase(std::remove_if(text.begin(), text.end(), [](wchar_t ch) { return ch == L'\r' || ch == L'\n'; }),
               text.end());
    EXPECT_EQ(text.rfind(LoadUiText(kLinkNotOpenedText), 0), 0u) << Narrow(text);
    EXPECT_NE(text.find(c.target), std::wstring::npos) << Narrow(text);
  }
}

TEST_F(MenuTest, InternetItemsOfTheRegistrationAndUpdatePagesOpenThoseLinks)
{
  const struct {
    int item;
    const wchar_t* probe;
  } cases[] = {{97, L"registration"}, {99, L"updates"}, {0, L"internet00"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.item);
    CProbeEvent opened(c.probe);
    DWORD code = InternetMenuItemCode(c.item);
    CMainFrame::OnInternetMenuItem(nullptr, VEP_EVENT_MENU_ITEM, 0, &code);
    EXPECT_TRUE(opened.Started());
    // Other events of the item open nothing.
    opened.Reset();
    CMainFrame::OnInternetMenuItem(nullptr, VEP_EVENT_CLICK, 0, &code);
    EXPECT_FALSE(opened.Started(300));
  }
}

TEST_F(MenuTest, TheHelpButtonItemAndCommandOpenTheHelpFile)
{
  const std::wstring helpSettings = BinFile(L"HelpFile.set");
  {
    std::ofstream(std::filesystem::path(helpSettings), std::ios::binary)
        << "[Help]\r\nHelpFile=mainwnd_link_probe.exe\r\n";
  }
  CProbeEvent opened(L"mainwnd_link_probe");
  Click("butn_help");
  EXPECT_TRUE(opened.Started()) << "help button";
  opened.Reset();
  ChooseMenuItem("MenuItem1");
  EXPECT_TRUE(opened.Started()) << "help item";
  opened.Reset();
  SendMessageW(m_window, WM_COMMAND, MAKEWPARAM(kHelpCommand, 0), 0);
  EXPECT_TRUE(opened.Started()) << "F1's command";
  DeleteFileW(helpSettings.c_str());
}

TEST_F(MenuTest, AboutShowsTheAboutWindowUntilItClosesItself)
{
  struct Seen {
    HWND window = nullptr;
    wchar_t version[64] = L"";
    wchar_t hint[64] = L"";
  } seen;
  VepTestQueueScript(
      L"about.aui",
      [](HWND window, void* context) {
        auto* s = static_cast<Seen*>(context);
        s->window = window;
        VepTestGetText(window, "view2", s->version, 64);
        VepTestGetText(window, "view4", s->hint, 64);
        // As the program shows it: its texts from the string package.
        CreateDirectoryW(L"P:\\artefacts", nullptr);
        VepTestRenderWindow(window, L"P:\\artefacts\\about-window-program.bmp");
      },
      &seen);
  ChooseMenuItem("MenuItem2");
  ASSERT_TRUE(WaitUntil([&] { return seen.window != nullptr; }));
  EXPECT_TRUE(WaitUntil([&] { return !IsWindow(seen.window); }, 20000)) << "the About window closes on its timer";
  EXPECT_EQ(std::wstring(seen.hint), L"Click anywhere to close") << "a text of the string package";
  EXPECT_TRUE(IsWindow(m_window));
  EXPECT_TRUE(IsWindowEnabled(m_window)) << "the main window is usable again";
}

}  // namespace
