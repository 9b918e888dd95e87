// The rules every stored XML document is read under, before either XML stack
// (libxml2 or the system's DOM component) sees a byte of it. Stored documents
// come from the user's folders, from backup targets and from other programs:
// a prepared one must neither stall the reader nor steer what it reads.
// - No document type declaration: no store is written with one, and a DTD is
//   what brings entities (a few hundred references to one large internal
//   entity stall a reader for minutes) and external subsets.
// - Bounds far above any real store: the largest real documents (an advanced
//   project with a long file list, a long schedule list) stay below a few
//   megabytes, their longest field below a few thousand characters.
// Callable from any thread.
#pragma once

#include <cstddef>
#include <string>

// A file larger than this is refused without being read.
constexpr size_t kStoredXmlMaxBytes = 32u << 20;
// At most this many '<' (every element, end tag, comment counts one).
constexpr size_t kStoredXmlMaxMarkup = 1000000;
// At most this many characters (UTF-8 bytes) between two '<': no text or
// attribute value can be longer.
constexpr size_t kStoredXmlMaxRun = 1u << 20;

enum class StoredXmlVerdict {
  kReadable,
  kUnreadable,    // missing, or cannot be read
  kTooLarge,      // over kStoredXmlMaxBytes
  kDocumentType,  // a document type declaration before the root element
  kBadProlog,     // no root element after the declaration, comments and PIs
  kFieldTooLong,  // over kStoredXmlMaxRun
  kTooManyNodes,  // over kStoredXmlMaxMarkup
};

// The whole file into bytes; kTooLarge (nothing read) over the bound.
StoredXmlVerdict ReadStoredXmlFile(const wchar_t* path, std::string& bytes);

// Checks a document's bytes (UTF-8 or another ASCII-compatible encoding, or
// UTF-16 of either order, told apart by the byte-order mark or the first
// character as XML readers do) against the bounds. With checkProlog the part
// before the root element may hold only the XML declaration, processing
// instructions, comments and white space; any other content, a document type
// declaration above all, is refused. A reader whose parser reports the
// document type itself (libxml2) may leave the prolog to it.
StoredXmlVerdict CheckStoredXml(const void* data, size_t bytes, bool checkProlog);
// The same for a UTF-16 text in memory, prolog included.
StoredXmlVerdict CheckStoredXmlText(const wchar_t* text, size_t chars);
