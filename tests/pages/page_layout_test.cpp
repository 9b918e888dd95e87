// The pages as the user sees them at the main window's size, in the locale of
// the run: no two of a page's controls lie over each other, and an open
// drop-down list lies over no native window (a native edit would be painted
// over the list). The schedule pages are looked at with each kind of schedule
// and with each of their lists open. Pictures of the pages go to artefacts.

#include "WizardPagesFrameTest.h"

#include <VepTestHook.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

struct Placed {
  std::string name;
  RECT rect;
};

std::string Describe(const Placed& p)
{
  return p.name + " (" + std::to_string(p.rect.left) + "," + std::to_string(p.rect.top) + " - " +
         std::to_string(p.rect.right) + "," + std::to_string(p.rect.bottom) + ")";
}

// The schedule panel's controls and their labels, on every page that has one.
const std::vector<const char*> kPanelControls = {
    "comb_whattime", "comb_date",      "butn_1",      "edit_time_H1", "view_sdate1", "edit_time_M1",
    "view_sdate2",   "edit_time_S1",   "edit_time_H", "view_stime",   "edit_time_M", "view_stime2",
    "edit_time_S",   "edit_time_AMPM", "butn_up",     "butn_down",
};

const std::vector<const char*> kSettingsControls = {
    "view_when",      "view_date",      "view_time",        "view_dest",       "edit_harddisc_folder",
    "butn_browse",    "view_name",      "edit_backup_name", "view_comment",    "edit_comment",
    "vscrl_Comments", "butn_back",      "butn_scheduleit",  "butn_cancel",     "view_filelabel",
    "view_filenum",   "view_sizelabel", "view_filesize",    "rado_fullbackup", "rado_incrementalbackup",
};

const std::vector<const char*> kRescheduleControls = {
    "view_title",     "view_intro", "view_kindlabel", "view_datelabel",
    "view_timelabel", "butn_back",  "butn_backup1",   "butn_cancel",
};

const std::vector<const char*> kRunNowControls = {
    "view_Backup_Name1", "butn_back",   "butn_cancel",  "edit_harddisc_folder", "butn_browse",
    "butn_backup",       "butn_unBurn", "view_percent", "view_progress",        "view_searchtext",
};

const std::vector<const char*> kScheduleListControls = {
    "butn_back",      "butn_cancel",     "butn_photo",   "butn_personal", "butn_AdBackup", "butn_remove", "butn_edit",
    "butn_backupnow", "butn_viewreport", "butn_disable", "butn_stop",     "vscrl",         "hscrl",
};

std::wstring LocaleTag()
{
  wchar_t name[LOCALE_NAME_MAX_LENGTH] = L"";
  GetUserDefaultLocaleName(name, LOCALE_NAME_MAX_LENGTH);
  return name;
}

class PageLayout : public WizardPagesFrameTest {
 protected:
  void ShowPage(int page, int backupType)
  {
    m_app->GetJob()->SetBackupType(backupType);
    m_app->GetJob()->Reset();
    m_frame->ShowPage(page);
    VepTestPump(100);
    ASSERT_EQ(m_frame->GetCurrentPageId(), page);
  }

  // The named controls that show, where they lie in the main window.
  std::vector<Placed> Shown(const std::vector<const char*>& names)
  {
    std::vector<Placed> shown;
    for (const char* name : names) {
      RECT r{};
      if (VepTestIsVisible(m_window, name) == 1 && VepTestGetElementRect(m_window, name, &r) && !IsRectEmpty(&r))
        shown.push_back({name, r});
    }
    return shown;
  }
  // The main window's shown native windows at any depth (edits, pickers,
  // lists).
  std::vector<Placed> NativeWindows()
  {
    std::vector<HWND> children;
    EnumChildWindows(
        m_window,
        [](HWND child, LPARAM found) {
          reinterpret_cast<std::vector<HWND>*>(found)->push_back(child);
          return TRUE;
        },
        reinterpret_cast<LPARAM>(&children));
    std::vector<Placed> natives;
    for (HWND child : children) {
      if (!IsWindowVisible(child))
        continue;
      RECT r{};
      GetWindowRect(child, &r);
      MapWindowPoints(nullptr, m_window, reinterpret_cast<POINT*>(&r), 2);
      wchar_t className[64] = L"";
      GetClassNameW(child, className, 64);
      std::string name = "native " + std::to_string(GetDlgCtrlID(child)) + " ";
      for (const wchar_t* c = className; *c; ++c)
        name += static_cast<char>(*c);
      natives.push_back({name, r});
    }
    return natives;
  }

  // No two of the shown controls lie over each other.
  void ExpectApart(const std::vector<const char*>& names, const std::string& where)
  {
    const std::vector<Placed> shown = Shown(names);
    EXPECT_GE(shown.size(), 3u) << where << ": the page shows its controls";
    for (size_t i = 0; i < shown.size(); ++i) {
      RECT window{};
      GetClientRect(m_window, &window);
      RECT inside{};
      IntersectRect(&inside, &shown[i].rect, &window);
      EXPECT_TRUE(EqualRect(&inside, &shown[i].rect)) << where << ": " << Describe(shown[i]) << " lies in the window";
      for (size_t j = i + 1; j < shown.size(); ++j) {
        RECT both{};
        EXPECT_FALSE(IntersectRect(&both, &shown[i].rect, &shown[j].rect))
            << where << ": " << Describe(shown[i]) << " and " << Describe(shown[j]);
      }
    }
  }

  // Opens the drop-down list, checks that no native window lies over it and
  // photographs it open, then closes it.
  void ExpectOpenListFree(const char* combo, const std::string& where, const std::wstring& shot)
  {
    if (VepTestIsVisible(m_window, combo) != 1)
      return;
    ASSERT_EQ(VepTestClick(m_window, combo), 1);
    VepTestPump(80);
    RECT open{};
    ASSERT_EQ(VepTestGetDropDownRect(m_window, combo, &open), 1) << where << ": " << combo << " opens";
    for (const Placed& native : NativeWindows()) {
      RECT both{};
      EXPECT_FALSE(IntersectRect(&both, &open, &native.rect))
          << where << ": the open " << combo << " " << Describe({"", open}) << " under " << Describe(native);
    }
    if (!shot.empty())
      Picture(shot);
    ASSERT_EQ(VepTestClick(m_window, combo), 1);
    VepTestPump(80);
    EXPECT_EQ(VepTestGetDropDownRect(m_window, combo, &open), 0) << "closed again";
  }

  void Picture(const std::wstring& name)
  {
    // Drawn as it stands on the display, native windows included: on it for
    // the picture only.
    SetWindowPos(m_window, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    VepTestPump(150);
    CreateDirectoryW(L"P:\\artefacts", nullptr);
    VepTestRenderWindow(m_window, (L"P:\\artefacts\\layout-" + LocaleTag() + L"-" + name + L".bmp").c_str());
    SetWindowPos(m_window, nullptr, -3000, -3000, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }

  // Each kind of the panel chosen as the user chooses it, the page's controls
  // apart and both lists free when open.
  void ExpectPanelPageApart(const std::vector<const char*>& pageControls, const std::string& page,
                            const std::wstring& shotName)
  {
    std::vector<const char*> controls = kPanelControls;
    controls.insert(controls.end(), pageControls.begin(), pageControls.end());
    const char* const kinds[] = {"once", "daily", "weekly", "monthly"};
    for (int kind = 0; kind < 4; ++kind) {
      const std::string where = page + ", " + kinds[kind];
      SCOPED_TRACE(where);
      ASSERT_EQ(VepTestChooseRow(m_window, "comb_whattime", kind), 1);
      VepTestPump(100);
      ExpectApart(controls, where);
      for (const Placed& native : NativeWindows())
        for (const Placed& other : NativeWindows()) {
          RECT both{};
          if (native.name < other.name) {
            EXPECT_FALSE(IntersectRect(&both, &native.rect, &other.rect))
                << where << ": " << Describe(native) << " and " << Describe(other);
          }
        }
      const bool photographed = kind == 0 || kind == 3;
      ExpectOpenListFree(
          "comb_whattime", where,
          photographed ? shotName + L"-" + std::wstring(kinds[kind], kinds[kind] + strlen(kinds[kind])) + L"-kinds-open"
                       : L"");
      ExpectOpenListFree("comb_date", where, kind == 3 ? shotName + L"-days-open" : L"");
    }
  }
};

// The German run's cases have a name of their own.
#ifdef UV_LAYOUT_SUITE
using UV_LAYOUT_SUITE = PageLayout;
#else
#define UV_LAYOUT_SUITE PageLayout
#endif

TEST_F(UV_LAYOUT_SUITE, TheNewScheduleAndNewTimePagesShowEveryControlApartWithEachKindAndOpenList)
{
  const struct {
    const char* name;
    int page;
    int backupType;
    const std::vector<const char*>* controls;
    const wchar_t* shot;
  } pages[] = {
      {"page 9", kPageQuickScheduleSettings, 3, &kSettingsControls, L"page9"},
      {"page 11", kPagePersonalScheduleSettings, 6, &kSettingsControls, L"page11"},
      {"page 13", kPageAdvancedScheduleSettings, 4, &kSettingsControls, L"page13"},
      {"page 14", kPageReschedule, 3, &kRescheduleControls, L"page14"},
  };
  for (const auto& p : pages) {
    SCOPED_TRACE(p.name);
    ASSERT_NO_FATAL_FAILURE(ShowPage(p.page, p.backupType));
    ExpectPanelPageApart(*p.controls, p.name, p.shot);
  }
}

TEST_F(UV_LAYOUT_SUITE, TheScheduleListAndTheRunNowPageShowEveryControlApart)
{
  ASSERT_NO_FATAL_FAILURE(ShowPage(kPageScheduleBackup, 0));
  ExpectApart(kScheduleListControls, "page 7");
  // The list lies inside its place, beside its bars.
  std::vector<Placed> lists;
  for (const Placed& native : NativeWindows())
    if (native.name.rfind("native 105 ", 0) == 0)
      lists.push_back(native);
  ASSERT_EQ(lists.size(), 1u) << "the schedule list";
  for (const Placed& bar : Shown(kScheduleListControls)) {
    RECT both{};
    EXPECT_FALSE(IntersectRect(&both, &lists[0].rect, &bar.rect)) << Describe(lists[0]) << " and " << Describe(bar);
  }
  Picture(L"page7");
  ASSERT_NO_FATAL_FAILURE(ShowPage(kPageScheduleAdBackupSettings, 0));
  ExpectApart(kRunNowControls, "page 15");
  Picture(L"page15");
}

}  // namespace
