// The options dialog of the running program: uVelmora.exe is started as a
// process of its own and driven by element name from this test, from its
// main window's menu through the options and add-file-type dialogs; what it
// writes is read from its per-user product folder.
#include <gtest/gtest.h>

#include <VepRemote.h>

#include <shlobj.h>

#include <string>

#include "../../common/RealPointer.h"
#include "../../common/TestFiles.h"
#include "SysUtil.h"
#include "VersionBlock.h"

using vepremote::RemoteProgram;
using vepremote::Window;

namespace {

std::wstring ProgramPath() { return BinFile(L"uVelmora.exe"); }

// The per-user product folder as the program names it: application data,
// the maker, and the product name and version of the program's own file.
std::wstring ProgramUserFolder()
{
  wchar_t folder[MAX_PATH] = L"";
  ResolveSpecialFolder(folder, CSIDL_APPDATA, TRUE);
  wchar_t product[MAX_PATH] = L"";
  wchar_t version[MAX_PATH] = L"";
  ReadVersionString(ProgramPath().c_str(), L"ProductName", product, MAX_PATH);
  ReadVersionString(ProgramPath().c_str(), L"ProductVersion", version, MAX_PATH);
  CutVersionToDepth(version);
  SanitiseVersion(version);
  std::wstring path = folder;
  for (const wchar_t* part : {kMakerName, static_cast<const wchar_t*>(product), static_cast<const wchar_t*>(version)}) {
    if (part[0] != L'\0')
      path += std::wstring(L"\\") + part;
  }
  return path;
}

std::string Utf16Bytes(const std::wstring& text)
{
  return std::string(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(wchar_t));
}

class OptionsEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override
  {
    folder = ProgramUserFolder();
    for (const wchar_t* name : {L"BackupFilters.xml", L"BackupInclude.dat", L"BackupExclude.dat"})
      DeleteFileW((folder + L"\\" + name).c_str());
    vepremote::LaunchOptions launch(ProgramPath());
    launch.folder = BinFolder();
    ASSERT_TRUE(real_pointer::ParkInCorner());
    program.Start(launch);
    main = program.WaitSkinWindow(L"HVMainFrame.aui");
  }
  void TearDown() override
  {
    program.Stop();
    for (const wchar_t* name : {L"BackupFilters.xml", L"BackupInclude.dat", L"BackupExclude.dat"})
      DeleteFileW((folder + L"\\" + name).c_str());
  }

  // Adds a file type through the add-file-type dialog the options dialog opens.
  void AddType(const Window& options, const wchar_t* extension, const wchar_t* description)
  {
    program.Click(options, "butn_newformat");
    Window format = program.WaitSkinWindow(L"AddNewFormat.aui");
    program.SetEditText(format, "edit_extension", extension);
    program.SetEditText(format, "edit_extension_desc", description);
    program.Click(format, "butn_ok");
    program.WaitWindowGone(format);
  }

  std::wstring folder;
  RemoteProgram program;
  Window main;
};

TEST_F(OptionsEndToEnd, TheMenuOpensTheDialogAndOkWritesTheExtensionLists)
{
  ASSERT_TRUE(main);
  program.ChooseMenuItem(main, "Menu1", "menu_options");
  Window options = program.WaitSkinWindow(L"options.aui");
  EXPECT_FALSE(program.WindowEnabled(main)) << "the main window waits under the dialog";
  program.Click(options, "rado_2");
  EXPECT_TRUE(program.IsVisible(options, "cata_advancebackup"));
  AddType(options, L"jpg", L"Photos");
  AddType(options, L"png", L"Graphics");
  program.Click(options, "rado_exclude");
  AddType(options, L"tmp", L"Temporary");
  program.Click(options, "rado_include");
  program.Click(options, "butn_ok");
  program.WaitWindowGone(options);
  EXPECT_TRUE(program.WindowEnabled(main));
  EXPECT_EQ(ReadBytesOrMissing(folder + L"\\BackupInclude.dat"), Utf16Bytes(L".JPG.PNG."));
  EXPECT_EQ(ReadBytesOrMissing(folder + L"\\BackupExclude.dat"), Utf16Bytes(L".TMP."));
  EXPECT_NE(ReadBytesOrMissing(folder + L"\\BackupFilters.xml"), "<missing>");
}

TEST_F(OptionsEndToEnd, CancelWritesNothing)
{
  ASSERT_TRUE(main);
  program.ChooseMenuItem(main, "Menu1", "menu_options");
  Window options = program.WaitSkinWindow(L"options.aui");
  program.Click(options, "rado_2");
  AddType(options, L"doc", L"Letters");
  program.Click(options, "butn_cancel");
  program.WaitWindowGone(options);
  for (const wchar_t* name : {L"BackupFilters.xml", L"BackupInclude.dat", L"BackupExclude.dat"})
    EXPECT_EQ(ReadBytesOrMissing(folder + L"\\" + name), "<missing>") << name;
}

}  // namespace
