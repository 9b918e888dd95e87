#include "SchedulePanel.h"

#include "DayOfMonthText.h"
#include "GeneralDialog.h"

#include <Settings.h>
#include <UiText.h>
#include <UiTextIds.h>

#include <commctrl.h>

#include <initializer_list>
#include <string>

namespace {

ScheduleClock g_clock = nullptr;

void ReadClock(SYSTEMTIME* now)
{
  if (g_clock)
    g_clock(now);
  else
    GetLocalTime(now);
}

// Index of day 29 in the day list: from there on some months lack the day.
constexpr int kFirstShortMonthDayIndex = 28;

}  // namespace

SYSTEMTIME FirstMonthWithDay(const SYSTEMTIME& from, int day)
{
  SYSTEMTIME date = from;
  if (day < 1 || day > 31)
    return date;
  while (DaysInMonth(date.wMonth, date.wYear) < day) {
    if (++date.wMonth > 12) {
      date.wMonth = 1;
      ++date.wYear;
    }
  }
  date.wDay = static_cast<WORD>(day);
  // The weekday of the date, as a real date has one.
  FILETIME asFile;
  SYSTEMTIME checked;
  if (SystemTimeToFileTime(&date, &asFile) && FileTimeToSystemTime(&asFile, &checked))
    date.wDayOfWeek = checked.wDayOfWeek;
  return date;
}

namespace {

// The warning text with the day in place of its "%d"; the text comes from the
// string package, so it is never handed to a formatting function as a format.
std::wstring WithDayNumber(const std::wstring& text, int day)
{
  std::wstring result = text;
  const size_t at = result.find(L"%d");
  if (at != std::wstring::npos)
    result.replace(at, 2, std::to_wstring(day));
  return result;
}

}  // namespace

const char* const CSchedulePanel::kElementNames[kElementCount] = {
    "comb_date",    "cata_Date",      "cata_time",   "comb_whattime", "butn_1",      "edit_time_H1",
    "edit_time_M1", "edit_time_S1",   "edit_time_H", "edit_time_M",   "edit_time_S", "butn_up",
    "butn_down",    "edit_time_AMPM", "view_stime",  "view_sdate1",   "view_sdate2",
};

void SetSchedulePanelClock(ScheduleClock clock) { g_clock = clock; }

CSchedulePanel::CSchedulePanel()
{
  m_kind = GetProductSetting(settings::kScheduleType);
  m_day = GetProductSetting(settings::kScheduleWeekDay);
  ReadClock(&m_startTime);
  m_startTime.wHour = static_cast<WORD>(GetProductSetting(settings::kScheduleHour));
  m_startTime.wMinute = static_cast<WORD>(GetProductSetting(settings::kScheduleMinute));
  m_startTime.wSecond = 0;
  m_startTime.wMilliseconds = 0;
  // The settings' day is a weekday; a monthly default runs on today's day.
  if (m_kind == kScheduleMonthly)
    m_day = m_startTime.wDay - 1;
}

CSchedulePanel::~CSchedulePanel()
{
  // The elements outlive the panel with the page's root; no event may reach
  // a panel that is gone.
  for (Element e : {kKindList, kTimeArea, kDateArea, kCalendarButton, kStepUpButton, kStepDownButton, kDayList})
    if (Find(e))
      vep::SetEventCallback(Find(e), nullptr, nullptr);
  if (m_root)
    Vep0Release(m_root);
}

void CSchedulePanel::SetRootElement(VepObj root)
{
  if (root)
    Vep0Retain(root);
  if (m_root)
    Vep0Release(m_root);
  m_root = root;
}

void CSchedulePanel::SetHostWindow(HWND window) { m_host = window; }

void CSchedulePanel::Init()
{
  for (int i = 0; i < kElementCount; ++i)
    m_elements[i] = m_root ? vep::FindElement(m_root, kElementNames[i]) : nullptr;

  if (VepObj kinds = Find(kKindList)) {
    vep::ComboClear(kinds);
    for (UINT id : kScheduleKindTexts)
      vep::ComboAddItem(kinds, LoadUiText(id).c_str());
    vep::ComboSetSelection(kinds, kScheduleOnce);
  }
  InitLocaleFormats();
  SetSeparatorTexts();
  CreatePickers();
  if (Find(kDayList))
    vep::ShowElement(Find(kDayList), 0);
  SyncData(1);

  const VepHandlerEntry handlers[] = {
      {"comb_whattime", &CSchedulePanel::OnKindChanged, this},
      {"cata_time", &CSchedulePanel::OnTimeLayout, this},
      {"cata_Date", &CSchedulePanel::OnDateLayout, this},
      {"butn_1", &CSchedulePanel::OnCalendarButton, this},
      {"butn_up", &CSchedulePanel::OnStepUp, this},
      {"butn_down", &CSchedulePanel::OnStepDown, this},
      {"comb_date", &CSchedulePanel::OnDayChanged, this},
  };
  if (m_root)
    vep::RegisterHandlers(m_root, handlers, static_cast<int>(sizeof handlers / sizeof handlers[0]));
}

void CSchedulePanel::Show()
{
  if (VepObj kinds = Find(kKindList)) {
    // The list, not the stored kind: pages that keep what the user left
    // show the panel again without reading it back first.
    const int kind = vep::ComboGetSelection(kinds);
    const bool byDay = kind == kScheduleWeekly || kind == kScheduleMonthly;
    if (!byDay)
      m_datePicker.Show(TRUE);
    if (Find(kDayList))
      vep::ShowElement(Find(kDayList), byDay ? 1 : 0);
  }
  m_timePicker.Show(TRUE);
  // The time picker only holds the value; the fields over it show it.
  if (m_timePicker.m_hWnd)
    ShowWindow(m_timePicker.m_hWnd, SW_HIDE);
  EnableAmPmField();
}

void CSchedulePanel::Hide()
{
  m_datePicker.Show(FALSE);
  m_timePicker.Show(FALSE);
}

void CSchedulePanel::EnableAmPmField()
{
  // The framework gives an edit window its element's state whenever it lays
  // the page out: the element is disabled and hidden as well, or on a
  // 24-hour clock the window would take input and show an empty box again
  // at the next layout.
  if (VepObj amPm = Find(kAmPmEdit)) {
    vep::EnableElement(amPm, m_24Hour ? 0 : 1);
    vep::ShowElement(amPm, m_24Hour ? 0 : 1);
  }
  if (m_amPm.m_hWnd) {
    EnableWindow(m_amPm.m_hWnd, m_24Hour ? FALSE : TRUE);
    // A shown one follows its element at the framework's next layout.
    if (m_24Hour)
      ShowWindow(m_amPm.m_hWnd, SW_HIDE);
  }
}

void CSchedulePanel::SyncData(int toControls)
{
  VepObj kinds = Find(kKindList);
  VepObj days = Find(kDayList);
  if (!toControls) {
    if (kinds)
      m_kind = vep::ComboGetSelection(kinds);
    m_dayIndex = days ? vep::ComboGetSelection(days) : -1;
    m_day = m_dayIndex;
    m_startTime = ReadStartTime();
    if (m_kind == kScheduleMonthly)
      m_startTime = FirstMonthWithDay(m_startTime, m_dayIndex + 1);
    return;
  }
  if (!kinds)
    return;
  // A monthly schedule keeps its day of the month in the date, which may be
  // a day its month lacks (the 31st in April); the pickers get the month's
  // last day instead, and the list the stored day.
  SYSTEMTIME shown = m_startTime;
  if (m_kind == kScheduleMonthly) {
    const int last = DaysInMonth(shown.wMonth, shown.wYear);
    if (shown.wDay > last)
      shown.wDay = static_cast<WORD>(last);
  }
  FILETIME valid;
  if (!SystemTimeToFileTime(&shown, &valid))
    return;
  if (m_datePicker.m_hWnd)
    SendMessageW(m_datePicker.m_hWnd, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&shown));
  if (m_timePicker.m_hWnd)
    SendMessageW(m_timePicker.m_hWnd, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&shown));
  DateEditsFromPicker();
  TimeEditsFromPicker();

  vep::ComboSetSelection(kinds, m_kind);
  m_shownKind = -1;
  ApplyKind();
  if (!days)
    return;
  if (m_kind == kScheduleWeekly) {
    vep::ComboSetSelection(days, m_day);
  } else if (m_kind == kScheduleMonthly) {
    // The chosen day is kept apart from the start date, which is always
    // a real date; a record without one takes its date's day.
    m_dayIndex = m_day >= 0 && m_day <= 30 ? m_day : (m_startTime.wDay > 0 ? m_startTime.wDay - 1 : 0);
    vep::ComboSetSelection(days, m_dayIndex);
  }
}

int CSchedulePanel::Validate()
{
  VepObj kinds = Find(kKindList);
  if (kinds && vep::ComboGetSelection(kinds) == kScheduleOnce) {
    m_busy = 1;
    SYSTEMTIME now;
    ReadClock(&now);
    const SYSTEMTIME chosen = ReadStartTime();
    FILETIME nowTime{}, chosenTime{};
    SystemTimeToFileTime(&now, &nowTime);
    SystemTimeToFileTime(&chosen, &chosenTime);
    // The chosen time has no seconds: the current minute has already begun.
    if (CompareFileTime(&nowTime, &chosenTime) == 1) {
      ShowMessageById(kTimePassedText, m_host, kMsgStyleInformation);
      m_busy = 0;
      return 0;
    }
    m_busy = 0;
  }
  SyncData(0);
  return 1;
}

SYSTEMTIME CSchedulePanel::ReadStartTime() const
{
  SYSTEMTIME date{}, time{};
  if (m_datePicker.m_hWnd)
    SendMessageW(m_datePicker.m_hWnd, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&date));
  if (m_timePicker.m_hWnd)
    SendMessageW(m_timePicker.m_hWnd, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&time));
  SYSTEMTIME result{};
  result.wYear = date.wYear;
  result.wMonth = date.wMonth;
  result.wDayOfWeek = date.wDayOfWeek;
  result.wDay = date.wDay;
  result.wHour = time.wHour;
  result.wMinute = time.wMinute;
  return result;
}

// Kind list and day list ------------------------------------------------------

int CSchedulePanel::OnKindChanged(VepObj, int code, intptr_t, void* context)
{
  if (code == VEP_EVENT_COMBO_CHANGED)
    static_cast<CSchedulePanel*>(context)->ApplyKind();
  return 0;
}

void CSchedulePanel::ApplyKind()
{
  VepObj kinds = Find(kKindList);
  VepObj days = Find(kDayList);
  if (!kinds)
    return;
  const int kind = vep::ComboGetSelection(kinds);
  // The kind shown picked again: the day and date shown stay.
  if (kind == m_shownKind)
    return;
  m_shownKind = kind;
  m_busy = 1;
  if (days)
    vep::ComboClear(days);
  switch (kind) {
    case kScheduleOnce:
    case kScheduleDaily: {
      const BOOL dated = kind == kScheduleOnce;
      if (days)
        vep::ShowElement(days, 0);
      m_datePicker.Show(TRUE);
      if (m_datePicker.m_hWnd)
        EnableWindow(m_datePicker.m_hWnd, dated);
      if (Find(kDateArea))
        vep::EnableElement(Find(kDateArea), dated);
      break;
    }
    case kScheduleWeekly:
    case kScheduleMonthly:
      if (days)
        vep::ShowElement(days, 1);
      m_datePicker.Show(FALSE);
      FillDayList(kind);
      if (days)
        vep::ComboSetSelection(days, FirstDayIndex(kind));
      break;
    default:
      break;
  }
  m_busy = 0;
}

int CSchedulePanel::FirstDayIndex(int kind) const
{
  // The schedule's own kind keeps its stored day; another kind starts today.
  if (kind == m_kind) {
    if (kind == kScheduleWeekly && m_day >= 0 && m_day <= 6)
      return m_day;
    if (kind == kScheduleMonthly)
      return m_day >= 0 && m_day <= 30 ? m_day : (m_startTime.wDay > 0 ? m_startTime.wDay - 1 : 0);
  }
  SYSTEMTIME today;
  ReadClock(&today);
  return kind == kScheduleWeekly ? today.wDayOfWeek : (today.wDay > 0 ? today.wDay - 1 : 0);
}

void CSchedulePanel::FillDayList(int kind)
{
  VepObj days = Find(kDayList);
  if (!days)
    return;
  if (kind == kScheduleWeekly) {
    for (UINT i = 0; i < 7; ++i)
      vep::ComboAddItem(days, LoadUiText(kSundayText + i).c_str());
  } else {
    // Every day gets a row, so that the row stays the day's index.
    for (int day = 1; day <= 31; ++day) {
      std::wstring text;
      GetDayOfMonthText(day, text);
      vep::ComboAddItem(days, text.c_str());
    }
  }
  vep::ComboSetSelection(days, 0);
}

// The chosen day of a monthly schedule that some months lack (29 to 31), or 0.
int CSchedulePanel::MonthlyDayChosen() const
{
  VepObj kinds = Find(kKindList);
  VepObj days = Find(kDayList);
  if (!kinds || !days || vep::ComboGetSelection(kinds) != kScheduleMonthly)
    return 0;
  const int index = vep::ComboGetSelection(days);
  return index >= kFirstShortMonthDayIndex ? index + 1 : 0;
}

int CSchedulePanel::OnDayChanged(VepObj, int code, intptr_t, void* context)
{
  auto* self = static_cast<CSchedulePanel*>(context);
  if (code == VEP_EVENT_COMBO_CHANGED && self->MonthlyDayChosen() && self->m_host)
    PostMessageW(self->m_host, WM_SCHEDULE_DAY_WARNING, 0, 0);
  return 0;
}

void CSchedulePanel::OnDayWarning()
{
  const int day = MonthlyDayChosen();
  if (!day)
    return;
  const std::wstring text = WithDayNumber(LoadUiText(kShortMonthText), day);
  ShowMessageText(text.c_str(), m_host, kMsgStylePlainInfo);
}

bool RouteSchedulePanelMessage(CSchedulePanel& panel, UINT message, WPARAM wParam, LPARAM lParam)
{
  switch (message) {
    case WM_COMMAND:
      panel.OnEditCommand(wParam);
      return false;
    case WM_SCHEDULE_DAY_WARNING:
      panel.OnDayWarning();
      return true;
    case WM_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(lParam);
      if (!header || header->idFrom != kScheduleDatePickerId || header->code != DTN_CLOSEUP)
        return false;
      panel.OnDatePickerNotify(kScheduleDatePickerId);
      return true;
    }
    default:
      return false;
  }
}
