// Prepared documents for every XML store of the backup program, and each
// store's own reading of them: the test of the stores' refusals and the
// benchmark that times them share these. A store's document has one field
// (a text or an attribute the store reads back), room for a document type
// declaration before its root and for any number of extra records.
#pragma once

#include "BackupProject.h"
#include "BackupSetFile.h"
#include "CategorySet.h"
#include "FilterStore.h"
#include "ScheduleFile.h"
#include "XmlIo.h"

#include "StoreTestSupport.h"

#include <objbase.h>

#include <algorithm>
#include <chrono>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace store_attacks {

// What the store made of the file it read the way the program reads it.
struct StoreReading {
  bool taken = false;      // the store used the document
  std::wstring field;      // the field as read, when taken
  bool unchanged = true;   // the file itself is as it was
  bool keptAside = false;  // (schedule list) the next save kept a copy of it
  bool otherTaken = true;  // (backup sets) the good file beside it is still read
  double ms = 0;           // the store's reading alone, the file already in place
};

// Runs read() and adds its time to the reading's.
template <typename Read>
auto Timed(StoreReading& reading, Read read)
{
  const auto start = std::chrono::steady_clock::now();
  auto result = read();
  reading.ms += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  return result;
}

struct Store {
  const char* name;
  const char* whatItDoes;  // with a file it refuses
  bool utf16;              // written as the program writes it
  const wchar_t* root;
  // The document around the field, with a declaration type and the records.
  std::wstring (*document)(const std::wstring& doctype, const std::wstring& field, const std::wstring& records);
  const wchar_t* record;  // one extra record
  StoreReading (*read)(TestFolder& folder, const std::string& bytes);
};

inline std::string Encode(const std::wstring& text, bool utf16)
{
  if (utf16)
    return Utf16Bytes(text, true);
  std::string bytes;
  bytes.reserve(text.size());
  for (wchar_t c : text)
    bytes.push_back(static_cast<char>(c < 0x80 ? c : '?'));
  return bytes;
}

inline std::wstring Repeat(const std::wstring& part, size_t count)
{
  std::wstring text;
  text.reserve(part.size() * count);
  for (size_t i = 0; i < count; ++i)
    text += part;
  return text;
}

// The backup set: a ".DUD" file among the history's, beside a good one.
inline std::wstring BackupSetDocument(const std::wstring& doctype, const std::wstring& field,
                                      const std::wstring& records)
{
  return L"<?xml version=\"1.0\"?>\n" + doctype +
         L"<BACKUPSET><BACKUP GUID=\"{11111111-2222-3333-4444-555555555555}\"><PASSWORD/><PROJECTNAME>" + field +
         L"</PROJECTNAME><COMMENT/><SAVETO>E:\\B</SAVETO><TOTALSIZE>1</TOTALSIZE><TOTALFILENUM>1</TOTALFILENUM>"
         L"<BACKUPTYPE>0</BACKUPTYPE><BACKUPPROJECT>0</BACKUPPROJECT><SAVEINHD>0</SAVEINHD><BACKUPTIME>0</BACKUPTIME>"
         L"<DestDUDFile/><DriveInfo/></BACKUP>" +
         records + L"</BACKUPSET>";
}

inline StoreReading ReadBackupSet(TestFolder& folder, const std::string& bytes)
{
  StoreReading reading;
  const std::wstring path = folder.File(L"attack.DUD");
  WriteBytes(folder.File(L"good.DUD"), Encode(BackupSetDocument(L"", L"Good", L""), false));
  WriteBytes(path, bytes);
  std::deque<BackupSetRecord> history;
  Timed(reading, [&] { return CBackupSetFile().LoadAllFrom(folder.Path().c_str(), history); });
  reading.otherTaken = false;
  for (const BackupSetRecord& record : history) {
    if (_wcsicmp(record.foundPath, path.c_str()) == 0) {
      reading.taken = true;
      reading.field = record.projectName;
    } else if (wcscmp(record.projectName, L"Good") == 0) {
      reading.otherTaken = true;
    }
  }
  reading.unchanged = ReadBytes(path) == bytes;
  return reading;
}

// The project file, read through the DOM component.
inline std::wstring ProjectDocument(const std::wstring& doctype, const std::wstring& field, const std::wstring& records)
{
  return L"<?xml version='1.0' encoding='UTF-16'?>\r\n" + doctype +
         L"<Project prjID=\"{01234567-89AB-CDEF-0123-456789ABCDEF}\" "
         L"StopID=\"{11234567-89AB-CDEF-0123-456789ABCDEF}\"><Backup><Option><ProjectName>" +
         field + L"</ProjectName><Path>E:\\Backups</Path>" + records + L"</Option><Content/></Backup></Project>";
}

inline StoreReading ReadProject(TestFolder& folder, const std::string& bytes)
{
  StoreReading reading;
  const std::wstring path = folder.File(L"261214053000.xml");
  WriteBytes(path, bytes);
  CoInitialize(nullptr);
  {
    CBackupProject project;
    project.projectName = L"(as before)";
    CProjectReader reader;
    reading.taken = Timed(reading, [&] { return reader.LoadFile(path.c_str(), project, nullptr); }) == 1;
    if (reading.taken)
      reading.field = project.projectName;
    else if (project.projectName != L"(as before)")
      reading.field = L"(the record was changed)";
  }
  CoUninitialize();
  reading.unchanged = ReadBytes(path) == bytes;
  return reading;
}

// The schedule list, whose damaged file is kept aside at the next save.
inline std::wstring ScheduleDocument(const std::wstring& doctype, const std::wstring& field,
                                     const std::wstring& records)
{
  return L"<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n" + doctype +
         L"<BackupSchedule Version=\"1.0\" Name=\"BackupSchedule\"><Schedule ScheduleNodeInfor=\"" + field + L"\"/>" +
         records + L"</BackupSchedule>";
}

inline StoreReading ReadSchedule(TestFolder& folder, const std::string& bytes)
{
  StoreReading reading;
  SetScheduleFolder(folder.Path().c_str());
  wchar_t path[MAX_PATH];
  GetScheduleFilePath(path, MAX_PATH);
  WriteBytes(path, bytes);
  {
    CScheduleFile list;
    if (Timed(reading, [&] { return list.Open(); }) == 1) {
      reading.taken = !list.WasDamaged();
      if (reading.taken) {
        // The first schedule's packed text, through the same loader.
        xmlNodePtr root = nullptr;
        const CXmlDoc document = LoadXmlDocument(path, root);
        xmlNodePtr first = root != nullptr ? FindChildElement(root, BAD_CAST "Schedule") : nullptr;
        std::wstring packed;
        if (first != nullptr && XmlGetAttribute(first, "ScheduleNodeInfor", packed))
          reading.field = packed;
      }
      reading.unchanged = ReadBytes(path) == bytes;
      ScheduleRecord added;
      added.kind = 1;
      wcscpy(added.key, L"{1533E6FB-0000-0000-0000-0000000000AA}");
      list.AddSchedule(added);
      if (list.Save() == 1)
        reading.keptAside = ReadBytes(std::wstring(path) + L".bad") == bytes;
    }
  }
  SetScheduleFolder(nullptr);
  return reading;
}

// A category file.
inline std::wstring CategoryDocument(const std::wstring& doctype, const std::wstring& field,
                                     const std::wstring& records)
{
  return L"<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n" + doctype + L"<Backup><Category Name=\"" + field +
         L"\" Selected=\"1\" Customized=\"0\"/>" + records + L"</Backup>";
}

inline StoreReading ReadCategories(TestFolder& folder, const std::string& bytes)
{
  StoreReading reading;
  const std::wstring path = folder.File(L"MyCategories.xml");
  WriteBytes(path, bytes);
  CategorySet set;
  reading.taken = Timed(reading, [&] { return LoadCategoriesXmlFile(path.c_str(), set, nullptr); }) == 1;
  if (reading.taken && !set.categories.empty() && set.categories.front().Top() != nullptr)
    reading.field = set.categories.front().Top()->item.text;
  reading.unchanged = ReadBytes(path) == bytes;
  return reading;
}

// The filter file.
inline std::wstring FilterDocument(const std::wstring& doctype, const std::wstring& field, const std::wstring& records)
{
  return L"<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n" + doctype +
         L"<FILTERS><SELECTINCLUDE>1</SELECTINCLUDE><INCLUDE><FILTER><EXTENSION>jpg</EXTENSION><DESCRIPTION>" + field +
         L"</DESCRIPTION></FILTER>" + records + L"</INCLUDE><EXCLUDE/></FILTERS>";
}

inline StoreReading ReadFilters(TestFolder& folder, const std::string& bytes)
{
  StoreReading reading;
  const std::wstring path = folder.File(L"BackupFilters.xml");
  WriteBytes(path, bytes);
  CollectedRows include, exclude;
  int mode = 0;
  reading.taken = Timed(reading, [&] { return LoadFiltersIntoListsFile(path.c_str(), include, exclude, &mode); }) == 1;
  const std::wstring suffix = L"(*.jpg)";
  if (reading.taken && !include.rows.empty()) {
    const std::wstring& row = include.rows.front();
    reading.field = row.size() >= suffix.size() ? row.substr(0, row.size() - suffix.size()) : row;
  }
  FilterLists lists;
  if (LoadFiltersIntoSettingsFile(path.c_str(), lists, &mode) != (reading.taken ? 1 : 0))
    reading.field = L"(the two readers disagree)";
  reading.unchanged = ReadBytes(path) == bytes;
  return reading;
}

inline const std::vector<Store>& Stores()
{
  static const std::vector<Store> stores = {
      {"backup set (.DUD)", "left out of the history", false, L"BACKUPSET", BackupSetDocument, L"<BACKUP/>",
       ReadBackupSet},
      {"project (DOM)", "unreadable project", true, L"Project", ProjectDocument, L"<Verify>0</Verify>", ReadProject},
      {"schedule list", "empty list, file kept as .bad", true, L"BackupSchedule", ScheduleDocument, L"<Schedule/>",
       ReadSchedule},
      {"category file", "not loaded", true, L"Backup", CategoryDocument, L"<Category/>", ReadCategories},
      {"filter file", "not loaded", true, L"FILTERS", FilterDocument, L"<FILTER/>", ReadFilters},
  };
  return stores;
}

// The store's reading of the bytes in rounds, each in a fresh folder: the
// last round's reading and the median of the rounds' times.
struct ReadingRounds {
  StoreReading last;
  double medianMs = 0;
};
inline ReadingRounds ReadInRounds(const Store& store, const std::string& bytes, int rounds)
{
  std::vector<double> times;
  ReadingRounds result;
  for (int round = 0; round < rounds; ++round) {
    TestFolder folder;
    result.last = store.read(folder, bytes);
    times.push_back(result.last.ms);
  }
  std::sort(times.begin(), times.end());
  result.medianMs = times[times.size() / 2];
  return result;
}

// One attack: the declaration type, the field and how many extra records.
struct Attack {
  const char* name;
  bool refused;  // false only for the sound document the others are measured against
  std::wstring (*doctype)(const wchar_t* root);
  std::wstring field;
  size_t records;
};

inline std::wstring NoDoctype(const wchar_t*) { return std::wstring(); }

inline const std::vector<Attack>& Attacks()
{
  static const std::vector<Attack> attacks = {
      {"none (a sound file)", false, NoDoctype, L"Plain", 0},
      {"internal entity", true,
       [](const wchar_t* root) { return L"<!DOCTYPE " + std::wstring(root) + L" [<!ENTITY y \"Ent\">]>"; }, L"&y;", 0},
      {"internal entity repeated (50,000 characters, 500 times)", true,
       [](const wchar_t* root) {
         return L"<!DOCTYPE " + std::wstring(root) + L" [<!ENTITY e \"" + std::wstring(50000, L'x') + L"\">]>";
       },
       Repeat(L"&e;", 500), 0},
      {"external entity", true,
       [](const wchar_t* root) {
         return L"<!DOCTYPE " + std::wstring(root) + L" [<!ENTITY e SYSTEM \"file:///C:/windows/win.ini\">]>";
       },
       L"&e;", 0},
      {"external DTD", true,
       [](const wchar_t* root) {
         return L"<!DOCTYPE " + std::wstring(root) + L" SYSTEM \"http://127.0.0.1:9/steer.dtd\">";
       },
       L"Plain", 0},
      {"parameter entity", true,
       [](const wchar_t* root) {
         return L"<!DOCTYPE " + std::wstring(root) + L" [<!ENTITY % p \"<!ENTITY e 'Ent'>\"> %p;]>";
       },
       L"&e;", 0},
      {"DTD after a comment", true,
       [](const wchar_t* root) {
         return L"<!-- a note --><?pi x?>\n<!DOCTYPE " + std::wstring(root) + L" [<!ENTITY y \"Ent\">]>";
       },
       L"&y;", 0},
      {"huge field (9 M characters)", true, NoDoctype, std::wstring(9u << 20, L'n'), 0},
      {"huge file (over 32 MiB)", true, NoDoctype, std::wstring(33u << 20, L'n'), 0},
      {"huge record count (1,000,001 records)", true, NoDoctype, L"Plain", 1000001},
  };
  return attacks;
}

inline std::string AttackBytes(const Store& store, const Attack& attack)
{
  return Encode(store.document(attack.doctype(store.root), attack.field, Repeat(store.record, attack.records)),
                store.utf16);
}

// Attacks on the check itself, each built as bytes for a store: a document
// whose declaration tells its parser another encoding than its first bytes
// show, an element with a great many attributes, a text split into pieces
// each within the bound. scale 1 is the size the tests use; the benchmark
// also runs them at the sizes that stalled the stores.
struct CraftedAttack {
  const char* name;
  std::string (*bytes)(const Store& store, size_t scale);
};

inline std::string Utf16BigEndian(const std::wstring& text)
{
  std::string bytes;
  bytes.reserve(2 * text.size());
  for (wchar_t c : text) {
    bytes.push_back(static_cast<char>((c >> 8) & 0xFF));
    bytes.push_back(static_cast<char>(c & 0xFF));
  }
  return bytes;
}

// An 8-bit declaration that names a UTF-16 encoding, then the rest of the
// store's document (from the end of its own declaration) in that encoding.
inline std::string DeclaredUtf16(const Store& store, const std::wstring& doctype, const std::wstring& field,
                                 bool bigEndian)
{
  const std::wstring whole = store.document(doctype, field, L"");
  const std::wstring rest = whole.substr(whole.find(L"?>"));
  const std::string declaration =
      std::string("<?xml version=\"1.0\" encoding=\"") + (bigEndian ? "UTF-16BE" : "UTF-16LE") + "\"";
  return declaration + (bigEndian ? Utf16BigEndian(rest) : Utf16Bytes(rest, false));
}

inline std::wstring EntityDoctype(const Store& store, size_t entityChars)
{
  return L"<!DOCTYPE " + std::wstring(store.root) + L" [<!ENTITY n \"" + std::wstring(entityChars, L'x') + L"\">]>";
}

inline std::wstring ManyAttributes(size_t count)
{
  std::wstring element = L"<Z";
  wchar_t name[24];
  for (size_t i = 1; i <= count; ++i) {
    swprintf(name, 24, L" a%zu=\"\"", i);
    element += name;
  }
  return element + L"/>";
}

// A text of pieces of pieceChars characters, each pair of pieces joined by
// the given markup, inside an element of its own.
inline std::wstring SplitText(size_t pieces, size_t pieceChars, const wchar_t* open, const wchar_t* close)
{
  std::wstring text = L"<Z>";
  for (size_t i = 0; i < pieces; ++i) {
    if (i > 0)
      text += close;
    text += std::wstring(pieceChars, L'n');
    if (i + 1 < pieces)
      text += open;
  }
  return text + L"</Z>";
}

inline const std::vector<CraftedAttack>& CraftedAttacks()
{
  static const std::vector<CraftedAttack> attacks = {
      {"DTD behind an 8-bit declaration of UTF-16LE",
       [](const Store& store, size_t scale) {
         return DeclaredUtf16(store, EntityDoctype(store, 50000), Repeat(L"&n;", 20 * scale), false);
       }},
      {"DTD behind an 8-bit declaration of UTF-16BE",
       [](const Store& store, size_t scale) {
         return DeclaredUtf16(store, EntityDoctype(store, 50000), Repeat(L"&n;", 20 * scale), true);
       }},
      {"declared UTF-16, a '<' byte every 500,000 characters",
       [](const Store& store, size_t scale) {
         return DeclaredUtf16(store, L"", Repeat(std::wstring(500000, L'n') + L"\u3C6E", 3 * scale), false);
       }},
      {"one element with 20,000 attributes (149,000 at scale 7)",
       [](const Store& store, size_t scale) {
         return Encode(store.document(L"", L"Plain", ManyAttributes(scale == 1 ? 20000 : 149000)), store.utf16);
       }},
      {"a text split by comments",
       [](const Store& store, size_t scale) {
         const size_t pieces = scale == 1 ? 2 : (store.utf16 ? 15 : 30);
         return Encode(
             store.document(L"", L"Plain", SplitText(pieces, scale == 1 ? 600000 : 1u << 20, L"<!--", L"-->")),
             store.utf16);
       }},
      {"a text split by CDATA sections",
       [](const Store& store, size_t scale) {
         const size_t pieces = scale == 1 ? 2 : (store.utf16 ? 15 : 30);
         return Encode(
             store.document(L"", L"Plain", SplitText(pieces, scale == 1 ? 600000 : 1u << 20, L"<![CDATA[", L"]]>")),
             store.utf16);
       }},
  };
  return attacks;
}

}  // namespace store_attacks
