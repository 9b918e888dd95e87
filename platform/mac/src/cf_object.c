/* CoreFoundation objects: reference counts, strings, numbers, Booleans. */
#include "internal.h"

#include <stdlib.h>
#include <string.h>

/* Returns a zeroed object with one reference, owned by the caller. The size must cover a struct
   whose first member is a CFObject, because the counting functions cast straight to that header.
   Running out of memory stops the program, so callers need not check for NULL. */
void* cf_alloc(size_t size, CFTypeID type, void (*finalize)(void* self))
{
  CFObject* object = calloc(1, size);
  if (!object)
    mac_fatal("out of memory");
  object->type = type;
  atomic_init(&object->refs, 1);
  object->finalize = finalize;
  return object;
}

CFTypeRef CFRetain(CFTypeRef cf)
{
  if (!cf)
    mac_fatal("CFRetain called with NULL");
  CFObject* object = (CFObject*)cf;
  /* A negative count marks a permanent object, such as the static constants, and is left
     unchanged. */
  if (atomic_load(&object->refs) >= 0)
    atomic_fetch_add(&object->refs, 1);
  return cf;
}

void CFRelease(CFTypeRef cf)
{
  if (!cf)
    mac_fatal("CFRelease called with NULL");
  CFObject* object = (CFObject*)cf;
  if (atomic_load(&object->refs) < 0)
    return;
  /* atomic_fetch_sub returns the count before the subtraction. When several threads release at
     once, just one of them sees zero left and frees the object. */
  long left = atomic_fetch_sub(&object->refs, 1) - 1;
  if (left < 0)
    mac_fatal("CFRelease of an object already freed");
  if (left == 0) {
    /* The finalizer frees what the object owns and must leave the object itself alone, as it is
       freed right after. Types without owned memory, such as numbers, pass NULL. */
    if (object->finalize)
      object->finalize(object);
    free(object);
  }
}

CFIndex CFGetRetainCount(CFTypeRef cf)
{
  long refs = atomic_load(&((CFObject*)cf)->refs);
  /* Permanent objects report a large positive count instead of the internal -1. */
  return refs < 0 ? 0x7FFFFFFF : refs;
}

CFTypeID CFGetTypeID(CFTypeRef cf) { return ((const CFObject*)cf)->type; }
CFTypeID CFStringGetTypeID(void) { return kTypeString; }
CFTypeID CFNumberGetTypeID(void) { return kTypeNumber; }
CFTypeID CFBooleanGetTypeID(void) { return kTypeBoolean; }
CFTypeID CFArrayGetTypeID(void) { return kTypeArray; }
CFTypeID CFDictionaryGetTypeID(void) { return kTypeDictionary; }

/* Strings hold UTF-8. */
struct __CFString {
  CFObject base;
  char* utf8;
};

static void string_finalize(void* self) { free(((struct __CFString*)self)->utf8); }

/* Copies exactly length bytes and adds the terminator, so the source need not be terminated and
   can be freed afterwards. */
static CFStringRef string_new(const char* utf8, size_t length)
{
  struct __CFString* s = cf_alloc(sizeof *s, kTypeString, string_finalize);
  s->utf8 = malloc(length + 1);
  if (!s->utf8)
    mac_fatal("out of memory");
  memcpy(s->utf8, utf8, length);
  s->utf8[length] = 0;
  return s;
}

const char* cf_string_utf8(CFStringRef str) { return str->utf8; }

/* The run-loop modes: every source and timer of the layer serves in all of them. */
static struct __CFString g_default_mode = {{kTypeString, -1, NULL}, (char*)"kCFRunLoopDefaultMode"};
/* The -1 also keeps string_finalize away from these objects, whose text is a literal that must not
   be passed to free. */
static struct __CFString g_common_modes = {{kTypeString, -1, NULL}, (char*)"kCFRunLoopCommonModes"};
const CFStringRef kCFRunLoopDefaultMode = &g_default_mode;
const CFStringRef kCFRunLoopCommonModes = &g_common_modes;

/* Returns one shared object for each distinct text, so equal constants are also the same pointer.
   The table has a lock of its own, which lets this be called whether or not the layer's lock is
   held. */
CFStringRef __CFStringMakeConstantString(const char* cStr)
{
  static struct {
    const char* text;
    CFStringRef str;
  } table[256];
  static int count;
  static pthread_mutex_t table_lock = PTHREAD_MUTEX_INITIALIZER;
  CFStringRef found = NULL;
  pthread_mutex_lock(&table_lock);
  for (int i = 0; i < count && !found; i++)
    if (strcmp(table[i].text, cStr) == 0)
      found = table[i].str;
  if (!found) {
    /* The limit counts distinct texts, not calls: the 257th different text stops the program. */
    if (count == (int)(sizeof table / sizeof table[0]))
      mac_fatal("too many constant strings");
    struct __CFString* s = (struct __CFString*)string_new(cStr, strlen(cStr));
    /* The string becomes permanent because the table keeps pointing at it; a caller's extra
       CFRelease then does nothing. */
    atomic_store(&s->base.refs, -1);
    /* The key is the string's own copy, so cStr need not outlive the call. */
    table[count].text = s->utf8;
    table[count].str = s;
    found = s;
    count++;
  }
  pthread_mutex_unlock(&table_lock);
  return found;
}

/* Mac Roman above 0x7F is mapped for the typographic quotes only; other
 * bytes above 0x7F make the conversion fail. */
static int mac_roman_to_utf8(unsigned char c, char* out)
{
  unsigned code;
  switch (c) {
    case 0xD2:
      code = 0x201C;
      break;
    case 0xD3:
      code = 0x201D;
      break;
    case 0xD4:
      code = 0x2018;
      break;
    case 0xD5:
      code = 0x2019;
      break;
    default:
      return 0;
  }
  /* All four codes lie in the three-byte range of UTF-8. 0x201C gives 0xE2, 0x80, 0x9C. */
  out[0] = (char)(0xE0 | (code >> 12));
  out[1] = (char)(0x80 | ((code >> 6) & 0x3F));
  out[2] = (char)(0x80 | (code & 0x3F));
  return 3;
}

CFStringRef CFStringCreateWithCString(CFAllocatorRef alloc, const char* cStr, CFStringEncoding encoding)
{
  /* A NULL text gives NULL instead of stopping the program, so the caller must check before using
     or releasing the result. */
  if (!cStr)
    return NULL;
  if (encoding == kCFStringEncodingUTF8)
    return string_new(cStr, strlen(cStr));
  size_t length = strlen(cStr);
  /* The worst case is three output bytes for one input byte, when each byte is a typographic
     quote. */
  char* utf8 = malloc(length * 3 + 1);
  size_t n = 0;
  for (size_t i = 0; i < length; i++) {
    unsigned char c = (unsigned char)cStr[i];
    if (c < 0x80) {
      utf8[n++] = (char)c;
    } else if (encoding == kCFStringEncodingMacRoman && mac_roman_to_utf8(c, utf8 + n)) {
      n += 3;
    } else {
      /* One byte without a mapping fails the whole conversion. Encodings other than UTF-8 and Mac
         Roman end up here for any byte above 0x7F. */
      free(utf8);
      return NULL;
    }
  }
  CFStringRef s = string_new(utf8, n);
  free(utf8);
  return s;
}

CFStringRef CFStringCreateWithCharacters(CFAllocatorRef alloc, const UniChar* chars, CFIndex numChars)
{
  /* One 16-bit unit takes at most three bytes in UTF-8. */
  char* utf8 = malloc((size_t)numChars * 3 + 1);
  size_t n = 0;
  for (CFIndex i = 0; i < numChars; i++) {
    unsigned c = chars[i];
    if (c < 0x80) {
      utf8[n++] = (char)c;
    } else if (c < 0x800) {
      /* Two-byte form: 0x00E9 becomes 0xC3, 0xA9. */
      utf8[n++] = (char)(0xC0 | (c >> 6));
      utf8[n++] = (char)(0x80 | (c & 0x3F));
    } else {
      utf8[n++] = (char)(0xE0 | (c >> 12));
      utf8[n++] = (char)(0x80 | ((c >> 6) & 0x3F));
      utf8[n++] = (char)(0x80 | (c & 0x3F));
    }
  }
  CFStringRef s = string_new(utf8, n);
  free(utf8);
  return s;
}

CFIndex CFStringGetLength(CFStringRef str)
{
  CFIndex count = 0;
  /* Counts characters rather than bytes by skipping the continuation bytes, which have the form
     10xxxxxx. The bytes 0xC3, 0xA9 count as one. */
  for (const unsigned char* p = (const unsigned char*)str->utf8; *p; p++)
    if ((*p & 0xC0) != 0x80)
      count++;
  return count;
}

/* Converts into out (capacity bytes, terminated); false when a character
 * has no form in the encoding or the text does not fit. */
static Boolean string_encode(CFStringRef str, char* out, size_t capacity, CFStringEncoding encoding, size_t* written)
{
  size_t n = 0;
  const unsigned char* p = (const unsigned char*)str->utf8;
  while (*p) {
    if (encoding == kCFStringEncodingUTF8 || *p < 0x80) {
      /* One byte is held back for the terminator, so a capacity of 4 takes at most three bytes of
         text. On failure the output may hold a partial text without a terminator. */
      if (n + 1 >= capacity)
        return FALSE;
      out[n++] = (char)*p++;
      continue;
    }
    /* The quotes that Mac Roman can express here all start with a byte from 0xE0 to 0xEF, so any
       other lead byte has no form and fails. */
    if (encoding != kCFStringEncodingMacRoman || (p[0] & 0xF0) != 0xE0)
      return FALSE;
    /* The reverse of mac_roman_to_utf8: 0xE2, 0x80, 0x9C joins to 0x201C and leaves as the single
       byte 0xD2. */
    unsigned code = ((p[0] & 0x0Fu) << 12) | ((p[1] & 0x3Fu) << 6) | (p[2] & 0x3Fu);
    unsigned char roman;
    switch (code) {
      case 0x201C:
        roman = 0xD2;
        break;
      case 0x201D:
        roman = 0xD3;
        break;
      case 0x2018:
        roman = 0xD4;
        break;
      case 0x2019:
        roman = 0xD5;
        break;
      default:
        return FALSE;
    }
    if (n + 1 >= capacity)
      return FALSE;
    out[n++] = (char)roman;
    p += 3;
  }
  out[n] = 0;
  *written = n;
  return TRUE;
}

Boolean CFStringGetCString(CFStringRef str, char* buffer, CFIndex bufferSize, CFStringEncoding encoding)
{
  size_t written;
  if (bufferSize <= 0)
    return FALSE;
  return string_encode(str, buffer, (size_t)bufferSize, encoding, &written);
}

/* The pointer belongs to the string and dies with it. For other encodings the caller gets NULL and
   has to copy through CFStringGetCString. */
const char* CFStringGetCStringPtr(CFStringRef str, CFStringEncoding encoding)
{
  return encoding == kCFStringEncodingUTF8 ? str->utf8 : NULL;
}

Boolean CFStringGetPascalString(CFStringRef str, StringPtr buffer, CFIndex bufferSize, CFStringEncoding encoding)
{
  size_t written;
  size_t capacity = bufferSize > 256 ? 256 : (size_t)bufferSize;
  if (capacity < 1)
    return FALSE;
  if (!string_encode(str, (char*)buffer + 1, capacity, encoding, &written))
    return FALSE;
  buffer[0] = (unsigned char)written;
  return TRUE;
}

CFComparisonResult CFStringCompare(CFStringRef a, CFStringRef b, CFOptionFlags options)
{
  /* Compares byte by byte, which for UTF-8 is the order of the code points. The options are
     ignored, so case always matters. */
  int r = strcmp(a->utf8, b->utf8);
  return r < 0 ? kCFCompareLessThan : r > 0 ? kCFCompareGreaterThan : kCFCompareEqualTo;
}

CFStringEncoding CFStringGetSystemEncoding(void) { return kCFStringEncodingMacRoman; }

/* Numbers keep a signed 64-bit value. */
struct __CFNumber {
  CFObject base;
  int64_t value;
};

CFNumberRef CFNumberCreate(CFAllocatorRef alloc, CFNumberType type, const void* valuePtr)
{
  struct __CFNumber* n = cf_alloc(sizeof *n, kTypeNumber, NULL);
  /* The type decides how many bytes are read from valuePtr, so it must match the caller's
     variable. Narrow values are widened with their sign. */
  switch (type) {
    case kCFNumberSInt8Type:
      n->value = *(const int8_t*)valuePtr;
      break;
    case kCFNumberSInt16Type:
      n->value = *(const int16_t*)valuePtr;
      break;
    case kCFNumberSInt32Type:
    case kCFNumberIntType:
      n->value = *(const int32_t*)valuePtr;
      break;
    case kCFNumberLongType:
      n->value = *(const long*)valuePtr;
      break;
    default:
      n->value = *(const int64_t*)valuePtr;
      break;
  }
  return n;
}

Boolean CFNumberGetValue(CFNumberRef number, CFNumberType type, void* valuePtr)
{
  int64_t v = number->value;
  switch (type) {
    case kCFNumberSInt8Type:
      *(int8_t*)valuePtr = (int8_t)v;
      /* The cut value is stored even when it does not fit, and the result tells the two cases
         apart: 300 read as 8 bits stores 44 and returns FALSE. */
      return v == (int8_t)v;
    case kCFNumberSInt16Type:
      *(int16_t*)valuePtr = (int16_t)v;
      return v == (int16_t)v;
    case kCFNumberSInt32Type:
    case kCFNumberIntType:
      *(int32_t*)valuePtr = (int32_t)v;
      return v == (int32_t)v;
    case kCFNumberLongType:
      *(long*)valuePtr = (long)v;
      return TRUE;
    default:
      *(int64_t*)valuePtr = v;
      return TRUE;
  }
}

struct __CFBoolean {
  CFObject base;
  Boolean value;
};
/* The two Boolean objects are permanent, so code may compare them by pointer. */
static struct __CFBoolean g_true = {{kTypeBoolean, -1, NULL}, TRUE};
static struct __CFBoolean g_false = {{kTypeBoolean, -1, NULL}, FALSE};
const CFBooleanRef kCFBooleanTrue = &g_true;
const CFBooleanRef kCFBooleanFalse = &g_false;
Boolean CFBooleanGetValue(CFBooleanRef boolean) { return boolean->value; }

Boolean CFEqual(CFTypeRef a, CFTypeRef b)
{
  /* Covers the same object and also two NULLs; one NULL against an object is unequal. */
  if (a == b)
    return TRUE;
  if (!a || !b || CFGetTypeID(a) != CFGetTypeID(b))
    return FALSE;
  switch (CFGetTypeID(a)) {
    case kTypeString:
      return strcmp(((CFStringRef)a)->utf8, ((CFStringRef)b)->utf8) == 0;
    case kTypeNumber:
      return ((CFNumberRef)a)->value == ((CFNumberRef)b)->value;
    /* Other types are equal only as the same object, so two arrays with the same contents differ. */
    default:
      return FALSE;
  }
}
