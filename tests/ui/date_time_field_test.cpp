/*
 * Exercises the date and time field on a real picker window: creation, value checks, display
 * format, visibility, drop-down and erasing. The fixture starts a skin application, shows a host
 * window off screen and finds the skin element the field is tied to; most tests then create a
 * field in that host. The tests send the picker its standard messages and compare what the window
 * reports, so they cover the native control and the field's additions together. The drop-down test
 * uses a parent of its own, which records notifications.
 */
#include "DoubleBufferedCtrl.h"
#include "UiTestSupport.h"
#include "../common/OffScreenWindow.h"
#include "../common/TestWaits.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The order matters: the application is initialised before the host is shown, and the element can
// be looked up only in a host that exists. TearDown goes the opposite way.
class DateTimeFieldTest : public ::testing::Test {
 protected:
  void SetUp() override
  {
    ASSERT_EQ(app.InitInstance(), 1);
    ASSERT_TRUE(ShowControlsOffScreen(host));
    VepTestPump(20);
    area = host.FindElement("cata_Date");
    ASSERT_NE(area, nullptr);
  }
  void TearDown() override
  {
    host.Close();
    app.ExitInstance();
  }
  bool AreaShown() { return VepTestIsVisible(host.GetHwnd(), "cata_Date") == 1; }

  CTestSkinApp app;
  CSkinWnd host;
  VepObj area = nullptr;
};

TEST_F(DateTimeFieldTest, CreatesAPickerWithoutItsEdgeAndWithAWhiteCalendar)
{
  CDateTimeField field;
  ASSERT_EQ(field.Create(host.GetHwnd(), area, L"", nullptr, 0, 0, 104, nullptr), 1);
  const HWND picker = field.m_hWnd;
  wchar_t className[64] = {};
  GetClassNameW(picker, className, 64);
  EXPECT_STREQ(className, CDateTimeField::kClassName);
  EXPECT_EQ(GetParent(picker), host.GetHwnd());
  EXPECT_EQ(GetDlgCtrlID(picker), 104);
  const DWORD style = static_cast<DWORD>(GetWindowLongPtrW(picker, GWL_STYLE));
  // The mask is WS_CHILD, WS_VISIBLE, WS_CLIPSIBLINGS and WS_CLIPCHILDREN together; all four must
  // be set.
  EXPECT_EQ(style & 0x56000000u, 0x56000000u) << "style 0 is a visible, clipping child";
  EXPECT_EQ(GetWindowLongPtrW(picker, GWL_EXSTYLE) & WS_EX_CLIENTEDGE, 0);
  RECT r{};
  GetWindowRect(picker, &r);
  EXPECT_TRUE(IsRectEmpty(&r)) << "placed by the skin's layout later";
  EXPECT_EQ(SendMessageW(picker, DTM_GETMCCOLOR, MCSC_TITLEBK, 0), RGB(255, 255, 255));
  EXPECT_EQ(SendMessageW(picker, DTM_GETMCCOLOR, MCSC_BACKGROUND, 0), RGB(255, 255, 255));
  EXPECT_EQ(field.Create(host.GetHwnd(), area, L"", nullptr, 0, 0, 104, nullptr), 0) << "one window per field";

  CDateTimeField timeField;
  // A style other than 0 is taken as given, so without WS_VISIBLE the picker stays hidden.
  ASSERT_EQ(timeField.Create(host.GetHwnd(), area, L"", nullptr, WS_CHILD | DTS_TIMEFORMAT, 0, 103, nullptr), 1);
  const DWORD timeStyle = static_cast<DWORD>(GetWindowLongPtrW(timeField.m_hWnd, GWL_STYLE));
  EXPECT_TRUE(timeStyle & DTS_TIMEFORMAT);
  EXPECT_FALSE(timeStyle & WS_VISIBLE);
}

TEST_F(DateTimeFieldTest, HoldsAndValidatesItsValueAsThePickerDoes)
{
  CDateTimeField field;
  ASSERT_EQ(field.Create(host.GetHwnd(), area, L"", nullptr, WS_CHILD | DTS_RIGHTALIGN, 0, 104, nullptr), 1);
  // The order of the rows counts: the accepted ones come first, and each refused one is compared
  // with the last accepted value, 31 December 2026.
  const struct {
    const char* name;
    WORD year, month, day, hour, minute;
    bool accepted;
  } cases[] = {
      {"LeapDay", 2028, 2, 29, 5, 0, true},
      {"LastMinuteOfTheYear", 2026, 12, 31, 23, 59, true},
      {"NoThirtiethOfFebruary", 2026, 2, 30, 5, 0, false},
      {"NoThirteenthMonth", 2026, 13, 1, 5, 0, false},
      {"NoHour24", 2026, 5, 1, 24, 0, false},
  };
  SYSTEMTIME kept{};
  for (const auto& c : cases) {
    // The third member of SYSTEMTIME is the day of the week, left at 0 here; the day of the month
    // follows it.
    SYSTEMTIME value{c.year, c.month, 0, c.day, c.hour, c.minute, 0, 0};
    const bool accepted =
        SendMessageW(field.m_hWnd, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&value)) != 0;
    EXPECT_EQ(accepted, c.accepted) << c.name;
    SYSTEMTIME now{};
    ASSERT_EQ(SendMessageW(field.m_hWnd, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&now)), GDT_VALID);
    if (c.accepted) {
      kept = value;
      EXPECT_EQ(now.wDay, c.day) << c.name;
      EXPECT_EQ(now.wMonth, c.month) << c.name;
      EXPECT_EQ(now.wYear, c.year) << c.name;
    } else {
      // After 30 February 2026 is refused the picker must still report day 31 and month 12.
      EXPECT_EQ(now.wDay, kept.wDay) << c.name << ": a refused value leaves the last one";
      EXPECT_EQ(now.wMonth, kept.wMonth) << c.name;
    }
  }
}

TEST_F(DateTimeFieldTest, ShowsItsValueInTheFormatItIsGiven)
{
  // The schedule panel gives the time field the user's time format; the
  // field shows a time as the locale's own formatting does.
  wchar_t localeFormat[260] = {};
  ASSERT_GT(GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_STIMEFORMAT, localeFormat, 260), 0);
  CDateTimeField field;
  ASSERT_EQ(field.Create(host.GetHwnd(), area, L"", nullptr, WS_CHILD | DTS_TIMEFORMAT, 0, 103, nullptr), 1);
  const wchar_t* formats[] = {localeFormat, L"HH':'mm", L"h':'mm tt"};
  // The hours 5, 17 and 0 separate the formats: in the 12-hour one 17:05 shows as 5:05 and 00:30
  // as 12:30, each with its day-half marker.
  const SYSTEMTIME times[] = {
      {2026, 12, 0, 15, 5, 0, 0, 0}, {2026, 12, 0, 15, 17, 5, 9, 0}, {2026, 12, 0, 15, 0, 30, 0, 0}};
  for (const wchar_t* format : formats) {
    ASSERT_TRUE(SendMessageW(field.m_hWnd, DTM_SETFORMATW, 0, reinterpret_cast<LPARAM>(format)));
    for (const SYSTEMTIME& time : times) {
      ASSERT_TRUE(SendMessageW(field.m_hWnd, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&time)));
      wchar_t shown[64] = {}, expected[64] = {};
      GetWindowTextW(field.m_hWnd, shown, 64);
      // The expected text comes from the system with the same format and time, so the test holds
      // under any user locale.
      GetTimeFormatW(LOCALE_USER_DEFAULT, 0, &time, format, expected, 64);
      EXPECT_STREQ(shown, expected) << "hour " << time.wHour;
    }
  }
}

TEST_F(DateTimeFieldTest, APickerOutlivingItsObjectWorksOnAsAPlainPicker)
{
  HWND picker = nullptr;
  {
    CDateTimeField field;
    ASSERT_EQ(field.Create(host.GetHwnd(), area, L"", nullptr, 0, 0, 104, nullptr), 1);
    // The handle is copied out because the field object ends with this block while its window
    // lives on.
    picker = field.m_hWnd;
  }
  ASSERT_TRUE(IsWindow(picker));
  EXPECT_EQ(atl::CWindowImplRoot::FromHandle(picker), nullptr);
  // With the object gone, the window procedure must no longer be the one that forwards to it, or
  // the next message would reach a destroyed object.
  EXPECT_NE(reinterpret_cast<WNDPROC>(GetWindowLongPtrW(picker, GWLP_WNDPROC)), &atl::CWindowImplRoot::BoundWindowProc);
  SYSTEMTIME value{2027, 3, 0, 9, 5, 0, 0, 0};
  EXPECT_TRUE(SendMessageW(picker, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&value)));
  SYSTEMTIME now{};
  EXPECT_EQ(SendMessageW(picker, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&now)), GDT_VALID);
  EXPECT_EQ(now.wYear, 2027);
  // Forces a paint without the object, since painting is one of the things the field normally
  // handles.
  InvalidateRect(picker, nullptr, TRUE);
  UpdateWindow(picker);
  DestroyWindow(picker);
}

TEST_F(DateTimeFieldTest, ShowMovesTheElementAndUnlessKeptThePicker)
{
  CDateTimeField field;
  ASSERT_EQ(field.Create(host.GetHwnd(), area, L"", nullptr, 0, 0, 104, nullptr), 1);
  EXPECT_EQ(field.GetElement(), area);
  // The steps build on each other. In the last one the picker stays hidden although show is TRUE,
  // because the step before hid it and keep now leaves it alone.
  const struct {
    BOOL keep, show;
    bool areaShown, pickerShown;
  } steps[] = {
      {FALSE, FALSE, false, false}, {FALSE, TRUE, true, true},
      {TRUE, FALSE, false, true},  // the native window is left alone
      {TRUE, TRUE, true, true},     {FALSE, FALSE, false, false},
      {TRUE, TRUE, true, false},
  };
  for (const auto& s : steps) {
    field.KeepNativeWindow(s.keep);
    field.Show(s.show);
    EXPECT_EQ(AreaShown(), s.areaShown) << "keep " << s.keep << " show " << s.show;
    // Reads the picker's own style bit; IsWindowVisible would also depend on its parents.
    EXPECT_EQ((GetWindowLongPtrW(field.m_hWnd, GWL_STYLE) & WS_VISIBLE) != 0, s.pickerShown)
        << "keep " << s.keep << " show " << s.show;
  }
}

// Global because a plain window procedure has no access to the fixture; the test clears it before
// creating the field.
std::vector<UINT> g_notifications;

LRESULT CALLBACK NotifyRecorder(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
  if (message == WM_NOTIFY)
    g_notifications.push_back(reinterpret_cast<const NMHDR*>(lParam)->code);
  return DefWindowProcW(window, message, wParam, lParam);
}

TEST_F(DateTimeFieldTest, DropDownOpensTheCalendarOfATinyPicker)
{
  const HWND parent = CreateOffScreenParent(L"UvDateFieldParent", NotifyRecorder, 300, 200, WS_POPUP | WS_VISIBLE, 0);
  g_notifications.clear();
  CDateTimeField field;
  ASSERT_EQ(field.Create(parent, area, L"", nullptr, WS_CHILD | WS_VISIBLE | DTS_RIGHTALIGN, 0, 104, nullptr), 1);
  // The schedule panel keeps its date picker as a 2 x 1 window at the calendar button.
  SetWindowPos(field.m_hWnd, HWND_BOTTOM, 200, 10, 2, 1, 0);
  // The calendar can be fetched while still closed. Checking that it is hidden first makes its
  // later visibility the work of DropDown.
  const HWND calendar = reinterpret_cast<HWND>(SendMessageW(field.m_hWnd, DTM_GETMONTHCAL, 0, 0));
  ASSERT_NE(calendar, nullptr);
  EXPECT_FALSE(IsWindowVisible(calendar));
  const auto droppedDown = [] {
    return std::find(g_notifications.begin(), g_notifications.end(), static_cast<UINT>(DTN_DROPDOWN)) !=
           g_notifications.end();
  };
  field.DropDown();
  EXPECT_TRUE(WaitUntil(droppedDown, 2000));
  EXPECT_TRUE(IsWindowVisible(calendar));
  ShowWindow(calendar, SW_HIDE);
  // Destroys the picker along with its parent while the field object still exists.
  DestroyWindow(parent);
}

TEST_F(DateTimeFieldTest, ErasesWhiteThroughItsOwnBitmapAndPaintsNoFrame)
{
  CDateTimeField field;
  ASSERT_EQ(field.Create(host.GetHwnd(), area, L"", nullptr, 0, 0, 104, nullptr), 1);
  // Smaller than the 80 x 30 bitmap below, so that erasing beyond the client area would show.
  SetWindowPos(field.m_hWnd, nullptr, 10, 10, 60, 20, SWP_NOZORDER);
  RECT client{};
  GetClientRect(field.m_hWnd, &client);
  ASSERT_EQ(client.right, 60) << "no frame takes client space";
  ASSERT_EQ(client.bottom, 20);
  BITMAPINFO info{};
  // The negative height makes the rows run from the top down, so pixel x, y is found at y * 80 +
  // x.
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), 80, -30, 1, 32, BI_RGB};
  void* bits = nullptr;
  HDC memory = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(memory, bitmap);
  RECT all{0, 0, 80, 30};
  HBRUSH magenta = CreateSolidBrush(RGB(255, 0, 255));
  FillRect(memory, &all, magenta);
  DeleteObject(magenta);
  // Erasing must go to the device context passed in, and only over the 60 x 20 client area; the
  // rest keeps its magenta.
  EXPECT_EQ(SendMessageW(field.m_hWnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(memory), 0), 0);
  // GDI may batch its drawing, so it is flushed before the bitmap's memory is read directly.
  GdiFlush();
  const auto* pixels = static_cast<const DWORD*>(bits);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 80; ++x) {
      const bool inside = x < 60 && y < 20;
      // The mask drops the unused top byte. White and magenta read the same in either order of red
      // and blue, so the channel order does not matter.
      ASSERT_EQ(pixels[y * 80 + x] & 0xFFFFFF, inside ? 0xFFFFFFu : 0xFF00FFu) << x << "," << y;
    }
  // A bitmap cannot be deleted while it is selected into a device context, so the old one goes
  // back first.
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
  EXPECT_EQ(SendMessageW(field.m_hWnd, WM_NCPAINT, 1, 0), 0);
}

}  // namespace
