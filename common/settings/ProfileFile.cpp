/*
 * Changes keys of a profile file by rebuilding its whole bytes. WriteProfileKeys goes through
 * BuildProfileFileBytes, which reads the old bytes, splits them into lines in a CProfileText,
 * applies the changes in turn and joins the lines again; a step that fails ends the work before
 * WriteStoredFile is called. Each line is held both as stored bytes and as decoded text: searches
 * use the text, output uses the bytes. The encoding is settled first, since splitting, decoding
 * and new lines all depend on it.
 */
#include "ProfileFile.h"

#include "Owners.h"
#include "StoredFileWrite.h"

#include <cstdio>

namespace {

// A profile file is a few lines of settings; one far larger is not read
// into memory whole.
constexpr ULONGLONG kLargestProfileFile = 64ull << 20;

const char kUtf8Mark[] = "\xEF\xBB\xBF";
const char kUtf16LeMark[] = "\xFF\xFE";
const char kUtf16BeMark[] = "\xFE\xFF";

bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t'; }

std::wstring Trimmed(const std::wstring& text)
{
  size_t first = 0;
  size_t last = text.size();
  while (first < last && IsBlank(text[first]))
    ++first;
  while (last > first && IsBlank(text[last - 1]))
    --last;
  return text.substr(first, last - first);
}

// Ordinal comparison without letter case, so the outcome does not vary with the user's locale.
bool SameName(const std::wstring& a, const std::wstring& b)
{
  return CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(), static_cast<int>(b.size()), TRUE) ==
         CSTR_EQUAL;
}

// The section a header line names; false for a line that is no header.
bool SectionOfLine(const std::wstring& text, std::wstring& section)
{
  const std::wstring line = Trimmed(text);
  if (line.empty() || line[0] != L'[')
    return false;
  // The last "]" closes the name and what follows it is ignored: "[a]b] x" names "a]b". Without a
  // "]" the rest of the line is the name, so "[Common" names "Common".
  const size_t close = line.rfind(L']');
  section = Trimmed(line.substr(1, close == std::wstring::npos || close == 0 ? std::wstring::npos : close - 1));
  return true;
}

// The key a line of a section names (the text before its "=").
std::wstring KeyOfLine(const std::wstring& text) { return Trimmed(text.substr(0, text.find(L'='))); }

// The count 3 takes in the literal's terminating null, so a null character counts as a line break
// too.
bool HoldsLineBreak(const std::wstring& text) { return text.find_first_of(L"\r\n", 0, 3) != std::wstring::npos; }

}  // namespace

CProfileText::CProfileText(const std::string& bytes, ProfileEncoding newFileEncoding)
{
  size_t start = 0;
  if (bytes.compare(0, 2, kUtf16LeMark, 2) == 0) {
    m_encoding = ProfileEncoding::kUtf16Le;
    start = 2;
  } else if (bytes.compare(0, 2, kUtf16BeMark, 2) == 0) {
    m_encoding = ProfileEncoding::kUtf16Be;
    start = 2;
  } else if (bytes.compare(0, 3, kUtf8Mark, 3) == 0) {
    m_encoding = ProfileEncoding::kUtf8;
    start = 3;
  } else if (bytes.empty()) {
    // Only a file without a single byte takes the caller's encoding; one that holds just a mark
    // keeps the encoding of that mark.
    m_encoding = newFileEncoding;
    switch (m_encoding) {
      case ProfileEncoding::kUtf16Le:
        m_mark.assign(kUtf16LeMark, 2);
        break;
      case ProfileEncoding::kUtf16Be:
        m_mark.assign(kUtf16BeMark, 2);
        break;
      case ProfileEncoding::kUtf8:
        m_mark.assign(kUtf8Mark, 3);
        break;
      case ProfileEncoding::kAnsi:
        break;
    }
    return;
  }
  m_mark = bytes.substr(0, start);
  // Encode works from m_encoding, which must be set by now. The line feed is one byte in ANSI and
  // UTF-8 and two in UTF-16, and its size is the step of the search below.
  const std::string newLine = Encode(L"\n");
  const std::string carriageReturn = Encode(L"\r");
  const size_t unit = newLine.size();
  size_t at = start;
  while (at < bytes.size()) {
    size_t end = at;
    // Stepping by whole units keeps UTF-16 aligned. In little-endian text U+0A41 U+0100 is stored
    // 41 0A 00 01, where a search byte by byte would find a false line feed in the middle.
    while (end + unit <= bytes.size() && bytes.compare(end, unit, newLine) != 0)
      end += unit;
    Line line;
    // The last line, with no line feed after it, takes all the remaining bytes and an empty end.
    // "a\r\nb" gives "a" ended by "\r\n" and "b" ended by nothing.
    if (end + unit > bytes.size()) {
      line.stored = bytes.substr(at);
      at = bytes.size();
    } else {
      line.stored = bytes.substr(at, end - at);
      line.end = newLine;
      at = end + unit;
      if (line.stored.size() >= unit && line.stored.compare(line.stored.size() - unit, unit, carriageReturn) == 0) {
        line.stored.resize(line.stored.size() - unit);
        line.end = carriageReturn + newLine;
      }
    }
    line.text = Decode(line.stored);
    m_lines.push_back(std::move(line));
  }
}

std::string CProfileText::Encode(const std::wstring& text) const
{
  std::string bytes;
  switch (m_encoding) {
    case ProfileEncoding::kUtf16Le:
    case ProfileEncoding::kUtf16Be:
      for (const wchar_t c : text) {
        const char low = static_cast<char>(c & 0xFF);
        const char high = static_cast<char>((c >> 8) & 0xFF);
        if (m_encoding == ProfileEncoding::kUtf16Le) {
          bytes += low;
          bytes += high;
        } else {
          bytes += high;
          bytes += low;
        }
      }
      return bytes;
    case ProfileEncoding::kUtf8:
    case ProfileEncoding::kAnsi:
      break;
  }
  // The conversion functions fail on a length of zero, so empty text is answered before they are
  // called; Decode does the same.
  if (text.empty())
    return bytes;
  const UINT codePage = m_encoding == ProfileEncoding::kUtf8 ? CP_UTF8 : CP_ACP;
  const int length = static_cast<int>(text.size());
  const int size = WideCharToMultiByte(codePage, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
  if (size <= 0)
    return bytes;
  bytes.resize(static_cast<size_t>(size));
  WideCharToMultiByte(codePage, 0, text.data(), length, &bytes[0], size, nullptr, nullptr);
  return bytes;
}

std::wstring CProfileText::Decode(const std::string& bytes) const
{
  std::wstring text;
  switch (m_encoding) {
    case ProfileEncoding::kUtf16Le:
    case ProfileEncoding::kUtf16Be:
      // An odd last byte forms no character and is left out of the text; it remains in the line's
      // stored bytes.
      for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const unsigned char first = static_cast<unsigned char>(bytes[i]);
        const unsigned char second = static_cast<unsigned char>(bytes[i + 1]);
        text += m_encoding == ProfileEncoding::kUtf16Le ? static_cast<wchar_t>(first | (second << 8))
                                                        : static_cast<wchar_t>((first << 8) | second);
      }
      return text;
    case ProfileEncoding::kUtf8:
    case ProfileEncoding::kAnsi:
      break;
  }
  if (bytes.empty())
    return text;
  const UINT codePage = m_encoding == ProfileEncoding::kUtf8 ? CP_UTF8 : CP_ACP;
  const int length = static_cast<int>(bytes.size());
  const int size = MultiByteToWideChar(codePage, 0, bytes.data(), length, nullptr, 0);
  if (size <= 0)
    return text;
  text.resize(static_cast<size_t>(size));
  MultiByteToWideChar(codePage, 0, bytes.data(), length, &text[0], size);
  return text;
}

CProfileText::Line CProfileText::MakeLine(const std::wstring& text) const
{
  Line line;
  line.text = text;
  line.stored = Encode(text);
  line.end = Encode(L"\r\n");
  return line;
}

bool CProfileText::Set(const ProfileKeyValue& change, DWORD* error)
{
  // The code for the coming test is stored before the test, so each early return already leaves
  // the right one in *error.
  if (error != nullptr)
    *error = ERROR_INVALID_DATA;
  const std::wstring section = Trimmed(change.section);
  const std::wstring key = Trimmed(change.key);
  // These texts would read back as something else: key "a=b" with value "c" makes the line
  // "a=b=c", which names key "a". A key starting with "[" would be taken for a section header.
  if (HoldsLineBreak(section) || section.find(L']') != std::wstring::npos || key.empty() || key[0] == L'[' ||
      HoldsLineBreak(key) || key.find(L'=') != std::wstring::npos || HoldsLineBreak(change.value) ||
      section.find(L'\0') != std::wstring::npos || key.find(L'\0') != std::wstring::npos ||
      change.value.find(L'\0') != std::wstring::npos)
    return false;
  if (error != nullptr)
    *error = ERROR_NO_UNICODE_TRANSLATION;
  const std::wstring text = key + L"=" + change.value;
  // A character the file's code page cannot hold would come back as another.
  if (m_encoding == ProfileEncoding::kAnsi && Decode(Encode(text)) != text)
    return false;
  if (error != nullptr)
    *error = ERROR_SUCCESS;

  // The number of lines stands for "section not found".
  size_t header = m_lines.size();
  std::wstring name;
  for (size_t i = 0; i < m_lines.size(); ++i) {
    if (SectionOfLine(m_lines[i].text, name) && SameName(name, section)) {
      header = i;
      break;
    }
  }
  if (header == m_lines.size()) {
    if (change.remove)
      return true;
    // A last line without an end gets one first, or the new header would be joined to it.
    if (!m_lines.empty() && m_lines.back().end.empty())
      m_lines.back().end = Encode(L"\r\n");
    m_lines.push_back(MakeLine(L"[" + section + L"]"));
    m_lines.push_back(MakeLine(text));
    return true;
  }
  // Follows the last line of the section that is not blank, so a new key goes before the blank
  // lines that part it from the next section. With "[A]", "x=1", "", "[B]", a new key of A is
  // inserted at index 2.
  size_t lastFilled = header;
  for (size_t i = header + 1; i < m_lines.size(); ++i) {
    const std::wstring& line = m_lines[i].text;
    if (SectionOfLine(line, name))
      break;
    if (Trimmed(line).empty())
      continue;
    lastFilled = i;
    // A comment such as "; x=1" names the key "; x" here and so does not match "x"; a line without
    // "=" is a key as a whole.
    if (!SameName(KeyOfLine(line), key))
      continue;
    if (change.remove) {
      m_lines.erase(m_lines.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      Line replaced = MakeLine(text);
      // The replaced line keeps the old line's end, so a file with bare line feeds stays that way
      // there, and a last line without an end still has none.
      if (!m_lines[i].end.empty())
        replaced.end = m_lines[i].end;
      else
        replaced.end.clear();
      m_lines[i] = std::move(replaced);
    }
    return true;
  }
  if (change.remove)
    return true;
  // The line before the new one may be the file's last and lack an end; without one the two would
  // merge.
  if (m_lines[lastFilled].end.empty())
    m_lines[lastFilled].end = Encode(L"\r\n");
  m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(lastFilled + 1), MakeLine(text));
  return true;
}

std::string CProfileText::Bytes() const
{
  std::string bytes = m_mark;
  for (const Line& line : m_lines) {
    bytes += line.stored;
    bytes += line.end;
  }
  return bytes;
}

std::wstring ProfileStructValue(const void* data, size_t size)
{
  const auto* bytes = static_cast<const unsigned char*>(data);
  std::wstring text;
  text.reserve(size * 2 + 2);
  unsigned sum = 0;
  wchar_t digits[3];
  for (size_t i = 0; i < size; ++i) {
    swprintf(digits, 3, L"%02X", bytes[i]);
    text += digits;
    sum += bytes[i];
  }
  // The sum is cut to its low byte: bytes 01 FF add up to 0x100 and give "01FF00".
  swprintf(digits, 3, L"%02X", sum & 0xFF);
  text += digits;
  return text;
}

bool ReadProfileFileBytes(const wchar_t* path, std::string& bytes, DWORD* error)
{
  bytes.clear();
  if (error != nullptr)
    *error = ERROR_SUCCESS;
  CFileHandle file(CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                               OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.IsOpen()) {
    const DWORD code = GetLastError();
    // Only a missing file counts as empty. A missing folder gives another code and fails.
    if (code == ERROR_FILE_NOT_FOUND)
      return true;
    if (error != nullptr)
      *error = code;
    return false;
  }
  LARGE_INTEGER size;
  if (!GetFileSizeEx(file.Get(), &size) || static_cast<ULONGLONG>(size.QuadPart) > kLargestProfileFile) {
    if (error != nullptr)
      *error = size.QuadPart > 0 ? ERROR_FILE_TOO_LARGE : GetLastError();
    return false;
  }
  std::string chunk(1u << 16, '\0');
  for (;;) {
    DWORD got = 0;
    if (!ReadFile(file.Get(), &chunk[0], static_cast<DWORD>(chunk.size()), &got, nullptr)) {
      if (error != nullptr)
        *error = GetLastError();
      // Part of a file must not pass for the whole, since the caller would write it back without
      // the rest.
      bytes.clear();
      return false;
    }
    if (got == 0)
      return true;
    bytes.append(chunk.data(), got);
    // Checked again while reading, because the sharing mode lets another writer make the file grow
    // after its size was taken.
    if (bytes.size() > kLargestProfileFile) {
      if (error != nullptr)
        *error = ERROR_FILE_TOO_LARGE;
      bytes.clear();
      return false;
    }
  }
}

int BuildProfileFileBytes(const wchar_t* path, const std::vector<ProfileKeyValue>& changes,
                          ProfileEncoding newFileEncoding, std::string& bytes, DWORD* error)
{
  bytes.clear();
  if (path == nullptr || path[0] == L'\0') {
    if (error != nullptr)
      *error = ERROR_INVALID_PARAMETER;
    return 0;
  }
  std::string old;
  if (!ReadProfileFileBytes(path, old, error))
    return 0;
  CProfileText text(old, newFileEncoding);
  // Each change sees the result of those before it, so two keys for a new section share one
  // header. One refused change drops them all, as bytes is filled only after the loop.
  for (const ProfileKeyValue& change : changes) {
    if (!text.Set(change, error))
      return 0;
  }
  bytes = text.Bytes();
  if (error != nullptr)
    *error = ERROR_SUCCESS;
  return 1;
}

int WriteProfileKeys(const wchar_t* path, const std::vector<ProfileKeyValue>& changes, ProfileEncoding newFileEncoding,
                     DWORD* error)
{
  std::string bytes;
  if (!BuildProfileFileBytes(path, changes, newFileEncoding, bytes, error))
    return 0;
  return WriteStoredFile(path, bytes, error);
}
