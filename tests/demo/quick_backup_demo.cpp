// Drives a quick backup in the running backup program as a user would: the
// options with only the disk C: to search (the demonstration's own files are
// there; the programs' folder is a disk as well), the home panel's
// photos-video-music choice, photos and music ticked, Next, the scan, a
// destination, a name and a comment, Back Up, and the done message.
// The run command starts it after the main window has been shown; it prints
// each step on the error stream, since the program it starts writes its own
// lines to the output stream, and ends with 0 only when the backup was made.
//
//   quick_backup_demo <destination folder> <picture of the done page (.bmp)>
#include <windows.h>

#include <VepRemote.h>

#include <cstdio>
#include <string>

#include "../common/TestFiles.h"

namespace {

using vepremote::RemoteProgram;
using vepremote::Window;

constexpr const wchar_t kMainSkin[] = L"HVMainFrame.aui";
constexpr const wchar_t kMessageSkin[] = L"CheckGeneralDialog.aui";
constexpr const wchar_t kOptionsSkin[] = L"options.aui";
constexpr int kQuickDriveList = 101;  // the options' list of the quick backup's disks

void Step(const wchar_t* text) { fwprintf(stderr, L"   %ls\n", text), fflush(stderr); }

void Tick(RemoteProgram& app, const Window& main, const char* element, int state)
{
  if (app.GetCheck(main, element) != state)
    app.Click(main, element);
}

// Options: the quick backup searches the disk C: only.
bool SearchOnlyDiskC(RemoteProgram& app, const Window& main)
{
  app.ChooseMenuItem(main, "Menu1", "menu_options");
  const Window options = app.WaitSkinWindow(kOptionsSkin, 60000);
  const vepremote::NativeRef drives(kQuickDriveList);
  bool found = false;
  std::wstring chosen;
  for (int row = 0, rows = app.ListCount(options, drives); row < rows; ++row) {
    std::wstring name = app.ListItemText(options, drives, row);
    const bool diskC = name.find(L"C:") != std::wstring::npos;
    // A click on the check box, as the user gives it: the list keeps its
    // own record of what is checked.
    if (app.ListGetCheck(options, drives, row) != diskC) {
      app.ListClickRow(options, drives, row, vepremote::RowPart::CheckBox);
      if (!RemoteProgram::WaitUntil([&] { return app.ListGetCheck(options, drives, row) == diskC; }, 10000)) {
        fwprintf(stderr, L"quick_backup_demo: the check box of %ls did not change\n", name.c_str());
        app.Click(options, "butn_cancel");
        return false;
      }
    }
    found = found || diskC;
    if (diskC)
      chosen = name;
  }
  if (!found) {
    fwprintf(stderr, L"quick_backup_demo: the options list no disk C:\n");
    app.Click(options, "butn_cancel");
    return false;
  }
  Step((L"options: the quick backup searches " + chosen + L" only").c_str());
  app.Click(options, "butn_ok");
  app.WaitWindowGone(options);
  return true;
}

int Demo(const std::wstring& destination, const std::wstring& picture)
{
  RemoteProgram app;
  // What the program writes, on either of its streams, goes with this
  // program's output to the log; the steps told on the error stream are the
  // run command's own lines.
  vepremote::LaunchOptions program(BinFile(L"uVelmora.exe"));
  program.output = GetStdHandle(STD_OUTPUT_HANDLE);
  app.Start(program);
  app.SetCommandTimeout(60000);
  const Window main = app.WaitSkinWindow(kMainSkin, 60000);

  if (!SearchOnlyDiskC(app, main))
    return 1;
  Step(L"home panel: Photos, video and music");
  app.Click(main, "chck_photosvideos");
  Tick(app, main, "chck_photo", 1);
  Tick(app, main, "chck_video", 0);
  Tick(app, main, "chck_music", 1);
  Step(L"photos and music ticked, Next: the program searches the disks");
  app.Click(main, "butn_next");
  if (!RemoteProgram::WaitUntil([&] { return app.IsEnabled(main, "butn_backup"); }, 300000)) {
    fwprintf(stderr, L"quick_backup_demo: the search found nothing to back up\n");
    return 1;
  }

  Step((L"destination " + destination + L", name QuickDemo, Back Up").c_str());
  app.SetEditText(main, "edit_harddisc_folder", destination);
  app.SetEditText(main, "edit_backup_name", L"QuickDemo");
  app.SetEditText(main, "edit_comment", L"Made by the run command");
  app.Click(main, "butn_backup");
  // A backup of this name made by an earlier run: the numbered name is offered.
  Window box = app.WaitSkinWindow(kMessageSkin, 600000);
  std::wstring text = app.GetText(box, "view_text");
  if (app.IsVisible(box, "butn_yes")) {
    Step(text.c_str());
    app.Click(box, "butn_yes");
    app.WaitWindowGone(box);
    box = app.WaitSkinWindow(kMessageSkin, 600000);
    text = app.GetText(box, "view_text");
  }
  Step(text.c_str());
  app.RenderWindow(main, picture);
  app.Click(box, "butn_ok");
  app.WaitWindowGone(box);
  const bool done = app.IsVisible(main, "butn_backup") && text == L"The backup is complete.";
  app.Stop(10000);
  return done ? 0 : 1;
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
  if (argc != 3) {
    fwprintf(stderr, L"usage: quick_backup_demo <destination folder> <picture.bmp>\n");
    return 2;
  }
  try {
    return Demo(argv[1], argv[2]);
  } catch (const std::exception& error) {
    fprintf(stderr, "quick_backup_demo: %s\n", error.what());
    return 1;
  }
}
