// Every XML store against prepared files: a document type declaration of
// any kind (entities, an external subset, parameter entities), a huge field,
// a huge file and a huge record count are refused before the parser expands
// or builds anything, and each store takes its own path for a damaged file.
// The time of each reading is printed; bench/stores times them.
#include "StoreAttacks.h"

#include "StoredXml.h"
#include "XmlIo.h"

#include <cstdio>

namespace {

using namespace store_attacks;

std::string Shown(const std::wstring& field)
{
  if (field.size() > 40)
    return "(" + std::to_string(field.size()) + " characters)";
  return std::string(field.begin(), field.end());
}

TEST(StoreAttacks, EveryStoreRefusesEveryAttackAndTakesItsOwnPath)
{
  for (const Store& store : Stores()) {
    for (const Attack& attack : Attacks()) {
      TestFolder folder;
      const std::string bytes = AttackBytes(store, attack);
      const StoreReading reading = store.read(folder, bytes);
      std::printf("%-20s %-58s %9.1f ms  %s\n", store.name, attack.name, reading.ms,
                  reading.taken ? "read" : store.whatItDoes);
      const std::string where = std::string(store.name) + " / " + attack.name;
      EXPECT_TRUE(reading.unchanged) << where << ": the file itself is left as it is";
      if (!attack.refused) {
        EXPECT_TRUE(reading.taken) << where;
        EXPECT_EQ(Shown(reading.field), Shown(attack.field)) << where;
        continue;
      }
      EXPECT_FALSE(reading.taken) << where << " read " << Shown(reading.field);
      EXPECT_TRUE(reading.field.empty()) << where << ": " << Shown(reading.field);
      EXPECT_TRUE(reading.otherTaken) << where << ": the good backup set beside it is still in the history";
      if (store.read == ReadSchedule) {
        EXPECT_TRUE(reading.keptAside) << where << ": the next save keeps the refused list as .bad";
      }
    }
  }
}

// The attacks on the check itself: every store refuses each in well under a
// second (the time is printed; bench/storelimits times them at the sizes
// that stalled the stores), and takes its own path for a refused file.
TEST(StoreAttacks, EveryStoreRefusesWhatTheCheckCouldBeMadeToReadOtherwise)
{
  for (const Store& store : Stores()) {
    for (const CraftedAttack& attack : CraftedAttacks()) {
      TestFolder folder;
      const std::string bytes = attack.bytes(store, 1);
      const StoreReading reading = store.read(folder, bytes);
      std::printf("%-20s %-58s %9.1f ms  %s\n", store.name, attack.name, reading.ms,
                  reading.taken ? "read" : store.whatItDoes);
      const std::string where = std::string(store.name) + " / " + attack.name;
      EXPECT_FALSE(reading.taken) << where << " read " << Shown(reading.field);
      EXPECT_TRUE(reading.field.empty()) << where << ": " << Shown(reading.field);
      EXPECT_TRUE(reading.unchanged) << where << ": the file itself is left as it is";
      EXPECT_TRUE(reading.otherTaken) << where << ": the good backup set beside it is still in the history";
      if (store.read == ReadSchedule) {
        EXPECT_TRUE(reading.keptAside) << where << ": the next save keeps the refused list as .bad";
      }
    }
  }
}

// The same documents within the bounds are read: the figures are bounds,
// not refusals of such documents.
TEST(StoreAttacks, DocumentsJustWithinTheNewBoundsAreRead)
{
  const std::wstring within[] = {
      ManyAttributes(kStoredXmlMaxAttributes - 1),
      SplitText(2, 500000, L"<!--", L"-->"),
      SplitText(3, kStoredXmlMaxRun - 10, L"</Z><Z>", L""),
  };
  for (const Store& store : Stores()) {
    for (const std::wstring& records : within) {
      TestFolder folder;
      const StoreReading reading = store.read(folder, Encode(store.document(L"", L"Plain", records), store.utf16));
      EXPECT_TRUE(reading.taken) << store.name << " with " << records.size() << " characters of records";
      EXPECT_EQ(Shown(reading.field), "Plain") << store.name;
    }
  }
}

// A recovering parse (the schedule list's second try) stops at the document
// type as well, whatever it could otherwise have kept of the document.
TEST(StoreAttacks, RecoveringParseKeepsNothingOfADocumentWithADocumentType)
{
  TestFolder folder;
  const std::wstring path = folder.File(L"list.xml");
  ASSERT_TRUE(WriteBytes(path, "<?xml version=\"1.0\"?><!DOCTYPE R [<!ENTITY y \"Ent\">]><R>&y;</R"));
  EXPECT_EQ(LoadXmlFile(path.c_str(), nullptr, XML_PARSE_RECOVER), nullptr);
  ASSERT_TRUE(WriteBytes(path, "<?xml version=\"1.0\"?><R>kept</R"));
  const CXmlDoc recovered(LoadXmlFile(path.c_str(), nullptr, XML_PARSE_RECOVER));
  ASSERT_TRUE(recovered) << "a damaged document without one is still recovered";
  EXPECT_EQ(XmlNodeText(xmlDocGetRootElement(recovered.Get())), L"kept");
}

// The project reader visits the options node by node through the component:
// a project with far more of them than any real one is unreadable, below the
// bound of every store.
TEST(StoreAttacks, ProjectWithFarMoreOptionsThanAnyProjectIsUnreadable)
{
  const Store& project = Stores()[1];
  ASSERT_STREQ(project.name, "project (DOM)");
  for (const size_t options : {size_t{20}, size_t{20000}}) {
    TestFolder folder;
    const std::string bytes = Encode(project.document(L"", L"Plain", Repeat(project.record, options)), project.utf16);
    ASSERT_EQ(CheckStoredXml(bytes.data(), bytes.size(), true), StoredXmlVerdict::kReadable);
    const StoreReading reading = project.read(folder, bytes);
    EXPECT_EQ(reading.taken, options == 20) << options;
  }
}

}  // namespace
