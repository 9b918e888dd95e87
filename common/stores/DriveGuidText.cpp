/*
 * Converts a fixed array of GUIDs to one unbroken string and back. With no separators, a slot is
 * found purely by its offset, a multiple of the text length. Parsing checks each slice by itself,
 * so a damaged slot does not affect its neighbours.
 */
#include "DriveGuidText.h"

#include "Format.h"

#include <cwchar>
#include <cwctype>

bool IsWellFormedGuidText(const wchar_t* text, size_t available)
{
  // The length test comes first so that the loop can index all 38 characters without reading past
  // the text.
  if (text == nullptr || available < static_cast<size_t>(kGuidTextLength))
    return false;
  for (int i = 0; i < kGuidTextLength; ++i) {
    const wchar_t c = text[i];
    switch (i) {
      case 0:
        if (c != L'{')
          return false;
        break;
      case 9:
      case 14:
      case 19:
      case 24:
        if (c != L'-')
          return false;
        break;
      case 37:
        if (c != L'}')
          return false;
        break;
      default:
        if (!iswxdigit(c))
          return false;
    }
  }
  return true;
}

bool IsGuidText(const wchar_t* text)
{
  return text != nullptr && wcslen(text) == static_cast<size_t>(kGuidTextLength) &&
         IsWellFormedGuidText(text, kGuidTextLength);
}

std::wstring FormatDriveGuidList(const GUID (&guids)[kDriveGuidSlots])
{
  std::wstring text;
  text.reserve(kDriveGuidSlots * kGuidTextLength);
  wchar_t buffer[kGuidTextChars];
  for (const GUID& guid : guids) {
    FormatGuid(guid, buffer);
    text += buffer;
  }
  return text;
}

void ParseDriveGuidList(const wchar_t* text, GUID (&guids)[kDriveGuidSlots])
{
  const size_t length = text != nullptr ? wcslen(text) : 0;
  for (int i = 0; i < kDriveGuidSlots; ++i) {
    guids[i] = GUID{};
    const size_t offset = static_cast<size_t>(i) * kGuidTextLength;
    // Testing the offset first keeps the subtraction from wrapping. In a text of 50 characters,
    // slot 1 starts at 38 with 12 left, so it stays zero.
    if (offset >= length || !IsWellFormedGuidText(text + offset, length - offset))
      continue;
    // The slice is followed directly by the next slot's brace, so it is copied out and terminated
    // before parsing.
    wchar_t slot[kGuidTextLength + 1];
    wmemcpy(slot, text + offset, kGuidTextLength);
    slot[kGuidTextLength] = L'\0';
    ParseGuidText(slot, guids[i]);
  }
}
