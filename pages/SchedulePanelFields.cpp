// The schedule panel's pickers and edit fields: the locale's formats, the
// date slots in the locale's order, filling the fields from the pickers,
// typing and stepping, and the pickers' places in the host window.
#include "SchedulePanel.h"

#include <commctrl.h>

#include <cwchar>
#include <initializer_list>

namespace {

// Windows hands the setting over as text, which is parsed here as a decimal number. `failed` comes
// back only when the query itself fails; text that does not start with a number reads as 0.
int LocaleNumber(LCTYPE type, int failed)
{
  wchar_t text[kLocaleTextChars] = {};
  if (!GetLocaleInfoW(LOCALE_USER_DEFAULT, type, text, kLocaleTextChars))
    return failed;
  return static_cast<int>(std::wcstol(text, nullptr, 10));
}

// On failure `out` keeps what it held, so the designators stay at the "AM" and "PM" their members
// start with, and the separators stay empty.
void LocaleText(LCTYPE type, wchar_t (&out)[kLocaleTextChars])
{
  wchar_t text[kLocaleTextChars] = {};
  if (GetLocaleInfoW(LOCALE_USER_DEFAULT, type, text, kLocaleTextChars))
    wcscpy_s(out, text);
}

void SetAlignment(HWND edit, DWORD alignment)
{
  if (!edit)
    return;
  const LONG_PTR style = GetWindowLongPtrW(edit, GWL_STYLE);
  // ES_LEFT is 0, so the two other alignment bits must be cleared first; or-ing in ES_LEFT alone
  // would change nothing.
  SetWindowLongPtrW(edit, GWL_STYLE, (style & ~static_cast<LONG_PTR>(ES_CENTER | ES_RIGHT)) | alignment);
  InvalidateRect(edit, nullptr, TRUE);
}

// A field whose text begins at its left edge, right after a separator.
void SetNarrowMargins(HWND edit)
{
  // The low word is the left margin and the high word the right one, one pixel each.
  if (edit)
    SendMessageW(edit, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(1, 1));
}

void SetNumber(CTimeFieldEdit& field, const wchar_t* format, int value)
{
  wchar_t text[16];
  swprintf(text, 16, format, value);
  field.SetText(text);
}

// False means there is no picker or it refused the value. A picker that refuses keeps its old
// value, and OnEditCommand relies on that to undo bad typing.
bool SetPickerTime(HWND picker, const SYSTEMTIME& time)
{
  return picker && SendMessageW(picker, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&time)) != 0;
}

bool GetPickerTime(HWND picker, SYSTEMTIME* time)
{
  // GDT_VALID is 0, so the answer is compared with it. A plain test for nonzero, which is right
  // for the set message above, would turn success into failure here.
  return picker && SendMessageW(picker, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(time)) == GDT_VALID;
}

// Leaves `rect` untouched and returns false when the element is missing or cannot be measured; the
// layout handlers then skip the move.
bool ElementRect(VepObj element, RECT* rect)
{
  POINT at{};
  SIZE size{};
  if (!element || !vep::GetElementPosition(element, &at) || !vep::GetElementSize(element, &size))
    return false;
  *rect = RECT{at.x, at.y, at.x + size.cx, at.y + size.cy};
  return true;
}

// Moves a picker to the rectangle (host client coordinates) unless it is there.
void PlacePicker(HWND picker, HWND host, const RECT& rect, UINT flags)
{
  RECT now{};
  GetWindowRect(picker, &now);
  // GetWindowRect answers in screen coordinates. Both corners are mapped to the host's client
  // area, because `rect` is given there and the comparison below would otherwise never be
  // meaningful.
  MapWindowPoints(nullptr, host, reinterpret_cast<POINT*>(&now), 2);
  if (EqualRect(&now, &rect))
    return;
  // The flags take effect only when the picker really moves, since an unchanged rectangle has
  // returned above.
  SetWindowPos(picker, HWND_BOTTOM, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, flags);
}

}  // namespace

// Must run before CreatePickers and SetSeparatorTexts, which use the format, the separators and
// the clock mode read here.
void CSchedulePanel::InitLocaleFormats()
{
  // A locale that cannot be read shows the time as a 24-hour clock.
  m_24Hour = LocaleNumber(LOCALE_ITIME, 1) != 0 ? 1 : 0;
  m_leadingZeroHour = LocaleNumber(LOCALE_ITLZERO, 0) == 1 ? 1 : 0;
  LocaleText(LOCALE_S1159, m_amDesignator);
  LocaleText(LOCALE_S2359, m_pmDesignator);
  LocaleText(LOCALE_STIME, m_timeSeparator);
  LocaleText(LOCALE_SDATE, m_dateSeparator);
  LocaleText(LOCALE_STIMEFORMAT, m_timeFormat);
}

void CSchedulePanel::SetSeparatorTexts()
{
  if (Find(kTimeSeparator))
    vep::SetElementText(Find(kTimeSeparator), m_timeSeparator);
  // A skin that shows the seconds separates them from the minutes as well.
  if (VepObj secondsSeparator = m_root ? vep::FindElement(m_root, "view_stime2") : nullptr)
    vep::SetElementText(secondsSeparator, m_timeSeparator);
  for (Element e : {kDateSeparator1, kDateSeparator2})
    if (Find(e))
      vep::SetElementText(Find(e), m_dateSeparator);
}

// The order matters: the windows are made, the fields are bound to their edits, the pickers get
// the start time, and only then are the fields filled by reading the pickers back.
void CSchedulePanel::CreatePickers()
{
  m_datePicker.Create(m_host, Find(kDateArea), L"", nullptr, WS_CHILD | DTS_RIGHTALIGN, 0, kScheduleDatePickerId,
                      nullptr);
  m_timePicker.Create(m_host, Find(kTimeArea), L"", nullptr, WS_CHILD | DTS_TIMEFORMAT, 0, kScheduleTimePickerId,
                      nullptr);
  AlignEdits();
  InitDateEdits();
  AttachTimeEdits();
  EnableAmPmField();

  FILETIME valid;
  // The conversion serves only as a test that m_startTime is a real date and time; its result is
  // not used. When it fails, the pickers keep the value they were created with, and the fields
  // show that.
  if (SystemTimeToFileTime(&m_startTime, &valid)) {
    if (m_timePicker.m_hWnd) {
      SendMessageW(m_timePicker.m_hWnd, DTM_SETFORMATW, 0, reinterpret_cast<LPARAM>(m_timeFormat));
      SetPickerTime(m_timePicker.m_hWnd, m_startTime);
    }
    SetPickerTime(m_datePicker.m_hWnd, m_startTime);
  }
  DateEditsFromPicker();
  TimeEditsFromPicker();

  m_datePicker.Show(FALSE);
  if (m_datePicker.m_hWnd)
    EnableWindow(m_datePicker.m_hWnd, FALSE);
  if (Find(kDateArea))
    vep::EnableElement(Find(kDateArea), 0);
  // The hour OnEditCommand falls back to when the first typed one is out of range.
  m_lastValidHour = m_hour.GetNumber();
  for (Element e : {kStepUpButton, kStepDownButton})
    if (Find(e))
      vep::SetElementMode(Find(e), 0);
}

void CSchedulePanel::AlignEdits()
{
  if (Find(kDateSlot1))
    SetAlignment(vep::GetNativeWindow(Find(kDateSlot1)), ES_RIGHT);
  if (Find(kHourEdit))
    SetAlignment(vep::GetNativeWindow(Find(kHourEdit)), ES_RIGHT);
  if (Find(kDateSlot3))
    SetAlignment(vep::GetNativeWindow(Find(kDateSlot3)), ES_LEFT);
}

// Ties a field object to the edit in a skin slot. When the skin lacks the element or its native
// window, the field stays unbound, which TimeFromFields checks for the date parts. A limit of 0
// sends no text limit, so a designator longer than two characters fits.
void CSchedulePanel::BindField(CTimeFieldEdit& field, Element slot, int limit, BOOL zeroAllowed)
{
  VepObj element = Find(slot);
  if (!element)
    return;
  const HWND edit = vep::GetNativeWindow(element);
  if (!edit)
    return;
  field.SetHwnd(edit);
  field.SetElement(element);
  // The host window is the command target: with none, the edit's parent
  // (the host itself) would never see the fields' notifications.
  field.AttachScrollBars(nullptr, nullptr, edit, m_host);
  field.m_zeroAllowed = zeroAllowed;
  // The same two slots that AlignFieldTexts aligns to the right; keep both places in step.
  field.m_keepTextRight = slot == kDateSlot1 || slot == kHourEdit;
  if (limit)
    SendMessageW(edit, EM_LIMITTEXT, limit, 0);
}

// LOCALE_IDATE is 0 for month-day-year, 1 for day-month-year and 2 for year-month-day; a failed
// read counts as 0. The order only decides which slot each field is bound to. Elsewhere m_year,
// m_month and m_dayOfMonth are used by meaning, wherever they stand on the page.
void CSchedulePanel::InitDateEdits()
{
  const int order = LocaleNumber(LOCALE_IDATE, 0);
  CTimeFieldEdit* slots[3];
  if (order == 0) {
    slots[0] = &m_month, slots[1] = &m_dayOfMonth, slots[2] = &m_year;
  } else if (order == 1) {
    slots[0] = &m_dayOfMonth, slots[1] = &m_month, slots[2] = &m_year;
  } else {
    slots[0] = &m_year, slots[1] = &m_month, slots[2] = &m_dayOfMonth;
  }
  // The first slot is laid out for a year; a month or a day needs half of it.
  if ((order == 0 || order == 1) && Find(kDateSlot1)) {
    SIZE size{};
    // A default width of 40 becomes 21, with the height kept.
    if (vep::GetDefaultSize(Find(kDateSlot1), &size))
      vep::SetDefaultSize(Find(kDateSlot1), size.cx / 2 + 1, size.cy);
  }
  const Element names[3] = {kDateSlot1, kDateSlot2, kDateSlot3};
  // The year takes four digits, the month and the day two. Zero is not allowed, since no date has
  // a zero part.
  for (int i = 0; i < 3; ++i)
    BindField(*slots[i], names[i], slots[i] == &m_year ? 4 : 2, FALSE);
}

void CSchedulePanel::AttachTimeEdits()
{
  BindField(m_hour, kHourEdit, 2, TRUE);
  BindField(m_minute, kMinuteEdit, 2, TRUE);
  BindField(m_second, kSecondEdit, 2, TRUE);
  // Zero allowed: the designator reads as 0 and must stay when the field
  // loses the focus.
  BindField(m_amPm, kAmPmEdit, 0, TRUE);
  if (m_amPm.m_hWnd)
    SendMessageW(m_amPm.m_hWnd, EM_SETREADONLY, TRUE, 0);
}

// Field filling ---------------------------------------------------------------

void CSchedulePanel::DateEditsFromPicker()
{
  SYSTEMTIME date{};
  if (!GetPickerTime(m_datePicker.m_hWnd, &date))
    return;
  // The flag is restored rather than cleared, so that a caller already writing fields stays marked
  // as busy. Without it, the notification from the first field written would send a half-updated
  // date, such as the new year with the old month, back to the picker.
  const int wasBusy = m_busy;
  m_busy = 1;
  SetNumber(m_year, L"%d", date.wYear);
  SetNumber(m_month, L"%02d", date.wMonth);
  SetNumber(m_dayOfMonth, L"%02d", date.wDay);
  AlignFieldTexts();
  m_busy = wasBusy;
}

// Takes the hour as it is to be shown, 1 to 12 on a 12-hour clock, and remembers it as the last
// valid one. Callers set m_busy first. An hour of 5 is written as "05" or "5", as the locale asks.
void CSchedulePanel::WriteHour(int hour)
{
  SetNumber(m_hour, m_leadingZeroHour ? L"%02d" : L"%d", hour);
  m_lastValidHour = hour;
  AlignFieldTexts();
}

void CSchedulePanel::TimeEditsFromPicker()
{
  SYSTEMTIME time{};
  if (!GetPickerTime(m_timePicker.m_hWnd, &time))
    return;
  const int wasBusy = m_busy;
  m_busy = 1;
  int hour = time.wHour;
  const bool pm = hour >= 12;
  // Hour 0 shows as 12 AM, 12 as 12 PM and 17 as 5 PM. `pm` is taken from the picker's hour,
  // before the subtraction.
  if (!m_24Hour) {
    if (pm)
      hour -= 12;
    if (hour == 0)
      hour = 12;
  }
  WriteHour(hour);
  SetNumber(m_minute, L"%02d", time.wMinute);
  SetNumber(m_second, L"%02d", time.wSecond);
  m_amPm.SetText(m_24Hour ? L"" : (pm ? m_pmDesignator : m_amDesignator));
  m_busy = wasBusy;
}

SYSTEMTIME CSchedulePanel::TimeFromFields()
{
  // A date slot the skin lacks keeps the date picker's part of the date.
  SYSTEMTIME value{};
  GetPickerTime(m_datePicker.m_hWnd, &value);
  if (m_year.m_hWnd)
    value.wYear = static_cast<WORD>(m_year.GetNumber());
  if (m_month.m_hWnd)
    value.wMonth = static_cast<WORD>(m_month.GetNumber());
  if (m_dayOfMonth.m_hWnd)
    value.wDay = static_cast<WORD>(m_dayOfMonth.GetNumber());
  value.wDayOfWeek = 7;  // not known; the pickers do not read it
  int hour = m_hour.GetNumber();
  if (!m_24Hour) {
    // The reverse of TimeEditsFromPicker: 5 PM becomes 17, 12 PM stays 12 and 12 AM becomes 0.
    // Text other than the AM designator counts as PM; case is ignored.
    if (lstrcmpiW(m_amPm.GetText(), m_amDesignator) != 0) {
      if (hour >= 1 && hour <= 11)
        hour += 12;
    } else if (hour == 12) {
      hour = 0;
    }
  }
  value.wHour = static_cast<WORD>(hour);
  value.wMinute = static_cast<WORD>(m_minute.GetNumber());
  value.wSecond = static_cast<WORD>(m_second.GetNumber());
  value.wMilliseconds = 0;
  return value;
}

void CSchedulePanel::AlignFieldTexts()
{
  // The fields before a separator end at it; the others begin after one.
  for (Element slot : {kDateSlot1, kHourEdit})
    if (Find(slot))
      AlignEditTextRight(vep::GetNativeWindow(Find(slot)));
  for (Element slot : {kDateSlot2, kDateSlot3, kMinuteEdit, kSecondEdit, kAmPmEdit})
    if (Find(slot))
      SetNarrowMargins(vep::GetNativeWindow(Find(slot)));
}

// Typing goes from the fields into both pickers. The panel's own writes arrive here too, but stop
// after the alignment because m_busy is set.
void CSchedulePanel::OnEditCommand(WPARAM wParam)
{
  if (HIWORD(wParam) != EN_UPDATE)
    return;
  // Typed digits stay against the separator too.
  AlignFieldTexts();
  if (m_busy)
    return;
  if (!m_24Hour) {
    const int hour = m_hour.GetNumber();
    // The picker cannot catch this one, as 13 is a real hour to it. After "1" the last valid hour
    // is 1, so going on to "13" puts the 1 back. A 0 passes, so that "05" can be typed digit by
    // digit.
    if (hour < 0 || hour > 12) {
      m_busy = 1;
      WriteHour(m_lastValidHour);
      m_busy = 0;
    }
  }
  // Read again, since the field may just have been put back.
  m_lastValidHour = m_hour.GetNumber();
  const SYSTEMTIME value = TimeFromFields();
  // A value the picker refuses is undone in the fields.
  if (m_datePicker.m_hWnd && !SetPickerTime(m_datePicker.m_hWnd, value))
    DateEditsFromPicker();
  if (m_timePicker.m_hWnd && !SetPickerTime(m_timePicker.m_hWnd, value))
    TimeEditsFromPicker();
}

void CSchedulePanel::OnDatePickerNotify(UINT controlId)
{
  // The picker already holds the date chosen in the calendar, so only the fields need to follow.
  if (controlId == kScheduleDatePickerId)
    DateEditsFromPicker();
}

// Stepping --------------------------------------------------------------------

void CSchedulePanel::StepTime(int up)
{
  // Keeps the field writes below from reaching the pickers through OnEditCommand; the time picker
  // is set once, at the end.
  m_busy = 1;
  const HWND focus = GetFocus();
  CTimeFieldEdit* sixty = nullptr;
  if (focus && focus == m_second.m_hWnd)
    sixty = &m_second;
  else if (focus && focus == m_minute.m_hWnd)
    sixty = &m_minute;

  if (sixty) {
    const int value = sixty->GetNumber();
    // Wraps without a carry: 59 steps up to 00 and 0 steps down to 59, and the next larger field
    // stays as it is.
    SetNumber(*sixty, L"%02d", up ? (value >= 59 ? 0 : value + 1) : (value <= 0 ? 59 : value - 1));
  } else if (focus && focus == m_amPm.m_hWnd) {
    SYSTEMTIME time{};
    if (GetPickerTime(m_timePicker.m_hWnd, &time)) {
      const bool am = time.wHour < 12;
      // Moves the time by half a day, 9 to 21 or 21 to 9. The hour field shows the same number in
      // both halves, so only the designator is rewritten, and the picker is set here instead of
      // from the fields.
      time.wHour = static_cast<WORD>(am ? time.wHour + 12 : time.wHour - 12);
      m_amPm.SetText(am ? m_pmDesignator : m_amDesignator);
      SetPickerTime(m_timePicker.m_hWnd, time);
    }
    m_busy = 0;
    return;
  } else {
    if (Find(kHourEdit))
      vep::FocusElement(Find(kHourEdit));
    const int hour = m_hour.GetNumber();
    // A 24-hour clock wraps between 23 and 0, a 12-hour clock between 12 and 1. The designator is
    // not changed by the wrap.
    const int first = m_24Hour ? 0 : 1;
    const int last = m_24Hour ? 23 : 12;
    WriteHour(up ? (hour >= last ? first : hour + 1) : (hour <= first ? last : hour - 1));
  }
  SetPickerTime(m_timePicker.m_hWnd, TimeFromFields());
  m_busy = 0;
}

int CSchedulePanel::OnStepUp(VepObj, int code, intptr_t, void* context)
{
  if (code == VEP_EVENT_CLICK)
    static_cast<CSchedulePanel*>(context)->StepTime(1);
  return 0;
}

int CSchedulePanel::OnStepDown(VepObj, int code, intptr_t, void* context)
{
  if (code == VEP_EVENT_CLICK)
    static_cast<CSchedulePanel*>(context)->StepTime(0);
  return 0;
}

int CSchedulePanel::OnCalendarButton(VepObj, int code, intptr_t, void* context)
{
  auto* self = static_cast<CSchedulePanel*>(context);
  if (code == VEP_EVENT_CLICK && self->m_datePicker.m_hWnd)
    self->m_datePicker.DropDown();
  return 0;
}

// Layout ----------------------------------------------------------------------

int CSchedulePanel::OnTimeLayout(VepObj, int code, intptr_t, void* context)
{
  auto* self = static_cast<CSchedulePanel*>(context);
  RECT rect;
  if (code != VEP_EVENT_RELAYOUT || !self->m_timePicker.m_hWnd || !ElementRect(self->Find(kTimeArea), &rect))
    return 0;
  // The picker only holds the value; the fields show it.
  PlacePicker(self->m_timePicker.m_hWnd, self->m_host, rect, SWP_HIDEWINDOW);
  return 0;
}

int CSchedulePanel::OnDateLayout(VepObj, int code, intptr_t, void* context)
{
  auto* self = static_cast<CSchedulePanel*>(context);
  RECT button;
  if (code != VEP_EVENT_RELAYOUT || !self->m_datePicker.m_hWnd || !ElementRect(self->Find(kCalendarButton), &button))
    return 0;
  // A 2 x 1 window just left of the calendar button, so that the calendar
  // opens there.
  RECT rect;
  // With the button's left edge at 100 and its bottom at 50, the window spans 97 to 99 across and
  // 48 to 49 down.
  rect.left = button.left - 3;
  rect.right = button.left - 1;
  rect.bottom = button.bottom - 1;
  rect.top = rect.bottom - 1;
  // No flags, so a move leaves the date picker's visibility as it is, unlike the time picker's.
  PlacePicker(self->m_datePicker.m_hWnd, self->m_host, rect, 0);
  return 0;
}
