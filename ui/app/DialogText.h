// UI texts of the dialogs that carry one argument: the text's first "%s"
// (or "%ls") stands for it and "%%" for a percent sign. The argument is the
// user's own input (a name, a pattern), so it is put in as text and never
// read as a format.
#pragma once

#include <windows.h>

#include <string>

std::wstring FormatUiTextWithArgument(UINT number, const std::wstring& argument);
// The same over a given format text.
std::wstring FormatTextWithArgument(const std::wstring& format, const std::wstring& argument);
