#include "StoredXml.h"

#include "Owners.h"

#include <windows.h>

#include <cstdint>
#include <cstring>

namespace {

// The characters of a document as its reader decodes them: single bytes
// (UTF-8 and the other ASCII-compatible encodings, in which '<', '!' and
// the letters of the markup are the bytes they are in ASCII, and no byte of a
// longer character is one of them) or 16-bit units of either order.
class Units {
 public:
  enum Form { kBytes, kLittleEndian, kBigEndian };
  Units(const unsigned char* data, size_t bytes, Form form, size_t skipBytes)
      : m_data(data + skipBytes), m_count(form == kBytes ? bytes - skipBytes : (bytes - skipBytes) / 2), m_form(form)
  {
  }
  size_t Count() const { return m_count; }
  uint32_t At(size_t i) const
  {
    switch (m_form) {
      case kLittleEndian:
        return m_data[2 * i] | (m_data[2 * i + 1] << 8);
      case kBigEndian:
        return (m_data[2 * i] << 8) | m_data[2 * i + 1];
      default:
        return m_data[i];
    }
  }

 private:
  const unsigned char* m_data;
  size_t m_count;
  Form m_form;
};

// The same over a wide text.
class WideUnits {
 public:
  WideUnits(const wchar_t* text, size_t chars) : m_text(text), m_count(chars) {}
  size_t Count() const { return m_count; }
  uint32_t At(size_t i) const { return static_cast<uint16_t>(m_text[i]); }

 private:
  const wchar_t* m_text;
  size_t m_count;
};

bool IsSpace(uint32_t c) { return c == 0x20 || c == 0x09 || c == 0x0D || c == 0x0A; }

bool IsNameStart(uint32_t c)
{
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':' || c >= 0x80;
}

template <typename Text>
bool Matches(const Text& text, size_t at, const char* word)
{
  for (size_t i = 0; word[i] != '\0'; ++i) {
    if (at + i >= text.Count() || text.At(at + i) != static_cast<unsigned char>(word[i]))
      return false;
  }
  return true;
}

// The index just past the first `end` at or after `from`; Count() when none.
template <typename Text>
size_t After(const Text& text, size_t from, const char* end)
{
  for (size_t i = from; i < text.Count(); ++i) {
    if (Matches(text, i, end))
      return i + strlen(end);
  }
  return text.Count();
}

// The prolog up to the root element's '<': the declaration and other
// processing instructions, comments, white space, nothing else.
template <typename Text>
StoredXmlVerdict CheckProlog(const Text& text)
{
  size_t i = 0;
  for (;;) {
    while (i < text.Count() && IsSpace(text.At(i)))
      ++i;
    if (i + 1 >= text.Count() || text.At(i) != '<')
      return StoredXmlVerdict::kBadProlog;
    const uint32_t next = text.At(i + 1);
    if (next == '?') {
      i = After(text, i + 2, "?>");
    } else if (Matches(text, i, "<!--")) {
      i = After(text, i + 4, "-->");
    } else if (next == '!') {
      return Matches(text, i, "<!DOCTYPE") ? StoredXmlVerdict::kDocumentType : StoredXmlVerdict::kBadProlog;
    } else {
      return IsNameStart(next) ? StoredXmlVerdict::kReadable : StoredXmlVerdict::kBadProlog;
    }
  }
}

template <typename Text>
StoredXmlVerdict CheckBounds(const Text& text)
{
  size_t markup = 0;
  size_t run = 0;
  for (size_t i = 0, n = text.Count(); i < n; ++i) {
    if (text.At(i) != '<') {
      if (++run > kStoredXmlMaxRun)
        return StoredXmlVerdict::kFieldTooLong;
      continue;
    }
    run = 0;
    if (++markup > kStoredXmlMaxMarkup)
      return StoredXmlVerdict::kTooManyNodes;
  }
  return StoredXmlVerdict::kReadable;
}

template <typename Text>
StoredXmlVerdict Check(const Text& text, bool checkProlog)
{
  if (checkProlog) {
    const StoredXmlVerdict prolog = CheckProlog(text);
    if (prolog != StoredXmlVerdict::kReadable)
      return prolog;
  }
  return CheckBounds(text);
}

}  // namespace

StoredXmlVerdict ReadStoredXmlFile(const wchar_t* path, std::string& bytes)
{
  bytes.clear();
  if (path == nullptr || path[0] == L'\0')
    return StoredXmlVerdict::kUnreadable;
  CFileHandle file(CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                               OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.IsOpen())
    return StoredXmlVerdict::kUnreadable;
  LARGE_INTEGER size;
  if (!GetFileSizeEx(file.Get(), &size) || size.QuadPart < 0)
    return StoredXmlVerdict::kUnreadable;
  if (static_cast<unsigned long long>(size.QuadPart) > kStoredXmlMaxBytes)
    return StoredXmlVerdict::kTooLarge;
  // Read up to one byte past the size found: a file that grew meanwhile is
  // still bounded.
  bytes.resize(static_cast<size_t>(size.QuadPart) + 1);
  size_t filled = 0;
  while (filled < bytes.size()) {
    DWORD got = 0;
    if (!ReadFile(file.Get(), &bytes[filled], static_cast<DWORD>(bytes.size() - filled), &got, nullptr)) {
      bytes.clear();
      return StoredXmlVerdict::kUnreadable;
    }
    if (got == 0)
      break;
    filled += got;
  }
  if (filled > kStoredXmlMaxBytes) {
    bytes.clear();
    return StoredXmlVerdict::kTooLarge;
  }
  bytes.resize(filled);
  return StoredXmlVerdict::kReadable;
}

StoredXmlVerdict CheckStoredXml(const void* data, size_t bytes, bool checkProlog)
{
  if (data == nullptr)
    return StoredXmlVerdict::kUnreadable;
  if (bytes > kStoredXmlMaxBytes)
    return StoredXmlVerdict::kTooLarge;
  const unsigned char* b = static_cast<const unsigned char*>(data);
  // The byte-order mark, or the first character '<' in either UTF-16 order.
  Units::Form form = Units::kBytes;
  size_t skip = 0;
  if (bytes >= 2 && b[0] == 0xFF && b[1] == 0xFE) {
    form = Units::kLittleEndian;
    skip = 2;
  } else if (bytes >= 2 && b[0] == 0xFE && b[1] == 0xFF) {
    form = Units::kBigEndian;
    skip = 2;
  } else if (bytes >= 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF) {
    skip = 3;
  } else if (bytes >= 2 && b[0] == '<' && b[1] == 0) {
    form = Units::kLittleEndian;
  } else if (bytes >= 2 && b[0] == 0 && b[1] == '<') {
    form = Units::kBigEndian;
  }
  return Check(Units(b, bytes, form, skip), checkProlog);
}

StoredXmlVerdict CheckStoredXmlText(const wchar_t* text, size_t chars)
{
  if (text == nullptr)
    return StoredXmlVerdict::kUnreadable;
  if (chars > kStoredXmlMaxBytes / sizeof(wchar_t))
    return StoredXmlVerdict::kTooLarge;
  // A text may begin with the byte-order mark, as a file does.
  if (chars > 0 && text[0] == 0xFEFF) {
    ++text;
    --chars;
  }
  return Check(WideUnits(text, chars), true);
}
