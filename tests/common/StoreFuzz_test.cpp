// Malformed and truncated documents for every reader of the stored documents:
// every prefix of each golden file, and seeded random byte changes of it. A
// reader may refuse an input but must not crash, hang or write past a field.
#include "BackupProject.h"
#include "BackupSetFile.h"
#include "CategorySet.h"
#include "CommandLine.h"
#include "DriveGuidText.h"
#include "FilterStore.h"
#include "ScheduleFile.h"

#include "StoreTestSupport.h"

#include <objbase.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <random>

namespace {

// Stands in for a list window: it counts the added rows and drops their text, so every row reads
// back as an empty string.
class NullRows : public FilterRowList
{
public:
    int RowCount() const override { return rows; }
    bool RowText(int, wchar_t *buffer, int capacity) const override
    {
        buffer[0] = L'\0';
        return capacity > 0;
    }
    void AddRow(const wchar_t *) override { ++rows; }
    void SelectRow(int) override {}
    int rows = 0;
};

// Every prefix of bytes (step 1 up to 600 bytes, then wider steps), then
// `mutations` copies with 1 to 8 bytes changed, inserted or removed.
std::vector<std::string> Variants(const std::string &bytes, int mutations, unsigned seed)
{
    std::vector<std::string> inputs;
    // The whole file is not among the prefixes, since n stays below the size: 610 bytes give the
    // lengths 0 to 599, then 600 and 607.
    for (size_t n = 0; n < bytes.size(); n += (n < 600 ? 1 : 7))
        inputs.push_back(bytes.substr(0, n));
    // The fixed seed makes the same edits on every run, so a failing input can be made again.
    std::mt19937 random(seed);
    const char specials[] = "<>&\"'/=?!\0\xFF\xFE\n";
    for (int i = 0; i < mutations; ++i) {
        std::string m = bytes;
        const int edits = 1 + static_cast<int>(random() % 8);
        // An earlier removal can leave nothing, and the remainder by a size of 0 below would be
        // undefined, so the edits stop there.
        for (int e = 0; e < edits && !m.empty(); ++e) {
            const size_t at = random() % m.size();
            // The specials hold a zero byte, so their count comes from sizeof less the closing
            // zero (13); wcslen-style counting would stop after the first 9.
            const char c = (random() % 2) ? specials[random() % (sizeof specials - 1)] : static_cast<char>(random());
            switch (random() % 3) {
            case 0: m[at] = c; break;
            case 1: m.insert(m.begin() + static_cast<long>(at), c); break;
            // One edit takes out up to 16 bytes; erase cuts the count off at the end of the text.
            default: m.erase(at, 1 + random() % 16); break;
            }
        }
        inputs.push_back(m);
    }
    return inputs;
}

// Each input overwrites the same file, so a reader has to close it before it returns. A failed
// ASSERT leaves only this function: the calling test goes on with its next statement.
void FeedFile(const wchar_t *golden, int mutations, const std::function<void(const std::wstring &)> &read)
{
    TestFolder folder;
    const std::wstring path = folder.File(L"input.xml");
    const std::string bytes = ReadBytes(GoldenPath(golden));
    // ReadBytes gives an empty text for a missing file too, and the readers would then see nothing
    // but empty inputs.
    ASSERT_FALSE(bytes.empty()) << golden;
    const std::vector<std::string> inputs = Variants(bytes, mutations, 1234);
    for (const std::string &input : inputs) {
        ASSERT_TRUE(WriteBytes(path, input));
        read(path);
    }
    std::printf("%ls: %zu inputs\n", golden, inputs.size());
}

TEST(StoreFuzz, BackupSetReader)
{
    FeedFile(L"backupset.DUD", 3000, [](const std::wstring &path) {
        std::unique_ptr<BackupSetRecord> record(new BackupSetRecord());
        CBackupSetFile file;
        // The result is ignored because a refusal is allowed; the text lengths must hold after a
        // refused read as well.
        file.Read(path.c_str(), *record);
        EXPECT_LT(wcslen(record->comment), 1024u);
        EXPECT_LT(wcslen(record->guidText), 128u);
    });
}

TEST(StoreFuzz, CategoryAndFilterReaders)
{
    FeedFile(L"categories.xml", 2000, [](const std::wstring &path) {
        CategorySet set;
        set.disks.push_back({0, L"C:\\"});
        LoadCategoriesXmlFile(path.c_str(), set, nullptr);
        GetCategoryCustomizedInFile(L"Photos", path.c_str());
    });
    FeedFile(L"filters.xml", 2000, [](const std::wstring &path) {
        FilterLists lists;
        NullRows include, exclude;
        int mode = 0;
        LoadFiltersIntoSettingsFile(path.c_str(), lists, &mode);
        LoadFiltersIntoListsFile(path.c_str(), include, exclude, &mode);
    });
}

TEST(StoreFuzz, ProjectReader)
{
    // COM stays up for all inputs. The project and reader die inside each call, before
    // CoUninitialize.
    ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
    FeedFile(L"project-advanced.xml", 300, [](const std::wstring &path) {
        CBackupProject project;
        CProjectReader reader;
        reader.LoadFile(path.c_str(), project, nullptr);
    });
    CoUninitialize();
}

TEST(StoreFuzz, PackedTextsGuidListsAndCommandLines)
{
    std::mt19937 random(99);
    const std::wstring packed = L"<2><2026><12><1><14><5><0><0><0><0><0><0><0><0><0><0><0><1><C:\\p.xml><1><{K}><0>";
    const std::wstring alphabet = L"<>0123456789-{}ABCDEF\"/:\\ \t";
    GUID guids[kDriveGuidSlots];
    for (int i = 0; i < 20000; ++i) {
        // Odd rounds start from a prefix of the packed record, possibly all of it; even rounds are
        // pure noise of 0 to 79 characters.
        std::wstring text = i % 2 ? packed.substr(0, random() % (packed.size() + 1)) : std::wstring();
        for (size_t n = random() % 80; n > 0; --n)
            text.insert(text.begin() + static_cast<long>(random() % (text.size() + 1)), alphabet[random() % alphabet.size()]);
        ScheduleRecord record;
        ParseScheduleRecord(text.c_str(), record);
        ParseDriveGuidList(text.c_str(), guids);
        CCommandLine line(text.c_str());
    }
    std::printf("packed texts, GUID lists, command lines: 20000 inputs each\n");
}

} // namespace
