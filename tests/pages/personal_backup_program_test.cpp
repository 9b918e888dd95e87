// The personal-documents backup from the main window, end to end: the
// category page's rows ticked, added, edited and deleted, both category files
// checked after each change, then the scan and the backup of the personal set.
#include "BackupProgramTestSupport.h"

using namespace backup_program_test;

namespace {

constexpr const wchar_t kEditorSkin[] = L"AddNewCategory.aui";
constexpr const wchar_t kFileTypeSkin[] = L"AddNewFormat.aui";
constexpr const wchar_t kPopupSkin[] = L"BackupSelectFileType.aui";

// A category set as one line per entry ("+" selected, "-" not), the way the
// page's changes show in a stored category file.
std::string Describe(const CategorySet& set)
{
  std::string text;
  for (const CategoryTree& category : set.categories) {
    for (const CategoryNode* node = category.Top(); node; node = CategoryTree::NextPreOrder(node)) {
      int depth = 0;
      for (const CategoryNode* up = node->parent; up; up = up->parent)
        ++depth;
      text += std::string(static_cast<size_t>(depth) * 2, ' ') + (node->item.selected ? "+" : "-") +
              Narrow(node->item.text) + "\n";
    }
  }
  return text;
}

std::string DescribeFile(const std::wstring& path)
{
  CategorySet set;
  if (!LoadCategoriesXmlFile(path.c_str(), set, nullptr))
    return "<unreadable " + Narrow(path) + ">";
  return Describe(set);
}

std::string DescribeStored(int personal)
{
  std::wstring path;
  GetCategoriesXmlPath(path, personal);
  return DescribeFile(path);
}

std::string DescribePredefined(int personal)
{
  return DescribeFile(BinFolder() + (personal ? L"\\PredefinedCategoriesS.xml" : L"\\PredefinedCategoriesQ.xml"));
}

// Replaces the first line `from` (with its selection mark) by `to`.
std::string Changed(std::string text, const std::string& from, const std::string& to)
{
  const size_t at = text.find(from + "\n");
  if (at == std::string::npos)
    return "<no line " + from + ">";
  return text.replace(at, from.size() + 1, to);
}

class PersonalBackupProgram : public BackupProgramTest {
 protected:
  void AddCategory(const std::wstring& name, const std::vector<std::pair<std::wstring, std::wstring>>& types)
  {
    m_app.Click(m_main, "butn_addcatg");
    Window editor = m_app.WaitSkinWindow(kEditorSkin);
    m_app.SetEditText(editor, "edit_category_name", name);
    m_app.Click(editor, "butn_next");
    for (const auto& type : types) {
      m_app.Click(editor, "butn_newformat");
      Window format = m_app.WaitSkinWindow(kFileTypeSkin);
      m_app.SetEditText(format, "edit_extension", type.first);
      m_app.SetEditText(format, "edit_extension_desc", type.second);
      m_app.Click(format, "butn_ok");
      m_app.WaitWindowGone(format);
    }
    m_app.Click(editor, "butn_save");
    m_app.WaitWindowGone(editor);
    Sync();
  }
};

TEST_F(PersonalBackupProgram, CategoriesAreTickedAddedEditedAndDeletedThenThePersonalSetIsBackedUp)
{
  AddFixtureFile(L"Letters\\letter.txt", 700, 'l');
  AddFixtureFile(L"Letters\\report.doc", 900, 'd');
  AddFixtureFile(L"Notes\\idea.note", 300, 'n');
  AddFixtureFile(L"Notes\\call.memo", 200, 'm');
  AddFixtureFile(L"Sheets\\budget.xls", 400, 'x');
  StartProgram();
  const std::string quick = DescribePredefined(0);
  std::string personal = DescribePredefined(1);
  ASSERT_EQ(personal.find("<"), std::string::npos) << personal;

  m_app.Click(m_main, "chck_personal");
  ASSERT_TRUE(m_app.IsVisible(m_main, "cata_14")) << "the home panel's choice opens page 3";
  EXPECT_EQ(m_app.GetText(m_main, "cata_132/0"), L"Documents");
  EXPECT_EQ(m_app.GetText(m_main, "cata_132/1"), L"Spreadsheets");
  EXPECT_FALSE(m_app.IsVisible(m_main, "cata_114/0/butn_delete")) << "a predefined category cannot be deleted";
  SaveScreenshot(L"page-3");

  // Tick: Spreadsheets off; both files are written at once.
  m_app.Click(m_main, "cata_13/1");
  EXPECT_EQ(m_app.GetCheck(m_main, "cata_13/1"), 0);
  EXPECT_FALSE(m_app.IsEnabled(m_main, "cata_132/1"));
  personal = Changed(personal, "+Spreadsheets", "-Spreadsheets\n");
  EXPECT_EQ(DescribeStored(1), personal);
  EXPECT_EQ(DescribeStored(0), quick);

  // Add two categories of the user's own.
  AddCategory(L"Notes", {{L"NOTE", L"Notes"}, {L"MEMO", L"Memos"}});
  AddCategory(L"Drafts", {{L"DRAFT", L"Drafts"}});
  personal += "+Notes\n  +Notes\n    +NOTE\n  +Memos\n    +MEMO\n+Drafts\n  +Drafts\n    +DRAFT\n";
  EXPECT_EQ(DescribeStored(1), personal);
  EXPECT_EQ(DescribeStored(0), quick);
  EXPECT_EQ(m_app.GetText(m_main, "cata_132/7"), L"Drafts") << "the list shows the new category";
  EXPECT_TRUE(m_app.IsVisible(m_main, "cata_114/7/butn_delete")) << "a category of the user's can be deleted";

  // Delete: No keeps it, Yes removes it.
  m_app.Click(m_main, "cata_114/7/butn_delete");
  EXPECT_EQ(AnswerMessage("butn_no"), L"Do you want to remove this category?");
  EXPECT_EQ(DescribeStored(1), personal);
  m_app.Click(m_main, "cata_114/7/butn_delete");
  AnswerMessage("butn_yes");
  personal = Changed(personal, "+Drafts\n  +Drafts\n    +DRAFT", "");
  EXPECT_EQ(DescribeStored(1), personal);
  EXPECT_FALSE(m_app.IsVisible(m_main, "cata_132/7"));

  // Edit: the user's category's file-type list; Memos untick.
  m_app.Click(m_main, "cata_132/6");
  Window popup = m_app.WaitSkinWindow(kPopupSkin);
  m_app.ListSetCheck(popup, "listbox_popup_list", 1, false);
  m_app.Click(popup, "butn_ok");
  m_app.WaitWindowGone(popup);
  Sync();
  personal = Changed(personal, "  +Memos", "  -Memos\n");
  EXPECT_EQ(DescribeStored(1), personal);
  EXPECT_EQ(DescribeStored(0), quick);
  SaveScreenshot(L"page-3-edited");

  // Rename through the list's editor: Cancel on the list keeps the old name,
  // OK shows the new one in the row at once.
  for (bool confirmed : {false, true}) {
    SCOPED_TRACE(confirmed ? "OK" : "Cancel");
    m_app.Click(m_main, "cata_132/6");
    popup = m_app.WaitSkinWindow(kPopupSkin);
    m_app.Click(popup, "butn_editlist");
    Window editor = m_app.WaitSkinWindow(kEditorSkin);
    m_app.SetEditText(editor, "edit_category_name", L"Jottings");
    m_app.Click(editor, "butn_next");
    m_app.Click(editor, "butn_save");
    m_app.WaitWindowGone(editor);
    m_app.Click(popup, confirmed ? "butn_ok" : "butn_cancel");
    m_app.WaitWindowGone(popup);
    Sync();
    EXPECT_EQ(m_app.GetText(m_main, "cata_132/6"), confirmed ? L"Jottings" : L"Notes");
  }
  personal = Changed(personal, "+Notes", "+Jottings\n");
  EXPECT_EQ(DescribeStored(1), personal);
  SaveScreenshot(L"page-3-renamed");

  // Next: page 4 scans the personal set; Backup.
  m_app.Click(m_main, "butn_next");
  ASSERT_TRUE(RemoteProgram::WaitUntil([&] { return m_app.IsEnabled(m_main, "butn_backup"); }, 60000));
  // Nothing is chosen here: the page says what it does with the categories chosen before.
  EXPECT_EQ(m_app.GetText(m_main, "txtadvanced"),
            L"Your personal documents of the chosen categories are searched. Choose where to save the backup.");
  SaveScreenshot(L"page-4-scanned");
  m_app.SetEditText(m_main, "edit_harddisc_folder", m_destination);
  m_app.SetEditText(m_main, "edit_backup_name", L"Papers");
  m_app.Click(m_main, "butn_backup");
  EXPECT_EQ(AnswerMessage("butn_ok"), L"The backup is complete.");

  const std::wstring target = m_destination + L"\\Papers";
  EXPECT_EQ(CompareTrees(FilesBelow(MirrorOnSearchedDrive(target, m_fixture)),
                         {{L"Letters\\letter.txt", m_fixtureFiles[L"Letters\\letter.txt"]},
                          {L"Letters\\report.doc", m_fixtureFiles[L"Letters\\report.doc"]},
                          {L"Notes\\idea.note", m_fixtureFiles[L"Notes\\idea.note"]}}),
            "");
  std::wstring stored;
  GetCategoriesXmlPath(stored, 1);
  EXPECT_EQ(ReadBytes(target + L"\\TovBackup.diz"), ReadBytes(stored)) << "the target holds the personal set";
  const auto record = TheBackupSet(target);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->backupProject, 1) << "personal documents";
  EXPECT_EQ(record->totalFileCount,
            static_cast<LONGLONG>(FilesBelow(target + L"\\" + std::wstring(1, kSearchedDrive)).size()));
  EXPECT_EQ(NewHistoryFiles().size(), 1u);
}

}  // namespace
