// The sample skin in a real window, driven only through the exports and the test
// hook: the events of every element kind with their codes and arguments, in order.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>

#include "SkinWindow.h"
#include "VepTestHelpers.h"
#include "../../common/TestWaits.h"

namespace {

// Opens the sample skin anew for each test. The helpers find elements by name, bind them to the
// one shared log and pump messages, so events of different elements can be compared in the order
// they came.
class SampleWindowTest : public ::testing::Test {
 protected:
  void SetUp() override
  {
    m_window = new SkinWindow(m_session.Engine(), L"sample.aui");
    ASSERT_NE(m_window->Root(), nullptr) << "sample.aui did not load";
    m_hwnd = m_window->Window();
  }
  // The window must go here, before the fixture's members are destroyed, because it uses the
  // engine of m_session.
  void TearDown() override { delete m_window; }

  // A missing name is reported as a failure, but the test goes on with the null element.
  VepObj Bind(const char* name)
  {
    VepObj e = m_window->Find(name);
    EXPECT_NE(e, nullptr) << name;
    vep::SetEventCallback(e, &EventLog::Callback, &m_log);
    return e;
  }
  // The keyboard in focus (in the window itself when none is named), which
  // activates the window: an open drop-down list closes when its window is
  // deactivated, and on a loaded machine the activation's messages come some
  // time after the call. A case that opens a list starts once the keyboard
  // is there, not after a fixed time.
  void Activate(HWND focus = nullptr)
  {
    const HWND keyboard = focus ? focus : m_hwnd;
    SetFocus(keyboard);
    // An ASSERT in a helper leaves just the helper, so callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE to stop as well.
    ASSERT_TRUE(WaitUntil([&] { return GetFocus() == keyboard; }, 10000)) << "the keyboard did not come";
  }
  // A click on the drop-down list's box, and the wait for the list to open
  // with the keyboard in its window.
  void OpenList(const char* name, POINT at)
  {
    ASSERT_EQ(VepTestClickAt(m_hwnd, at.x, at.y), 1);
    // The list counts as open once the hook reports a rectangle for it; the focus must also be
    // back in the window itself, not in one of its native edits.
    RECT open{};
    ASSERT_TRUE(
        WaitUntil([&] { return VepTestGetDropDownRect(m_hwnd, name, &open) == 1 && GetFocus() == m_hwnd; }, 10000))
        << "the list is open and takes the keyboard (open: " << VepTestGetDropDownRect(m_hwnd, name, &open)
        << ", keyboard in the window: " << (GetFocus() == m_hwnd) << ", " << Holder() << ")";
  }
  // Which window holds the activation, and whose it is.
  std::string Holder()
  {
    // Describes the foreground window for the failure text of OpenList: a list that fails to open
    // may have lost the activation to another program.
    const HWND foreground = GetForegroundWindow();
    if (foreground == m_hwnd)
      return "the window is active";
    wchar_t title[128] = L"", kind[64] = L"";
    GetWindowTextW(foreground, title, 128);
    GetClassNameW(foreground, kind, 64);
    DWORD process = 0;
    GetWindowThreadProcessId(foreground, &process);
    char text[512];
    snprintf(text, sizeof text, "active: %p \"%ls\" of class \"%ls\" in process %lu (this one %lu)",
             static_cast<void*>(foreground), title, kind, process, GetCurrentProcessId());
    return text;
  }
  // Handles the waiting messages and then empties the log, so each step of a test sees just its
  // own events.
  std::vector<LoggedEvent> Drive()
  {
    VepTestPump(60);
    return m_log.Take();
  }
  // The rectangle is in the window's client coordinates, with right and bottom just outside the
  // element, as PtInRect and EqualRect expect.
  RECT RectOf(const char* name)
  {
    VepObj e = m_window->Find(name);
    POINT p{};
    SIZE s{};
    vep::GetElementPosition(e, &p);
    vep::GetElementSize(e, &s);
    return {p.x, p.y, p.x + s.cx, p.y + s.cy};
  }

  // Declared before the log and the window pointer, so the session is built first and destroyed
  // last.
  FrameworkSession m_session;
  SkinWindow* m_window = nullptr;
  HWND m_hwnd = nullptr;
  EventLog m_log;
};

using Codes = std::vector<int>;

TEST_F(SampleWindowTest, ButtonPressReleaseClickInOrderWithThePoint)
{
  Bind("butn_ok");
  ASSERT_EQ(VepTestClick(m_hwnd, "butn_ok"), 1);
  std::vector<LoggedEvent> events = Drive();
  EXPECT_EQ(EventLog::Codes(events), (Codes{VEP_EVENT_MOUSE_PRESS, VEP_EVENT_MOUSE_RELEASE, VEP_EVENT_CLICK}));
  const RECT r = RectOf("butn_ok");
  for (const LoggedEvent& e : events) {
    EXPECT_EQ(e.element, "butn_ok");
    EXPECT_TRUE(PtInRect(&r, e.point)) << e.code << " at " << e.point.x << "," << e.point.y;
    EXPECT_EQ(e.thread, GetCurrentThreadId()) << "events run on the window's thread";
  }
  // Codes left out moves and hovers, so this looks at the raw list: the pointer must have reached
  // the button before it was pressed.
  EXPECT_EQ(events.front().code == VEP_EVENT_HOVER || events.front().code == VEP_EVENT_MOUSE_MOVE, true);
}

TEST_F(SampleWindowTest, DisabledAndHiddenElementsTakeNoClicks)
{
  Bind("butn_disabled");
  // The result is not checked, since what counts is that no event at all arrives, not even a move.
  VepTestClick(m_hwnd, "butn_disabled");
  EXPECT_TRUE(Drive().empty());
  EXPECT_EQ(VepTestIsEnabled(m_hwnd, "butn_disabled"), 0);

  VepObj ok = Bind("butn_ok");
  vep::ShowElement(ok, 0);
  EXPECT_EQ(VepTestIsVisible(m_hwnd, "butn_ok"), 0);
  // For a hidden element the hook itself answers 0, as there is no place to click.
  EXPECT_EQ(VepTestClick(m_hwnd, "butn_ok"), 0);
  EXPECT_TRUE(Drive().empty());
  vep::ShowElement(ok, 1);
  vep::EnableElement(ok, 0);
  EXPECT_EQ(vep::IsElementEnabled(ok), 0);
  VepTestClick(m_hwnd, "butn_ok");
  EXPECT_TRUE(Drive().empty());
  // Enabling it again shows that the silence came from the state and not from a lost binding.
  vep::EnableElement(ok, 1);
  VepTestClick(m_hwnd, "butn_ok");
  EXPECT_EQ(EventLog::Codes(Drive()).back(), VEP_EVENT_CLICK);
}

TEST_F(SampleWindowTest, CheckTogglesOncePerClick)
{
  VepObj check = Bind("chck_schedule");
  ASSERT_EQ(vep::GetCheck(check), 0);
  const struct {
    int after;
  } steps[] = {{1}, {0}, {1}};
  for (const auto& s : steps) {
    VepTestClick(m_hwnd, "chck_schedule");
    std::vector<LoggedEvent> events = Drive();
    EXPECT_EQ(EventLog::Codes(events),
              (Codes{VEP_EVENT_MOUSE_PRESS, VEP_EVENT_MOUSE_RELEASE, VEP_EVENT_CLICK, VEP_EVENT_CHANGED}));
    EXPECT_EQ(vep::GetCheck(check), s.after);
    // The argument of this event is the state itself, not a pointer, so value is a plain copy of
    // it.
    EXPECT_EQ(events.back().value, s.after) << "1008 carries the new state";
  }
  // Three states step 0, 1, 2, 0; setting the state sends nothing.
  VepObj tri = Bind("chck_tristate");
  int seen[4];
  for (int i = 0; i < 4; ++i) {
    VepTestClick(m_hwnd, "chck_tristate");
    // Empties the log after every click, so that the check after SetCheck sees no leftovers.
    Drive();
    seen[i] = VepTestGetCheck(m_hwnd, "chck_tristate");
  }
  // The fourth click repeats the result of the first, which shows the wrap from 2 back to 0.
  EXPECT_EQ(seen[0], 1);
  EXPECT_EQ(seen[1], 2);
  EXPECT_EQ(seen[2], 0);
  EXPECT_EQ(seen[3], 1);
  vep::SetCheck(tri, 0);
  EXPECT_TRUE(Drive().empty());
}

TEST_F(SampleWindowTest, RadioGroupChangeNamesTheSelectedRadio)
{
  VepObj group = Bind("radg_type");
  // Both the group and the radio write to the same log: the click belongs to the radio, the change
  // after it to the group.
  Bind("rado_incremental");
  VepTestClick(m_hwnd, "rado_incremental");
  std::vector<LoggedEvent> events = Drive();
  ASSERT_EQ(EventLog::Codes(events),
            (Codes{VEP_EVENT_MOUSE_PRESS, VEP_EVENT_MOUSE_RELEASE, VEP_EVENT_CLICK, VEP_EVENT_RADIO_CHANGED}));
  EXPECT_EQ(events.back().element, "radg_type");
  EXPECT_EQ(events.back().name, "rado_incremental");
  EXPECT_EQ(vep::GetRadio(m_window->Find("rado_incremental")), 1);
  EXPECT_EQ(vep::GetRadio(m_window->Find("rado_full")), 0);
  EXPECT_STREQ(vep::GetElementName(vep::GetSelectedRadio(group)), "rado_incremental");

  // The selected radio clicked again changes nothing in the group.
  VepTestClick(m_hwnd, "rado_incremental");
  EXPECT_EQ(EventLog::Codes(Drive()), (Codes{VEP_EVENT_MOUSE_PRESS, VEP_EVENT_MOUSE_RELEASE, VEP_EVENT_CLICK}));
  // SetRadio selects without an event and clears the others.
  vep::SetRadio(m_window->Find("rado_full"), 1);
  EXPECT_EQ(vep::GetRadio(m_window->Find("rado_incremental")), 0);
  EXPECT_TRUE(Drive().empty());
}

TEST_F(SampleWindowTest, ListAndDropDownSelection)
{
  VepObj list = Bind("listbox_files");
  ASSERT_EQ(vep::GetListCount(list), 7);
  // -1 stands for no selection; rows count from 0.
  EXPECT_EQ(vep::GetListSelection(list), -1);
  ASSERT_EQ(VepTestChooseRow(m_hwnd, "listbox_files", 2), 1);
  std::vector<LoggedEvent> events = Drive();
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back().code, VEP_EVENT_LIST_CHANGED);
  EXPECT_EQ(events.back().value, 2);
  EXPECT_EQ(vep::GetListSelection(list), 2);
  wchar_t text[64];
  // The result is the length without the terminator: the text below has 19 characters.
  EXPECT_EQ(VepTestGetText(m_hwnd, "listbox_files", text, 64), 19);
  EXPECT_STREQ(text, L"Music (*.mp3,*.wma)");

  // A row below the visible ones is scrolled to first.
  VepTestChooseRow(m_hwnd, "listbox_files", 6);
  events = Drive();
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back().value, 6);

  VepObj combo = Bind("comb_kind");
  EXPECT_EQ(vep::ComboGetSelection(combo), 1) << "the skin's selected item";
  ASSERT_EQ(VepTestChooseRow(m_hwnd, "comb_kind", 2), 1);
  events = Drive();
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back().code, VEP_EVENT_COMBO_CHANGED);
  EXPECT_EQ(events.back().value, 2);
  EXPECT_EQ(vep::ComboGetSelection(combo), 2);
  // The element's text follows the selection, so it is now that of row 2.
  vep::GetElementText(combo, 64, text);
  EXPECT_STREQ(text, L"Monthly");
}

TEST_F(SampleWindowTest, ALongDropDownListScrollsToItsSelectionAndWithTheWheel)
{
  VepObj combo = Bind("comb_kind");
  // The skin brings three items, so 28 more make 31 rows with the indexes 0 to 30.
  for (int day = 4; day <= 31; ++day)
    vep::ComboAddItem(combo, (L"Day " + std::to_wstring(day)).c_str());
  ASSERT_NO_FATAL_FAILURE(Activate());
  // Row 30 lies below the eight rows an open list shows: it is scrolled to.
  ASSERT_EQ(VepTestChooseRow(m_hwnd, "comb_kind", 30), 1);
  std::vector<LoggedEvent> events = Drive();
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back().code, VEP_EVENT_COMBO_CHANGED);
  EXPECT_EQ(events.back().value, 30);

  // Opened again it shows its selection: the last eight rows, 23 to 30. Three
  // wheel notches up show rows 20 to 27; a click on the top row takes 20.
  const RECT box = RectOf("comb_kind");
  const POINT centre{(box.left + box.right) / 2, (box.top + box.bottom) / 2};
  const LPARAM at = MAKELPARAM(centre.x, centre.y);
  // Posted messages are handled in their order: the pointer reaches the box, then the button goes
  // down and up.
  PostMessageW(m_hwnd, WM_MOUSEMOVE, 0, at);
  PostMessageW(m_hwnd, WM_LBUTTONDOWN, MK_LBUTTON, at);
  PostMessageW(m_hwnd, WM_LBUTTONUP, 0, at);
  RECT open{};
  ASSERT_TRUE(WaitUntil([&] { return VepTestGetDropDownRect(m_hwnd, "comb_kind", &open) == 1; }, 10000))
      << "the list opens again";
  // Drops the events of the opening click, so that the check at the end looks at the later ones.
  Drive();
  // The list hangs directly below the box: one pixel of border, then rows 18 high, of which half
  // brings the point to the middle of the top row.
  POINT top{centre.x, box.bottom + 1 + 18 / 2};
  POINT screen = top;
  // A wheel message carries screen coordinates, while the other mouse messages carry client
  // coordinates.
  ClientToScreen(m_hwnd, &screen);
  // The notches are in the high word, positive for up. Each one moves the list by a row, so the
  // top row goes from 23 to 20.
  PostMessageW(m_hwnd, WM_MOUSEWHEEL, MAKEWPARAM(0, 3 * WHEEL_DELTA), MAKELPARAM(screen.x, screen.y));
  const LPARAM row = MAKELPARAM(top.x, top.y);
  PostMessageW(m_hwnd, WM_MOUSEMOVE, 0, row);
  PostMessageW(m_hwnd, WM_LBUTTONDOWN, MK_LBUTTON, row);
  PostMessageW(m_hwnd, WM_LBUTTONUP, 0, row);
  events = Drive();
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back().code, VEP_EVENT_COMBO_CHANGED);
  EXPECT_EQ(vep::ComboGetSelection(combo), 20);
}

// A drop-down list of 31 rows opens to eight with a bar of its own: its arrow
// and its track scroll the open list and leave it open; a row beside the bar
// is then chosen with a click, and one that holds no more rows than it opens
// to has no bar.
TEST_F(SampleWindowTest, AnOpenDropDownListWithMoreRowsThanItShowsScrollsByItsOwnBar)
{
  VepObj combo = Bind("comb_kind");
  for (int day = 4; day <= 31; ++day)
    vep::ComboAddItem(combo, (L"Day " + std::to_wstring(day)).c_str());
  ASSERT_EQ(vep::ComboGetSelection(combo), 1);
  // Pumps after every click, so the list has taken one click before the next is aimed.
  const auto click = [&](POINT p) {
    ASSERT_EQ(VepTestClickAt(m_hwnd, p.x, p.y), 1);
    Drive();
  };
  const RECT box = RectOf("comb_kind");
  const POINT opener{(box.left + box.right) / 2, (box.top + box.bottom) / 2};
  ASSERT_NO_FATAL_FAILURE(Activate());
  ASSERT_NO_FATAL_FAILURE(OpenList("comb_kind", opener));
  RECT open{};
  ASSERT_EQ(VepTestGetDropDownRect(m_hwnd, "comb_kind", &open), 1) << "the list is open";
  // Eight rows of 18 and a border of one pixel above and below make 146.
  EXPECT_EQ(open.bottom - open.top, 8 * 18 + 2) << "eight rows in view";
  // Both points lie 9 pixels inside the right edge, where the bar is: one on the arrow at its
  // bottom, one on the track above that arrow.
  const POINT downArrow{open.right - 9, open.bottom - 5};
  const POINT trackBelowThumb{open.right - 9, open.bottom - 30};
  const POINT firstRow{open.left + 20, open.top + 1 + 9};
  // Seven rows below the first, again in the middle of the row.
  const POINT lastRow{open.left + 20, open.top + 1 + 7 * 18 + 9};

  click(downArrow);
  click(downArrow);
  EXPECT_EQ(VepTestGetDropDownRect(m_hwnd, "comb_kind", &open), 1) << "the bar leaves the list open";
  EXPECT_EQ(vep::ComboGetSelection(combo), 1) << "the bar chooses no row";
  // The list began at row 0 and each press on the arrow moved it by one, so the first row in view
  // is now index 2. Choosing it also closes the list, which is why it is opened again below.
  click(firstRow);
  EXPECT_EQ(vep::ComboGetSelection(combo), 2) << "two rows down";
  // Page by page down the track to the end: the last row is the 31st.
  ASSERT_NO_FATAL_FAILURE(OpenList("comb_kind", opener));
  // With 31 rows and 8 in view the list can move by 23 rows at most, so four steps of six rows or
  // more reach the end.
  for (int page = 0; page < 4; ++page)
    click(trackBelowThumb);
  // At the end the list shows rows 23 to 30, and the eighth row in view is index 30.
  click(lastRow);
  EXPECT_EQ(vep::ComboGetSelection(combo), 30) << "every row is reached with the bar";

  // Eight rows: no bar, the right edge is a row.
  for (int i = vep::GetListCount(combo) - 1; i >= 8; --i)
    vep::RemoveListItem(combo, i);
  ASSERT_NO_FATAL_FAILURE(OpenList("comb_kind", opener));
  ASSERT_EQ(VepTestGetDropDownRect(m_hwnd, "comb_kind", &open), 1);
  // So close to the right edge a bar would have taken this click; without one it chooses the first
  // row.
  click({open.right - 5, open.top + 1 + 9});
  EXPECT_EQ(vep::ComboGetSelection(combo), 0);
}

// An open drop-down list closes as the system's does when the user turns
// elsewhere, and keeps its selection; a click on its own box still closes it.
TEST_F(SampleWindowTest, AnOpenDropDownListClosesWhenTheUserTurnsElsewhere)
{
  VepObj combo = Bind("comb_kind");
  const RECT box = RectOf("comb_kind");
  const POINT opener{(box.left + box.right) / 2, (box.top + box.bottom) / 2};
  // The edit is a native child window, so it can hold the keyboard while the list is closed and
  // can take a press that the skin window never sees itself.
  const HWND edit = vep::GetNativeWindow(m_window->Find("edit_name"));
  ASSERT_NE(edit, nullptr);
  const RECT ok = RectOf("butn_ok");
  // Each case is one way to turn away from the list. They run in the same window, so each must
  // leave the list closed and the selection at 1 for the next.
  const struct {
    const char* name;
    std::function<void()> act;
  } cases[] = {
      {"a click on the window's background", [&] { VepTestClickAt(m_hwnd, 200, 400); }},
      {"a click on a button", [&] { VepTestClickAt(m_hwnd, (ok.left + ok.right) / 2, (ok.top + ok.bottom) / 2); }},
      {"a press in a window of its own",
       [&] {
         // WM_PARENTNOTIFY gives the press in the parent's client coordinates, so the point inside
         // the edit is mapped first.
         POINT at{5, 5};
         MapWindowPoints(edit, m_hwnd, &at, 1);
         // Sent by hand, as the system would send it to the parent of a child window that is
         // pressed.
         SendMessageW(m_hwnd, WM_PARENTNOTIFY, MAKEWPARAM(WM_LBUTTONDOWN, 0), MAKELPARAM(at.x, at.y));
       }},
      {"Escape", [&] { PostMessageW(GetFocus(), WM_KEYDOWN, VK_ESCAPE, 0); }},
      {"the window's deactivation", [&] { SendMessageW(m_hwnd, WM_ACTIVATE, WA_INACTIVE, 0); }},
      {"the system's cancel", [&] { SendMessageW(m_hwnd, WM_CANCELMODE, 0, 0); }},
      {"a click on its own box", [&] { VepTestClickAt(m_hwnd, opener.x, opener.y); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The keyboard is in the window's edit when the list is opened.
    ASSERT_NO_FATAL_FAILURE(Activate(edit));
    ASSERT_NO_FATAL_FAILURE(OpenList("comb_kind", opener));
    RECT open{};
    c.act();
    const std::vector<LoggedEvent> events = Drive();
    EXPECT_EQ(VepTestGetDropDownRect(m_hwnd, "comb_kind", &open), 0) << "the list is closed";
    EXPECT_EQ(vep::ComboGetSelection(combo), 1) << "nothing chosen";
    // The selection could be right and a change still have been announced, so the events are
    // checked too.
    for (const LoggedEvent& e : events)
      EXPECT_NE(e.code, VEP_EVENT_COMBO_CHANGED);
  }
}

// Seven rows in a list that shows six: its own bar at the right edge
// reaches the seventh, and a press on the bar chooses no row.
TEST_F(SampleWindowTest, AListWithMoreRowsThanItShowsScrollsByItsOwnBar)
{
  VepObj list = Bind("listbox_files");
  ASSERT_EQ(vep::GetListCount(list), 7);
  const RECT box = RectOf("listbox_files");
  // Move, press and release at one point, handled before the next step looks at the list.
  const auto click = [&](POINT p) {
    const LPARAM at = MAKELPARAM(p.x, p.y);
    PostMessageW(m_hwnd, WM_MOUSEMOVE, 0, at);
    PostMessageW(m_hwnd, WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageW(m_hwnd, WM_LBUTTONUP, 0, at);
    Drive();
  };
  const POINT downArrow{box.right - 8, box.bottom - 4};
  const POINT trackAbove{box.right - 8, box.top + 20};
  const POINT topRow{box.left + 20, box.top + 9};
  // The middle of the sixth row by height, but 4 pixels from the right edge and so on the bar.
  const POINT lastRowUnderBar{box.right - 4, box.top + 5 * 18 + 9};

  click(downArrow);
  EXPECT_EQ(vep::GetListSelection(list), -1) << "the bar chooses no row";
  // The arrow moved the list down by one, so its top row is now index 1.
  click(topRow);
  EXPECT_EQ(vep::GetListSelection(list), 1) << "one row down";
  click(lastRowUnderBar);
  EXPECT_EQ(vep::GetListSelection(list), 1) << "a press on the bar beside a row is no choice of it";
  click(trackAbove);
  // The same point chooses index 0 this time, which proves that the press on the track scrolled
  // back.
  click(topRow);
  EXPECT_EQ(vep::GetListSelection(list), 0) << "the track above the thumb goes back a page";
}

TEST_F(SampleWindowTest, ListOperations)
{
  // Nothing is bound here: the test works with the calls' own results. Adding returns the index of
  // the new row, the others 1 for success and 0 for a row that does not exist.
  VepObj list = m_window->Find("listbox_files");
  vep::ClearList(list);
  EXPECT_EQ(vep::GetListCount(list), 0);
  EXPECT_EQ(vep::AddListItem(list, L"a"), 0);
  EXPECT_EQ(vep::AddListItem(list, L"b"), 1);
  EXPECT_EQ(vep::AddListItem(list, L"c"), 2);
  EXPECT_EQ(vep::SetListSelection(list, 2), 1);
  // Row c was selected at index 2 and moves to index 1 when the row above it goes.
  EXPECT_EQ(vep::RemoveListItem(list, 0), 1);
  EXPECT_EQ(vep::GetListSelection(list), 1) << "the selection follows its row";
  EXPECT_EQ(vep::SetListItemText(list, 0, L"B"), 1);
  // Filled to the end, so that a missing terminator or leftover letters would show.
  wchar_t text[8] = L"zzzzzzz";
  EXPECT_EQ(vep::GetListItemText(list, 0, text, 8), 1);
  EXPECT_STREQ(text, L"B");
  // A failed read empties the buffer instead of leaving the B from the call before.
  EXPECT_EQ(vep::GetListItemText(list, 5, text, 8), 0);
  EXPECT_STREQ(text, L"");
  EXPECT_EQ(vep::RemoveListItem(list, 5), 0);
  EXPECT_EQ(vep::SetListSelection(list, 9), 0);
  // This is the selected row, so its removal leaves no selection.
  EXPECT_EQ(vep::RemoveListItem(list, 1), 1);
  EXPECT_EQ(vep::GetListSelection(list), -1);
}

TEST_F(SampleWindowTest, MenuItemsDeliverTheirCode)
{
  VepObj menu = m_window->Find("menu_main");
  VepObj item = vep::FindMenuItem(menu, "MI03");
  ASSERT_NE(item, nullptr);
  // The callback belongs to the item; the menu around it has none.
  vep::SetEventCallback(item, &EventLog::Callback, &m_log);
  EXPECT_EQ(vep::FindMenuItem(menu, "MI04"), nullptr);
  ASSERT_EQ(VepTestChooseMenuItem(m_hwnd, "menu_main", "MI03"), 1);
  std::vector<LoggedEvent> events = Drive();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].element, "MI03");
  EXPECT_EQ(events[0].code, VEP_EVENT_MENU_ITEM);
  EXPECT_EQ(events[0].value, 2) << "the item's index in its menu";
  EXPECT_EQ(VepTestIsVisible(m_hwnd, "menu_main"), 1);
}

TEST_F(SampleWindowTest, ScrollBarPositionEvents)
{
  VepObj bar = Bind("vscrl_files");
  // The first two fields must be set before the call: the size of the record and which values are
  // wanted.
  VepScrollRecord r{sizeof r, VEP_SCROLL_ALL};
  ASSERT_EQ(vep::GetScrollInfo(bar, &r), 1);
  EXPECT_EQ(r.minimum, 0);
  EXPECT_EQ(r.maximum, 10);
  EXPECT_EQ(r.page, 3);
  EXPECT_EQ(r.position, 0);

  ASSERT_EQ(VepTestDragScroll(m_hwnd, "vscrl_files", 5), 1);
  std::vector<LoggedEvent> events = Drive();
  // A drag may report several positions on its way, so just the last one is compared with the
  // target.
  std::vector<int> scrolls;
  for (const auto& e : events) {
    if (e.code == VEP_EVENT_SCROLL)
      scrolls.push_back(e.value);
  }
  ASSERT_FALSE(scrolls.empty());
  EXPECT_EQ(scrolls.back(), 5);
  EXPECT_EQ(EventLog::Codes(events).back(), VEP_EVENT_SCROLL_END);
  // The closing event points to the final position, just as the scroll events do.
  EXPECT_EQ(events.back().value, 5);
  vep::GetScrollInfo(bar, &r);
  EXPECT_EQ(r.position, 5);

  // The record sets range, page and position; positions stay inside the range.
  VepScrollRecord set{sizeof set, VEP_SCROLL_ALL, 0, 4, 9, 2, 1, 2};
  ASSERT_EQ(vep::SetScrollInfo(bar, &set), 1);
  vep::GetScrollInfo(bar, &r);
  EXPECT_EQ(r.maximum, 4);
  // The new maximum of 4 holds for the position too: it ends at 4 even though the bar stood at 5.
  EXPECT_EQ(r.position, 4);
  // The call returns the position that came into force: -3 is raised to the minimum 0.
  EXPECT_EQ(vep::SetScrollPos(bar, -3), 0);
  // With the maximum still at 4, position 12 would be cut back; raised to 20, it is taken as it
  // is.
  vep::SetScrollMax(bar, 20);
  EXPECT_EQ(vep::SetScrollPos(bar, 12), 12);
  EXPECT_TRUE(Drive().empty()) << "setting a position sends nothing";
}

TEST_F(SampleWindowTest, TimerTicksUntilStopped)
{
  VepObj status = Bind("view_status");
  ASSERT_EQ(vep::StartElementTimer(status, 20), 1);
  VepTestPump(200);
  std::vector<LoggedEvent> events = m_log.Take();
  // An interval of 20 leaves time for many more ticks; asking for two keeps a busy machine from
  // failing the test.
  ASSERT_GE(events.size(), 2u);
  for (const auto& e : events) {
    EXPECT_EQ(e.code, VEP_EVENT_TIMER);
    // A timer event carries the interval it was started with.
    EXPECT_EQ(e.value, 20);
  }
  EXPECT_EQ(vep::StopElementTimer(status), 1);
  VepTestPump(100);
  EXPECT_TRUE(m_log.Take().empty());
  // The second stop finds no running timer and says so with 0.
  EXPECT_EQ(vep::StopElementTimer(status), 0);
}

TEST_F(SampleWindowTest, RelayoutFollowsAnchorsAfterAResize)
{
  // The order must be that of the cases below, since both are read with the same index.
  const RECT before[] = {RectOf("butn_close"), RectOf("listbox_files"), RectOf("edit_comment"), RectOf("view_label"),
                         RectOf("resize")};
  Bind("edit_comment");
  Bind("view_label");
  // The expected changes of 100 and 50 assume a skin of 560 by 420. An element held at one edge
  // moves with it, one held at two opposite edges grows instead, and one held at left and top
  // stays.
  SetWindowPos(m_hwnd, nullptr, 0, 0, 660, 470, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  std::vector<LoggedEvent> events = Drive();

  const struct {
    const char* name;
    int dx, dy, dw, dh;
  } cases[] = {
      {"butn_close", 100, 0, 0, 0},     // right
      {"listbox_files", 0, 0, 0, 50},   // left, top, bottom
      {"edit_comment", 0, 0, 100, 50},  // every edge
      {"view_label", 0, 0, 0, 0},       // left, top
      {"resize", 100, 50, 0, 0},        // right, bottom
  };
  for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
    const auto& c = cases[i];
    RECT now = RectOf(c.name);
    EXPECT_EQ(now.left - before[i].left, c.dx) << c.name;
    EXPECT_EQ(now.top - before[i].top, c.dy) << c.name;
    EXPECT_EQ((now.right - now.left) - (before[i].right - before[i].left), c.dw) << c.name;
    EXPECT_EQ((now.bottom - now.top) - (before[i].bottom - before[i].top), c.dh) << c.name;
  }
  const bool commentMoved = std::any_of(events.begin(), events.end(), [](const LoggedEvent& e) {
    return e.element == "edit_comment" && e.code == VEP_EVENT_RELAYOUT;
  });
  const bool labelMoved = std::any_of(events.begin(), events.end(), [](const LoggedEvent& e) {
    return e.element == "view_label" && e.code == VEP_EVENT_RELAYOUT;
  });
  EXPECT_TRUE(commentMoved);
  EXPECT_FALSE(labelMoved) << "an element whose rectangle stayed gets no relayout";

  // The native edit is kept on its element.
  HWND edit = vep::GetNativeWindow(m_window->Find("edit_comment"));
  RECT native;
  GetWindowRect(edit, &native);
  // GetWindowRect answers in screen coordinates. Both corners are mapped into the window, so the
  // result can be compared with the element's rectangle.
  MapWindowPoints(nullptr, m_hwnd, reinterpret_cast<POINT*>(&native), 2);
  RECT element = RectOf("edit_comment");
  EXPECT_TRUE(EqualRect(&native, &element));
}

TEST_F(SampleWindowTest, BindingAndRebinding)
{
  EventLog other;
  const VepHandlerEntry entries[] = {
      {"butn_ok", &EventLog::Callback, &m_log},
      {"chck_schedule", &EventLog::Callback, &m_log},
      {"no_such_element", &EventLog::Callback, &m_log},
  };
  // The result counts the entries whose element was found, so the unknown name makes it 2 of 3 and
  // does not stop the others.
  EXPECT_EQ(vep::RegisterHandlers(m_window->Root(), entries, 3), 2);
  VepTestClick(m_hwnd, "chck_schedule");
  VepTestClick(m_hwnd, "butn_ok");
  std::vector<LoggedEvent> events = Drive();
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.front().element, "chck_schedule");
  EXPECT_EQ(events.back().element, "butn_ok");

  // The latest binding wins; none at all delivers nothing.
  vep::SetEventCallback(m_window->Find("butn_ok"), &EventLog::Callback, &other);
  VepTestClick(m_hwnd, "butn_ok");
  // Pumped without Drive, because two logs have to be looked at after the same click.
  VepTestPump(60);
  EXPECT_TRUE(m_log.Take().empty());
  EXPECT_EQ(EventLog::Codes(other.Take()).back(), VEP_EVENT_CLICK);
  // A null callback removes the binding, so the last log stays empty too.
  vep::SetEventCallback(m_window->Find("butn_ok"), nullptr, nullptr);
  VepTestClick(m_hwnd, "butn_ok");
  VepTestPump(60);
  EXPECT_TRUE(other.Take().empty());
}

TEST_F(SampleWindowTest, EditTextRoundTripsThroughTheNativeEdit)
{
  VepObj name = m_window->Find("edit_name");
  HWND edit = vep::GetNativeWindow(name);
  ASSERT_TRUE(IsWindow(edit));
  EXPECT_EQ(GetParent(edit), m_hwnd);
  wchar_t text[64];
  GetWindowTextW(edit, text, 64);
  EXPECT_STREQ(text, L"My backup");

  vep::SetElementText(name, L"Holiday");
  // The native edit is read after pumping, which gives the new text time to reach it.
  VepTestPump(20);
  GetWindowTextW(edit, text, 64);
  EXPECT_STREQ(text, L"Holiday");

  // The other direction: text entered in the native edit must be what the element reports.
  ASSERT_EQ(VepTestSetEditText(m_hwnd, "edit_name", L"Typed"), 1);
  vep::GetElementText(name, 64, text);
  EXPECT_STREQ(text, L"Typed");

  // The skin's limit holds for typing; SetEditLimit changes it.
  SendMessageW(edit, EM_SETSEL, 0, -1);
  // Replaces the whole selection with 20 characters, of which the skin's limit lets 15 in.
  SendMessageW(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L"0123456789abcdefghij"));
  vep::GetElementText(name, 64, text);
  EXPECT_EQ(wcslen(text), 15u);
  EXPECT_EQ(vep::SetEditLimit(name, 4), 1);
  VepTestPump(20);
  EXPECT_EQ(SendMessageW(edit, EM_GETLIMITTEXT, 0, 0), 4);

  HWND comment = vep::GetNativeWindow(m_window->Find("edit_comment"));
  EXPECT_TRUE(GetWindowLongW(comment, GWL_STYLE) & ES_MULTILINE);
  // The line break must come back as the same two characters, not as one.
  VepTestSetEditText(m_hwnd, "edit_comment", L"two\r\nlines");
  vep::GetElementText(m_window->Find("edit_comment"), 64, text);
  EXPECT_STREQ(text, L"two\r\nlines");
}

TEST_F(SampleWindowTest, HiddenEditHidesItsNativeWindow)
{
  VepObj name = m_window->Find("edit_name");
  HWND edit = vep::GetNativeWindow(name);
  EXPECT_TRUE(IsWindowVisible(edit));
  vep::ShowElement(name, 0);
  VepTestPump(20);
  EXPECT_FALSE(IsWindowVisible(edit));
  vep::ShowElement(name, 1);
  // Shown again but disabled, both before the next pump: the native window must end up visible and
  // still refuse input.
  vep::EnableElement(name, 0);
  VepTestPump(20);
  EXPECT_TRUE(IsWindowVisible(edit));
  EXPECT_FALSE(IsWindowEnabled(edit));
}

TEST_F(SampleWindowTest, RowCopiesStackInTheirContainer)
{
  VepObj rows = m_window->Find("cata_rows");
  VepObj tmpl = m_window->Find("butn_Category");
  SIZE row{};
  vep::GetElementSize(tmpl, &row);
  ASSERT_EQ(row.cy, 20);
  // Fills the container to six items. -1 appends at the end, and the container keeps a reference
  // of its own, so the one from the copying is given back at once.
  while (vep::GetItemCount(rows) < 6) {
    VepObj copy = Vep0CopyObject(tmpl);
    ASSERT_EQ(vep::AttachElement(copy, rows, -1), 1);
    Vep0Release(copy);
  }
  // 84 pixels hold four rows of 20.
  EXPECT_EQ(vep::GetRowLimit(rows), 4);
  VepObj third = vep::GetItem(rows, 2);
  // From here on the tag is what the element reports as its name, which tells otherwise equal
  // copies apart in the log.
  vep::SetElementTag(third, "2");
  EXPECT_STREQ(vep::GetElementName(third), "2");
  vep::SetEventCallback(third, &EventLog::Callback, &m_log);
  POINT p{};
  vep::GetElementPosition(third, &p);
  POINT rowsAt{};
  vep::GetElementPosition(rows, &rowsAt);
  // Two rows of 20 lie above the third.
  EXPECT_EQ(p.y - rowsAt.y, 40);
  PostMessageW(m_hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.x + 5, p.y + 5));
  PostMessageW(m_hwnd, WM_LBUTTONUP, 0, MAKELPARAM(p.x + 5, p.y + 5));
  std::vector<LoggedEvent> events = Drive();
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back().element, "2");
  EXPECT_EQ(events.back().code, VEP_EVENT_CLICK);
  // Detaching gives the container's reference back.
  EXPECT_EQ(vep::DetachElement(third), 1);
  // The loop gave its own reference back after attaching, so the container's was the last one, and
  // the handle no longer has a type.
  EXPECT_EQ(Vep0GetType(third), VEP_TYPE_NONE);
}

TEST_F(SampleWindowTest, ACopiedRowKeepsTheTimerOfItsTemplate)
{
  VepObj rows = m_window->Find("cata_rows");
  VepObj tmpl = m_window->Find("butn_Category");
  ASSERT_EQ(vep::StartElementTimer(tmpl, 20), 1);
  // Copied while the timer runs; stopping the template's timer afterwards must not touch the
  // copy's.
  VepObj copy = Vep0CopyObject(tmpl);
  ASSERT_NE(copy, nullptr);
  ASSERT_EQ(vep::StopElementTimer(tmpl), 1);
  ASSERT_EQ(vep::AttachElement(copy, rows, -1), 1);
  Vep0Release(copy);  // the container keeps it
  vep::SetEventCallback(copy, &EventLog::Callback, &m_log);
  // Only the copy has a callback: a tick in the log is the copy's own timer.
  ASSERT_TRUE(WaitUntil([&] { return !m_log.Peek().empty(); }));
  const LoggedEvent tick = m_log.Take().front();
  EXPECT_EQ(tick.code, VEP_EVENT_TIMER);
  // The interval came over with the copy.
  EXPECT_EQ(tick.value, 20);
  EXPECT_EQ(vep::StopElementTimer(copy), 1);
}

TEST_F(SampleWindowTest, ACopiedListShowsTheRowsItsOriginalWasScrolledTo)
{
  VepObj root = m_window->Root();
  VepObj list = m_window->Find("listbox_files");
  const RECT box = RectOf("listbox_files");
  POINT screen{box.left + 10, box.top + 10};
  ClientToScreen(m_hwnd, &screen);
  // Two notches down: the list shows from its third row.
  SendMessageW(m_hwnd, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-2 * WHEEL_DELTA)),
               MAKELPARAM(screen.x, screen.y));
  VepObj copy = Vep0CopyObject(list);
  ASSERT_NE(copy, nullptr);
  // The original gives up its place, so the click below meets the copy.
  vep::ShowElement(list, 0);
  ASSERT_EQ(vep::AttachElement(copy, root, -1), 1);
  Vep0Release(copy);
  vep::SetEventCallback(copy, &EventLog::Callback, &m_log);
  // The copy in the original's place, reached by its place below the root; a click
  // at its centre is on the fourth row it shows: row 5.
  const std::string path = std::string(vep::GetElementName(root)) + "/" + std::to_string(vep::GetItemCount(root) - 1);
  // Tried again until the hook finds the new element and can click it.
  ASSERT_TRUE(WaitUntil([&] { return VepTestClick(m_hwnd, path.c_str()) == 1; }));
  ASSERT_TRUE(WaitUntil([&] {
    for (const LoggedEvent& e : m_log.Peek()) {
      if (e.code == VEP_EVENT_LIST_CHANGED)
        return true;
    }
    return false;
  }));
  EXPECT_EQ(vep::GetListSelection(copy), 5);
  // The copy has a selection of its own; the original's is untouched.
  EXPECT_EQ(vep::GetListSelection(list), -1);
}

TEST_F(SampleWindowTest, WorkersChangeElementsWhileTheWindowWaitsForThem)
{
  // A click handler that waits, pumping messages, for a worker that changes elements:
  // the framework's lock is not held while a handler runs.
  struct Context {
    VepObj status, list, name, bar;
    bool done = false;
  } ctx{m_window->Find("view_status"), m_window->Find("listbox_files"), m_window->Find("edit_name"),
        m_window->Find("hscrl_zoom")};
  // The lambda captures nothing, so it can serve as a plain callback, and everything it needs
  // comes through the context pointer.
  auto handler = [](VepObj, int code, intptr_t, void* p) -> int {
    if (code != VEP_EVENT_CLICK)
      return 0;
    Context* c = static_cast<Context*>(p);
    // Shared by two threads, hence atomic. The worker holds a reference to it, so it must not go
    // out of scope before the join.
    std::atomic<bool> finished{false};
    std::thread worker([c, &finished]() {
      for (int i = 0; i < 200; ++i) {
        wchar_t text[32];
        wsprintfW(text, L"Searching %d", i);
        vep::SetElementText(c->status, text);
        vep::AddListItem(c->list, text);
        vep::SetScrollPos(c->bar, i % 100);
      }
      vep::SetElementText(c->name, L"from worker");
      finished = true;
    });
    // Pumping keeps the window's thread answering messages while the worker runs. Blocking here
    // could hang both if a call of the worker needs this thread.
    while (!finished)
      VepTestPump(5);
    // A thread object must be joined before it is destroyed, or the program is terminated.
    worker.join();
    c->done = true;
    return 0;
  };
  vep::SetEventCallback(m_window->Find("butn_ok"), handler, &ctx);
  VepTestClick(m_hwnd, "butn_ok");
  // The limit on rounds turns a deadlock of worker and framework into a failed assertion wherever
  // pumping still returns.
  for (int i = 0; i < 200 && !ctx.done; ++i)
    VepTestPump(10);
  ASSERT_TRUE(ctx.done);
  VepTestPump(50);
  wchar_t text[32];
  vep::GetElementText(ctx.status, 32, text);
  EXPECT_STREQ(text, L"Searching 199");
  // The seven rows of the skin and one for each of the worker's 200 rounds.
  EXPECT_EQ(vep::GetListCount(ctx.list), 207);
  GetWindowTextW(vep::GetNativeWindow(ctx.name), text, 32);
  EXPECT_STREQ(text, L"from worker") << "the worker's edit text reaches the native edit";
}

TEST_F(SampleWindowTest, CaptureAndFocusValues)
{
  VepObj drag = m_window->Find("drag");
  EXPECT_EQ(Vep0GetGValue(VEP_GVALUE_CAPTURE), nullptr);
  EXPECT_EQ(Vep0SetGValue(VEP_GVALUE_CAPTURE, drag), 1);
  EXPECT_EQ(Vep0GetGValue(VEP_GVALUE_CAPTURE), drag);
  // While an element holds the capture, mouse moves go to it wherever they are.
  vep::SetEventCallback(drag, &EventLog::Callback, &m_log);
  RECT away = RectOf("listbox_files");
  PostMessageW(m_hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(away.left + 3, away.top + 3));
  std::vector<LoggedEvent> events = Drive();
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back().element, "drag");
  EXPECT_EQ(events.back().code, VEP_EVENT_MOUSE_MOVE);
  // The point arrives as it was posted, although it lies outside the element that holds the
  // capture.
  EXPECT_EQ(events.back().point.x, away.left + 3);
  // The capture is a value of the whole framework, so it is cleared before the test goes on.
  EXPECT_EQ(Vep0SetGValue(VEP_GVALUE_CAPTURE, nullptr), 1);
  EXPECT_EQ(Vep0SetGValue(VEP_GVALUE_FOCUS, m_window->Find("edit_name")), 1);
  EXPECT_EQ(Vep0GetGValue(VEP_GVALUE_FOCUS), m_window->Find("edit_name"));
  // A number that names no such value is refused with 0.
  EXPECT_EQ(Vep0SetGValue(7, drag), 0);
}

TEST(SurfaceLifetime, EverythingIsFreedAfterTheWindowGoes)
{
  FrameworkSession session;
  // Counted with the session running, so its own objects belong to the baseline and just those of
  // the window must be gone at the end.
  const int baseline = VepTestLiveObjects();
  HWND edit = nullptr;
  {
    SkinWindow window(session.Engine(), L"sample.aui");
    ASSERT_NE(window.Root(), nullptr);
    edit = vep::GetNativeWindow(window.Find("edit_name"));
    // Takes an additional reference, which has to be given back below for the count to return to
    // the baseline.
    VepObj kept = Vep0Retain(window.Find("edit_name"));
    window.Destroy();
    // An element held by its caller outlives the window, with its native edit.
    EXPECT_EQ(Vep0GetType(kept), VEP_TYPE_ELEMENT);
    EXPECT_TRUE(IsWindow(edit));
    Vep0Release(kept);
  }
  // Lets waiting messages finish before the edit and the count are checked.
  VepTestPump(20);
  EXPECT_FALSE(IsWindow(edit));
  EXPECT_EQ(VepTestLiveObjects(), baseline);
}

TEST(SurfaceLifetime, MissingSkinGivesNoSurface)
{
  FrameworkSession session;
  SkinWindow window(session.Engine(), L"no-such-skin.aui", 200, 100);
  // The native window exists all the same, but without a skin it has no root and no environment
  // and is not found by the skin's name.
  EXPECT_EQ(window.Root(), nullptr);
  EXPECT_EQ(CSurfaceManage::GetEnvironment(window.Window()), nullptr);
  EXPECT_EQ(VepTestFindWindow(L"no-such-skin.aui"), nullptr);
}

TEST(SurfaceLifetime, EnvironmentLeadsToTheRoot)
{
  FrameworkSession session;
  SkinWindow window(session.Engine(), L"sample.aui");
  VepObj env = CSurfaceManage::GetEnvironment(window.Window());
  ASSERT_NE(env, nullptr);
  EXPECT_EQ(Vep0GetType(env), VEP_TYPE_ENVIRONMENT);
  EXPECT_EQ(vep::GetEnvironmentRoot(env), window.Root());
  // The skin's name is compared without regard to case.
  EXPECT_EQ(VepTestFindWindow(L"SAMPLE.AUI"), window.Window());
  EXPECT_EQ(CSurfaceManage::DetachSurface(window.Window()), 1);
  EXPECT_EQ(CSurfaceManage::GetEnvironment(window.Window()), nullptr);
  // Detaching twice answers 0 and must do no harm: the window's procedure detaches once more when
  // the window is destroyed.
  EXPECT_EQ(CSurfaceManage::DetachSurface(window.Window()), 0);
}

// A script queued for a skin runs inside the nested loop of the window made from it.
void EndModalScript(HWND window, void* context)
{
  *static_cast<HWND*>(context) = window;
  // The click on the close button is what ends the loop of the test below, and the stored handle
  // shows which window the script was given.
  VepTestClick(window, "butn_close");
}

TEST(ModalScripts, RunInsideTheDialogsOwnLoop)
{
  FrameworkSession session;
  HWND seen = nullptr;
  // Queued before the window exists, as the skin's name is what ties the script to it.
  ASSERT_EQ(VepTestQueueScript(L"sample.aui", &EndModalScript, &seen), 1);
  // Created without pumping, so that the script is left for the loop below and does not run during
  // construction.
  SkinWindow dialog(session.Engine(), L"sample.aui", 0, 0, false);
  bool closed = false;
  vep::SetEventCallback(
      dialog.Find("butn_close"),
      [](VepObj, int code, intptr_t, void* p) -> int {
        if (code == VEP_EVENT_CLICK) {
          *static_cast<bool*>(p) = true;
          // Puts a quit message in the queue, for which GetMessageW returns 0 and the loop ends.
          PostQuitMessage(0);
        }
        return 0;
      },
      &closed);
  SetTimer(nullptr, 0, 200, nullptr);  // wakes the loop should the script never run
  MSG m;
  const DWORD start = GetTickCount();
  // A limit of five seconds. GetMessageW blocks while the queue is empty, so the timer's messages
  // are what lets the time be checked again.
  while (GetTickCount() - start < 5000) {
    if (!GetMessageW(&m, nullptr, 0, 0))
      break;
    DispatchMessageW(&m);
  }
  EXPECT_EQ(seen, dialog.Window());
  EXPECT_TRUE(closed);
}

}  // namespace
