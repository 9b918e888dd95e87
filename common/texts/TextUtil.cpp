/*
 * Converts, trims, searches, formats and cuts text, finds elements in a libxml2 tree and words
 * system errors. The functions keep no state and mostly stand alone; CopyTextCut relies on
 * LengthKeepingPairs for its cut, and FindXmlElement calls itself for deeper levels, with IsMatch
 * judging each node.
 */
#include "TextUtil.h"

#include <cwctype>

int AnsiToWide(wchar_t* buffer, const char* text, int capacity)
{
  if (text == nullptr)
    return 0;
  if (buffer == nullptr)
    return capacity == 0 ? MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0) : 0;
  if (capacity <= 0)
    return 0;
  const int converted = MultiByteToWideChar(CP_ACP, 0, text, -1, buffer, capacity);
  // A buffer that is too small may already hold part of the text, so it is emptied. "abc" needs a
  // capacity of 4, and the count returned is then 4.
  if (converted <= 0) {
    buffer[0] = L'\0';
    return 0;
  }
  buffer[converted - 1] = L'\0';
  return converted;
}

void TrimString(const wchar_t* text, std::wstring& trimmed)
{
  // Cleared before text is read, so text must not point into trimmed.
  trimmed.clear();
  if (text == nullptr)
    return;
  const wchar_t* begin = text;
  while (*begin && iswspace(*begin))
    begin = CharNextW(begin);
  // end moves past each character that is not white space, so inner blanks stay and trailing ones
  // fall away; a text of blanks alone leaves end at begin.
  const wchar_t* end = begin;
  for (const wchar_t* p = begin; *p; p = CharNextW(p)) {
    if (!iswspace(*p))
      end = CharNextW(p);
  }
  trimmed.assign(begin, end);
}

// Searching for the terminator itself gives null, unlike wcschr.
const wchar_t* FindCharW(const wchar_t* text, wchar_t ch)
{
  if (text == nullptr)
    return nullptr;
  for (const wchar_t* p = text; *p; p = CharNextW(p)) {
    if (*p == ch)
      return p;
  }
  return nullptr;
}

int StrPrintf(wchar_t* buffer, size_t capacity, const wchar_t* format, ...)
{
  if (buffer == nullptr || capacity == 0)
    return -1;
  va_list arguments;
  va_start(arguments, format);
  const int written = vswprintf(buffer, capacity, format, arguments);
  va_end(arguments);
  // The terminator needs a place too: with a capacity of 4, three characters return 3 and four
  // return -1.
  buffer[capacity - 1] = L'\0';
  // Runtimes differ in what they answer for a cut text: -1 or the full length.
  if (written < 0 || static_cast<size_t>(written) >= capacity)
    return -1;
  return written;
}

namespace {

bool IsMatch(xmlNodePtr node, const xmlChar* name, const xmlChar* attribute, const xmlChar* value)
{
  // Text and comment nodes stand in the same sibling lists as elements. The name is compared
  // without its namespace prefix, which libxml2 keeps apart.
  if (node->type != XML_ELEMENT_NODE || xmlStrcmp(node->name, name) != 0)
    return false;
  if (attribute == nullptr || value == nullptr)
    return true;
  // xmlGetProp returns a copy that must be freed, or null when the attribute is absent, which is
  // no match.
  xmlChar* actual = xmlGetProp(node, attribute);
  const bool equal = actual != nullptr && xmlStrcmp(actual, value) == 0;
  xmlFree(actual);
  return equal;
}

}  // namespace

xmlNodePtr FindXmlElement(xmlNodePtr node, int* found, const xmlChar* name, const xmlChar* attribute,
                          const xmlChar* value)
{
  if (node == nullptr || name == nullptr)
    return nullptr;
  for (xmlNodePtr sibling = node; sibling != nullptr; sibling = sibling->next) {
    if (IsMatch(sibling, name, attribute, value)) {
      if (found != nullptr)
        *found = 1;
      return sibling;
    }
  }
  // Only node's own children are searched, not those of its siblings: from a in "<a/><c><d/></c>",
  // c is found but d is not. Below node every level is covered, because each child takes its turn
  // as the start.
  for (xmlNodePtr child = node->children; child != nullptr; child = child->next) {
    int childFound = 0;
    xmlNodePtr match = FindXmlElement(child, &childFound, name, attribute, value);
    if (childFound) {
      if (found != nullptr)
        *found = 1;
      return match;
    }
  }
  // *found is not reset here, so the caller sets it to 0 beforehand.
  return nullptr;
}

size_t LengthKeepingPairs(const wchar_t* text, size_t length)
{
  if (length > 0 && text[length - 1] >= 0xD800 && text[length - 1] <= 0xDBFF)
    --length;
  return length;
}

void CopyTextCut(wchar_t* field, size_t capacity, const wchar_t* text)
{
  if (field == nullptr || capacity == 0)
    return;
  size_t length = text != nullptr ? wcslen(text) : 0;
  // With a capacity of 4, "ab" followed by a surrogate pair would keep three units and split the
  // pair, so only "ab" is copied.
  if (length > capacity - 1)
    length = LengthKeepingPairs(text, capacity - 1);
  if (length != 0)
    wmemcpy(field, text, length);
  field[length] = L'\0';
}

std::wstring SystemErrorText(DWORD error)
{
  wchar_t* words = nullptr;
  // With ALLOCATE_BUFFER the system stores its own buffer's address in words, to be released with
  // LocalFree. IGNORE_INSERTS leaves marks such as %1 as they are, since no arguments are passed
  // for them.
  const DWORD length =
      FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                     nullptr, error, 0, reinterpret_cast<wchar_t*>(&words), 0, nullptr);
  std::wstring text = length > 0 && words != nullptr ? std::wstring(words, length) : std::wstring();
  if (words != nullptr)
    LocalFree(words);
  while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' '))
    text.pop_back();
  return text.empty() ? L"error " + std::to_wstring(error) : text;
}
