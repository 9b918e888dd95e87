// Why each file of a run was not copied, as the engine records it and the
// backup report (the window's report) lists it: the case twin a name clashes
// with, a source that is no file that can be read, the system's own words.
#include <gtest/gtest.h>

#include <iterator>

#include "../common/HostLinks.h"
#include "BackupEngine.h"
#include "EngineApp.h"
#include "EngineTestKit.h"
#include "Owners.h"
#include "Reports.h"
#include "TextUtil.h"
#include "UiTextIds.h"

using namespace testkit;

namespace {

// Every text reads as its number, with the "%s" a format text fills.
class NumberedFormats : public IUiTextSource {
 public:
  void AddRef() override {}
  void Release() override {}
  int CopyText(UINT number, wchar_t* buffer, int capacity) override
  {
    const std::wstring text = L"(text " + std::to_wstring(number) + L" %s)";
    lstrcpynW(buffer, text.c_str(), capacity);
    return lstrlenW(buffer);
  }
};

std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

std::wstring ReportText(const std::wstring& path)
{
  const std::string bytes = ReadBytes(path);
  if (bytes.size() < 2)
    return L"";
  return std::wstring(reinterpret_cast<const wchar_t*>(bytes.data() + 2), (bytes.size() - 2) / 2);
}

TEST(NotCopiedTest, EachFileNotCopiedEndsWithWhyInTheRecordAndTheReport)
{
  NumberedFormats texts;
  ApplicationLinks links;
  links.texts = &texts;
  const CApplicationLinksScope published(&links);
  ScopedSettings settings({"[USER]", "SupportBackupedFlag=0", "CopyRestore=0", "CopyCatagory=0"});

  const std::wstring source = FreshFolder(L'S');
  const std::string host = host_links::HostPath(source);
  ASSERT_FALSE(host.empty()) << "not under Wine?";
  // Names that differ only in letter case and a pipe, as a Linux folder
  // holds them; Wine lists them as they are.
  ASSERT_TRUE(host_links::RunHost(
      {"sh", "-c",
       "rm -f \"$1/pipe.jpg\" && printf upper > \"$1/Photo.jpg\" && printf lower > \"$1/photo.jpg\" && "
       "mkfifo \"$1/pipe.jpg\"",
       "sh", host}));
  // The pipe goes from the host side, whatever the case's end.
  struct HostRemoval {
    std::string pipe;
    ~HostRemoval() { host_links::RunHost({"rm", "-f", pipe}); }
  } removal{host + "/pipe.jpg"};
  const std::wstring upper = source + L"Photo.jpg", lower = source + L"photo.jpg", pipe = source + L"pipe.jpg";
  const std::wstring held = source + L"held.jpg", gone = source + L"gone.jpg", plain = source + L"plain.jpg";
  WriteBytes(held, "held");
  WriteBytes(plain, "plain");
  CFileHandle hold(CreateFileW(held.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
  ASSERT_TRUE(hold.IsOpen());

  const std::wstring target = FreshFolder(L'D') + L"T";
  TestLists lists;
  lists.Add({upper, lower, pipe, held, gone, plain});
  CBackupEngine engine(&lists.lists, target.c_str(), L"", 0);
  BackupResultRecord record;
  ASSERT_EQ(engine.Run(&record), kEngineSucceeded);
  hold.Close();
  EXPECT_EQ(record.copied, 2);
  EXPECT_EQ(ReadBytes(target + L"\\S" + upper.substr(2)), "upper") << "the first of the twins is copied";

  const struct {
    const wchar_t* path;
    std::wstring reason;
  } expected[] = {
      {lower.c_str(), L"(text " + std::to_wstring(kNotCopiedCaseTwinText) + L" " + upper + L")"},
      {pipe.c_str(), L"(text " + std::to_wstring(kNotCopiedNotAFileText) + L" )"},
      {held.c_str(), L"(" + SystemErrorText(ERROR_SHARING_VIOLATION) + L")"},
      {gone.c_str(), L"(" + SystemErrorText(ERROR_FILE_NOT_FOUND) + L")"},
  };
  ASSERT_EQ(record.failedFiles.size(), std::size(expected));
  ASSERT_EQ(record.failedFileReasons.size(), std::size(expected));
  const std::wstring report = FreshFolder(L'D', L".report") + L"BackupReport.txt";
  ASSERT_EQ(WriteBackupReportW(report.c_str(), record), 1);
  const std::wstring text = ReportText(report);
  for (size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(Narrow(expected[i].path));
    EXPECT_EQ(std::wstring(record.failedFiles[i]), expected[i].path);
    EXPECT_EQ(record.failedFileReasons[i], expected[i].reason);
    const std::wstring line = L"\r\n        " + std::wstring(expected[i].path) + L"  " + expected[i].reason + L"\r\n";
    EXPECT_NE(text.find(line), std::wstring::npos) << Narrow(text);
  }
  // A record filled without reasons lists its files as they stand.
  record.failedFileReasons.clear();
  ASSERT_EQ(WriteBackupReportW(report.c_str(), record), 1);
  EXPECT_NE(ReportText(report).find(L"\r\n        " + held + L"\r\n"), std::wstring::npos);
}

}  // namespace
