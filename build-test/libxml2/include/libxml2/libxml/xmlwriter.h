/*
 * Summary: text writing API for XML
 * Description: text writing API for XML
 *
 * Copy: See Copyright for the status of this software.
 *
 * Author: Alfred Mickautsch <alfred@mickautsch.de>
 */

#ifndef __XML_XMLWRITER_H__
#define __XML_XMLWRITER_H__

#include <libxml/xmlversion.h>

#ifdef LIBXML_WRITER_ENABLED

#include <stdarg.h>
#include <libxml/xmlIO.h>
#include <libxml/list.h>
#include <libxml/xmlstring.h>

#ifdef __cplusplus
extern "C" {
#endif

    /* Opaque handle: the struct body is not declared here, so callers reach the writer's state
       only through these functions. Internally the writer keeps a stack of open constructs, and
       each Start call pushes an entry that the matching End call pops. A call that does not fit
       the innermost open construct is refused with -1. Otherwise the int functions return a count
       of bytes written, which can be 0 because output is buffered, so callers should test for a
       negative value and not for zero. */
    typedef struct _xmlTextWriter xmlTextWriter;
    typedef xmlTextWriter *xmlTextWriterPtr;

/*
 * Constructors & Destructor
 */
    XMLPUBFUN xmlTextWriterPtr XMLCALL
        xmlNewTextWriter(xmlOutputBufferPtr out);
    /* The writer opens and owns the output for uri, and returns NULL if it cannot be opened. The
       compression level matters only when zlib support is built in. LIBXML_ZLIB_ENABLED is
       switched off in xmlversion.h, so with this configuration the file is written uncompressed. */
    XMLPUBFUN xmlTextWriterPtr XMLCALL
        xmlNewTextWriterFilename(const char *uri, int compression);
    /* Output is appended to buf, which stays the caller's to free after the writer is gone. Flush
       or free the writer before reading buf, otherwise the tail of the document may still be held
       in the writer's own output buffer. The compression argument has no effect on a memory
       target. */
    XMLPUBFUN xmlTextWriterPtr XMLCALL
        xmlNewTextWriterMemory(xmlBufferPtr buf, int compression);
    /* Serialized text is fed to ctxt as push-parser chunks instead of going to a file or buffer.
       If the call succeeds, the writer takes over ctxt and frees it together with itself, so the
       caller must not free it again. */
    XMLPUBFUN xmlTextWriterPtr XMLCALL
        xmlNewTextWriterPushParser(xmlParserCtxtPtr ctxt, int compression);
    /* Builds a tree by writing text into an internal push parser. If doc is not NULL, *doc
       receives the new document at once, but its content is complete only after the writing has
       been ended and flushed. That document outlives the writer and must be released by the caller
       with xmlFreeDoc. */
    XMLPUBFUN xmlTextWriterPtr XMLCALL
        xmlNewTextWriterDoc(xmlDocPtr * doc, int compression);
    /* Works like xmlNewTextWriterDoc, but the parsed output is attached to an existing document,
       under node. Both doc and node remain the caller's property and must stay alive as long as
       the writer is in use. */
    XMLPUBFUN xmlTextWriterPtr XMLCALL
        xmlNewTextWriterTree(xmlDocPtr doc, xmlNodePtr node,
                             int compression);
    /* Closes the output, which pushes out buffered bytes, and then releases the writer's stacks.
       It does not write end tags for constructs that are still open, so call
       xmlTextWriterEndDocument first when a well-formed document is needed. A NULL writer is
       accepted and ignored. */
    XMLPUBFUN void XMLCALL xmlFreeTextWriter(xmlTextWriterPtr writer);

/*
 * Functions
 */


/*
 * Document
 */
    XMLPUBFUN int XMLCALL
        xmlTextWriterStartDocument(xmlTextWriterPtr writer,
                                   const char *version,
                                   const char *encoding,
                                   const char *standalone);
    /* Unwinds the stack from the innermost construct outwards, writing the right terminator for
       each, and then flushes. With <a><b> still open, it closes b before a, so a caller can finish
       a document without matching each Start call by hand. */
    XMLPUBFUN int XMLCALL xmlTextWriterEndDocument(xmlTextWriterPtr
                                                   writer);

/*
 * Comments
 */
    XMLPUBFUN int XMLCALL xmlTextWriterStartComment(xmlTextWriterPtr
                                                    writer);
    /* Valid only while a comment is the innermost open construct; otherwise it returns -1. It
       writes the closing --> and pops the entry, after which the enclosing element can take more
       content. */
    XMLPUBFUN int XMLCALL xmlTextWriterEndComment(xmlTextWriterPtr writer);
    /* In LIBXML_ATTR_FORMAT(2,3) the numbers are 1-based parameter positions: format is the second
       parameter and the variable arguments start at the third. GCC then checks the arguments as it
       does for printf. The numbers must be changed along with the parameter list, or the wrong
       argument will be treated as the format. */
    XMLPUBFUN int XMLCALL
        xmlTextWriterWriteFormatComment(xmlTextWriterPtr writer,
                                        const char *format, ...)
					LIBXML_ATTR_FORMAT(2,3);
    /* The variant that does the formatting work: it expands the text into a temporary buffer and
       passes it to xmlTextWriterWriteComment. The 0 in LIBXML_ATTR_FORMAT(2,0) says that there are
       no variable arguments to check, as a va_list cannot be inspected at compile time; only the
       format string itself is checked. */
    XMLPUBFUN int XMLCALL
        xmlTextWriterWriteVFormatComment(xmlTextWriterPtr writer,
                                         const char *format,
                                         va_list argptr)
					 LIBXML_ATTR_FORMAT(2,0);
    /* Runs start, string and end in one call. Comment text is not entity-escaped, since XML
       recognizes no entities there, so the caller must keep "--" out of content. */
    XMLPUBFUN int XMLCALL xmlTextWriterWriteComment(xmlTextWriterPtr
                                                    writer,
                                                    const xmlChar *
                                                    content);

/*
 * Elements
 */
    XMLPUBFUN int XMLCALL
        xmlTextWriterStartElement(xmlTextWriterPtr writer,
                                  const xmlChar * name);
    /* Joins prefix and name into a qualified name, so prefix "p" and name "a" open <p:a. A
       non-NULL namespaceURI is queued as an xmlns:p declaration, or as plain xmlns when prefix is
       NULL, and is written out when the start tag is closed. Until then the tag stays open, so
       attributes can still be added. */
    XMLPUBFUN int XMLCALL xmlTextWriterStartElementNS(xmlTextWriterPtr
                                                      writer,
                                                      const xmlChar *
                                                      prefix,
                                                      const xmlChar * name,
                                                      const xmlChar *
                                                      namespaceURI);
    /* The form of the end tag depends on what was written since the start. If the start tag is
       still open, it is completed as <a/>; once content has been written, the result is </a>. An
       attribute left open is closed first. */
    XMLPUBFUN int XMLCALL xmlTextWriterEndElement(xmlTextWriterPtr writer);
    /* Differs from xmlTextWriterEndElement only for an element without content: it closes the
       start tag and writes a separate end tag, giving <a></a> instead of <a/>. This is useful for
       consumers, such as HTML browsers, that treat the two forms differently. */
    XMLPUBFUN int XMLCALL xmlTextWriterFullEndElement(xmlTextWriterPtr
                                                      writer);

/*
 * Elements conveniency functions
 */
    XMLPUBFUN int XMLCALL
        xmlTextWriterWriteFormatElement(xmlTextWriterPtr writer,
                                        const xmlChar * name,
                                        const char *format, ...)
					LIBXML_ATTR_FORMAT(3,4);
    /* The expanded text goes through xmlTextWriterWriteElement, so it is escaped as element
       content after formatting. Markup characters that come from the format string are escaped as
       well as those from the arguments. */
    XMLPUBFUN int XMLCALL
        xmlTextWriterWriteVFormatElement(xmlTextWriterPtr writer,
                                         const xmlChar * name,
                                         const char *format,
                                         va_list argptr)
					 LIBXML_ATTR_FORMAT(3,0);
    /* Opens the element, writes the escaped content and closes it. A NULL content skips the text
       step and yields an empty element such as <a/>. Attributes cannot be added this way, because
       the element is already closed on return; use the separate Start and End calls for that. */
    XMLPUBFUN int XMLCALL xmlTextWriterWriteElement(xmlTextWriterPtr
                                                    writer,
                                                    const xmlChar * name,
                                                    const xmlChar *
                                                    content);
    /* The three name parameters push the format to position 5 and its arguments to position 6,
       hence LIBXML_ATTR_FORMAT(5,6). */
    XMLPUBFUN int XMLCALL
        xmlTextWriterWriteFormatElementNS(xmlTextWriterPtr writer,
                                          const xmlChar * prefix,
                                          const xmlChar * name,
                                          const xmlChar * namespaceURI,
                                          const char *format, ...)
					  LIBXML_ATTR_FORMAT(5,6);
    XMLPUBFUN int XMLCALL
        xmlTextWriterWriteVFormatElementNS(xmlTextWriterPtr writer,
                                           const xmlChar * prefix,
                                           const xmlChar * name,
                                           const xmlChar * namespaceURI,
                                           const char *format,
                                           va_list argptr)
					   LIBXML_ATTR_FORMAT(5,0);
    /* Combines xmlTextWriterStartElementNS, xmlTextWriterWriteString and xmlTextWriterEndElement.
       Note the order of the strings: prefix comes before name, and the namespace URI after it. All
       of them have the same type, so the compiler will not notice a swap. */
    XMLPUBFUN int XMLCALL xmlTextWriterWriteElementNS(xmlTextWriterPtr
                                                      writer,
                                                      const xmlChar *
                                                      prefix,
                                                      const xmlChar * name,
                                                      const xmlChar *
                                                      namespaceURI,
                                                      const xmlChar *
                                                      content);

/*
 * Text
 */
    XMLPUBFUN int XMLCALL
        xmlTextWriterWriteFormatRaw(xmlTextWriterPtr writer,
                                    const char *format, ...)
				    LIBXML_ATTR_FORMAT(2,3);
    /* The formatted result is passed on as raw text, so any value inserted through the arguments
       must already be valid markup or be escaped by the caller. */
    XMLPUBFUN int XMLCALL
        xmlTextWriterWriteVFormatRaw(xmlTextWriterPtr writer,
                                     const char *format, va_list argptr)
				     LIBXML_ATTR_FORMAT(2,0);
    /* Writes exactly len bytes of content without escaping, so the data need not be
       NUL-terminated. A negative len or a NULL content gives -1. A pending start tag is closed
       first, so that the bytes land in the element's content and not inside its tag. */
    XMLPUBFUN int XMLCALL
        xmlTextWriterWriteRawLen(xmlTextWriterPtr writer,
                                 const xmlChar * content, int len);
    /* Takes the length from the terminating NUL and otherwise behaves as xmlTextWriterWriteRawLen.
       A "<" stays "<" here, whereas xmlTextWriterWriteString would write &lt; in element content. */
    XMLPUBFUN int XMLCALL
        xmlTextWriterWriteRaw(xmlTextWriterPtr writer,
                              const xmlChar * content);
    /* Formats first and escapes afterwards, so an argument holding "a<b" reaches element content
       as a&lt;b. */
    XMLPUBFUN int XMLCALL xmlTextWriterWriteFormatString(xmlTextWriterPtr
                                                         writer,
                                                         const char
                                                         *format, ...)
							 LIBXML_ATTR_FORMAT(2,3);
    XMLPUBFUN int XMLCALL xmlTextWriterWriteVFormatString(xmlTextWriterPtr
                                                          writer,
                                                          const char
                                                          *format,
                                                          va_list argptr)
							  LIBXML_ATTR_FORMAT(2,0);
    /* Escaping follows the innermost open construct. Element text has its markup characters
       replaced, an attribute value gets attribute escaping including quotes, and text in
       constructs such as comments and CDATA sections goes out unchanged. The first string after a
       start tag also closes that tag, after which attributes are refused. */
    XMLPUBFUN int XMLCALL xmlTextWriterWriteString(xmlTextWriterPtr writer,
                                                   const xmlChar *
                                                   content);
    /* Encodes len bytes beginning at data + start, so the caller must guarantee that start + len
       stays within the data. Negative values and NULL data give -1. The three bytes "Man" with
       start 0 and len 3 become TWFu. Longer output is broken into lines. */
    XMLPUBFUN int XMLCALL xmlTextWriterWriteBase64(xmlTextWriterPtr writer,
                                                   const char *data,
                                                   int start, int len);
    /* Uses the same start and len window as xmlTextWriterWriteBase64, but writes two hexadecimal
       digits per byte, so the bytes 0x01 0xAB become 01AB. */
    XMLPUBFUN int XMLCALL xmlTextWriterWriteBinHex(xmlTextWriterPtr writer,
                                                   const char *data,
                                                   int start, int len);

/*
 * Attributes
 */
    XMLPUBFUN int XMLCALL
        xmlTextWriterStartAttribute(xmlTextWriterPtr writer,
                                    const xmlChar * name);
    /* Accepted only while the element's start tag is still open, that is, before any text or
       child. A non-NULL namespaceURI queues a declaration for prefix alongside those of the
       element. Repeating the same prefix and URI adds no second declaration, but binding the
       prefix to a different URI within one tag returns -1. */
    XMLPUBFUN int XMLCALL xmlTextWriterStartAttributeNS(xmlTextWriterPtr
                                                        writer,
                                                        const xmlChar *
                                                        prefix,
                                                        const xmlChar *
                                                        name,
                                                        const xmlChar *
                                                        namespaceURI);
    /* Writes the closing quote and returns to the open start tag, so another attribute may follow.
       An explicit call is often optional, because starting the next attribute or ending the
       element closes a pending attribute too. */
    XMLPUBFUN int XMLCALL xmlTextWriterEndAttribute(xmlTextWriterPtr
                                                    writer);

/*
 * Attributes conveniency functions
 */
    XMLPUBFUN int XMLCALL
        xmlTextWriterWriteFormatAttribute(xmlTextWriterPtr writer,
                                          const xmlChar * name,
                                          const char *format, ...)
					  LIBXML_ATTR_FORMAT(3,4);
    /* Expands the format before calling xmlTextWriterWriteAttribute, so quotes in the result are
       escaped and cannot end the attribute value early. */
    XMLPUBFUN int XMLCALL
        xmlTextWriterWriteVFormatAttribute(xmlTextWriterPtr writer,
                                           const xmlChar * name,
                                           const char *format,
                                           va_list argptr)
					   LIBXML_ATTR_FORMAT(3,0);
    /* Must come after the element is started and before its first content. Calling it after
       xmlTextWriterWriteString on the same element returns -1, since the start tag has by then
       been closed. */
    XMLPUBFUN int XMLCALL xmlTextWriterWriteAttribute(xmlTextWriterPtr
                                                      writer,
                                                      const xmlChar * name,
                                                      const xmlChar *
                                                      content);
    XMLPUBFUN int XMLCALL
        xmlTextWriterWriteFormatAttributeNS(xmlTextWriterPtr writer,
                                            const xmlChar * prefix,
                                            const xmlChar * name,
                                            const xmlChar * namespaceURI,
                                            const char *format, ...)
					    LIBXML_ATTR_FORMAT(5,6);
    XMLPUBFUN int XMLCALL
        xmlTextWriterWriteVFormatAttributeNS(xmlTextWriterPtr writer,
                                             const xmlChar * prefix,
                                             const xmlChar * name,
                                             const xmlChar * namespaceURI,
                                             const char *format,
                                             va_list argptr)
					     LIBXML_ATTR_FORMAT(5,0);
    /* Follows the parameter order of xmlTextWriterWriteElementNS. The namespace declaration is
       written when the start tag closes, so it appears after the attributes in the output; XML
       gives no meaning to that order. */
    XMLPUBFUN int XMLCALL xmlTextWriterWriteAttributeNS(xmlTextWriterPtr
                                                        writer,
                                                        const xmlChar *
                                                        prefix,
                                                        const xmlChar *
                                                        name,
                                                        const xmlChar *
                                                        namespaceURI,
                                                        const xmlChar *
                                                        content);

/*
 * PI's
 */
    XMLPUBFUN int XMLCALL
        xmlTextWriterStartPI(xmlTextWriterPtr writer,
                             const xmlChar * target);
    /* Writes ?> and pops the entry. It fails with -1 when a processing instruction is not the
       innermost open construct. */
    XMLPUBFUN int XMLCALL xmlTextWriterEndPI(xmlTextWriterPtr writer);

/*
 * PI conveniency functions
 */
    XMLPUBFUN int XMLCALL
        xmlTextWriterWriteFormatPI(xmlTextWriterPtr writer,
                                   const xmlChar * target,
                                   const char *format, ...)
				   LIBXML_ATTR_FORMAT(3,4);
    XMLPUBFUN int XMLCALL
        xmlTextWriterWriteVFormatPI(xmlTextWriterPtr writer,
                                    const xmlChar * target,
                                    const char *format, va_list argptr)
				    LIBXML_ATTR_FORMAT(3,0);
    /* A NULL content produces an instruction with only its target, such as <?t?>; otherwise a
       space separates target and content. The target "xml" is refused in any letter case, because
       XML reserves it; the XML declaration comes from xmlTextWriterStartDocument. Content is not
       escaped and must not contain "?>". */
    XMLPUBFUN int XMLCALL
        xmlTextWriterWritePI(xmlTextWriterPtr writer,
                             const xmlChar * target,
                             const xmlChar * content);

/**
 * xmlTextWriterWriteProcessingInstruction:
 *
 * This macro maps to xmlTextWriterWritePI
 */
#define xmlTextWriterWriteProcessingInstruction xmlTextWriterWritePI

/*
 * CDATA
 */
    XMLPUBFUN int XMLCALL xmlTextWriterStartCDATA(xmlTextWriterPtr writer);
    /* Writes ]]> and returns to the enclosing construct. CDATA sections do not nest, so this must
       be called before another one is started. */
    XMLPUBFUN int XMLCALL xmlTextWriterEndCDATA(xmlTextWriterPtr writer);

/*
 * CDATA conveniency functions
 */
    XMLPUBFUN int XMLCALL
        xmlTextWriterWriteFormatCDATA(xmlTextWriterPtr writer,
                                      const char *format, ...)
				      LIBXML_ATTR_FORMAT(2,3);
    XMLPUBFUN int XMLCALL
        xmlTextWriterWriteVFormatCDATA(xmlTextWriterPtr writer,
                                       const char *format, va_list argptr)
				       LIBXML_ATTR_FORMAT(2,0);
    /* Content goes out unescaped between the section markers, so "a<b" stays as it is. The
       sequence "]]>" would end the section early and has to be split by the caller beforehand. */
    XMLPUBFUN int XMLCALL
        xmlTextWriterWriteCDATA(xmlTextWriterPtr writer,
                                const xmlChar * content);

/*
 * DTD
 */
    XMLPUBFUN int XMLCALL
        xmlTextWriterStartDTD(xmlTextWriterPtr writer,
                              const xmlChar * name,
                              const xmlChar * pubid,
                              const xmlChar * sysid);
    /* Closes any element, attribute list or entity declaration still open inside the DTD, then
       writes "]" if an internal subset was begun, and finally ">". Call it before starting the
       root element. */
    XMLPUBFUN int XMLCALL xmlTextWriterEndDTD(xmlTextWriterPtr writer);

/*
 * DTD conveniency functions
 */
    XMLPUBFUN int XMLCALL
        xmlTextWriterWriteFormatDTD(xmlTextWriterPtr writer,
                                    const xmlChar * name,
                                    const xmlChar * pubid,
                                    const xmlChar * sysid,
                                    const char *format, ...)
				    LIBXML_ATTR_FORMAT(5,6);
    /* The format supplies the internal subset, while name, pubid and sysid are passed through
       unformatted. */
    XMLPUBFUN int XMLCALL
        xmlTextWriterWriteVFormatDTD(xmlTextWriterPtr writer,
                                     const xmlChar * name,
                                     const xmlChar * pubid,
                                     const xmlChar * sysid,
                                     const char *format, va_list argptr)
				     LIBXML_ATTR_FORMAT(5,0);
    /* The subset is written as it stands between [ and ], and NULL leaves out the brackets
       altogether. A pubid needs a sysid with it, as XML does not allow a public identifier alone
       in a DOCTYPE; passing only pubid returns -1. */
    XMLPUBFUN int XMLCALL
        xmlTextWriterWriteDTD(xmlTextWriterPtr writer,
                              const xmlChar * name,
                              const xmlChar * pubid,
                              const xmlChar * sysid,
                              const xmlChar * subset);

/**
 * xmlTextWriterWriteDocType:
 *
 * this macro maps to xmlTextWriterWriteDTD
 */
#define xmlTextWriterWriteDocType xmlTextWriterWriteDTD

/*
 * DTD element definition
 */
    XMLPUBFUN int XMLCALL
        xmlTextWriterStartDTDElement(xmlTextWriterPtr writer,
                                     const xmlChar * name);
    /* Ends the single <!ELEMENT declaration and leaves the DTD open for further declarations;
       xmlTextWriterEndDTD is still required. */
    XMLPUBFUN int XMLCALL xmlTextWriterEndDTDElement(xmlTextWriterPtr
                                                     writer);

/*
 * DTD element definition conveniency functions
 */
    XMLPUBFUN int XMLCALL
        xmlTextWriterWriteFormatDTDElement(xmlTextWriterPtr writer,
                                           const xmlChar * name,
                                           const char *format, ...)
					   LIBXML_ATTR_FORMAT(3,4);
    XMLPUBFUN int XMLCALL
        xmlTextWriterWriteVFormatDTDElement(xmlTextWriterPtr writer,
                                            const xmlChar * name,
                                            const char *format,
                                            va_list argptr)
					    LIBXML_ATTR_FORMAT(3,0);
    /* Requires an open DTD. The first declaration in it also writes the "[" that begins the
       internal subset. Name "a" with content "(b, c)" gives <!ELEMENT a (b, c)>, so content must
       be a complete content model in DTD syntax. */
    XMLPUBFUN int XMLCALL xmlTextWriterWriteDTDElement(xmlTextWriterPtr
                                                       writer,
                                                       const xmlChar *
                                                       name,
                                                       const xmlChar *
                                                       content);

/*
 * DTD attribute list definition
 */
    XMLPUBFUN int XMLCALL
        xmlTextWriterStartDTDAttlist(xmlTextWriterPtr writer,
                                     const xmlChar * name);
    /* Closes only the attribute list declaration, in the same way as xmlTextWriterEndDTDElement
       does for an element declaration. */
    XMLPUBFUN int XMLCALL xmlTextWriterEndDTDAttlist(xmlTextWriterPtr
                                                     writer);

/*
 * DTD attribute list definition conveniency functions
 */
    XMLPUBFUN int XMLCALL
        xmlTextWriterWriteFormatDTDAttlist(xmlTextWriterPtr writer,
                                           const xmlChar * name,
                                           const char *format, ...)
					   LIBXML_ATTR_FORMAT(3,4);
    XMLPUBFUN int XMLCALL
        xmlTextWriterWriteVFormatDTDAttlist(xmlTextWriterPtr writer,
                                            const xmlChar * name,
                                            const char *format,
                                            va_list argptr)
					    LIBXML_ATTR_FORMAT(3,0);
    /* Here name is the element that owns the attributes, and content holds the definitions in DTD
       syntax. Name "a" with content "id ID #REQUIRED" gives <!ATTLIST a id ID #REQUIRED>. */
    XMLPUBFUN int XMLCALL xmlTextWriterWriteDTDAttlist(xmlTextWriterPtr
                                                       writer,
                                                       const xmlChar *
                                                       name,
                                                       const xmlChar *
                                                       content);

/*
 * DTD entity definition
 */
    XMLPUBFUN int XMLCALL
        xmlTextWriterStartDTDEntity(xmlTextWriterPtr writer,
                                    int pe, const xmlChar * name);
    /* Adds the closing quote if a literal value was begun, then writes ">". An external entity has
       no such literal, so only the ">" is added for it. */
    XMLPUBFUN int XMLCALL xmlTextWriterEndDTDEntity(xmlTextWriterPtr
                                                    writer);

/*
 * DTD entity definition conveniency functions
 */
    XMLPUBFUN int XMLCALL
        xmlTextWriterWriteFormatDTDInternalEntity(xmlTextWriterPtr writer,
                                                  int pe,
                                                  const xmlChar * name,
                                                  const char *format, ...)
						  LIBXML_ATTR_FORMAT(4,5);
    /* The pe flag precedes the name, which puts the format in position 4. The expanded text
       becomes the quoted replacement value of the entity. */
    XMLPUBFUN int XMLCALL
        xmlTextWriterWriteVFormatDTDInternalEntity(xmlTextWriterPtr writer,
                                                   int pe,
                                                   const xmlChar * name,
                                                   const char *format,
                                                   va_list argptr)
						   LIBXML_ATTR_FORMAT(4,0);
    /* A zero pe declares a general entity, used as &n;, and a non-zero pe a parameter entity, used
       as %n; inside the DTD. Name "n" with content "v" gives <!ENTITY n "v"> for pe 0 and <!ENTITY
       % n "v"> otherwise. */
    XMLPUBFUN int XMLCALL
        xmlTextWriterWriteDTDInternalEntity(xmlTextWriterPtr writer,
                                            int pe,
                                            const xmlChar * name,
                                            const xmlChar * content);
    /* Needs at least a sysid, and pubid may be added to it. A non-NULL ndataid names the notation
       of an unparsed entity; XML permits that only for general entities, so combining it with a
       non-zero pe returns -1. */
    XMLPUBFUN int XMLCALL
        xmlTextWriterWriteDTDExternalEntity(xmlTextWriterPtr writer,
                                            int pe,
                                            const xmlChar * name,
                                            const xmlChar * pubid,
                                            const xmlChar * sysid,
                                            const xmlChar * ndataid);
    /* Writes only the identifier part, PUBLIC or SYSTEM followed by an optional NDATA, so it must
       be called between xmlTextWriterStartDTDEntity and xmlTextWriterEndDTDEntity, before any
       literal value is written. */
    XMLPUBFUN int XMLCALL
        xmlTextWriterWriteDTDExternalEntityContents(xmlTextWriterPtr
                                                    writer,
                                                    const xmlChar * pubid,
                                                    const xmlChar * sysid,
                                                    const xmlChar *
                                                    ndataid);
    /* Chooses the form from its arguments: with both pubid and sysid NULL, content is declared as
       an internal entity. If either identifier is given, the external form is used and content is
       ignored. Passing NULL for all three returns -1. */
    XMLPUBFUN int XMLCALL xmlTextWriterWriteDTDEntity(xmlTextWriterPtr
                                                      writer, int pe,
                                                      const xmlChar * name,
                                                      const xmlChar *
                                                      pubid,
                                                      const xmlChar *
                                                      sysid,
                                                      const xmlChar *
                                                      ndataid,
                                                      const xmlChar *
                                                      content);

/*
 * DTD notation definition
 */
    XMLPUBFUN int XMLCALL
        xmlTextWriterWriteDTDNotation(xmlTextWriterPtr writer,
                                      const xmlChar * name,
                                      const xmlChar * pubid,
                                      const xmlChar * sysid);

/*
 * Indentation
 */
    XMLPUBFUN int XMLCALL
        xmlTextWriterSetIndent(xmlTextWriterPtr writer, int indent);
    /* Sets the text repeated once per nesting level, so two spaces at depth 3 give six. It takes
       effect only when indenting has been turned on with xmlTextWriterSetIndent. The writer keeps
       its own copy of str, and NULL is refused with -1. */
    XMLPUBFUN int XMLCALL
        xmlTextWriterSetIndentString(xmlTextWriterPtr writer,
                                     const xmlChar * str);

    /* Only the single and the double quote are accepted, since XML allows no other attribute
       delimiter; anything else returns -1 and keeps the current setting. Set it before writing
       starts, because a change made while an attribute is open would leave its opening and closing
       quotes different. */
    XMLPUBFUN int XMLCALL
        xmlTextWriterSetQuoteChar(xmlTextWriterPtr writer, xmlChar quotechar);


/*
 * misc
 */
    XMLPUBFUN int XMLCALL xmlTextWriterFlush(xmlTextWriterPtr writer);

#ifdef __cplusplus
}
#endif

#endif /* LIBXML_WRITER_ENABLED */

#endif                          /* __XML_XMLWRITER_H__ */
