/* Character-set conversion between "UTF-16LE" and "UTF-8", with the interface
   and errno results of the C library's iconv: EILSEQ for an invalid sequence,
   EINVAL for a sequence cut off at the end of the input, E2BIG when the output
   is full. The input pointer stops at the first byte not converted. */
#ifndef UV_ICONV_H
#define UV_ICONV_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef void* iconv_t;

iconv_t iconv_open(const char* tocode, const char* fromcode);
size_t iconv(iconv_t cd, char** inbuf, size_t* inbytesleft, char** outbuf, size_t* outbytesleft);
int iconv_close(iconv_t cd);

#ifdef __cplusplus
}
#endif

#endif
