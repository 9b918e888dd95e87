/*
 * Wraps the framework's element calls so that a page can work with names and need not check
 * whether the skin has the element. The calls by name go through FindPageElement, whose null
 * result ends them quietly. The remaining functions measure or trim text, show messages without an
 * owner window and keep the backup type's radios and the job in step.
 */
#include "PageElements.h"
#include "Owners.h"

#include "BackupApp.h"
#include "GeneralDialog.h"
#include "ScrollEdit.h"

#include <cstring>
#include <cwctype>
#include <vector>

VepObj FindPageElement(VepObj root, const char* name) { return root ? vep::FindElement(root, name) : nullptr; }

int MeasureElementTextWidth(VepObj element, const wchar_t* text)
{
  if (!element || !text)
    return 0;
  SIZE extent = {};
  const CMemoryDeviceContext dc(CreateCompatibleDC(nullptr));
  if (dc)
    MeasureInElementFont(element, dc.Get(), text, static_cast<int>(wcslen(text)), extent);
  return extent.cx;
}

std::wstring GetPageElementText(VepObj root, const char* name, int capacity)
{
  VepObj element = FindPageElement(root, name);
  if (!element)
    return std::wstring();
  // The capacity must be at least 1, as the buffer is read back as a terminated string; the zero
  // fill makes it empty if nothing is written.
  std::vector<wchar_t> buffer(capacity, L'\0');
  vep::GetElementText(element, capacity, buffer.data());
  return buffer.data();
}

void SetPageElementText(VepObj root, const char* name, const wchar_t* text)
{
  if (VepObj element = FindPageElement(root, name))
    vep::SetElementText(element, text);
}

void ShowPageElement(VepObj root, const char* name, int show)
{
  if (VepObj element = FindPageElement(root, name))
    vep::ShowElement(element, show);
}

void EnablePageElement(VepObj root, const char* name, int enable)
{
  if (VepObj element = FindPageElement(root, name))
    vep::EnableElement(element, enable);
}

int ShowPageMessage(UINT textId, DWORD style) { return ShowMessageById(textId, nullptr, style); }

int ShowPageMessageText(const std::wstring& text, DWORD style) { return ShowMessageText(text.c_str(), nullptr, style); }

std::wstring TrimBlanks(const std::wstring& text)
{
  size_t first = 0;
  size_t last = text.size();
  // For "  a b " first stops at 2 and last at 5, which gives "a b". In a text of blanks alone
  // first reaches last, and the result is empty.
  while (first < last && std::iswspace(text[first]))
    ++first;
  while (last > first && std::iswspace(text[last - 1]))
    --last;
  return text.substr(first, last - first);
}

void SetPageFullBackup(VepObj root, int full)
{
  VepObj fullRadio = FindPageElement(root, "rado_fullbackup");
  VepObj incrementalRadio = FindPageElement(root, "rado_incrementalbackup");
  // With one radio missing the job is left alone too, so it does not take a choice that the page
  // cannot show.
  if (!fullRadio || !incrementalRadio)
    return;
  vep::SetRadio(fullRadio, full ? 1 : 0);
  vep::SetRadio(incrementalRadio, full ? 0 : 1);
  if (CBackupJob* job = GetBackupAppJob())
    job->SetFullBackup(full != 0);
}
