// The restore program's texts, read by number from its resource library
// "FaldorRes.dll" beside it, so that a translated library translates every
// window. UI thread only.
#pragma once

#include <windows.h>

#include "Owners.h"

#include <initializer_list>
#include <string>

class CRestoreTexts {
 public:
  // Loads the library from the program's own folder; false when it is missing.
  bool Load();
  HMODULE Module() const { return m_module.Get(); }
  std::wstring Get(UINT id) const;
  // The text with "%1" ... "%9" replaced by the arguments in order.
  std::wstring Format(UINT id, std::initializer_list<std::wstring> arguments) const;

 private:
  CModule m_module;
};

std::wstring FillPlaceholders(const std::wstring& text, std::initializer_list<std::wstring> arguments);
// The system's text for an error code, without its line end.
std::wstring ErrorText(DWORD error);
