/*
 * Converts text between UTF-8 and UTF-16LE one code point at a time. iconv_open turns two encoding
 * names into a heap-allocated Converter, iconv decodes each character to a code point and encodes
 * it again, and iconv_close frees the Converter. The decoders report errors through their return
 * value, which iconv turns into errno. Positions move only after a character has been both read
 * and written, so a stopped call can be resumed from where the pointers stand.
 */
#include "iconv.h"

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <new>

namespace {

enum class Encoding { Utf8, Utf16Le };

// Fixed once iconv_open has filled it; iconv only reads it, as no state is carried from one call
// to the next.
struct Converter {
  Encoding from;
  Encoding to;
};

// Encoding names compare without case and without '-' or '_', so "utf-8",
// "UTF8" and "UTF-16LE" all match.
bool SameName(const char* given, const char* canonical)
{
  for (;;) {
    while (*given == '-' || *given == '_')
      ++given;
    while (*canonical == '-')
      ++canonical;
    // Both names must end together, so "UTF-16" does not match "UTF-16LE".
    if (!*given || !*canonical)
      return !*given && !*canonical;
    // Only the given name is raised to upper case, so the canonical name must be written in
    // capitals.
    if (std::toupper(static_cast<unsigned char>(*given)) != *canonical)
      return false;
    ++given;
    ++canonical;
  }
}

bool ParseEncoding(const char* name, Encoding* out)
{
  if (!name)
    return false;
  if (SameName(name, "UTF-8")) {
    *out = Encoding::Utf8;
    return true;
  }
  if (SameName(name, "UTF-16LE")) {
    *out = Encoding::Utf16Le;
    return true;
  }
  return false;
}

// Reads one code point. Returns the number of bytes used, 0 when the input is
// cut off inside a sequence (EINVAL), or -1 for an invalid sequence (EILSEQ).
int DecodeUtf8(const unsigned char* p, size_t left, uint32_t* cp)
{
  // Reads without a length test, so left must be at least 1; the loop in iconv guarantees it.
  const unsigned char b0 = p[0];
  if (b0 < 0x80) {
    *cp = b0;
    return 1;
  }
  int len;
  // The smallest value that needs this length. It exposes overlong forms: C0 80 decodes to 0,
  // which is below 0x80.
  uint32_t min;
  uint32_t value;
  if ((b0 & 0xE0) == 0xC0) {
    len = 2;
    min = 0x80;
    value = b0 & 0x1F;
  } else if ((b0 & 0xF0) == 0xE0) {
    len = 3;
    min = 0x800;
    value = b0 & 0x0F;
  } else if ((b0 & 0xF8) == 0xF0) {
    len = 4;
    min = 0x10000;
    value = b0 & 0x07;
  } else {
    return -1;
  }
  for (int i = 1; i < len; ++i) {
    // Tested byte by byte, so that a wrong byte ahead of the cut is reported as invalid and not as
    // incomplete.
    if (static_cast<size_t>(i) >= left)
      return 0;
    if ((p[i] & 0xC0) != 0x80)
      return -1;
    // Each further byte adds six bits: E2 82 AC gives 0x2, then 0x82, then 0x20AC.
    value = (value << 6) | (p[i] & 0x3F);
  }
  // Surrogates are not characters in their own right and are refused here, so the encoders never
  // receive one.
  if (value < min || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
    return -1;
  *cp = value;
  return len;
}

// Uses the same return values as DecodeUtf8. A pair of surrogates is joined into one code point:
// the bytes 3D D8 00 DE are the units D83D and DE00, giving 0x10000 + 0xF400 + 0x200 = 0x1F600.
int DecodeUtf16Le(const unsigned char* p, size_t left, uint32_t* cp)
{
  if (left < 2)
    return 0;
  const uint32_t unit = p[0] | (p[1] << 8);
  // A low surrogate can only follow a high one, so it is invalid at the start.
  if (unit >= 0xDC00 && unit <= 0xDFFF)
    return -1;
  if (unit < 0xD800 || unit > 0xDBFF) {
    *cp = unit;
    return 2;
  }
  if (left < 4)
    return 0;
  const uint32_t low = p[2] | (p[3] << 8);
  if (low < 0xDC00 || low > 0xDFFF)
    return -1;
  *cp = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
  return 4;
}

// Writes one code point; returns the number of bytes, or 0 when it does not fit.
size_t EncodeUtf8(uint32_t cp, unsigned char* out, size_t room)
{
  if (cp < 0x80) {
    if (room < 1)
      return 0;
    out[0] = static_cast<unsigned char>(cp);
    return 1;
  }
  if (cp < 0x800) {
    if (room < 2)
      return 0;
    out[0] = static_cast<unsigned char>(0xC0 | (cp >> 6));
    out[1] = static_cast<unsigned char>(0x80 | (cp & 0x3F));
    return 2;
  }
  if (cp < 0x10000) {
    if (room < 3)
      return 0;
    out[0] = static_cast<unsigned char>(0xE0 | (cp >> 12));
    out[1] = static_cast<unsigned char>(0x80 | ((cp >> 6) & 0x3F));
    out[2] = static_cast<unsigned char>(0x80 | (cp & 0x3F));
    return 3;
  }
  // The room is tested before any byte is written, so a character is stored whole or not at all.
  // 0x1F600 becomes F0 9F 98 80.
  if (room < 4)
    return 0;
  out[0] = static_cast<unsigned char>(0xF0 | (cp >> 18));
  out[1] = static_cast<unsigned char>(0x80 | ((cp >> 12) & 0x3F));
  out[2] = static_cast<unsigned char>(0x80 | ((cp >> 6) & 0x3F));
  out[3] = static_cast<unsigned char>(0x80 | (cp & 0x3F));
  return 4;
}

// Like EncodeUtf8, answers 0 when the character does not fit. Above 0xFFFF the value less 0x10000
// is split into two halves of ten bits: 0x1F600 leaves 0xF600, which gives D83D and DE00.
size_t EncodeUtf16Le(uint32_t cp, unsigned char* out, size_t room)
{
  if (cp < 0x10000) {
    if (room < 2)
      return 0;
    out[0] = static_cast<unsigned char>(cp);
    out[1] = static_cast<unsigned char>(cp >> 8);
    return 2;
  }
  if (room < 4)
    return 0;
  const uint32_t v = cp - 0x10000;
  const uint32_t high = 0xD800 + (v >> 10);
  const uint32_t low = 0xDC00 + (v & 0x3FF);
  out[0] = static_cast<unsigned char>(high);
  out[1] = static_cast<unsigned char>(high >> 8);
  out[2] = static_cast<unsigned char>(low);
  out[3] = static_cast<unsigned char>(low >> 8);
  return 4;
}

}  // namespace

extern "C" iconv_t iconv_open(const char* tocode, const char* fromcode)
{
  // Filled on the stack first, so an unknown name fails before anything is allocated.
  Converter c{};
  if (!ParseEncoding(tocode, &c.to) || !ParseEncoding(fromcode, &c.from)) {
    errno = EINVAL;
    return reinterpret_cast<iconv_t>(-1);
  }
  Converter* cd = new (std::nothrow) Converter(c);
  if (!cd) {
    errno = ENOMEM;
    return reinterpret_cast<iconv_t>(-1);
  }
  return cd;
}

extern "C" size_t iconv(iconv_t cd, char** inbuf, size_t* inbytesleft, char** outbuf, size_t* outbytesleft)
{
  if (!cd || cd == reinterpret_cast<iconv_t>(-1)) {
    errno = EBADF;
    return static_cast<size_t>(-1);
  }
  // Neither encoding keeps shift state, so a reset or flush call has nothing to do.
  if (!inbuf || !*inbuf)
    return 0;
  if (!inbytesleft || !outbuf || !*outbuf || !outbytesleft) {
    errno = EINVAL;
    return static_cast<size_t>(-1);
  }

  const Converter* conv = static_cast<const Converter*>(cd);
  const unsigned char* in = reinterpret_cast<const unsigned char*>(*inbuf);
  unsigned char* out = reinterpret_cast<unsigned char*>(*outbuf);
  size_t inLeft = *inbytesleft;
  size_t outLeft = *outbytesleft;
  size_t result = 0;

  while (inLeft > 0) {
    uint32_t cp = 0;
    const int used = conv->from == Encoding::Utf8 ? DecodeUtf8(in, inLeft, &cp) : DecodeUtf16Le(in, inLeft, &cp);
    // Characters converted before the error stay in the output, and the pointers below are updated
    // on this path as well.
    if (used <= 0) {
      errno = used == 0 ? EINVAL : EILSEQ;
      result = static_cast<size_t>(-1);
      break;
    }
    const size_t written = conv->to == Encoding::Utf8 ? EncodeUtf8(cp, out, outLeft) : EncodeUtf16Le(cp, out, outLeft);
    // No character encodes to zero bytes, so 0 can only mean a full output. The input has not
    // moved yet: U+20AC with two bytes of room ends in E2BIG and is read again by the next call.
    if (written == 0) {
      errno = E2BIG;
      result = static_cast<size_t>(-1);
      break;
    }
    in += used;
    inLeft -= static_cast<size_t>(used);
    out += written;
    outLeft -= written;
  }

  *inbuf = reinterpret_cast<char*>(const_cast<unsigned char*>(in));
  *inbytesleft = inLeft;
  *outbuf = reinterpret_cast<char*>(out);
  *outbytesleft = outLeft;
  // Success is 0, the count of characters converted irreversibly, because each one is either
  // carried over exactly or stops the call.
  return result;
}

extern "C" int iconv_close(iconv_t cd)
{
  if (!cd || cd == reinterpret_cast<iconv_t>(-1)) {
    errno = EBADF;
    return -1;
  }
  // The descriptor must not be used again after this.
  delete static_cast<Converter*>(cd);
  return 0;
}
