/*
 * Binds page actions to skin elements and holds helpers for elements, native windows and texts.
 * Add collects entries, Register hands them to the framework with Dispatch as the shared callback,
 * and Dispatch finds its entry again through the context pointer.
 */
#include "PageHandlers.h"

void CPageHandlers::Add(const char* name, int code, Action action)
{
  // Each entry has its own allocation, so its address stays valid as context when the vector
  // grows.
  m_entries.push_back(std::unique_ptr<Entry>(new Entry{name, code, std::move(action)}));
}

int CPageHandlers::Register(VepObj root)
{
  if (!root)
    return 0;
  std::vector<VepHandlerEntry> table;
  // The framework gets the entry's address, so this object must live as long as its handlers can
  // be called.
  for (const auto& entry : m_entries)
    table.push_back({entry->name.c_str(), &CPageHandlers::Dispatch, entry.get()});
  return table.empty() ? 0 : vep::RegisterHandlers(root, table.data(), static_cast<int>(table.size()));
}

int CPageHandlers::Dispatch(VepObj element, int code, intptr_t argument, void* context)
{
  auto* entry = static_cast<Entry*>(context);
  if (entry && code == entry->code && entry->action)
    entry->action(element, argument);
  return 0;
}

int PlaceOverElement(HWND window, VepObj element)
{
  if (!window || !element)
    return 0;
  POINT position = {};
  SIZE size = {};
  if (!vep::GetElementPosition(element, &position) || !vep::GetElementSize(element, &size))
    return 0;
  RECT now = {};
  GetWindowRect(window, &now);
  // GetWindowRect answers in screen coordinates, while SetWindowPos takes a child's place in its
  // parent's; without the mapping the comparison would fail and the window would be moved again at
  // each call.
  MapWindowPoints(nullptr, GetParent(window), reinterpret_cast<POINT*>(&now), 2);
  const RECT wanted = {position.x, position.y, position.x + size.cx, position.y + size.cy};
  if (EqualRect(&now, &wanted))
    return 0;
  SetWindowPos(window, nullptr, wanted.left, wanted.top, size.cx, size.cy,
               SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  InvalidateRect(window, nullptr, FALSE);
  return 1;
}

void EnableIfPresent(VepObj element, int enable)
{
  if (element)
    vep::EnableElement(element, enable);
}

void ShowIfPresent(VepObj element, int show)
{
  if (element)
    vep::ShowElement(element, show);
}

void ShowNamed(VepObj root, const char* name, int show)
{
  if (root)
    ShowIfPresent(vep::FindElement(root, name), show);
}

void SetTextIfPresent(VepObj element, const wchar_t* text)
{
  if (element)
    vep::SetElementText(element, text);
}

std::wstring FillTextFormat(const std::wstring& format, std::initializer_list<std::wstring> arguments)
{
  std::wstring text;
  auto next = arguments.begin();
  for (size_t i = 0; i < format.size(); ++i) {
    if (format[i] != L'%' || i + 1 >= format.size()) {
      text += format[i];
    } else if (format[i + 1] == L'%') {
      text += L'%';
      ++i;
    } else if (format[i + 1] == L's' || format.compare(i + 1, 2, L"ls") == 0) {
      // A mark without an argument left is dropped, and surplus arguments are ignored.
      if (next != arguments.end())
        text += *next++;
      // Skips the letters of the mark; the loop's own step passes the percent sign. "%ls: 5%%"
      // with "A" gives "A: 5%".
      i += format[i + 1] == L's' ? 1 : 2;
    } else {
      // Any other mark stays as written: "%d" keeps its percent sign here and its letter in the
      // next turn.
      text += format[i];
    }
  }
  return text;
}
