/* CoreFoundation arrays, dictionaries, UUIDs and bundles. */
#include "internal.h"

#include <stdlib.h>
#include <string.h>

/* The collections here ignore the callbacks they are given and retain and release their contents
   in every case, so these tables can stay empty. */
const CFArrayCallBacks kCFTypeArrayCallBacks = {0};
const CFDictionaryKeyCallBacks kCFTypeDictionaryKeyCallBacks = {0};
const CFDictionaryValueCallBacks kCFTypeDictionaryValueCallBacks = {0};

CFRange CFRangeMake(CFIndex location, CFIndex length)
{
  CFRange range = {location, length};
  return range;
}

struct __CFArray {
  CFObject base;
  const void** values;
  CFIndex count, capacity;
};

/* Called by CFRelease when the last reference goes. It gives back the reference that each append
   took; CFRelease then frees the struct itself. */
static void array_finalize(void* self)
{
  struct __CFArray* a = self;
  for (CFIndex i = 0; i < a->count; i++)
    CFRelease(a->values[i]);
  free(a->values);
}

CFMutableArrayRef CFArrayCreateMutable(CFAllocatorRef alloc, CFIndex capacity, const CFArrayCallBacks* callBacks)
{
  /* The capacity hint is not used. cf_alloc returns zeroed memory, so the array starts with no
     storage and the first append allocates it. */
  return cf_alloc(sizeof(struct __CFArray), kTypeArray, array_finalize);
}

void CFArrayAppendValue(CFMutableArrayRef array, const void* value)
{
  /* Storage grows 4, 8, 16 and so on, which keeps the cost of many appends low. */
  if (array->count == array->capacity) {
    array->capacity = array->capacity ? array->capacity * 2 : 4;
    array->values = realloc(array->values, (size_t)array->capacity * sizeof *array->values);
    if (!array->values)
      mac_fatal("out of memory");
  }
  /* CFRetain stops the program on NULL, so the array never holds a null element. */
  array->values[array->count++] = CFRetain(value);
}

CFIndex CFArrayGetCount(CFArrayRef array) { return array->count; }

const void* CFArrayGetValueAtIndex(CFArrayRef array, CFIndex index)
{
  if (index < 0 || index >= array->count)
    mac_fatal("array index %ld out of range", (long)index);
  return array->values[index];
}

/* The bounds are checked element by element. With 3 elements and the range {2, 2}, the applier
   runs for index 2 before index 3 stops the program. */
void CFArrayApplyFunction(CFArrayRef array, CFRange range, CFArrayApplierFunction applier, void* context)
{
  for (CFIndex i = range.location; i < range.location + range.length; i++)
    applier(CFArrayGetValueAtIndex(array, i), context);
}

struct __CFDictionary {
  CFObject base;
  /* Parallel arrays: keys[i] belongs to values[i], and entries stay in the order they were first
     set. */
  const void **keys, **values;
  CFIndex count, capacity;
};

static void dictionary_finalize(void* self)
{
  struct __CFDictionary* d = self;
  for (CFIndex i = 0; i < d->count; i++) {
    CFRelease(d->keys[i]);
    CFRelease(d->values[i]);
  }
  free(d->keys);
  free(d->values);
}

CFMutableDictionaryRef CFDictionaryCreateMutable(CFAllocatorRef alloc, CFIndex capacity,
                                                 const CFDictionaryKeyCallBacks* keyCallBacks,
                                                 const CFDictionaryValueCallBacks* valueCallBacks)
{
  return cf_alloc(sizeof(struct __CFDictionary), kTypeDictionary, dictionary_finalize);
}

/* A linear search by CFEqual, so two separate string objects with the same text are the same key.
   Returns -1 when there is none. */
static CFIndex dictionary_find(CFDictionaryRef dict, const void* key)
{
  for (CFIndex i = 0; i < dict->count; i++)
    if (CFEqual(dict->keys[i], key))
      return i;
  return -1;
}

void CFDictionarySetValue(CFMutableDictionaryRef dict, const void* key, const void* value)
{
  /* Retained before the old value is released; otherwise setting the value already stored could
     free it. This one reference serves both paths below. */
  CFRetain(value);
  CFIndex i = dictionary_find(dict, key);
  if (i >= 0) {
    CFRelease(dict->values[i]);
    /* The entry keeps its first key object, so the key passed in is not retained here. */
    dict->values[i] = value;
    return;
  }
  if (dict->count == dict->capacity) {
    dict->capacity = dict->capacity ? dict->capacity * 2 : 8;
    dict->keys = realloc(dict->keys, (size_t)dict->capacity * sizeof *dict->keys);
    dict->values = realloc(dict->values, (size_t)dict->capacity * sizeof *dict->values);
    if (!dict->keys || !dict->values)
      mac_fatal("out of memory");
  }
  dict->keys[dict->count] = CFRetain(key);
  dict->values[dict->count] = value;
  dict->count++;
}

/* The caller gets no reference of its own: the value may go away once it is replaced or the
   dictionary is freed. */
const void* CFDictionaryGetValue(CFDictionaryRef dict, const void* key)
{
  CFIndex i = dictionary_find(dict, key);
  return i >= 0 ? dict->values[i] : NULL;
}

CFIndex CFDictionaryGetCount(CFDictionaryRef dict) { return dict->count; }

void CFDictionaryApplyFunction(CFDictionaryRef dict, CFDictionaryApplierFunction applier, void* context)
{
  for (CFIndex i = 0; i < dict->count; i++)
    applier(dict->keys[i], dict->values[i], context);
}

struct __CFUUID {
  CFObject base;
  CFUUIDBytes bytes;
};

/* Defines a static object and its public constant. The count of -1 exempts it from counting, so it
   is never freed, and the IDs differ only in their fourth byte. */
#define LAYER_UUID(name, tag)                                                                \
  static struct __CFUUID name##_object = {{kTypeUUID, -1, NULL}, {{0x4D, 0x41, 0x43, tag}}}; \
  const CFUUIDRef name = &name##_object;
LAYER_UUID(kIOHIDDeviceUserClientTypeID, 1)
LAYER_UUID(kIOCFPlugInInterfaceID, 2)
LAYER_UUID(kIOHIDDeviceInterfaceID122, 3)

CFUUIDBytes CFUUIDGetUUIDBytes(CFUUIDRef uuid) { return uuid->bytes; }
