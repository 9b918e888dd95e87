// The rules every stored XML document is read under, before either XML stack
// (libxml2 or the system's DOM component) sees a byte of it. Stored documents
// come from the user's folders, from backup targets and from other programs:
// a prepared one must neither stall the reader nor steer what it reads.
// - No document type declaration: no store is written with one, and a DTD is
//   what brings entities (a few hundred references to one large internal
//   entity stall a reader for minutes) and external subsets.
// - One encoding: the one the byte-order mark or the first bytes show, which
//   the declaration, when it names one, must name too. A document that
//   declares another is refused: its parser would switch to it and read
//   other characters than the ones checked here.
// - Bounds far above any real store, counted in characters of that encoding:
//   the largest real documents (an advanced project with a long file list, a
//   schedule list of 20,000 schedules) stay below a few megabytes, nearly all
//   of it in attributes; their longest field is below a few thousand
//   characters and their elements have at most three attributes.
// Callable from any thread.
#pragma once

#include <cstddef>
#include <string>

// A file larger than this is refused without being read.
constexpr size_t kStoredXmlMaxBytes = 32u << 20;
// At most this many '<' (every element, end tag, comment counts one).
constexpr size_t kStoredXmlMaxMarkup = 1000000;
// At most this many characters in the text an element holds before its first
// child element, between two of them or after the last, however comments,
// CDATA sections, processing instructions or character references split it;
// and in one tag, its names and attribute values together. No text or
// attribute value can be longer.
constexpr size_t kStoredXmlMaxRun = 1u << 20;
// At most this many characters of text (and of comments, CDATA sections and
// processing instructions) in the whole document, so that no element's text
// with all its descendants' can be longer either.
constexpr size_t kStoredXmlMaxText = 4u << 20;
// At most this many attributes in one tag (a parser checks each new one
// against those before it).
constexpr size_t kStoredXmlMaxAttributes = 256;

enum class StoredXmlVerdict {
  kReadable,
  kUnreadable,         // missing, or cannot be read
  kTooLarge,           // over kStoredXmlMaxBytes
  kDocumentType,       // a document type declaration before the root element
  kBadProlog,          // no root element after the declaration, comments and PIs;
                       // or an encoding the first bytes and the declaration disagree on
  kFieldTooLong,       // over kStoredXmlMaxRun
  kTooManyNodes,       // over kStoredXmlMaxMarkup
  kTooManyAttributes,  // over kStoredXmlMaxAttributes
};

// The whole file into bytes; kTooLarge (nothing read) over the bound. With
// kUnreadable, *error (when given) is the system's error: ERROR_FILE_NOT_FOUND
// or ERROR_PATH_NOT_FOUND for a file that is not there, another (a sharing
// violation, a lock, a read error) for one that cannot be read now.
StoredXmlVerdict ReadStoredXmlFile(const wchar_t* path, std::string& bytes, unsigned long* error = nullptr);
// The file read and checked as CheckStoredXml checks it, with the same
// verdict, but read only as far as the check needs: a file refused by a bound
// is refused as soon as the check meets it, without the rest being read. With
// kReadable, bytes holds the whole file; otherwise it is empty. kUnreadable
// and *error as ReadStoredXmlFile; a file whose length changes while it is
// read is one that cannot be read now (ERROR_READ_FAULT).
StoredXmlVerdict ReadCheckedStoredXmlFile(const wchar_t* path, bool checkProlog, std::string& bytes,
                                          unsigned long* error = nullptr);

// Checks a document's bytes (UTF-8 or another ASCII-compatible encoding, or
// UTF-16 of either order, told apart by the byte-order mark or the first
// character as XML readers do, and agreeing with the declared encoding)
// against the bounds. The first character is '<' or white space. With checkProlog the part
// before the root element may hold only the XML declaration, processing
// instructions, comments and white space; any other content, a document type
// declaration above all, is refused. A reader whose parser reports the
// document type itself (libxml2) may leave the prolog to it.
StoredXmlVerdict CheckStoredXml(const void* data, size_t bytes, bool checkProlog);
// The same for a UTF-16 text in memory, prolog included; a declaration may
// name only UTF-16.
StoredXmlVerdict CheckStoredXmlText(const wchar_t* text, size_t chars);
