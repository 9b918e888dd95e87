#include "ProjectListView.h"

#include <algorithm>
#include <cwchar>

#include "DayOfMonthText.h"
#include "Files.h"
#include "PageHandlers.h"
#include "ProjectEvents.h"
#include "ScheduleManager.h"
#include "Settings.h"
#include "TextMeasure.h"
#include "TextUtil.h"
#include "UiText.h"
#include "UiTextIds.h"
#include "WaitCursor.h"

namespace {

constexpr COLORREF kListBackground = 0xFFE1D6;
constexpr COLORREF kIconMaskColour = 0x008000;
constexpr int kIconWidth = 16;
constexpr DWORD kListStyle = WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL |
                             LVS_SHOWSELALWAYS | LVS_SHAREIMAGELISTS;

struct ColumnSpec {
  UINT titleId;
  const wchar_t* widthKey;
  int width;
  int subItem;
};
// A width that no settings file gives: the column is fitted to its texts.
constexpr int kFittedWidth = -2;
constexpr ColumnSpec kColumns[CProjectListView::kColumnCount] = {
    {kScheduleNameColumnText, settings::kNameColumnWidth, 120, 0},
    {kNextRunColumnText, settings::kNextRunColumnWidth, 100, 1},
    {kScheduleColumnText, settings::kScheduledTimeColumnWidth, 200, 2},
    {kLastRunColumnText, settings::kExecutionStatusColumnWidth, 160, 5},
    {kStatusColumnText, settings::kStatusColumnWidth, 80, 4},
    {kDestinationColumnText, settings::kTargetPathColumnWidth, 140, 3},
};

void LoadText(UINT id, wchar_t* out)
{
  out[0] = L'\0';
  LoadUiString(id, out, kCellChars);
}

bool IsZeroGuid(const GUID& guid)
{
  static const GUID zero{};
  return memcmp(&guid, &zero, sizeof guid) == 0;
}

int Sign(int value) { return value < 0 ? -1 : (value > 0 ? 1 : 0); }

int CompareTimes(const SYSTEMTIME& a, const SYSTEMTIME& b)
{
  FILETIME fa{}, fb{};
  const BOOL ka = SystemTimeToFileTime(&a, &fa);
  const BOOL kb = SystemTimeToFileTime(&b, &fb);
  if (!ka || !kb)
    return ka == kb ? 0 : (ka ? 1 : -1);  // a time that never was comes first
  return CompareFileTime(&fa, &fb);
}

// The word of each result a run stores, by the result; a result without
// one of its own reads as stopped. The list keeps room for every one.
constexpr UINT kLastRunResultTexts[] = {kLastRunSucceededText, kLastRunFailedText, kLastRunStoppedText};
constexpr int kLastRunResultCount = static_cast<int>(sizeof kLastRunResultTexts / sizeof kLastRunResultTexts[0]);

UINT LastRunResultTextId(int result)
{
  return result >= 0 && result < kLastRunResultCount ? kLastRunResultTexts[result] : kLastRunStoppedText;
}

// The narrowest a column is made in a list too narrow for all of them, and
// the least that a column of a schedule's own texts keeps while the run's
// columns are kept whole.
constexpr int kMinimumColumnWidth = 24;
constexpr int kOwnTextColumnWidth = 60;

// Caps the widths of the columns at one width they share, the largest at
// which they fit the room: the widest give way first.
void ShareWidths(int* widths, const std::vector<int>& columns, int room)
{
  std::vector<int> sorted;
  for (int column : columns)
    sorted.push_back(widths[column]);
  std::sort(sorted.begin(), sorted.end());
  int narrower = 0;
  const int count = static_cast<int>(sorted.size());
  for (int i = 0; i < count; ++i) {
    const int share = (std::max(0, room) - narrower) / (count - i);
    if (share < sorted[i]) {
      for (int column : columns)
        widths[column] = std::min(widths[column], std::max(share, kMinimumColumnWidth));
      return;
    }
    narrower += sorted[i];
  }
}

// The image of a row: 0 for an enabled schedule, 1 for one switched off.
int RowImage(int enabled) { return enabled ? 0 : 1; }

}  // namespace

int FormatDateTime(const SYSTEMTIME& time, wchar_t* out)
{
  out[0] = L'\0';
  wchar_t date[kCellChars] = L"";
  wchar_t clock[kCellChars] = L"";
  if (GetDateFormatW(LOCALE_USER_DEFAULT, 0, &time, nullptr, date, kCellChars) <= 0)
    return 0;
  if (GetTimeFormatW(LOCALE_USER_DEFAULT, TIME_NOSECONDS, &time, nullptr, clock, kCellChars) <= 0)
    return 0;
  StrPrintf(out, kCellChars, L"%ls %ls", date, clock);
  return 1;
}

int FormatTime(const SYSTEMTIME& time, wchar_t* out)
{
  out[0] = L'\0';
  return GetTimeFormatW(LOCALE_USER_DEFAULT, TIME_NOSECONDS, &time, nullptr, out, kCellChars) > 0 ? 1 : 0;
}

void GetKindName(int kind, wchar_t* out)
{
  out[0] = L'\0';
  if (kind >= 0 && kind < 4)
    LoadText(kScheduleKindTexts[kind], out);
}

int GetWeekdayName(int index, wchar_t* out)
{
  out[0] = L'\0';
  if (index < 0 || index > 6)
    return 0;
  LoadText(kSundayText + index, out);
  return 1;
}

void GetStatusText(int enabled, wchar_t* out) { LoadText(enabled ? kScheduleEnabledText : kScheduleDisabledText, out); }

void FormatScheduleWhen(const ScheduleRecord& record, wchar_t* out)
{
  out[0] = L'\0';
  wchar_t clock[kCellChars] = L"";
  switch (record.kind) {
    case 0:
      FormatDateTime(record.start, out);
      return;
    case 1:
      FormatTime(record.start, out);
      return;
    case 2: {
      wchar_t day[kCellChars] = L"";
      if (!GetWeekdayName(record.weekday, day) || !FormatTime(record.start, clock))
        return;
      const std::wstring every = FillTextFormat(LoadUiText(kEveryWeekdayText), {day});
      StrPrintf(out, kCellChars, L"%ls %ls", every.c_str(), clock);
      return;
    }
    case 3: {
      std::wstring day;
      if (!GetDayOfMonthText(record.start.wDay, day) || !FormatTime(record.start, clock))
        return;
      const std::wstring every = FillTextFormat(LoadUiText(kEveryMonthDayText), {day});
      StrPrintf(out, kCellChars, L"%ls %ls", every.c_str(), clock);
      return;
    }
    default:
      return;
  }
}

void FormatScheduledTime(const ScheduleRecord& record, wchar_t* out)
{
  wchar_t kind[kCellChars] = L"";
  wchar_t when[kCellChars] = L"";
  GetKindName(record.kind, kind);
  FormatScheduleWhen(record, when);
  StrPrintf(out, kCellChars, L"%ls, %ls", kind, when);
}

int DriveSlotOfPath(const std::wstring& path)
{
  if (path.size() < 2 || path[1] != L':')
    return -1;
  const wchar_t letter = static_cast<wchar_t>(towupper(path[0]));
  return letter >= L'A' && letter <= L'Z' ? letter - L'A' : -1;
}

void GetTargetPathText(const CBackupProject& project, const BackupDriveSetting& drives, wchar_t* out)
{
  lstrcpynW(out, project.path.c_str(), kCellChars);
  if (!project.destType)
    return;
  const int slot = DriveSlotOfPath(project.path);
  if (slot < 0 || IsZeroGuid(project.driveGuids[slot]))
    return;
  for (int i = 0; i < 26; ++i) {
    if (memcmp(&drives.driveGuids[i], &project.driveGuids[slot], sizeof(GUID)) == 0) {
      out[0] = static_cast<wchar_t>(L'A' + i);
      return;
    }
  }
}

CProjectListView::CProjectListView() : CSkinListView(WM_SCHEDULE_LIST_DELETE_KEY) { RefreshDrives(); }

CProjectListView::~CProjectListView()
{
  if (m_hWnd && IsWindow(m_hWnd)) {
    KillTimer(m_hWnd, kProjectListTimerId);
    DestroyWindow(m_hWnd);
  }
  m_rows.clear();
}

HWND CProjectListView::Create(HWND parent, VepObj area, UINT controlId, VepObj horizontalBar, VepObj verticalBar)
{
  if (m_hWnd)
    return nullptr;
  const HINSTANCE instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(parent, GWLP_HINSTANCE));
  HWND list = CreateWindowExW(0, WC_LISTVIEWW, L"", kListStyle, 0, 0, 0, 0, parent,
                              reinterpret_cast<HMENU>(static_cast<UINT_PTR>(controlId)), instance, nullptr);
  if (!list)
    return nullptr;
  if (!SubclassWindow(list)) {
    DestroyWindow(list);
    return nullptr;
  }
  SendMessageW(list, LVM_SETBKCOLOR, 0, kListBackground);
  SendMessageW(list, LVM_SETTEXTBKCOLOR, 0, kListBackground);
  SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
  SendMessageW(list, LVM_DELETEALLITEMS, 0, 0);
  SendMessageW(list, CCM_SETUNICODEFORMAT, TRUE, 0);
  for (HINSTANCE from : {GetModuleHandleW(nullptr), instance}) {
    if (m_icons)
      break;
    m_icons = ImageList_LoadImageW(from, MAKEINTRESOURCEW(kScheduleRowIconsId), kIconWidth, 1, kIconMaskColour,
                                   IMAGE_BITMAP, LR_CREATEDIBSECTION);
  }
  if (m_icons)
    SendMessageW(list, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(m_icons));
  m_header.LoadSkin();
  if (HWND header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0)))
    m_header.SubclassWindow(header);
  if (area)
    vep::SetElementMode(area, 1);
  m_horizontalBar = horizontalBar;
  m_verticalBar = verticalBar;
  SetupColumns();
  ShowSortIndicator();
  return list;
}

static int ConfiguredColumnWidth(int index, int fallback)
{
  return GetColumnWidthSetting(kColumns[index].widthKey, fallback);
}

int CProjectListView::SetupColumns()
{
  if (!m_hWnd || !m_horizontalBar || !m_verticalBar)
    return 0;
  m_scrollBinder.Attach(m_horizontalBar, m_verticalBar, m_hWnd);
  for (int index = 0; index < kColumnCount; ++index) {
    wchar_t title[kCellChars];
    LoadText(kColumns[index].titleId, title);
    const int configured = ConfiguredColumnWidth(index, kFittedWidth);
    const int width = configured == kFittedWidth ? kColumns[index].width : configured;
    LVCOLUMNW column = {};
    column.mask = LVCF_FMT | LVCF_TEXT | LVCF_SUBITEM;
    column.fmt = LVCFMT_LEFT;
    column.pszText = title;
    column.iSubItem = kColumns[index].subItem;
    if (width != -1) {
      column.mask |= LVCF_WIDTH;
      column.cx = width;
    }
    SendMessageW(m_hWnd, LVM_INSERTCOLUMNW, index, reinterpret_cast<LPARAM>(&column));
  }
  FitColumns();
  return 1;
}

void CProjectListView::FitColumns()
{
  if (!m_hWnd || !IsWindow(m_hWnd))
    return;
  // Room for the cell margins, and in a header for the sort indicator.
  constexpr int kCellPadding = 16;
  constexpr int kHeaderPadding = 28;
  RECT client = {};
  GetClientRect(m_hWnd, &client);
  int room = client.right - client.left;
  if (room <= 0)
    return;
  // One context for all the texts (the list's own measure takes and frees
  // one for each), falling back on the list's measure without one.
  const CWindowTextMeasure measure(m_hWnd);
  auto textWidth = [this, &measure](const wchar_t* text) {
    int width = 0;
    if (measure.Width(text, lstrlenW(text), width))
      return width;
    return static_cast<int>(SendMessageW(m_hWnd, LVM_GETSTRINGWIDTHW, 0, reinterpret_cast<LPARAM>(text)));
  };
  wchar_t widestDigit = L'0';
  for (wchar_t digit = L'1'; digit <= L'9'; ++digit) {
    const wchar_t one[2] = {digit, L'\0'};
    const wchar_t widest[2] = {widestDigit, L'\0'};
    if (textWidth(one) > textWidth(widest))
      widestDigit = digit;
  }
  int widths[kColumnCount] = {};
  bool fitted[kColumnCount] = {};
  const int rows = GetCount();
  for (int column = 0; column < kColumnCount; ++column) {
    const int configured = ConfiguredColumnWidth(column, kFittedWidth);
    if (configured != kFittedWidth) {
      // A width of a settings file stands; a column without one keeps its own.
      room -= configured >= 0 ? configured : static_cast<int>(SendMessageW(m_hWnd, LVM_GETCOLUMNWIDTH, column, 0));
      continue;
    }
    fitted[column] = true;
    wchar_t title[kCellChars];
    LoadText(kColumns[column].titleId, title);
    int need = textWidth(title) + kHeaderPadding;
    // The first column's cells begin with the row's image.
    const int imageWidth = column == 0 && m_icons ? kIconWidth + 4 : 0;
    for (int row = 0; row < rows; ++row)
      need = std::max(need, textWidth(CellText(row, column).c_str()) + kCellPadding + imageWidth);
    // Room for every text that a run or the clock may put into the column,
    // so that a run's start or end does not change the columns' widths.
    for (const std::wstring& text : PossibleCellTexts(column, widestDigit))
      need = std::max(need, textWidth(text.c_str()) + kCellPadding);
    widths[column] = need;
  }
  int total = 0;
  int fittedCount = 0;
  for (int column = 0; column < kColumnCount; ++column) {
    if (fitted[column]) {
      total += widths[column];
      ++fittedCount;
    }
  }
  if (fittedCount == 0)
    return;
  if (total <= room) {
    // The spare room goes to the name, or to the last fitted column.
    int taker = kColumnCount - 1;
    while (!fitted[taker])
      --taker;
    widths[fitted[kName] ? static_cast<int>(kName) : taker] += room - total;
  } else {
    // A list too narrow for every column: the columns of the schedule's own
    // texts (name, when, destination) give way, the widest first, so that
    // the texts of a run and of the clock stay whole; in a list too narrow
    // for that as well, every column does. Every column stays in view (a
    // cut text ends in an ellipsis), and as the widths follow only from
    // texts a column may come to show, a run's start or end leaves them as
    // they are.
    std::vector<int> own;
    std::vector<int> all;
    int kept = 0;
    for (int column = 0; column < kColumnCount; ++column) {
      if (!fitted[column])
        continue;
      all.push_back(column);
      if (column == kNextRun || column == kExecution || column == kStatus)
        kept += widths[column];
      else
        own.push_back(column);
    }
    const int ownRoom = room - kept;
    if (!own.empty() && ownRoom >= static_cast<int>(own.size()) * kOwnTextColumnWidth)
      ShareWidths(widths, own, ownRoom);
    else
      ShareWidths(widths, all, room);
  }
  for (int column = 0; column < kColumnCount; ++column)
    if (fitted[column] && static_cast<int>(SendMessageW(m_hWnd, LVM_GETCOLUMNWIDTH, column, 0)) != widths[column])
      SendMessageW(m_hWnd, LVM_SETCOLUMNWIDTH, column, MAKELPARAM(widths[column], 0));
}

std::vector<std::wstring> CProjectListView::PossibleCellTexts(int column, wchar_t widestDigit)
{
  std::vector<std::wstring> texts;
  wchar_t text[kCellChars] = L"";
  // The 28th of every month (each month's name, where the locale writes
  // one), before and after noon, with every digit written as the widest:
  // no date and time of the locale's form is wider.
  std::vector<SYSTEMTIME> samples;
  for (WORD month = 1; month <= 12; ++month)
    for (WORD hour : {10, 22})
      samples.push_back(SYSTEMTIME{2026, month, 0, 28, hour, 58, 0, 0});
  auto widestDigits = [widestDigit](const wchar_t* from) {
    std::wstring widened = from;
    for (wchar_t& c : widened)
      if (c >= L'0' && c <= L'9')
        c = widestDigit;
    return widened;
  };
  switch (column) {
    case kNextRun:
      for (const SYSTEMTIME& time : samples)
        if (FormatDateTime(time, text))
          texts.push_back(widestDigits(text));
      break;
    case kExecution: {
      texts.push_back(L"-");
      LoadText(kScheduleRunningText, text);
      texts.push_back(text);
      ScheduleRecord record;
      for (const SYSTEMTIME& time : samples) {
        record.lastRun = time;
        for (int result = 0; result < kLastRunResultCount; ++result) {
          record.lastResult = result;
          ExecutionText(record, text);
          texts.push_back(widestDigits(text));
        }
      }
      break;
    }
    case kStatus:
      for (int enabled = 0; enabled <= 1; ++enabled) {
        GetStatusText(enabled, text);
        texts.push_back(text);
      }
      break;
    default:
      break;
  }
  return texts;
}

int CProjectListView::GetCount() const
{
  return m_hWnd ? static_cast<int>(SendMessageW(m_hWnd, LVM_GETITEMCOUNT, 0, 0)) : 0;
}

ProjectListRow* CProjectListView::RowAt(int index) const
{
  if (!m_hWnd || index < 0 || index >= GetCount())
    return nullptr;
  LVITEMW item = {};
  item.mask = LVIF_PARAM;
  item.iItem = index;
  if (!SendMessageW(m_hWnd, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item)))
    return nullptr;
  const auto found = m_rows.find(item.lParam);
  return found != m_rows.end() ? found->second.get() : nullptr;
}

const ProjectListRow* CProjectListView::GetRow(int index) const { return RowAt(index); }

void CProjectListView::SetCell(int index, int column, const wchar_t* text)
{
  LVITEMW item = {};
  item.iSubItem = column;
  item.pszText = const_cast<wchar_t*>(text);
  SendMessageW(m_hWnd, LVM_SETITEMTEXTW, index, reinterpret_cast<LPARAM>(&item));
}

std::wstring CProjectListView::CellText(int index, int column) const
{
  wchar_t text[kCellChars] = L"";
  LVITEMW item = {};
  item.iSubItem = column;
  item.pszText = text;
  item.cchTextMax = kCellChars;
  SendMessageW(m_hWnd, LVM_GETITEMTEXTW, index, reinterpret_cast<LPARAM>(&item));
  return text;
}

void CProjectListView::ExecutionText(const ScheduleRecord& record, wchar_t* out)
{
  if (!FormatDateTime(record.lastRun, out)) {
    lstrcpynW(out, L"-", kCellChars);
    return;
  }
  // The settings are read once for a load of the whole list, not for each
  // row: a settings file is read from the disk at each reading.
  if (!m_resultFormat.known) {
    m_resultFormat.shown = IsProductSettingOn(settings::kShowLastResult);
    wchar_t format[kCellChars] = L"";
    GetProductSettingText(settings::kLastResultFormat, format);
    m_resultFormat.format = format;
    m_resultFormat.known = true;
  }
  if (!m_resultFormat.shown)
    return;
  wchar_t word[kCellChars];
  LoadText(LastRunResultTextId(record.lastResult), word);
  // The format comes from a settings file: it is filled as text, never
  // handed to a formatting function.
  const std::wstring suffix = FillTextFormat(m_resultFormat.format, {word});
  const size_t used = wcslen(out);
  lstrcpynW(out + used, suffix.c_str(), static_cast<int>(kCellChars - used));
}

void CProjectListView::LoadSchedules(CScheduleFile& file)
{
  m_resultFormat.known = false;
  const std::vector<ScheduleRecord> all = file.AllRecords();
  // Each project file once, however many schedules name it.
  struct ProjectRead {
    std::wstring path;
    bool exists = false;
    bool read = false;
    CBackupProject project;
  };
  std::vector<ProjectRead> reads;
  std::vector<size_t> readOf(all.size());
  {
    std::unordered_map<std::wstring, size_t> projects;
    for (size_t i = 0; i < all.size(); ++i) {
      const auto placed = projects.emplace(RowKey(all[i].projectPath), reads.size());
      if (placed.second) {
        reads.emplace_back();
        reads.back().path = all[i].projectPath;
      }
      readOf[i] = placed.first->second;
    }
  }
  // One reader for the whole list: one document, and one search of each
  // folder for stale saves.
  CProjectReader reader;
  for (ProjectRead& read : reads) {
    // A file that was read could be opened; only one that was not is tried
    // again as the list's rule opens it (FileExists): under some systems
    // each opening costs as much as the reading.
    read.read = reader.LoadFile(read.path.c_str(), read.project, nullptr) != 0;
    read.exists = read.read || FileExists(read.path.c_str()) != 0;
  }
  // The schedules the list keeps: those whose project file can be opened.
  std::vector<ScheduleRecord> records;
  std::vector<size_t> recordRead;
  for (size_t i = 0; i < all.size(); ++i) {
    if (reads[readOf[i]].exists) {
      records.push_back(all[i]);
      recordRead.push_back(readOf[i]);
    }
  }
  if (records.empty()) {
    // Every schedule is gone: so are their rows.
    DeleteAllRows();
    return;
  }
  const int loaded = static_cast<int>(records.size());
  // The list neither paints nor sizes its scroll range for each row: a list
  // of thousands of schedules is drawn once, when it is whole.
  if (m_hWnd)
    SendMessageW(m_hWnd, WM_SETREDRAW, FALSE, 0);
  RemoveMissingRows(records.data(), loaded);
  if (m_hWnd && loaded > GetCount())
    SendMessageW(m_hWnd, LVM_SETITEMCOUNT, loaded, LVSICF_NOINVALIDATEALL);
  std::unordered_map<std::wstring, int> rows = RowIndexByKey();
  // Whether each row runs, asked of all rows at once.
  const std::vector<char> running = RunningStates();
  for (int i = 0; i < loaded; ++i) {
    const ProjectRead& read = reads[recordRead[i]];
    // A project that could not be read gives no row.
    if (!read.read)
      continue;
    const std::wstring key = RowKey(records[i].key);
    const auto found = key.empty() ? rows.end() : rows.find(key);
    if (found != rows.end()) {
      const int index = found->second;
      UpdateRowCells(index, read.project, records[i], index < static_cast<int>(running.size()) && running[index]);
      continue;
    }
    // A row is added at the end: the list sorts only when asked.
    const int before = GetCount();
    AddRow(records[i].projectPath, read.project, records[i]);
    if (!key.empty() && GetCount() > before)
      rows.emplace(key, before);
  }
  // Sorting draws the list again when it is done. The rows keep the events
  // they hold: the page reloads the list at every start and end of a run.
  SortRows();
  OpenRunEvents();
}

void CProjectListView::AddRow(const std::wstring& projectPath, const CBackupProject& project,
                              const ScheduleRecord& record)
{
  if (!m_hWnd)
    return;
  auto row = std::make_unique<ProjectListRow>();
  row->projectPath = projectPath;
  row->project = project;
  row->schedule = record;
  ProjectListRow* raw = row.get();
  m_rows.emplace(reinterpret_cast<LPARAM>(raw), std::move(row));

  LVITEMW item = {};
  item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
  item.iItem = GetCount();
  item.pszText = const_cast<wchar_t*>(raw->project.projectName.c_str());
  // The row's image as SetRowStatus gives it: a change of it afterwards
  // would be told to the parent as a change of the row.
  item.iImage = RowImage(record.enabled);
  item.lParam = reinterpret_cast<LPARAM>(raw);
  const int index = static_cast<int>(SendMessageW(m_hWnd, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
  if (index < 0) {
    FreeRow(reinterpret_cast<LPARAM>(raw));
    return;
  }
  // The next run depends on the record and the clock only: the list itself
  // is not read again for each row.
  NextRunFromNow(record, raw->nextRun);
  wchar_t text[kCellChars];
  FormatDateTime(raw->nextRun, text);
  SetCell(index, kNextRun, text);
  FormatScheduledTime(record, text);
  SetCell(index, kScheduledTime, text);
  GetTargetPathText(project, m_drives, text);
  SetCell(index, kTarget, text);
  SetRowStatus(index, record.enabled);
  ExecutionText(record, text);
  SetCell(index, kExecution, text);
}

void CProjectListView::UpdateRow(int index, const CBackupProject& project, const ScheduleRecord& record)
{
  UpdateRowCells(index, project, record, IsRowRunning(index) != 0);
}

void CProjectListView::UpdateRowCells(int index, const CBackupProject& project, const ScheduleRecord& record,
                                      bool running)
{
  ProjectListRow* row = RowAt(index);
  if (!row)
    return;
  wchar_t text[kCellChars];
  if (row->project.projectName != project.projectName)
    SetCell(index, kName, project.projectName.c_str());
  NextRunFromNow(record, row->nextRun);
  FormatDateTime(row->nextRun, text);
  if (CellText(index, kNextRun) != text)
    SetCell(index, kNextRun, text);
  FormatScheduledTime(record, text);
  if (CellText(index, kScheduledTime) != text)
    SetCell(index, kScheduledTime, text);
  GetTargetPathText(project, m_drives, text);
  if (_wcsicmp(CellText(index, kTarget).c_str(), text) != 0)
    SetCell(index, kTarget, text);
  if ((record.enabled != 0) != (row->schedule.enabled != 0))
    SetRowStatus(index, record.enabled);
  if (!running) {
    ExecutionText(record, text);
    if (CellText(index, kExecution) != text)
      SetCell(index, kExecution, text);
  }
  // Events named by the old project are not this project's.
  if (row->project.prjId != project.prjId)
    row->runningEvent.Reset();
  if (row->project.stopId != project.stopId)
    row->stopEvent.Reset();
  row->project = project;
  row->schedule = record;
}

void CProjectListView::RemoveMissingRows(const ScheduleRecord* records, int count)
{
  if (count < 1 || !records)
    return;
  std::unordered_set<std::wstring> kept;
  for (int r = 0; r < count; ++r)
    kept.insert(RowKey(records[r].key));
  std::vector<int> gone;
  for (int i = 0, rows = GetCount(); i < rows; ++i) {
    const ProjectListRow* row = RowAt(i);
    if (row && kept.count(RowKey(row->schedule.key)) == 0)
      gone.push_back(i);
  }
  // From the last: a deletion moves only the rows after it.
  for (auto it = gone.rbegin(); it != gone.rend(); ++it)
    DeleteRow(*it);
}

void CProjectListView::DeleteAllRows()
{
  if (m_hWnd)
    SendMessageW(m_hWnd, LVM_DELETEALLITEMS, 0, 0);
}

void CProjectListView::DeleteRow(int index)
{
  if (m_hWnd && index >= 0)
    SendMessageW(m_hWnd, LVM_DELETEITEM, index, 0);
}

int CProjectListView::FindRowByKey(const wchar_t* key) const
{
  if (!key || !key[0])
    return -1;
  for (int i = 0, rows = GetCount(); i < rows; ++i)
    if (const ProjectListRow* row = RowAt(i))
      if (_wcsicmp(row->schedule.key, key) == 0)
        return i;
  return -1;
}

std::wstring CProjectListView::RowKey(const wchar_t* key)
{
  std::wstring upper = key ? key : L"";
  if (!upper.empty())
    CharUpperBuffW(&upper[0], static_cast<DWORD>(upper.size()));
  return upper;
}

std::unordered_map<std::wstring, int> CProjectListView::RowIndexByKey() const
{
  std::unordered_map<std::wstring, int> index;
  for (int i = 0, rows = GetCount(); i < rows; ++i)
    if (const ProjectListRow* row = RowAt(i))
      if (row->schedule.key[0])
        index.emplace(RowKey(row->schedule.key), i);
  return index;
}

int CProjectListView::CompareRows(const ProjectListRow& a, const ProjectListRow& b, int column, int ascending)
{
  int order = 0;
  wchar_t ta[kCellChars], tb[kCellChars];
  switch (column) {
    case kName:
      break;
    case kNextRun:
      order = CompareTimes(a.nextRun, b.nextRun);
      break;
    case kScheduledTime:
      FormatScheduledTime(a.schedule, ta);
      FormatScheduledTime(b.schedule, tb);
      order = lstrcmpiW(ta, tb);
      break;
    case kExecution:
      order = CompareTimes(a.schedule.lastRun, b.schedule.lastRun);
      break;
    case kStatus:
      GetStatusText(a.schedule.enabled, ta);
      GetStatusText(b.schedule.enabled, tb);
      order = lstrcmpiW(ta, tb);
      break;
    case kTarget:
      order = lstrcmpiW(a.project.path.c_str(), b.project.path.c_str());
      break;
    default:
      return 0;
  }
  if (order == 0)
    order = lstrcmpiW(a.project.projectName.c_str(), b.project.projectName.c_str());
  order = Sign(order);
  return ascending ? order : -order;
}

int CALLBACK CProjectListView::SortCallback(LPARAM first, LPARAM second, LPARAM self)
{
  auto* view = reinterpret_cast<const CProjectListView*>(self);
  auto* a = reinterpret_cast<const ProjectListRow*>(first);
  auto* b = reinterpret_cast<const ProjectListRow*>(second);
  if (!a || !b)
    return 0;
  return CompareRows(*a, *b, view->m_sortColumn, view->m_ascending);
}

void CProjectListView::SortRows()
{
  if (!m_hWnd)
    return;
  SendMessageW(m_hWnd, WM_SETREDRAW, FALSE, 0);
  SendMessageW(m_hWnd, LVM_SORTITEMS, reinterpret_cast<WPARAM>(this),
               reinterpret_cast<LPARAM>(&CProjectListView::SortCallback));
  FitColumns();
  SendMessageW(m_hWnd, WM_SETREDRAW, TRUE, 0);
}

void CProjectListView::SortByColumn(int column)
{
  if (GetCount() == 0 || column < 0 || column >= kColumnCount)
    return;
  CWaitCursor wait;
  m_sortColumn = column;
  SortRows();
  ShowSortIndicator();
}

void CProjectListView::OpenRunEvents()
{
  // A row keeps the events it holds: they are those of its project's names
  // (UpdateRowCells lets go of them when the names change).
  for (int i = 0, rows = GetCount(); i < rows; ++i) {
    ProjectListRow* row = RowAt(i);
    if (!row)
      continue;
    if (!row->runningEvent)
      row->runningEvent = OpenProjectEvent(row->project.prjId);
    if (!row->stopEvent)
      row->stopEvent = OpenProjectEvent(row->project.stopId);
  }
}

void CProjectListView::StartPolling()
{
  if (m_hWnd)
    SetTimer(m_hWnd, kProjectListTimerId, kProjectListPollMs, nullptr);
}

void CProjectListView::StopPolling()
{
  if (m_hWnd)
    KillTimer(m_hWnd, kProjectListTimerId);
}

void CProjectListView::Poll()
{
  wchar_t running[kCellChars];
  LoadText(kScheduleRunningText, running);
  const std::vector<char> states = RunningStates();
  for (int i = 0, rows = static_cast<int>(states.size()); i < rows; ++i)
    if (states[i] && CellText(i, kExecution) != running)
      SetCell(i, kExecution, running);
}

int CProjectListView::IsRowRunning(int index)
{
  ProjectListRow* row = RowAt(index);
  if (!row || !row->runningEvent)
    return 0;
  const bool running = WaitForSingleObject(row->runningEvent.Get(), 0) == WAIT_OBJECT_0;
  NoteRunning(*row, running);
  return running ? 1 : 0;
}

void CProjectListView::NoteRunning(ProjectListRow& row, bool running)
{
  if (static_cast<int>(running) != row.wasRunning) {
    row.wasRunning = running ? 1 : 0;
    PostToParent(WM_SCHEDULE_LIST_CHANGED);
  }
}

std::vector<char> CProjectListView::RunningStates()
{
  const int count = GetCount();
  std::vector<char> states(static_cast<size_t>(count), 0);
  std::vector<ProjectListRow*> rows(static_cast<size_t>(count), nullptr);
  std::vector<HANDLE> events;
  std::vector<int> eventRow;
  for (int i = 0; i < count; ++i) {
    rows[i] = RowAt(i);
    if (rows[i] && rows[i]->runningEvent) {
      events.push_back(rows[i]->runningEvent.Get());
      eventRow.push_back(i);
    }
  }
  // One wait asks up to MAXIMUM_WAIT_OBJECTS events at once and names the
  // first that is set; the wait goes on after it. Few schedules run at a
  // time, so a long list costs a wait for each group, not one for each row.
  size_t first = 0;
  while (first < events.size()) {
    const DWORD group = static_cast<DWORD>(std::min<size_t>(events.size() - first, MAXIMUM_WAIT_OBJECTS));
    const DWORD result = WaitForMultipleObjects(group, &events[first], FALSE, 0);
    if (result < WAIT_OBJECT_0 + group) {
      states[eventRow[first + (result - WAIT_OBJECT_0)]] = 1;
      first += result - WAIT_OBJECT_0 + 1;
    } else if (result == WAIT_TIMEOUT) {
      first += group;
    } else {
      // A group the system will not wait on together is asked one by one.
      for (DWORD k = 0; k < group; ++k)
        states[eventRow[first + k]] = WaitForSingleObject(events[first + k], 0) == WAIT_OBJECT_0 ? 1 : 0;
      first += group;
    }
  }
  for (int i = 0; i < count; ++i)
    if (rows[i] && rows[i]->runningEvent)
      NoteRunning(*rows[i], states[i] != 0);
  return states;
}

int CProjectListView::GetSelectedRow() const
{
  if (!m_hWnd || SendMessageW(m_hWnd, LVM_GETSELECTEDCOUNT, 0, 0) == 0)
    return -1;
  const int index = static_cast<int>(SendMessageW(m_hWnd, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
  return index >= 0 && index < GetCount() ? index : -1;
}

void CProjectListView::StopSelectedRun()
{
  const int index = GetSelectedRow();
  if (index < 0 || !IsRowRunning(index))
    return;
  if (ProjectListRow* row = RowAt(index))
    if (row->stopEvent)
      SetEvent(row->stopEvent.Get());
}

int CProjectListView::ToggleSelectedEnabled()
{
  const int index = GetSelectedRow();
  ProjectListRow* row = RowAt(index);
  if (!row)
    return 0;
  CScheduleManager manager;
  if (!manager.Open())
    return 0;
  // The stored record, not the row's copy: a run may have written its end
  // since the row was loaded. Only the flag changes, in place.
  CScheduleFile* file = manager.File();
  xmlNodePtr node = nullptr;
  ScheduleRecord stored;
  if (!file->FindNode(row->schedule.key, node) || !file->ReadNode(node, stored))
    return 0;
  stored.enabled = row->schedule.enabled ? 0 : 1;
  if (!file->UpdateNode(node, stored) || !manager.Close())
    return 0;
  row->schedule = stored;
  SetRowStatus(index, stored.enabled);
  FitColumns();
  return 1;
}

int CProjectListView::GetSelectedSchedule(std::wstring& projectPath, std::wstring& key) const
{
  const ProjectListRow* row = RowAt(GetSelectedRow());
  if (!row)
    return 0;
  projectPath = row->projectPath;
  key = row->schedule.key;
  return 1;
}

int CProjectListView::IsRowEnabled(int index) const
{
  const ProjectListRow* row = RowAt(index);
  return row ? row->schedule.enabled : 0;
}

void CProjectListView::SetRowStatus(int index, int enabled)
{
  if (!m_hWnd || index < 0)
    return;
  wchar_t text[kCellChars];
  GetStatusText(enabled, text);
  SetCell(index, kStatus, text);
  LVITEMW item = {};
  item.mask = LVIF_IMAGE;
  item.iItem = index;
  item.iImage = RowImage(enabled);
  SendMessageW(m_hWnd, LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item));
}

void CProjectListView::FreeRow(LPARAM data) { m_rows.erase(data); }

BOOL CProjectListView::OnParentNotify(const NMHDR* header, LRESULT& result)
{
  result = 0;
  if (!header || !m_hWnd || header->hwndFrom != m_hWnd)
    return FALSE;
  switch (header->code) {
    case LVN_COLUMNCLICK: {
      const int column = reinterpret_cast<const NMLISTVIEW*>(header)->iSubItem;
      if (column == m_sortColumn)
        m_ascending = m_ascending ? 0 : 1;
      SortByColumn(column);
      return TRUE;
    }
    case LVN_DELETEITEM:
      FreeRow(reinterpret_cast<const NMLISTVIEW*>(header)->lParam);
      return TRUE;
    case NM_CUSTOMDRAW:
      if (m_scrollBinder.ProcessMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(header), result))
        return TRUE;
      // The notice's record is the list's own, given to be changed.
      return DrawSelectedRow(const_cast<NMLVCUSTOMDRAW*>(reinterpret_cast<const NMLVCUSTOMDRAW*>(header)), result);
    default:
      return FALSE;
  }
}

BOOL CProjectListView::DrawSelectedRow(NMLVCUSTOMDRAW* draw, LRESULT& result)
{
  switch (draw->nmcd.dwDrawStage) {
    case CDDS_PREPAINT:
      result = CDRF_NOTIFYITEMDRAW;
      return TRUE;
    case CDDS_ITEMPREPAINT: {
      result = CDRF_DODEFAULT;
      const int index = static_cast<int>(draw->nmcd.dwItemSpec);
      if (!(SendMessageW(m_hWnd, LVM_GETITEMSTATE, index, LVIS_SELECTED) & LVIS_SELECTED))
        return TRUE;
      // The chosen row keeps the highlight colours while the list has no
      // focus as well: the list's own pale colour for that case hardly stands
      // out from its background.
      draw->nmcd.uItemState &= ~(CDIS_SELECTED | CDIS_FOCUS);
      draw->clrText = GetSysColor(COLOR_HIGHLIGHTTEXT);
      draw->clrTextBk = GetSysColor(COLOR_HIGHLIGHT);
      result = CDRF_NEWFONT;
      return TRUE;
    }
    default:
      result = CDRF_DODEFAULT;
      return TRUE;
  }
}

LRESULT CProjectListView::OnTimer(UINT, WPARAM wParam, LPARAM, BOOL& handled)
{
  if (wParam != kProjectListTimerId) {
    handled = FALSE;
    return 0;
  }
  Poll();
  return 0;
}
