#include "XmlIo.h"

#include "Files.h"
#include "Paths.h"
#include "Process.h"
#include "StaleSaveSweep.h"
#include "StoredXml.h"

#include <libxml/parser.h>
#include <libxml/xmlIO.h>
#include <libxml/xmlsave.h>

#include <windows.h>
#include <ntsecapi.h>

#include <iconv.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace {

// One iconv pass of inBytes bytes into a zeroed buffer of outBytes bytes. A
// conversion that stops early keeps what was converted before the stop.
bool ConvertWithIconv(const char* to, const char* from, const char* in, size_t inBytes, char* out, size_t outBytes)
{
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1))
    return false;
  char* inCursor = const_cast<char*>(in);
  char* outCursor = out;
  iconv(cd, &inCursor, &inBytes, &outCursor, &outBytes);
  iconv_close(cd);
  return true;
}

int AppendToString(void* context, const char* buffer, int len)
{
  if (len < 0)
    return -1;
  static_cast<std::string*>(context)->append(buffer, static_cast<size_t>(len));
  return len;
}

int CloseOutputString(void*) { return 0; }

// Stored-file writes fail once this many bytes of one file are written.
std::atomic<size_t> g_writeLimit{SIZE_MAX};

// Writes every byte to the open file, each write checked; false at the first
// that fails or falls short (a full disk, a file size limit).
bool WriteAll(HANDLE file, const std::string& bytes)
{
  const size_t limit = g_writeLimit.load();
  size_t done = 0;
  while (done < bytes.size()) {
    size_t chunk = bytes.size() - done;
    if (chunk > (1u << 16))
      chunk = 1u << 16;
    if (done + chunk > limit) {
      chunk = limit > done ? limit - done : 0;
      DWORD written = 0;
      if (chunk > 0)
        WriteFile(file, bytes.data() + done, static_cast<DWORD>(chunk), &written, nullptr);
      SetLastError(ERROR_DISK_FULL);
      return false;
    }
    DWORD written = 0;
    if (!WriteFile(file, bytes.data() + done, static_cast<DWORD>(chunk), &written, nullptr) || written != chunk)
      return false;
    done += chunk;
  }
  return true;
}

// Whether the open file holds exactly bytes: what is on the disk, read back
// through the handle that wrote it, not what the writes answered.
bool HoldsExactly(HANDLE file, const std::string& bytes)
{
  LARGE_INTEGER size;
  if (!GetFileSizeEx(file, &size) || static_cast<unsigned long long>(size.QuadPart) != bytes.size())
    return false;
  LARGE_INTEGER start = {};
  if (!SetFilePointerEx(file, start, nullptr, FILE_BEGIN))
    return false;
  std::string chunk(1u << 16, '\0');
  size_t done = 0;
  for (;;) {
    DWORD got = 0;
    if (!ReadFile(file, &chunk[0], static_cast<DWORD>(chunk.size()), &got, nullptr))
      return false;
    if (got == 0)
      break;
    if (done + got > bytes.size() || memcmp(chunk.data(), bytes.data() + done, got) != 0)
      return false;
    done += got;
  }
  return done == bytes.size();
}

// The call below is one of Vista and later: a system before it has no file
// links, and there a file is deleted and renamed by its name.
using SetInformationCall = BOOL(WINAPI*)(HANDLE, FILE_INFO_BY_HANDLE_CLASS, LPVOID, DWORD);

SetInformationCall SetInformationByHandle()
{
  static const SetInformationCall call = [] {
    HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
    return kernel != nullptr ? reinterpret_cast<SetInformationCall>(
                                   reinterpret_cast<void*>(GetProcAddress(kernel, "SetFileInformationByHandle")))
                             : nullptr;
  }();
  return call;
}

// How many names a save draws for its temporary file before it gives up:
// each is taken only by chance or by someone who plants names, and one that
// is taken is passed over at once.
constexpr int kTemporaryNameTries = 16;

std::atomic<SaveNumberSource> g_saveNumbers{nullptr};

// A number no other process can foresee: what tells this save's temporary
// file from every name planted before it.
bool NextSaveNumber(unsigned long long& number)
{
  if (const SaveNumberSource source = g_saveNumbers.load())
    return source(number);
  number = 0;
  return RtlGenRandom(&number, sizeof number) != FALSE;
}

// Makes the save's temporary file beside target, "<target>.<process>-<number>.tmp",
// as a new entry (never one opened over a name that stands, whatever stands
// there: a file, a link, a folder) that no other program may open while the
// save holds it. temp is its path; INVALID_HANDLE_VALUE when none was made.
HANDLE CreateTemporaryFileBeside(const wchar_t* target, std::wstring& temp)
{
  for (int attempt = 0; attempt < kTemporaryNameTries; ++attempt) {
    unsigned long long number = 0;
    if (!NextSaveNumber(number))
      return INVALID_HANDLE_VALUE;
    temp =
        std::wstring(target) + L"." + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(number) + L".tmp";
    SECURITY_ATTRIBUTES security = {sizeof(security), nullptr, FALSE};
    HANDLE file = CreateFileW(temp.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, 0, &security, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE)
      return file;
    // A name that stands (a folder answers "access denied", a file that is
    // being deleted a sharing violation) is passed over; any other error is
    // the folder's, and another name would not mend it.
    const DWORD error = GetLastError();
    if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS && error != ERROR_ACCESS_DENIED &&
        error != ERROR_SHARING_VIOLATION)
      return INVALID_HANDLE_VALUE;
  }
  return INVALID_HANDLE_VALUE;
}

// Marks the open file (opened with delete access) for deletion through its
// handle, wherever its name is now; the file goes when the handle closes.
// false when the system has no such call (and no links either: there the
// file may go by its name).
bool DeleteThroughHandle(HANDLE file)
{
  const SetInformationCall setInformation = SetInformationByHandle();
  if (setInformation == nullptr)
    return false;
  FILE_DISPOSITION_INFO disposition = {TRUE};
  setInformation(file, FileDispositionInfo, &disposition, sizeof disposition);
  return true;
}

// Renames the open temporary file (opened with delete access) onto target,
// replacing what stands under that name, through its handle: the file
// renamed is the one written, whatever a name beside it has become since.
bool PutInPlaceOf(HANDLE file, const std::wstring& temp, const wchar_t* target)
{
  // A read-only file is not replaced, as on Windows itself (Wine would).
  const DWORD attributes = GetFileAttributesW(target);
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
    return false;
  const SetInformationCall setInformation = SetInformationByHandle();
  if (setInformation == nullptr)
    return MoveFileExW(temp.c_str(), target, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != FALSE;
  const size_t nameBytes = wcslen(target) * sizeof(wchar_t);
  std::vector<ULONGLONG> space((sizeof(FILE_RENAME_INFO) + nameBytes) / sizeof(ULONGLONG) + 1);
  auto* rename = reinterpret_cast<FILE_RENAME_INFO*>(space.data());
  rename->ReplaceIfExists = TRUE;
  rename->RootDirectory = nullptr;
  rename->FileNameLength = static_cast<DWORD>(nameBytes);
  memcpy(rename->FileName, target, nameBytes + sizeof(wchar_t));
  return setInformation(file, FileRenameInfo, rename, static_cast<DWORD>(space.size() * sizeof(ULONGLONG))) != FALSE;
}

// The internal-subset report of the parser (its user data is the context).
void RefuseDocumentType(void* userData, const xmlChar*, const xmlChar*, const xmlChar*)
{
  xmlParserCtxtPtr context = static_cast<xmlParserCtxtPtr>(userData);
  *static_cast<bool*>(context->_private) = true;
  xmlStopParser(context);
}

bool AllDigits(const std::wstring& text, size_t from, size_t to)
{
  if (from >= to)
    return false;
  for (size_t i = from; i < to; ++i) {
    if (text[i] < L'0' || text[i] > L'9')
      return false;
  }
  return true;
}

// Whether name (without the temporary suffix) is one that pattern names: the
// name itself, or "*" and an ending.
bool MatchesTarget(const std::wstring& name, const wchar_t* pattern)
{
  if (pattern[0] != L'*')
    return _wcsicmp(name.c_str(), pattern) == 0;
  const size_t ending = wcslen(pattern + 1);
  return name.size() > ending && _wcsicmp(name.c_str() + name.size() - ending, pattern + 1) == 0;
}

// Deletes the entry name of folder when it is a file of its own there. A
// link of that name is left alone: deleting by its name would delete the
// file it leads to (Wine does), wherever that is. The handle that was
// checked is the one deleted through, so the file checked is the file
// deleted.
void DeleteStaleSave(const std::wstring& base, const std::wstring& name)
{
  const SetInformationCall setInformation = SetInformationByHandle();
  if (setInformation == nullptr) {
    DeleteFileW((base + name).c_str());
    return;
  }
  CFileHandle folder(CreateFileW(base.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                 OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  CFileHandle file(CreateFileW((base + name).c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                               nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  if (!folder.IsOpen() || !file.IsOpen())
    return;
  BY_HANDLE_FILE_INFORMATION info;
  if (!GetFileInformationByHandle(file.Get(), &info) || (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
    return;
  if (!IsOwnEntryOf(folder.Get(), file.Get(), name))
    return;
  FILE_DISPOSITION_INFO disposition = {TRUE};
  setInformation(file.Get(), FileDispositionInfo, &disposition, sizeof disposition);
}

}  // namespace

void RemoveStaleSaveFiles(const std::wstring& folder, const wchar_t* targetPattern)
{
  if (folder.empty() || targetPattern == nullptr || targetPattern[0] == L'\0')
    return;
  const std::wstring base = WithTrailingBackslash(folder);
  WIN32_FIND_DATAW entry;
  CFindHandle search(FindFirstFileW((base + targetPattern + L".*-*.tmp").c_str(), &entry));
  if (!search.IsOpen())
    return;
  do {
    if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
      continue;
    // "<target>.<process>-<thread>.tmp", exactly (the search also matches
    // short names and looser forms).
    const std::wstring name = entry.cFileName;
    if (name.size() < 4 || _wcsicmp(name.c_str() + name.size() - 4, L".tmp") != 0)
      continue;
    const size_t end = name.size() - 4;
    const size_t dot = name.find_last_of(L'.', end - 1);
    if (dot == std::wstring::npos || dot == 0)
      continue;
    const size_t dash = name.find(L'-', dot + 1);
    if (dash == std::wstring::npos || dash > end || !AllDigits(name, dot + 1, dash) || !AllDigits(name, dash + 1, end))
      continue;
    if (!MatchesTarget(name.substr(0, dot), targetPattern))
      continue;
    const unsigned long process = wcstoul(name.c_str() + dot + 1, nullptr, 10);
    if (process == GetCurrentProcessId())
      continue;
    if (HasProcessEnded(static_cast<DWORD>(process)))
      DeleteStaleSave(base, name);
  } while (FindNextFileW(search.Get(), &entry));
}

void RemoveStaleSaveFilesBeside(const std::wstring& target)
{
  const size_t slash = target.find_last_of(L'\\');
  if (slash == std::wstring::npos || slash + 1 >= target.size())
    return;
  RemoveStaleSaveFiles(target.substr(0, slash), target.c_str() + slash + 1);
}

void EnsureXmlLibrary()
{
  static std::once_flag once;
  std::call_once(once, [] {
    xmlInitParser();
    std::atexit([] { xmlCleanupParser(); });
  });
}

xmlNodePtr FindChildElement(xmlNodePtr parent, const xmlChar* name)
{
  if (parent == nullptr || name == nullptr)
    return nullptr;
  for (xmlNodePtr child = parent->children; child != nullptr; child = child->next) {
    if (child->type == XML_ELEMENT_NODE && xmlStrcmp(child->name, name) == 0)
      return child;
  }
  return nullptr;
}

xmlChar* Utf16ToUtf8(const wchar_t* text)
{
  if (text == nullptr || text[0] == L'\0')
    return nullptr;
  const size_t n = wcslen(text);
  const size_t outBytes = 6 * n + 1;
  xmlChar* out = static_cast<xmlChar*>(xmlMalloc(outBytes));
  if (out == nullptr)
    return nullptr;
  memset(out, 0, outBytes);
  // One byte stays zero whatever iconv writes, so the text is terminated.
  if (!ConvertWithIconv("UTF-8", "UTF-16LE", reinterpret_cast<const char*>(text), 2 * n, reinterpret_cast<char*>(out),
                        outBytes - 1)) {
    xmlFree(out);
    return nullptr;
  }
  return out;
}

wchar_t* Utf8ToUtf16(const xmlChar* text)
{
  if (text == nullptr)
    return nullptr;
  const int n = xmlStrlen(text);
  if (n <= 0)
    return nullptr;
  const size_t chars = 2 * static_cast<size_t>(n) + 1;
  wchar_t* out = new wchar_t[chars];
  memset(out, 0, chars * sizeof(wchar_t));
  // The last character stays zero: iconv is offered one character less.
  if (!ConvertWithIconv("UTF-16LE", "UTF-8", reinterpret_cast<const char*>(text), static_cast<size_t>(n),
                        reinterpret_cast<char*>(out), (chars - 1) * sizeof(wchar_t))) {
    delete[] out;
    return nullptr;
  }
  return out;
}

std::wstring Utf8ToWideString(const xmlChar* text)
{
  wchar_t* wide = Utf8ToUtf16(text);
  if (wide == nullptr)
    return std::wstring();
  std::wstring result(wide);
  delete[] wide;
  return result;
}

std::string WideToUtf8String(const wchar_t* text)
{
  xmlChar* utf8 = Utf16ToUtf8(text);
  if (utf8 == nullptr)
    return std::string();
  std::string result(reinterpret_cast<const char*>(utf8));
  xmlFree(utf8);
  return result;
}

std::wstring XmlNodeText(xmlNodePtr node)
{
  if (node == nullptr)
    return std::wstring();
  xmlChar* content = xmlNodeGetContent(node);
  std::wstring text = Utf8ToWideString(content);
  if (content != nullptr)
    xmlFree(content);
  return text;
}

bool XmlGetAttribute(xmlNodePtr node, const char* name, std::wstring& value)
{
  if (node == nullptr)
    return false;
  xmlChar* prop = xmlGetProp(node, BAD_CAST name);
  if (prop == nullptr)
    return false;
  value = Utf8ToWideString(prop);
  xmlFree(prop);
  return true;
}

int WriteStoredFile(const wchar_t* path, const std::string& bytes)
{
  if (path == nullptr || path[0] == L'\0' || bytes.empty())
    return 0;
  RemoveStaleSaveFilesBesideSoon(path);
  std::wstring temp;
  CFileHandle file(CreateTemporaryFileBeside(path, temp));
  if (!file.IsOpen())
    return 0;
  // Some writers answer success for a write the disk did not take: the file
  // replaces the old one only when it reads back whole.
  const bool written = WriteAll(file.Get(), bytes) && FlushFileBuffers(file.Get()) && HoldsExactly(file.Get(), bytes);
  if (written && PutInPlaceOf(file.Get(), temp, path))
    return 1;
  if (!DeleteThroughHandle(file.Get())) {
    file.Close();
    DeleteFileW(temp.c_str());
  }
  return 0;
}

void SetStoredWriteLimit(size_t bytes) { g_writeLimit.store(bytes); }

void SetSaveNumberSource(SaveNumberSource source) { g_saveNumbers.store(source); }

int SaveXmlFile(const wchar_t* path, xmlDocPtr document)
{
  if (document == nullptr)
    return 0;
  EnsureXmlLibrary();
  xmlChar* memory = nullptr;
  int size = 0;
  xmlDocDumpMemory(document, &memory, &size);
  if (memory == nullptr)
    return 0;
  const std::string bytes(reinterpret_cast<const char*>(memory), size > 0 ? static_cast<size_t>(size) : 0);
  xmlFree(memory);
  if (bytes.empty() || !WriteStoredFile(path, bytes))
    return 0;
  return static_cast<int>(bytes.size());
}

int SaveXmlFile(const wchar_t* path, xmlDocPtr document, const char*) { return SaveXmlFile(path, document); }

int SaveXmlFileEncoded(const wchar_t* path, xmlDocPtr document, const char* encoding)
{
  if (document == nullptr)
    return 0;
  EnsureXmlLibrary();
  xmlCharEncodingHandlerPtr handler = nullptr;
  if (encoding != nullptr) {
    handler = xmlFindCharEncodingHandler(encoding);
    if (handler == nullptr)
      return 0;
  }
  std::string bytes;
  xmlOutputBufferPtr out = xmlOutputBufferCreateIO(AppendToString, CloseOutputString, &bytes, handler);
  if (out == nullptr)
    return 0;
  // xmlSaveFileTo closes the buffer and answers -1 when any write failed.
  if (xmlSaveFileTo(out, document, encoding) < 0)
    return 0;
  return WriteStoredFile(path, bytes);
}

int XmlReadCallback(void* context, char* buffer, int count)
{
  FILE* stream = static_cast<FILE*>(context);
  if (stream == nullptr || count <= 0)
    return 0;
  return static_cast<int>(fread(buffer, 1, static_cast<size_t>(count), stream));
}

int XmlCloseCallback(void* context)
{
  FILE* stream = static_cast<FILE*>(context);
  return stream != nullptr ? fclose(stream) : 0;
}

xmlDocPtr LoadXmlFile(const wchar_t* path, const char* encoding, int options, bool* notReadNow)
{
  EnsureXmlLibrary();
  if (notReadNow != nullptr)
    *notReadNow = false;
  std::string bytes;
  unsigned long error = 0;
  const StoredXmlVerdict read = ReadCheckedStoredXmlFile(path, false, bytes, &error);
  if (read == StoredXmlVerdict::kUnreadable && notReadNow != nullptr)
    *notReadNow = error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND;
  if (read != StoredXmlVerdict::kReadable)
    return nullptr;
  xmlParserCtxtPtr context = xmlNewParserCtxt();
  if (context == nullptr || context->sax == nullptr) {
    if (context != nullptr)
      xmlFreeParserCtxt(context);
    return nullptr;
  }
  // The parser reports a document type declaration before it reads a byte of
  // its internal subset: the parse ends there, whatever the options.
  bool documentType = false;
  context->_private = &documentType;
  context->sax->internalSubset = RefuseDocumentType;
  // A store is a local file: never fetch an external entity or DTD for it;
  // a damaged one is not reported (readers take what they can).
  CXmlDoc document(xmlCtxtReadMemory(context, bytes.data(), static_cast<int>(bytes.size()), nullptr, encoding,
                                     options | XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
  xmlFreeParserCtxt(context);
  // What a recovering parse kept of a document type is not read either.
  return documentType ? nullptr : document.Detach();
}

CXmlDoc LoadXmlDocument(const wchar_t* path, xmlNodePtr& root, bool* notReadNow)
{
  if (path != nullptr && path[0] != L'\0')
    RemoveStaleSaveFilesBeside(path);
  CXmlDoc document(LoadXmlFile(path, nullptr, 0, notReadNow));
  root = document ? xmlDocGetRootElement(document.Get()) : nullptr;
  if (root == nullptr)
    document.Close();
  return document;
}
