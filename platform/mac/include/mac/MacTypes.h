/* Basic Mac OS types shared by every part of the framework layer. */
#ifndef MAC_MACTYPES_H
#define MAC_MACTYPES_H

#include <stdint.h>
#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef unsigned char Boolean;
typedef uint8_t UInt8;
typedef int8_t SInt8;
typedef uint16_t UInt16;
typedef int16_t SInt16;
typedef uint32_t UInt32;
typedef int32_t SInt32;
typedef uint64_t UInt64;
typedef int64_t SInt64;
typedef uint16_t UniChar;
typedef int16_t OSErr;
typedef int32_t OSStatus;
/* Four characters packed with the first in the top byte: 'long' is 0x6C6F6E67. */
typedef uint32_t FourCharCode;
typedef FourCharCode OSType;
typedef FourCharCode ResType;
/* A Pascal string: byte 0 holds the length, so the text is at most 255 characters and needs no
   terminating zero. */
typedef unsigned char Str255[256];
typedef unsigned char* StringPtr;
typedef const unsigned char* ConstStringPtr;
typedef const unsigned char* ConstStr255Param;
typedef void* Ptr;
typedef Ptr* Handle;
typedef long Size;
typedef void* SRefCon;
typedef int16_t FSVolumeRefNum;
typedef uint32_t OptionBits;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

/* noErr is 0 and the failures are negative; they fit the 16-bit OSErr as well as the 32-bit
   OSStatus. */
enum {
  noErr = 0,
  nsvErr = -35, /* no such volume */
  paramErr = -50,
  fBsyErr = -47, /* file or volume busy */
  memFullErr = -108,
  gestaltUndefSelectorErr = -5551
};

#ifdef __cplusplus
}
#endif
#endif
