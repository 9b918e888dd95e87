/*
 * Builds the text in one left-to-right pass over the format, with the argument appended straight
 * to the output, where its own percent signs are not examined.
 */
#include "DialogText.h"

#include "UiText.h"

std::wstring FormatTextWithArgument(const std::wstring& format, const std::wstring& argument)
{
  std::wstring text;
  bool placed = false;
  for (size_t i = 0; i < format.size(); ++i) {
    if (format[i] != L'%' || i + 1 == format.size()) {
      text += format[i];
      continue;
    }
    if (format[i + 1] == L'%') {
      text += L'%';
      ++i;
    } else if (!placed && format.compare(i + 1, 1, L"s") == 0) {
      text += argument;
      placed = true;
      ++i;
    } else if (!placed && format.compare(i + 1, 2, L"ls") == 0) {
      text += argument;
      placed = true;
      i += 2;
    } else {
      // Unknown marks and a second argument mark stay literal: "%s to %s" with "x" gives "x to
      // %s".
      text += format[i];
    }
  }
  return text;
}

std::wstring FormatUiTextWithArgument(UINT number, const std::wstring& argument)
{
  return FormatTextWithArgument(LoadUiText(number), argument);
}
