// The run-now page's marker among names that stand in the destination: it is
// always a file made new, so nothing that stands at a marker's name is opened
// or written, and a link there, even one that leads nowhere, never has a file
// made where it leads.
#include "RunMarker.h"

#include "../common/HostLinks.h"
#include "../common/ScratchFolder.h"
#include "../common/TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The names in the order the cases expect them to be used: the bare stem, then the stem with 0 and
// with 1 added. One taken name moves the marker to kSecond, two taken names move it to kThird.
const std::wstring kFirst = std::wstring(kMarkerStem) + L"." + kMarkerExtension;
const std::wstring kSecond = std::wstring(kMarkerStem) + L"0." + kMarkerExtension;
const std::wstring kThird = std::wstring(kMarkerStem) + L"1." + kMarkerExtension;

// The two links fail differently: writing through kLinkToAFile would change an existing file,
// while creating through kLinkToNothing would make a new one at the link's target.
enum class Standing { kNothing, kFile, kFolder, kLinkToAFile, kLinkToNothing };

struct MarkerCase {
  const char* name;
  // At most two entries, because the test's names array holds only kFirst and kSecond.
  std::vector<Standing> standing;  // at the first names, in order
  std::wstring expected;           // the marker's name
};

const MarkerCase kCases[] = {
    {"a free folder", {}, kFirst},
    {"a file at the first name", {Standing::kFile}, kSecond},
    {"a folder at the first name", {Standing::kFolder}, kSecond},
    {"a link to the user's file", {Standing::kLinkToAFile}, kSecond},
    {"a link that leads nowhere", {Standing::kLinkToNothing}, kSecond},
    {"links at the first two names", {Standing::kLinkToNothing, Standing::kLinkToAFile}, kThird},
};

TEST(RunMarker, IsAFileMadeNewAndWhatStandsAtItsNameStays)
{
  for (const MarkerCase& c : kCases) {
    CScratchFolder destination, elsewhere;
    const bool needsLinks = std::any_of(c.standing.begin(), c.standing.end(), [](Standing s) {
      return s == Standing::kLinkToAFile || s == Standing::kLinkToNothing;
    });
    // An empty host path means that no link can be set up here, so only the cases with links are
    // passed over and the others still run.
    if (needsLinks && host_links::HostPath(destination.Path()).empty())
      continue;
    // Both link targets lie outside the destination. The path in nowhere is never created by the
    // test, so a file found there later can only have come through the link.
    const std::wstring users = elsewhere.Write(L"notes.txt", "the user's notes\n");
    const std::wstring nowhere = elsewhere / L"made-where-the-link-leads.txt";
    const std::wstring names[] = {kFirst, kSecond};
    for (size_t i = 0; i < c.standing.size(); ++i) {
      const std::wstring at = destination / names[i];
      switch (c.standing[i]) {
        case Standing::kNothing:
          break;
        case Standing::kFile:
          destination.Write(names[i], "a file of the destination");
          break;
        case Standing::kFolder:
          destination.MakeFolder(names[i]);
          break;
        case Standing::kLinkToAFile:
          ASSERT_TRUE(host_links::MakeLink(at, users)) << c.name;
          break;
        case Standing::kLinkToNothing:
          ASSERT_TRUE(host_links::MakeLink(at, nowhere)) << c.name;
          break;
      }
    }
    CFileHandle marker;
    std::wstring path;
    ASSERT_EQ(CreateRunMarker(destination.Path(), GENERIC_WRITE, FILE_ATTRIBUTE_TEMPORARY, marker, path), S_OK)
        << c.name;
    EXPECT_TRUE(marker.IsOpen()) << c.name;
    EXPECT_EQ(path, destination / c.expected) << c.name;
    DWORD written = 0;
    // The byte ties handle and path together: it must be read back at the returned path and must
    // not turn up in the user's notes.
    EXPECT_TRUE(WriteFile(marker.Get(), "m", 1, &written, nullptr)) << c.name;
    marker.Close();
    EXPECT_EQ(ReadBytesOrMissing(users), "the user's notes\n") << c.name;
    EXPECT_EQ(GetFileAttributesW(nowhere.c_str()), INVALID_FILE_ATTRIBUTES) << c.name << ": made where a link leads";
    // The emptiness test comes first because the free folder case has no element 0 to look at.
    if (!c.standing.empty() && c.standing[0] == Standing::kFile) {
      EXPECT_EQ(ReadBytesOrMissing(destination / kFirst), "a file of the destination") << c.name;
    }
    EXPECT_EQ(ReadBytesOrMissing(path), "m") << c.name;
    host_links::RemoveLinksBelow(destination.Path());
  }
}

TEST(RunMarker, AFolderThatCannotBeWrittenIsTold)
{
  CScratchFolder scratch;
  CFileHandle marker;
  std::wstring path;
  // The parent folder is absent too, which gives a path error rather than a name collision; the
  // call must return that error and leave the handle closed.
  const HRESULT made =
      CreateRunMarker(scratch / L"missing\\folder", GENERIC_WRITE, FILE_ATTRIBUTE_TEMPORARY, marker, path);
  EXPECT_EQ(made, HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND));
  EXPECT_FALSE(marker.IsOpen());
}

}  // namespace
