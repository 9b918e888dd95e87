#include "DayOfMonthText.h"

#include <UiText.h>
#include <UiTextIds.h>

namespace {

// The day names: one text, each name ended by "|"; a name without its "|"
// does not count.

}  // namespace

int GetDayOfMonthText(int day, std::wstring& out)
{
  if (day < 1 || day > 32)
    return 0;
  const std::wstring names = LoadUiText(kDayOfMonthNamesText);
  size_t start = 0;
  for (int number = 1; start < names.size(); ++number) {
    const size_t end = names.find(L'|', start);
    if (end == std::wstring::npos)
      break;
    if (number == day) {
      out = names.substr(start, end - start);
      return 1;
    }
    start = end + 1;
  }
  return 0;
}
