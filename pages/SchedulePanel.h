// The part of a schedule page in which the user sets when a schedule runs:
// its kind (once, daily, weekly, monthly), a date, a weekday or a day of the
// month, and a time. The value lives in two native date-time pickers, which
// validate it; the user edits it in skin edit fields laid out in the order of
// the locale, and through a calendar button that opens the date picker's
// calendar. The panel finds its elements in the hosting page's root and
// registers its own handlers there.
//
// Threads: UI thread only. The host page forwards WM_COMMAND, the date
// picker's DTN_CLOSEUP and WM_SCHEDULE_DAY_WARNING while the page is shown.
#pragma once

#include "DoubleBufferedCtrl.h"
#include "ScrollEdit.h"

#include <NextRun.h>
#include <Vep.h>

#include <windows.h>

// Posted to the host window when a monthly day 29 to 31 is chosen, so that the
// warning box opens outside the drop-down list's own event.
constexpr UINT WM_SCHEDULE_DAY_WARNING = WM_APP + 18;

constexpr UINT kScheduleDatePickerId = 104;
constexpr UINT kScheduleTimePickerId = 103;
// A locale's time format, designators and separators, with room to spare: the
// system gives at most 80 characters for the longest of them.
constexpr int kLocaleTextChars = 260;

// The start of a monthly schedule on day 1 to 31: that day in the month of
// `from`, or in the first later month that has it (the 31st chosen in April
// starts on 31 May), so that the stored start is always a real date.
SYSTEMTIME FirstMonthWithDay(const SYSTEMTIME& from, int day);

// The clock the panel reads the current local time from (tests give a fixed
// time); null restores the system's clock. UI thread.
using ScheduleClock = void (*)(SYSTEMTIME* now);
void SetSchedulePanelClock(ScheduleClock clock);

class CSchedulePanel {
 public:
  // Kind, day and time from [Schedule] of the product settings: a weekly
  // schedule on Monday at 05:00 unless they say otherwise, dated today.
  CSchedulePanel();
  virtual ~CSchedulePanel();
  CSchedulePanel(const CSchedulePanel&) = delete;
  CSchedulePanel& operator=(const CSchedulePanel&) = delete;

  // The hosting page's root (retained) and the window that owns the native
  // controls and receives the panel's messages.
  void SetRootElement(VepObj root);
  void SetHostWindow(HWND window);
  // Once, after the two setters.
  void Init();

  void Show();
  void Hide();
  // The AM/PM field takes input only in 12-hour mode.
  void EnableAmPmField();

  // 1: kind, day and start time into the controls; 0: back from them.
  void SyncData(int toControls);
  // 1 when the schedule can be saved (the values are then read back); 0
  // after a message told the user why not.
  int Validate();

  int GetKind() const { return m_kind; }
  int GetDay() const { return m_day; }
  void GetStartTime(SYSTEMTIME* out) const { *out = m_startTime; }
  void SetKind(int kind) { m_kind = kind; }
  void SetDay(int day) { m_day = day; }
  void SetStartTime(const SYSTEMTIME& time) { m_startTime = time; }

  // Forwarded by the host page.
  void OnEditCommand(WPARAM wParam);
  void OnDatePickerNotify(UINT controlId);
  void OnDayWarning();

  // Steps the focused time field; the hour when no other time field has the focus.
  void StepTime(int up);

  HWND GetDatePickerWindow() const { return m_datePicker.m_hWnd; }
  HWND GetTimePickerWindow() const { return m_timePicker.m_hWnd; }
  int Is24Hour() const { return m_24Hour; }

  // The elements, in the order they are looked up.
  enum Element {
    kDayList,   // "comb_date": weekday or day of the month
    kDateArea,  // "cata_Date"
    kTimeArea,  // "cata_time": the time picker's place
    kKindList,  // "comb_whattime"
    kCalendarButton,
    kDateSlot1,
    kDateSlot2,
    kDateSlot3,
    kHourEdit,
    kMinuteEdit,
    kSecondEdit,
    kStepUpButton,
    kStepDownButton,
    kAmPmEdit,
    kTimeSeparator,
    kDateSeparator1,
    kDateSeparator2,
    kElementCount
  };
  static const char* const kElementNames[kElementCount];

  // Element handlers, registered on the root; context is the panel. Each
  // acts on its own event code only and answers 0.
  static int OnKindChanged(VepObj element, int code, intptr_t argument, void* context);
  static int OnTimeLayout(VepObj element, int code, intptr_t argument, void* context);
  static int OnDateLayout(VepObj element, int code, intptr_t argument, void* context);
  static int OnCalendarButton(VepObj element, int code, intptr_t argument, void* context);
  static int OnStepUp(VepObj element, int code, intptr_t argument, void* context);
  static int OnStepDown(VepObj element, int code, intptr_t argument, void* context);
  static int OnDayChanged(VepObj element, int code, intptr_t argument, void* context);

 private:
  void ApplyKind();
  void FillDayList(int kind);
  // The day list's row chosen when the kind's controls are first shown.
  int FirstDayIndex(int kind) const;
  int MonthlyDayChosen() const;

  void InitLocaleFormats();
  void SetSeparatorTexts();
  void CreatePickers();
  void AlignEdits();
  void InitDateEdits();
  void AttachTimeEdits();
  void BindField(CTimeFieldEdit& field, Element slot, int limit, BOOL zeroAllowed);

  void DateEditsFromPicker();
  void TimeEditsFromPicker();
  void WriteHour(int hour);
  // Numbers before a separator end at it, those after one begin there.
  void AlignFieldTexts();
  // Date and time as the fields show them, the hour back in 24-hour form.
  SYSTEMTIME TimeFromFields();
  SYSTEMTIME ReadStartTime() const;

  VepObj Find(Element which) const { return m_elements[which]; }

  CDateTimeField m_datePicker;
  CDateTimeField m_timePicker;
  CTimeFieldEdit m_year;
  CTimeFieldEdit m_month;
  CTimeFieldEdit m_dayOfMonth;
  CTimeFieldEdit m_hour;
  CTimeFieldEdit m_minute;
  CTimeFieldEdit m_second;
  CTimeFieldEdit m_amPm;
  // Set while the panel writes into its own fields, whose notifications it
  // must not take for typing.
  int m_busy = 0;
  int m_kind;
  // Weekday 0 (Sunday) to 6 for weekly, day of the month index 0 to 30 for
  // monthly, -1 when the list is empty.
  int m_day;
  // For monthly, its day field is the day of the month.
  SYSTEMTIME m_startTime;
  int m_dayIndex = 0;
  // The kind whose controls the panel shows, -1 before the first.
  int m_shownKind = -1;
  wchar_t m_timeFormat[kLocaleTextChars] = {};
  int m_24Hour = 1;
  int m_leadingZeroHour = 0;
  wchar_t m_amDesignator[kLocaleTextChars] = L"AM";
  wchar_t m_pmDesignator[kLocaleTextChars] = L"PM";
  int m_lastValidHour = 0;
  wchar_t m_timeSeparator[kLocaleTextChars] = {};
  wchar_t m_dateSeparator[kLocaleTextChars] = {};
  VepObj m_root = nullptr;
  HWND m_host = nullptr;
  VepObj m_elements[kElementCount] = {};
};

// The host page's share of the panel's messages while the page is shown: the
// edits' WM_COMMAND (passed on as well, so that the window's own commands
// still reach it), the day warning and the date picker's DTN_CLOSEUP. true
// when the message needs no other handling.
bool RouteSchedulePanelMessage(CSchedulePanel& panel, UINT message, WPARAM wParam, LPARAM lParam);
