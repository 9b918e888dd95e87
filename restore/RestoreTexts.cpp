#include "RestoreTexts.h"

#include <vector>

bool CRestoreTexts::Load()
{
  wchar_t path[MAX_PATH] = L"";
  const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  if (length == 0 || length >= MAX_PATH)
    return false;
  std::wstring library = path;
  library.resize(library.find_last_of(L'\\') + 1);
  library += L"FaldorRes.dll";
  // By its full path: a library of that name elsewhere on the search path
  // must not speak for this program. Only its resources are used, and none of
  // its code runs: the kit's copy lies on a medium anyone may have written.
  // As a data file, which every system the program runs on knows.
  m_module.Reset(LoadLibraryExW(library.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE));
  return m_module.IsOpen();
}

std::wstring CRestoreTexts::Get(UINT id) const
{
  const wchar_t* text = nullptr;
  const int length = m_module ? LoadStringW(m_module.Get(), id, reinterpret_cast<LPWSTR>(&text), 0) : 0;
  return length > 0 && text ? std::wstring(text, length) : std::wstring();
}

std::wstring CRestoreTexts::Format(UINT id, std::initializer_list<std::wstring> arguments) const
{
  return FillPlaceholders(Get(id), arguments);
}

std::wstring FillPlaceholders(const std::wstring& text, std::initializer_list<std::wstring> arguments)
{
  const std::vector<std::wstring> values(arguments);
  std::wstring out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == L'%' && i + 1 < text.size() && text[i + 1] >= L'1' && text[i + 1] <= L'9') {
      const size_t index = static_cast<size_t>(text[i + 1] - L'1');
      if (index < values.size())
        out += values[index];
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

std::wstring ErrorText(DWORD error)
{
  wchar_t* buffer = nullptr;
  const DWORD length =
      FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                     nullptr, error, 0, reinterpret_cast<LPWSTR>(&buffer), 0, nullptr);
  const CLocalMemory allocated(buffer);
  std::wstring text = length && buffer ? std::wstring(buffer, length) : std::wstring();
  while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' ' || text.back() == L'.'))
    text.pop_back();
  if (text.empty())
    text = L"error " + std::to_wstring(error);
  return text;
}
