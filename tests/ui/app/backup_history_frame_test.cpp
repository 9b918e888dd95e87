// The backup history opened from the main window: its two home-panel
// choices give its two modes, and what is changed in it shows on the home
// panel's last-backup text afterwards.
#include "MainFrameTestSupport.h"

#include "BackupHistoryDlg.h"
#include "GeneralDialog.h"
#include "HistoryTestSupport.h"
#include "UiText.h"
#include "UiTextIds.h"
#include "../../common/TestWaits.h"

namespace {

// The history folder is emptied on both sides of the main window's life, so a case starts with no
// backups and leaves none for the next.
class BackupHistoryFromTheMainWindow : public MainFrameTest {
 protected:
  void SetUp() override
  {
    // Cleared before the base fixture's SetUp runs, so nothing it sets up can see records left by
    // an earlier run.
    m_history = history_test::HistoryFolder();
    history_test::EmptyFolder(m_history);
    MainFrameTest::SetUp();
  }
  void TearDown() override
  {
    MainFrameTest::TearDown();
    history_test::EmptyFolder(m_history);
  }

  std::wstring m_history;
};

TEST_F(BackupHistoryFromTheMainWindow, EachChoiceOpensTheHistoryInItsMode)
{
  const struct {
    const char* tab;  // the home panel's tab that holds the choice
    const char* element;
    const wchar_t* title;
    int okVisible;
  } cases[] = {
      {"chck_Ebackup", "butn_details", L"Backup details", 0},
      {"chck_restore", "chck_restorefromhd", L"Restore a backup", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.element);
    std::wstring title;
    // Neither expected value is -1, so a callback that never ran cannot pass the comparison below.
    int okVisible = -1;
    bool opened = false;
    // The handler is set before the click that opens the dialog, and it closes the dialog itself
    // with butn_close; its captured locals are read only after the wait.
    history_test::WhenWindowOpens(kBackupHistorySkin, [&](HWND dialog) {
      opened = true;
      VepTestPump(100);
      title = history_test::ElementText(dialog, "view_title");
      okVisible = VepTestIsVisible(dialog, "butn_ok");
      VepTestClick(dialog, "butn_close");
      VepTestPump(50);
    });
    VepTestHover(m_window, c.tab);
    VepTestPump(60);
    ASSERT_TRUE(Visible(c.element));
    Click(c.element);
    WaitUntil([&] { return opened; });
    EXPECT_TRUE(opened);
    EXPECT_EQ(title, c.title);
    EXPECT_EQ(okVisible, c.okVisible);
    EXPECT_TRUE(IsWindowEnabled(m_window)) << "the main window is given back";
  }
  EXPECT_EQ(Check("chck_restorefromhd"), 0) << "the choice does not stay ticked";
}

TEST_F(BackupHistoryFromTheMainWindow, DeletingTheOnlyBackupShowsOnTheHomePanel)
{
  auto record = history_test::MakeRecord(
      {L"Only", L"{0A0A0A0A-1111-2222-3333-444455556666}", L"X:\\", L"X:\\o.DUD", 1, 130000000000000000LL});
  ASSERT_TRUE(history_test::WriteSet(*record, m_history + L"only.DUD"));
  // The record went straight to disk without the window taking part, so the frame has to be told
  // to read it.
  m_frame->UpdateLastBackupInfo();
  const std::wstring before = Text("view_data");
  // If the text were already the no-backup one, the last expectation would hold without any
  // deletion.
  ASSERT_NE(before, LoadUiText(kNoBackupYetText));

  bool done = false;
  history_test::WhenWindowOpens(kBackupHistorySkin, [&](HWND dialog) {
    VepTestPump(100);
    // The answer to the question is prepared before delbutn is clicked, because the question
    // window opens in response to that click.
    history_test::WhenWindowOpens(kGeneralDialogSkin, [](HWND question) { VepTestClick(question, "butn_yes"); });
    VepTestClick(dialog, "delbutn");
    VepTestPump(300);
    VepTestClick(dialog, "butn_close1");
    VepTestPump(50);
    done = true;
  });
  Click("butn_details");
  WaitUntil([&] { return done; });
  EXPECT_FALSE(history_test::Exists(m_history + L"only.DUD"));
  EXPECT_EQ(Text("view_data"), LoadUiText(kNoBackupYetText));
}

}  // namespace
