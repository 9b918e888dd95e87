// The name of a day of the month ("1st", "2nd", ...) from the program's UI
// texts, for the schedule panel's day list and the schedule list's texts.
#pragma once

#include <string>

// 1 and the day's text in `out` for a day 1 to 32 that the day texts name;
// 0, with `out` unchanged, for any other day or when the text is missing.
int GetDayOfMonthText(int day, std::wstring& out);
