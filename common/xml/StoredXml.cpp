#include "StoredXml.h"

#include "Owners.h"

#include <windows.h>

#include <cstdint>
#include <cstring>
#include <string>

namespace {

// The error of the system call that just failed; a read fault when it left
// none to tell.
unsigned long LastReadError()
{
  const DWORD error = GetLastError();
  return error != ERROR_SUCCESS ? error : ERROR_READ_FAULT;
}

// A stored file read as far as its check has come: a file that a bound
// refuses early (a text run on past its bound, an element with too many
// attributes) is refused without the rest of it being read.
class FileBytes {
 public:
  FileBytes(HANDLE file, size_t size, std::string& bytes) : m_file(file), m_size(size), m_bytes(bytes)
  {
    m_bytes.clear();
    m_bytes.reserve(size);
  }
  size_t Size() const { return m_size; }
  std::string& Bytes() { return m_bytes; }
  // The system's error of the read that failed; ERROR_SUCCESS while none did.
  unsigned long Error() const { return m_error; }
  // Reads on until at least end bytes (at most the size found at the start)
  // are held; false when a read failed or the file ended before its size.
  bool Reach(size_t end)
  {
    if (end > m_size)
      end = m_size;
    while (m_error == ERROR_SUCCESS && m_bytes.size() < end) {
      const size_t held = m_bytes.size();
      const size_t chunk = m_size - held < kChunk ? m_size - held : kChunk;
      m_bytes.resize(held + chunk);
      DWORD got = 0;
      if (!ReadFile(m_file, &m_bytes[held], static_cast<DWORD>(chunk), &got, nullptr)) {
        // A locked range reads as a failure as well (on Windows; Wine reads
        // through it).
        m_error = LastReadError();
        got = 0;
      } else if (got == 0) {
        // Shorter than it was when it was opened: it is being changed.
        m_error = ERROR_READ_FAULT;
      }
      m_bytes.resize(held + got);
    }
    return m_error == ERROR_SUCCESS;
  }
  // The whole file, and nothing after it: one that grew while it was read
  // is being changed, and is no more read now than one that shrank.
  bool ReachEnd()
  {
    if (!Reach(m_size))
      return false;
    char more = 0;
    DWORD got = 0;
    if (!ReadFile(m_file, &more, 1, &got, nullptr))
      m_error = LastReadError();
    else if (got != 0)
      m_error = ERROR_READ_FAULT;
    return m_error == ERROR_SUCCESS;
  }

 private:
  static constexpr size_t kChunk = 256u << 10;
  HANDLE m_file;
  size_t m_size;
  std::string& m_bytes;
  unsigned long m_error = ERROR_SUCCESS;
};

// The characters of a document as its reader decodes them: single bytes
// (UTF-8 and the other ASCII-compatible encodings, in which '<', '!' and
// the letters of the markup are the bytes they are in ASCII, and no byte of a
// longer character is one of them) or 16-bit units of either order. Over a
// file, the units are read as the check reaches them; a read that fails
// ends the units where it failed.
class Units {
 public:
  enum Form { kBytes, kLittleEndian, kBigEndian };
  Units(const unsigned char* data, size_t bytes, Form form, size_t skipBytes, FileBytes* file = nullptr)
      : m_data(data),
        m_held(file != nullptr ? file->Bytes().size() : bytes),
        m_skip(skipBytes),
        m_count(form == kBytes ? bytes - skipBytes : (bytes - skipBytes) / 2),
        m_form(form),
        m_file(file)
  {
  }
  size_t Count() const { return m_count; }
  Form GetForm() const { return m_form; }
  uint32_t At(size_t i) const
  {
    const size_t at = m_skip + (m_form == kBytes ? i : 2 * i);
    const size_t end = at + (m_form == kBytes ? 1 : 2);
    if (end > m_held && !Fetch(end))
      return 0;
    switch (m_form) {
      case kLittleEndian:
        return m_data[at] | (m_data[at + 1] << 8);
      case kBigEndian:
        return (m_data[at] << 8) | m_data[at + 1];
      default:
        return m_data[at];
    }
  }
  // Whether the unit begins a character: in UTF-8 a continuation byte does
  // not, in UTF-16 the second half of a surrogate pair does not; in a
  // single-byte encoding every byte is one.
  bool Begins(uint32_t unit) const
  {
    if (m_form != kBytes)
      return unit < 0xDC00 || unit > 0xDFFF;
    return !m_utf8 || unit < 0x80 || unit >= 0xC0;
  }
  void SetSingleByte() { m_utf8 = false; }

 private:
  // Reads the file on to end bytes at least; false, with the units cut to
  // those held, when it cannot be read so far.
  bool Fetch(size_t end) const
  {
    if (m_file == nullptr)
      return false;
    m_file->Reach(end);
    m_data = reinterpret_cast<const unsigned char*>(m_file->Bytes().data());
    m_held = m_file->Bytes().size();
    if (m_file->Error() != ERROR_SUCCESS) {
      const size_t held = m_held > m_skip ? m_held - m_skip : 0;
      m_count = m_form == kBytes ? held : held / 2;
    }
    return end <= m_held;
  }

  mutable const unsigned char* m_data;
  mutable size_t m_held;
  size_t m_skip;
  mutable size_t m_count;
  Form m_form;
  FileBytes* m_file;
  bool m_utf8 = true;
};

// The same over a wide text.
class WideUnits {
 public:
  WideUnits(const wchar_t* text, size_t chars) : m_text(text), m_count(chars) {}
  size_t Count() const { return m_count; }
  Units::Form GetForm() const { return Units::kLittleEndian; }
  uint32_t At(size_t i) const { return static_cast<uint16_t>(m_text[i]); }
  bool Begins(uint32_t unit) const { return unit < 0xDC00 || unit > 0xDFFF; }
  void SetSingleByte() {}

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

template <typename Text>
size_t SkipSpace(const Text& text, size_t i)
{
  while (i < text.Count() && IsSpace(text.At(i)))
    ++i;
  return i;
}

// Where the XML declaration begins: its "<?xml" may follow white space only.
template <typename Text>
bool IsDeclarationAt(const Text& text, size_t at)
{
  return Matches(text, at, "<?xml") && at + 5 < text.Count() && (IsSpace(text.At(at + 5)) || text.At(at + 5) == '?');
}

// The value of the declaration's encoding, upper-cased; "" when it names
// none. false when the declaration is not one a reader takes (never closed, a
// pseudo-attribute without its quoted value, a name beyond ASCII).
template <typename Text>
bool DeclaredEncoding(const Text& text, std::string& encoding)
{
  encoding.clear();
  size_t i = SkipSpace(text, 0);
  if (!IsDeclarationAt(text, i))
    return true;
  i += 5;
  // A declaration is short; one that runs on is no declaration.
  const size_t limit = i + 1024 < text.Count() ? i + 1024 : text.Count();
  for (;;) {
    i = SkipSpace(text, i);
    if (i >= limit)
      return false;
    if (Matches(text, i, "?>"))
      return true;
    std::string name;
    while (i < limit && !IsSpace(text.At(i)) && text.At(i) != '=' && text.At(i) != '?') {
      if (text.At(i) >= 0x80)
        return false;
      name.push_back(static_cast<char>(text.At(i++)));
    }
    i = SkipSpace(text, i);
    if (i >= limit || text.At(i) != '=')
      return false;
    i = SkipSpace(text, i + 1);
    if (i >= limit || (text.At(i) != '"' && text.At(i) != '\''))
      return false;
    const uint32_t quote = text.At(i++);
    std::string value;
    while (i < limit && text.At(i) != quote) {
      if (text.At(i) >= 0x80)
        return false;
      value.push_back(static_cast<char>(text.At(i++)));
    }
    if (i >= limit)
      return false;
    ++i;
    if (name == "encoding") {
      for (char& c : value)
        c = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
      encoding = value;
    }
  }
}

enum class Family { kUtf8, kSingleByte, kUtf16, kUtf16Le, kUtf16Be, kOther };

bool StartsWith(const std::string& text, const char* start) { return text.compare(0, strlen(start), start) == 0; }

// The encodings a store may declare. Every other one (UTF-7, EBCDIC, UTF-32,
// the multi-byte Asian encodings) spells markup with other bytes or units
// than its first characters do, so a check that read the file one way would
// not see what the parser reads the other.
Family FamilyOf(const std::string& name)
{
  if (name == "UTF-8" || name == "UTF8" || name == "US-ASCII" || name == "ASCII")
    return Family::kUtf8;
  if (name == "UTF-16" || name == "UCS-2" || name == "ISO-10646-UCS-2")
    return Family::kUtf16;
  if (name == "UTF-16LE")
    return Family::kUtf16Le;
  if (name == "UTF-16BE")
    return Family::kUtf16Be;
  if (StartsWith(name, "ISO-8859-") || StartsWith(name, "ISO_8859-") || StartsWith(name, "ISO8859-") ||
      name == "LATIN1" || name == "ISO-LATIN-1" || StartsWith(name, "WINDOWS-125") || StartsWith(name, "CP125"))
    return Family::kSingleByte;
  return Family::kOther;
}

// Whether the declared encoding is the one the document's first bytes are in
// (mark says whether a byte-order mark told it); sets how characters are
// counted.
template <typename Text>
bool EncodingAgrees(Text& text, bool utf8Mark)
{
  std::string declared;
  if (!DeclaredEncoding(text, declared))
    return false;
  if (declared.empty())
    return true;
  const Family family = FamilyOf(declared);
  switch (text.GetForm()) {
    case Units::kLittleEndian:
      return family == Family::kUtf16 || family == Family::kUtf16Le;
    case Units::kBigEndian:
      return family == Family::kUtf16 || family == Family::kUtf16Be;
    default:
      if (family == Family::kSingleByte && !utf8Mark) {
        text.SetSingleByte();
        return true;
      }
      return family == Family::kUtf8;
  }
}

// The prolog up to the root element's '<': the declaration and other
// processing instructions, comments, white space, nothing else.
template <typename Text>
StoredXmlVerdict CheckProlog(const Text& text)
{
  size_t i = 0;
  for (;;) {
    i = SkipSpace(text, i);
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

// One pass over the document as its parser will see it. Character data
// (text, CDATA sections, comments, processing instructions: everything
// outside the tags of elements) counts towards the text of the element it
// stands in until the next tag, and towards the document's; a tag counts
// its names and attribute values together, and its attributes.
template <typename Text>
StoredXmlVerdict CheckBounds(const Text& text)
{
  size_t markup = 0;
  size_t run = 0;
  size_t total = 0;
  bool begun = false;  // something other than white space came before
  size_t i = 0;
  // Counts the characters of [from, to) as character data; false over a bound.
  auto characterData = [&](size_t from, size_t to) {
    for (size_t k = from; k < to; ++k) {
      if (!text.Begins(text.At(k)))
        continue;
      if (++run > kStoredXmlMaxRun || ++total > kStoredXmlMaxText)
        return false;
    }
    return true;
  };
  while (i < text.Count()) {
    const uint32_t c = text.At(i);
    if (c != '<') {
      begun = begun || !IsSpace(c);
      if (!characterData(i, i + 1))
        return StoredXmlVerdict::kFieldTooLong;
      ++i;
      continue;
    }
    if (++markup > kStoredXmlMaxMarkup)
      return StoredXmlVerdict::kTooManyNodes;
    const bool first = !begun;
    begun = true;
    const char* close = nullptr;
    size_t open = 0;
    if (Matches(text, i, "<!--")) {
      close = "-->";
      open = 4;
    } else if (Matches(text, i, "<![CDATA[")) {
      close = "]]>";
      open = 9;
    } else if (Matches(text, i, "<?")) {
      // A second declaration is where a reader could be told another
      // encoding than the one this pass reads.
      if (!first && IsDeclarationAt(text, i))
        return StoredXmlVerdict::kBadProlog;
      close = "?>";
      open = 2;
    } else if (Matches(text, i, "<!DOCTYPE")) {
      return StoredXmlVerdict::kDocumentType;
    }
    if (close != nullptr) {
      const size_t end = After(text, i + open, close);
      if (!characterData(i + open, end))
        return StoredXmlVerdict::kFieldTooLong;
      i = end;
      continue;
    }
    // A tag: up to its '>', or up to the next '<' (which no attribute value
    // may hold) when it was left open.
    run = 0;
    size_t tag = 0;
    size_t attributes = 0;
    uint32_t quote = 0;
    for (++i; i < text.Count(); ++i) {
      const uint32_t t = text.At(i);
      if (t == '<')
        break;
      if (quote != 0) {
        if (t == quote)
          quote = 0;
      } else if (t == '"' || t == '\'') {
        quote = t;
      } else if (t == '=') {
        if (++attributes > kStoredXmlMaxAttributes)
          return StoredXmlVerdict::kTooManyAttributes;
      } else if (t == '>') {
        ++i;
        break;
      }
      if (text.Begins(t) && ++tag > kStoredXmlMaxRun)
        return StoredXmlVerdict::kFieldTooLong;
    }
  }
  return StoredXmlVerdict::kReadable;
}

template <typename Text>
StoredXmlVerdict Check(Text& text, bool checkProlog, bool utf8Mark)
{
  // What a reader detects from the first bytes: '<' or white space, never a
  // zero (UTF-32, UTF-16 without its mark behind white space).
  const size_t probe = text.Count() < 4 ? text.Count() : 4;
  for (size_t k = 0; k < probe; ++k) {
    if (text.At(k) == 0)
      return StoredXmlVerdict::kBadProlog;
  }
  if (text.Count() > 0 && text.At(0) != '<' && !IsSpace(text.At(0)))
    return StoredXmlVerdict::kBadProlog;
  if (!EncodingAgrees(text, utf8Mark))
    return StoredXmlVerdict::kBadProlog;
  if (checkProlog) {
    const StoredXmlVerdict prolog = CheckProlog(text);
    if (prolog != StoredXmlVerdict::kReadable)
      return prolog;
  }
  return CheckBounds(text);
}

// The first bytes of a document tell its form: the byte-order mark, or the
// first character '<' in either UTF-16 order. The bytes at data are those
// held; file (when given) reads the rest as the check needs it.
StoredXmlVerdict CheckBytes(const unsigned char* b, size_t held, size_t bytes, bool checkProlog, FileBytes* file)
{
  Units::Form form = Units::kBytes;
  size_t skip = 0;
  if (held >= 2 && b[0] == 0xFF && b[1] == 0xFE) {
    form = Units::kLittleEndian;
    skip = 2;
  } else if (held >= 2 && b[0] == 0xFE && b[1] == 0xFF) {
    form = Units::kBigEndian;
    skip = 2;
  } else if (held >= 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF) {
    skip = 3;
  } else if (held >= 2 && b[0] == '<' && b[1] == 0) {
    form = Units::kLittleEndian;
  } else if (held >= 2 && b[0] == 0 && b[1] == '<') {
    form = Units::kBigEndian;
  }
  Units units(b, bytes, form, skip, file);
  return Check(units, checkProlog, skip == 3);
}

// The file opened for reading and its size; kReadable, or why not, with the
// system's error for kUnreadable.
StoredXmlVerdict OpenStoredFile(const wchar_t* path, CFileHandle& file, size_t& size, unsigned long& failure)
{
  failure = ERROR_FILE_NOT_FOUND;
  if (path == nullptr || path[0] == L'\0')
    return StoredXmlVerdict::kUnreadable;
  file.Reset(CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.IsOpen()) {
    failure = GetLastError();
    return StoredXmlVerdict::kUnreadable;
  }
  LARGE_INTEGER found;
  if (!GetFileSizeEx(file.Get(), &found) || found.QuadPart < 0) {
    failure = LastReadError();
    return StoredXmlVerdict::kUnreadable;
  }
  if (static_cast<unsigned long long>(found.QuadPart) > kStoredXmlMaxBytes)
    return StoredXmlVerdict::kTooLarge;
  size = static_cast<size_t>(found.QuadPart);
  return StoredXmlVerdict::kReadable;
}

// The file read whole, or (with check) as far as the check needs it and
// judged; bytes is empty unless the answer is kReadable.
StoredXmlVerdict ReadStored(const wchar_t* path, bool check, bool checkProlog, std::string& bytes, unsigned long* error)
{
  bytes.clear();
  unsigned long ignored = 0;
  unsigned long& failure = error != nullptr ? *error : ignored;
  CFileHandle file;
  size_t size = 0;
  StoredXmlVerdict verdict = OpenStoredFile(path, file, size, failure);
  if (verdict != StoredXmlVerdict::kReadable)
    return verdict;
  FileBytes read(file.Get(), size, bytes);
  if (check) {
    read.Reach(3);
    verdict = CheckBytes(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), size, checkProlog, &read);
  }
  // A check that found its verdict in a part of the file that could not be
  // read judged bytes that are not the file's.
  if (read.Error() == ERROR_SUCCESS && verdict == StoredXmlVerdict::kReadable)
    read.ReachEnd();
  if (read.Error() != ERROR_SUCCESS) {
    failure = read.Error();
    verdict = StoredXmlVerdict::kUnreadable;
  }
  if (verdict != StoredXmlVerdict::kReadable)
    bytes.clear();
  return verdict;
}

}  // namespace

StoredXmlVerdict ReadStoredXmlFile(const wchar_t* path, std::string& bytes, unsigned long* error)
{
  return ReadStored(path, false, false, bytes, error);
}

StoredXmlVerdict ReadCheckedStoredXmlFile(const wchar_t* path, bool checkProlog, std::string& bytes,
                                          unsigned long* error)
{
  return ReadStored(path, true, checkProlog, bytes, error);
}

StoredXmlVerdict CheckStoredXml(const void* data, size_t bytes, bool checkProlog)
{
  if (data == nullptr)
    return StoredXmlVerdict::kUnreadable;
  if (bytes > kStoredXmlMaxBytes)
    return StoredXmlVerdict::kTooLarge;
  return CheckBytes(static_cast<const unsigned char*>(data), bytes, bytes, checkProlog, nullptr);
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
  WideUnits units(text, chars);
  return Check(units, true, false);
}
