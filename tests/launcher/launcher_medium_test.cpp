// The launcher started on a fake install medium under Wine: what it starts at
// once, what each link opens, Quit and the other ways to end, the single
// instance, and failures. Every case runs on a medium in a folder of a drive
// and on a medium that is the drive's root.

#include "LauncherRules.h"
#include "MediumLayout.h"
#include "MediumFixture.h"
#include "../common/HostLinks.h"
#include "../common/RealPointer.h"
#include "../common/TestWaits.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <shellapi.h>

namespace {

// The bound of every wait: a wait ends on what it waits for, long before this
// on a loaded machine too.
constexpr DWORD kTimeout = 30000;

std::vector<std::wstring> Arguments(const std::wstring& commandLine)
{
  int count = 0;
  LPWSTR* argv = ::CommandLineToArgvW(commandLine.c_str(), &count);
  std::vector<std::wstring> arguments(argv, argv + count);
  ::LocalFree(argv);
  return arguments;
}

POINT Centre(const RECT& rect) { return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2}; }

// The release event of the recorders: while it exists unset, they keep running.
class RecorderHold {
 public:
  RecorderHold() : m_event(::CreateEventW(nullptr, TRUE, FALSE, L"CaldromeTestRelease")) {}
  ~RecorderHold()
  {
    Release();
    ::CloseHandle(m_event);
  }
  void Release() { ::SetEvent(m_event); }

 private:
  HANDLE m_event;
};

// Waits until the recorder run has ended and the launcher is back from
// starting it. The shell call that started it returns only once the program
// is idle or has ended; a message the dialog handles after the end comes after
// that return, and after the message box a failed start shows.
void WaitForRunToEnd(HWND dialog, const RecorderRun& run)
{
  if (HANDLE process = ::OpenProcess(SYNCHRONIZE, FALSE, run.pid)) {
    ::WaitForSingleObject(process, kTimeout);
    ::CloseHandle(process);
  }
  DWORD_PTR result = 0;
  ::SendMessageTimeoutW(dialog, WM_NULL, 0, 0, SMTO_NORMAL, kTimeout, &result);
}

// The pointer is still off the dialog: nothing else moved it there.
::testing::AssertionResult PointerOffDialog(HWND dialog)
{
  if (real_pointer::OffWindow(dialog))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "the pointer is on the dialog";
}

bool ProcessRunning(DWORD pid)
{
  HANDLE process = ::OpenProcess(SYNCHRONIZE, FALSE, pid);
  if (!process)
    return false;
  const bool running = ::WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
  ::CloseHandle(process);
  return running;
}

class LauncherOnMedium : public ::testing::TestWithParam<const wchar_t*> {
 protected:
  void SetUp() override
  {
    medium = std::make_unique<FakeMedium>(GetParam());
    ASSERT_NE(::GetFileAttributesW(medium->Path(L"Caldrome.exe").c_str()), INVALID_FILE_ATTRIBUTES);
  }

  // Starts the launcher from a folder that is not the medium's and waits
  // for its dialog and the three installers it starts by itself.
  HWND StartLauncher() { return StartLauncher(launcher); }
  // The launcher starts with the real pointer in the screen's corner, read
  // back there: a window that opens under the pointer, or lies under it when
  // a window above it comes or goes, is sent the system's moves, which would
  // come in among the test's own. The dialog opens in the middle of the
  // screen, where the display starts the pointer and where Wine's desktop
  // puts it back whenever it starts afresh, over label 1006: lit by such a
  // move, it keeps the light until the pointer leaves it, and a move of the
  // test onto a label later in the hover order then only clears it, so that
  // the press lands on a label not yet lit and opens nothing.
  HWND StartLauncher(LauncherProcess& process)
  {
    const ::testing::AssertionResult parked = real_pointer::ParkInCorner();
    if (!parked) {
      ADD_FAILURE() << parked.message();
      return nullptr;
    }
    std::vector<size_t> before;
    for (const wchar_t* installer : kStartInstallers)
      before.push_back(medium->Runs(installer).size());
    if (!process.Start(medium->Path(L"Caldrome.exe"), L"C:\\windows"))
      return nullptr;
    HWND dialog = process.WaitForDialog(kTimeout);
    for (size_t i = 0; i < before.size(); ++i)
      EXPECT_TRUE(medium->WaitForRuns(kStartInstallers[i], before[i] + 1, kTimeout))
          << kStartInstallers[i] << ": the launcher " << (process.IsRunning() ? "runs" : "has ended")
          << (process.WaitForMessageBox(0) ? ", showing a message" : ", showing no message");
    return dialog;
  }

  // The same, once the installers it started have ended again.
  HWND StartLauncherAndSettle() { return StartLauncherAndSettle(launcher); }
  HWND StartLauncherAndSettle(LauncherProcess& process)
  {
    HWND dialog = StartLauncher(process);
    for (const wchar_t* installer : kStartInstallers) {
      for (const RecorderRun& run : medium->Runs(installer))
        WaitForRunToEnd(dialog, run);
    }
    return dialog;
  }

  // Starts the launcher, lets it settle, moves the pointer off its dialog
  // and clicks Quit.
  void StartLauncherAndClickQuit() { StartLauncherAndClickQuit(launcher); }
  void StartLauncherAndClickQuit(LauncherProcess& process)
  {
    HWND dialog = StartLauncherAndSettle(process);
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(PointerOffDialog(dialog));
    ClickAt(dialog, Centre(ControlClientRect(dialog, 1007)));
  }

  static constexpr const wchar_t* kStartInstallers[] = {L"1394HidDriver\\HVHidInst.exe", L"ButtonManager\\HVBMInst.exe",
                                                        L"HV\\setup.exe"};

  std::unique_ptr<FakeMedium> medium;
  LauncherProcess launcher;
};

TEST_P(LauncherOnMedium, StartsTheInstallersWithoutWaitingAndStaysSingle)
{
  RecorderHold hold;
  HWND dialog = StartLauncher();
  ASSERT_NE(dialog, nullptr);

  const std::wstring switches = L" /s /v\" /qn\"";
  const auto driver = medium->Runs(L"1394HidDriver\\HVHidInst.exe");
  ASSERT_EQ(driver.size(), 1u);
  EXPECT_EQ(driver[0].commandLine, L"\"" + medium->Path(L"1394HidDriver\\HVHidInst.exe") + L"\"" + switches);
  EXPECT_EQ(driver[0].currentFolder, medium->FolderText(L"1394HidDriver"));
  EXPECT_EQ(driver[0].show, SW_HIDE);

  const auto buttons = medium->Runs(L"ButtonManager\\HVBMInst.exe");
  ASSERT_EQ(buttons.size(), 1u);
  const auto buttonArguments = Arguments(buttons[0].commandLine);
  ASSERT_EQ(buttonArguments.size(), 1u) << buttons[0].commandLine;
  EXPECT_EQ(lstrcmpiW(buttonArguments[0].c_str(), medium->Path(L"ButtonManager\\HVBMInst.exe").c_str()), 0);
  EXPECT_EQ(buttons[0].currentFolder, medium->FolderText());
  EXPECT_EQ(buttons[0].show, SW_SHOWNORMAL);

  const auto software = medium->Runs(L"HV\\setup.exe");
  ASSERT_EQ(software.size(), 1u);
  EXPECT_EQ(software[0].commandLine, L"\"" + medium->Path(L"HV\\setup.exe") + L"\"" + switches);
  EXPECT_EQ(software[0].currentFolder, medium->FolderText());
  EXPECT_EQ(software[0].show, SW_HIDE);

  // The dialog is up while every installer still runs.
  for (const auto* runs : {&driver, &buttons, &software})
    EXPECT_TRUE(ProcessRunning((*runs)[0].pid));
  EXPECT_TRUE(::IsWindowVisible(dialog));

  // A second start ends at once without a window and starts nothing.
  LauncherProcess second;
  ASSERT_TRUE(second.Start(medium->Path(L"Caldrome.exe"), L"C:\\windows"));
  DWORD exitCode = 1;
  ASSERT_TRUE(second.WaitForExit(kTimeout, &exitCode));
  EXPECT_EQ(exitCode, 0u);
  EXPECT_TRUE(second.Windows().empty());
  EXPECT_EQ(medium->Runs(L"1394HidDriver\\HVHidInst.exe").size(), 1u);
  EXPECT_EQ(medium->Runs(L"HV\\setup.exe").size(), 1u);
  EXPECT_TRUE(launcher.IsRunning());
}

struct LinkCase {
  int control;
  const wchar_t* recorder;  // relative path of what the shell starts
  const wchar_t* argument;  // what it is given, relative to the medium; null: nothing
};

TEST_P(LauncherOnMedium, EveryLinkOpensItsTarget)
{
  ShellAssociation pdf(L".pdf", medium->Path(L"viewers\\pdf.exe"), false);
  ShellAssociation web(L"https", medium->Path(L"viewers\\web.exe"), true);
  HWND dialog = StartLauncherAndSettle();
  ASSERT_NE(dialog, nullptr);

  ASSERT_TRUE(PointerOffDialog(dialog));
  const std::wstring guide = UserGuideRelativePath(LanguageFolderForLocale(::GetUserDefaultLCID()));
  const LinkCase cases[] = {
      {1001, L"HVBackup\\setup.exe", nullptr},
      {1012, L"HVBackup\\setup.exe", nullptr},  // hidden picture beside the label
      {1002, L"google\\googleinstaller.exe", nullptr},
      {1010, L"google\\googleinstaller.exe", nullptr},
      {1004, L"Acrobat\\setup.exe", nullptr},
      {1016, L"Acrobat\\setup.exe", nullptr},  // the reader badge
      {1005, L"viewers\\pdf.exe", guide.c_str()},
      {1014, L"viewers\\pdf.exe", guide.c_str()},
      {1006, L"viewers\\web.exe", L"https://registration.test/en/products/registration/index.asp"},
  };
  for (const LinkCase& link : cases) {
    SCOPED_TRACE(testing::Message() << "control " << link.control);
    const size_t before = medium->Runs(link.recorder).size();
    ClickAt(dialog, Centre(ControlClientRect(dialog, link.control)));
    ASSERT_TRUE(medium->WaitForRuns(link.recorder, before + 1, kTimeout));
    const RecorderRun run = medium->Runs(link.recorder).back();
    WaitForRunToEnd(dialog, run);
    const auto arguments = Arguments(run.commandLine);
    ASSERT_GE(arguments.size(), 1u);
    EXPECT_EQ(lstrcmpiW(arguments[0].c_str(), medium->Path(link.recorder).c_str()), 0) << run.commandLine;
    if (link.argument) {
      ASSERT_EQ(arguments.size(), 2u) << run.commandLine;
      const std::wstring expected =
          wcsncmp(link.argument, L"https:", 6) == 0 ? link.argument : medium->Path(link.argument);
      EXPECT_EQ(lstrcmpiW(arguments[1].c_str(), expected.c_str()), 0) << run.commandLine;
    } else {
      EXPECT_EQ(arguments.size(), 1u) << run.commandLine;
      EXPECT_EQ(run.currentFolder, medium->FolderText());
    }
    EXPECT_EQ(run.show, SW_SHOWNORMAL);
    EXPECT_EQ(launcher.WaitForMessageBox(0), nullptr);
  }
  EXPECT_TRUE(launcher.IsRunning());
  EXPECT_TRUE(PointerOffDialog(dialog));
}

TEST_P(LauncherOnMedium, QuitRestoresTheAutorunFileAndEnds)
{
  ASSERT_NO_FATAL_FAILURE(StartLauncherAndClickQuit());
  DWORD exitCode = 1;
  ASSERT_TRUE(launcher.WaitForExit(kTimeout, &exitCode));
  EXPECT_EQ(exitCode, 0u);
  EXPECT_EQ(ReadBytes(medium->Drive() + L"\\autorun.inf"), FakeMedium::kMediumAutorun);
}

// A link planted at the root's autorun file keeps the file it leads to: Quit
// puts the medium's autorun file in place of the link.
TEST_P(LauncherOnMedium, QuitReplacesALinkAtTheAutorunFileAndKeepsWhatItLeadsTo)
{
  const std::wstring root = medium->Drive() + L"\\autorun.inf";
  const std::wstring elsewhere = medium->Drive() + L"\\elsewhere.inf";
  if (host_links::HostPath(root).empty())
    GTEST_SKIP() << "links are planted from the host";
  const std::string kept = "[elsewhere]\r\nkept=yes\r\n";
  ASSERT_TRUE(WriteFileBytes(elsewhere, kept));
  ASSERT_TRUE(::DeleteFileW(root.c_str()));
  ASSERT_TRUE(host_links::MakeLink(root, elsewhere));
  const std::string hostRoot = host_links::HostPath(root);
  auto isLink = [&] { return host_links::RunHost({"test", "-L", hostRoot}); };
  ASSERT_TRUE(isLink());
  ASSERT_EQ(ReadBytes(root), kept);

  ASSERT_NO_FATAL_FAILURE(StartLauncherAndClickQuit());
  DWORD exitCode = 1;
  EXPECT_TRUE(launcher.WaitForExit(kTimeout, &exitCode));
  EXPECT_EQ(exitCode, 0u);
  EXPECT_EQ(ReadBytes(elsewhere), kept);
  EXPECT_FALSE(isLink());
  EXPECT_EQ(ReadBytes(root), FakeMedium::kMediumAutorun);

  // A link left behind goes by itself: deleted by its name, it would take
  // the file it leads to along.
  if (isLink())
    host_links::RunHost({"rm", hostRoot});
  ::DeleteFileW(elsewhere.c_str());
}

// Waits for the launcher's message box, checks its title and text and
// answers OK; the box in `shown`.
void AnswerInstallerMessage(const LauncherProcess& run, const wchar_t* text, HWND* shown = nullptr)
{
  HWND box = run.WaitForMessageBox(kTimeout);
  ASSERT_NE(box, nullptr);
  wchar_t title[128] = {};
  ::GetWindowTextW(box, title, 128);
  EXPECT_STREQ(title, L"HV Software Installer");
  EXPECT_EQ(MessageBoxText(box), text);
  ::PostMessageW(box, WM_COMMAND, IDOK, 0);
  if (shown)
    *shown = box;
}

struct QuitFailureCase {
  const char* name;
  const wchar_t* removed;  // relative to the drive: a file taken away first, or null
  bool readOnlyRoot;       // the root's autorun file made read-only
  const wchar_t* message;  // what the launcher tells before it ends; null: nothing
};

// A copy that cannot be made leaves the root's autorun file as it was; a
// medium that takes no writes ends at once, any other failure is told first.
TEST_P(LauncherOnMedium, QuitWithoutACopyKeepsTheAutorunFileAndEnds)
{
  const std::wstring root = medium->Drive() + L"\\autorun.inf";
  const QuitFailureCase cases[] = {
      {"read-only root file", nullptr, true, nullptr},
      {"no autorun file on the medium", L"autorun\\autorun.inf", false,
       L"The drive's autorun file could not be restored."},
  };
  for (const QuitFailureCase& failure : cases) {
    SCOPED_TRACE(failure.name);
    if (failure.removed) {
      ASSERT_TRUE(::DeleteFileW((medium->Drive() + L"\\" + failure.removed).c_str()));
    }
    if (failure.readOnlyRoot) {
      ASSERT_TRUE(::SetFileAttributesW(root.c_str(), FILE_ATTRIBUTE_READONLY));
    }
    LauncherProcess run;
    ASSERT_NO_FATAL_FAILURE(StartLauncherAndClickQuit(run));
    if (failure.message) {
      ASSERT_NO_FATAL_FAILURE(AnswerInstallerMessage(run, failure.message));
    }
    DWORD exitCode = 1;
    ASSERT_TRUE(run.WaitForExit(kTimeout, &exitCode));
    EXPECT_EQ(exitCode, 0u);
    ::SetFileAttributesW(root.c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(ReadBytes(root), FakeMedium::kRootAutorun);
  }
}

struct EndCase {
  const char* name;
  UINT message;
  WPARAM wParam;
};

TEST_P(LauncherOnMedium, OtherWaysToEndKeepTheAutorunFile)
{
  const EndCase cases[] = {
      {"close", WM_CLOSE, 0},
      {"escape", WM_KEYDOWN, VK_ESCAPE},
      {"enter", WM_KEYDOWN, VK_RETURN},
  };
  for (const EndCase& end : cases) {
    SCOPED_TRACE(end.name);
    LauncherProcess run;
    ASSERT_TRUE(run.Start(medium->Path(L"Caldrome.exe"), L"C:\\windows"));
    HWND dialog = run.WaitForDialog(kTimeout);
    ASSERT_NE(dialog, nullptr);
    ::PostMessageW(dialog, end.message, end.wParam, 0);
    ASSERT_TRUE(run.WaitForExit(kTimeout));
    EXPECT_EQ(ReadBytes(medium->Drive() + L"\\autorun.inf"), FakeMedium::kRootAutorun);
  }
}

struct FailureCase {
  const char* name;
  int control;
  const wchar_t* removed;  // a file taken off the medium first, or null
  const wchar_t* message;
};

TEST_P(LauncherOnMedium, FailedLaunchesAreShownAndTheDialogStays)
{
  // A PDF class without an open command: no reader on this system.
  ShellAssociation noReader(L".pdf", L"", false);
  HWND dialog = StartLauncherAndSettle();
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(PointerOffDialog(dialog));
  const FailureCase cases[] = {
      {"no reader", 1005, nullptr,
       L"Can't load the selected program or file! You may need to install Acrobat reader first."},
      {"missing setup", 1001, L"HVBackup\\setup.exe", L"Can't load the selected program or file!"},
  };
  for (const FailureCase& failure : cases) {
    SCOPED_TRACE(failure.name);
    if (failure.removed) {
      ASSERT_TRUE(::DeleteFileW(medium->Path(failure.removed).c_str()));
    }
    ClickAt(dialog, Centre(ControlClientRect(dialog, failure.control)));
    HWND box = nullptr;
    ASSERT_NO_FATAL_FAILURE(AnswerInstallerMessage(launcher, failure.message, &box));
    WaitUntil([&] { return !::IsWindow(box); }, kTimeout);
    EXPECT_FALSE(::IsWindow(box));
    EXPECT_TRUE(launcher.IsRunning());
  }
}

TEST_P(LauncherOnMedium, APressOutsideTheLinksDragsTheWindow)
{
  HWND dialog = StartLauncherAndSettle();
  ASSERT_NE(dialog, nullptr);
  RECT before{};
  ::GetWindowRect(dialog, &before);
  ASSERT_TRUE(PointerOffDialog(dialog));

  // A point of the banner above the links.
  const POINT start{20, 20};
  MoveMouse(dialog, start);
  PressMouse(dialog, start);
  MoveMouse(dialog, {start.x + 30, start.y + 20});
  RECT moved{};
  ::GetWindowRect(dialog, &moved);
  EXPECT_EQ(moved.left - before.left, 30);
  EXPECT_EQ(moved.top - before.top, 20);
  EXPECT_EQ(moved.right - moved.left, before.right - before.left);
  ReleaseMouse(dialog, {start.x + 30, start.y + 20});

  // After the release a move does not drag.
  MoveMouse(dialog, {start.x + 40, start.y + 35});
  RECT released{};
  ::GetWindowRect(dialog, &released);
  EXPECT_TRUE(EqualRect(&released, &moved));

  // A press on the hidden label 1003 (once it is highlighted) is no drag.
  const POINT hidden = Centre(ControlClientRect(dialog, 1003));
  MoveMouse(dialog, hidden);
  PressMouse(dialog, hidden);
  MoveMouse(dialog, {hidden.x + 25, hidden.y + 25});
  RECT still{};
  ::GetWindowRect(dialog, &still);
  EXPECT_TRUE(EqualRect(&still, &moved));
  ReleaseMouse(dialog, hidden);
}

// The dialog as the screen shows it, kept as a picture under the build's
// bin folder ("artefacts"), and the hover highlight seen in its pixels.
class ScreenPicture {
 public:
  explicit ScreenPicture(HWND window)
  {
    ::GetWindowRect(window, &m_rect);
    m_width = m_rect.right - m_rect.left;
    m_height = m_rect.bottom - m_rect.top;
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), m_width, -m_height, 1, 32, BI_RGB};
    void* bits = nullptr;
    HBITMAP picture = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC screen = ::GetDC(nullptr);
    HDC memory = ::CreateCompatibleDC(screen);
    HGDIOBJ old = ::SelectObject(memory, picture);
    ::BitBlt(memory, 0, 0, m_width, m_height, screen, m_rect.left, m_rect.top, SRCCOPY);
    ::GdiFlush();
    const auto* p = static_cast<const DWORD*>(bits);
    m_pixels.assign(p, p + m_width * m_height);
    ::SelectObject(memory, old);
    ::DeleteDC(memory);
    ::ReleaseDC(nullptr, screen);
    ::DeleteObject(picture);
  }

  // Pixels of a client rectangle of `window` close to pure blue.
  int BluePixels(HWND window, RECT client) const
  {
    ::MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&client), 2);
    int count = 0;
    for (LONG y = client.top; y < client.bottom; ++y) {
      for (LONG x = client.left; x < client.right; ++x) {
        const DWORD pixel = At(x, y);
        if ((pixel & 0xFF) > 200 && ((pixel >> 8) & 0xFF) < 60 && ((pixel >> 16) & 0xFF) < 60)
          ++count;
      }
    }
    return count;
  }

  // A screen pixel as 0x00RRGGBB.
  DWORD At(LONG screenX, LONG screenY) const
  {
    return m_pixels[(screenY - m_rect.top) * m_width + (screenX - m_rect.left)] & 0xFFFFFF;
  }

  bool Save(const std::wstring& path) const
  {
    BITMAPFILEHEADER file{};
    BITMAPINFOHEADER header{sizeof(BITMAPINFOHEADER), m_width, -m_height, 1, 32, BI_RGB};
    const DWORD size = static_cast<DWORD>(m_pixels.size() * sizeof(DWORD));
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof(file) + sizeof(header);
    file.bfSize = file.bfOffBits + size;
    std::string bytes(reinterpret_cast<const char*>(&file), sizeof(file));
    bytes.append(reinterpret_cast<const char*>(&header), sizeof(header));
    bytes.append(reinterpret_cast<const char*>(m_pixels.data()), size);
    return WriteFileBytes(path, bytes);
  }

 private:
  RECT m_rect{};
  LONG m_width = 0;
  LONG m_height = 0;
  std::vector<DWORD> m_pixels;
};

TEST(LauncherOnScreen, ShowsTheBackgroundAndHighlightsTheLabelUnderThePointer)
{
  FakeMedium medium(L"D:\\CaldromeScreen");
  LauncherProcess launcher;
  ASSERT_TRUE(real_pointer::ParkInCorner());
  ASSERT_TRUE(launcher.Start(medium.Path(L"Caldrome.exe"), L"C:\\windows"));
  HWND dialog = launcher.WaitForDialog(kTimeout);
  ASSERT_NE(dialog, nullptr);
  for (const wchar_t* installer : {L"1394HidDriver\\HVHidInst.exe", L"ButtonManager\\HVBMInst.exe", L"HV\\setup.exe"}) {
    ASSERT_TRUE(medium.WaitForRuns(installer, 1, kTimeout))
        << installer << ": the launcher " << (launcher.IsRunning() ? "runs" : "has ended")
        << (launcher.WaitForMessageBox(0) ? ", showing a message" : ", showing no message");
    WaitForRunToEnd(dialog, medium.Runs(installer)[0]);
  }
  ::CreateDirectoryW((BinFolder() + L"\\artefacts").c_str(), nullptr);
  const RECT label = ControlClientRect(dialog, 1001);

  // Blue pixels of every link label but 1001.
  auto otherLabelsBlue = [&](const ScreenPicture& shot) {
    int blue = 0;
    for (int id : {1002, 1006, 1005, 1004, 1007})
      blue += shot.BluePixels(dialog, ControlClientRect(dialog, id));
    return blue;
  };
  // The stretched background: the dark banner above the links, white below.
  POINT banner{8, 8};
  ::ClientToScreen(dialog, &banner);
  auto bannerDrawn = [&](const ScreenPicture& shot) {
    const DWORD pixel = shot.At(banner.x, banner.y);
    return (pixel & 0xFF) > ((pixel >> 16) & 0xFF) && ((pixel >> 16) & 0xFF) < 0x40;
  };
  // Waits for the background to be painted and label 1001 with or without
  // the highlight, every other label without: a window not painted yet has
  // no highlight either. The last picture taken, also when the wait ran out,
  // for the checks to show what the screen held.
  auto picture = [&](bool highlighted) {
    std::optional<ScreenPicture> shot;
    WaitUntil(
        [&] {
          shot.emplace(dialog);
          return bannerDrawn(*shot) && (shot->BluePixels(dialog, label) > 20) == highlighted &&
                 otherLabelsBlue(*shot) == 0;
        },
        kTimeout);
    return std::move(*shot);
  };

  const ScreenPicture normal = picture(false);
  EXPECT_TRUE(normal.Save(BinFolder() + L"\\artefacts\\caldrome-launcher.bmp"));
  EXPECT_EQ(normal.BluePixels(dialog, label), 0);
  EXPECT_EQ(otherLabelsBlue(normal), 0);
  const DWORD top = normal.At(banner.x, banner.y);
  EXPECT_GT(top & 0xFF, (top >> 16) & 0xFF) << std::hex << top;
  EXPECT_LT((top >> 16) & 0xFF, 0x40) << std::hex << top;
  POINT body{8, (label.bottom + ControlClientRect(dialog, 1002).top) / 2};
  ::ClientToScreen(dialog, &body);
  EXPECT_EQ(normal.At(body.x, body.y), 0xFFFFFFu);

  ASSERT_TRUE(PointerOffDialog(dialog));
  MoveMouse(dialog, Centre(label));
  const ScreenPicture hover = picture(true);
  EXPECT_TRUE(hover.Save(BinFolder() + L"\\artefacts\\caldrome-launcher-hover.bmp"));
  EXPECT_GT(hover.BluePixels(dialog, label), 20);
  EXPECT_EQ(otherLabelsBlue(hover), 0);

  MoveMouse(dialog, {8, 8});
  EXPECT_EQ(picture(false).BluePixels(dialog, label), 0);
}

INSTANTIATE_TEST_SUITE_P(Media, LauncherOnMedium, ::testing::Values(L"D:\\CaldromeMedium\\Disc", L"D:"),
                         [](const ::testing::TestParamInfo<const wchar_t*>& testInfo) {
                           return std::wstring(testInfo.param).size() > 2 ? std::string("Subfolder")
                                                                          : std::string("DriveRoot");
                         });

}  // namespace
