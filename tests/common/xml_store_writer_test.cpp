/*
 * Runs the XML writer through its one entry, Save: the callback makes the element and attribute
 * calls on the writer it is handed, and Save answers 1 when the file was written or 0 when it was
 * not. The first case compares the saved file, turned into narrow text, with the whole expected
 * document; the second checks that one refused call leaves the file that was there before.
 */
#include "XmlStoreWriter.h"

#include "StoreTestSupport.h"

#include <string>

namespace {

// The saved file as narrow text: UTF-16 little-endian after its byte-order mark.
std::string SavedText(const std::wstring& path, bool* hadByteOrderMark)
{
  const std::string bytes = ReadBytes(path);
  *hadByteOrderMark = bytes.size() >= 2 && bytes[0] == '\xFF' && bytes[1] == '\xFE';
  std::string text;
  // A unit with a nonzero high byte becomes '?', so a character outside the expected range shows
  // up as a mismatch.
  for (size_t i = 2; i + 1 < bytes.size(); i += 2)
    text += bytes[i + 1] == 0 ? bytes[i] : '?';
  return text;
}

TEST(XmlStoreWriter, WritesAUtf16DocumentOfTheBody)
{
  TestFolder folder;
  const std::wstring path = folder.File(L"store.xml");
  ASSERT_EQ(CXmlStoreWriter::Save(path.c_str(),
                                  [](CXmlStoreWriter& w) {
                                    w.Start("Root");
                                    w.Attribute("Number", -5);
                                    w.Attribute("Text", L"a&b");
                                    w.Element("Empty", L"");
                                    w.Element("Full", L"text");
                                    w.End();
                                  }),
            1);
  bool mark = false;
  const std::string text = SavedText(path, &mark);
  EXPECT_TRUE(mark);
  EXPECT_EQ(text,
            "<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n"
            "<Root Number=\"-5\" Text=\"a&amp;b\"><Empty/><Full>text</Full></Root>\n");
}

TEST(XmlStoreWriter, AFailedCallSavesNothing)
{
  TestFolder folder;
  const std::wstring path = folder.File(L"store.xml");
  ASSERT_TRUE(WriteBytes(path, "old"));
  bool okAfterFailure = true;
  EXPECT_EQ(CXmlStoreWriter::Save(path.c_str(),
                                  [&](CXmlStoreWriter& w) {
                                    w.End();  // no element is open: the writer refuses
                                    okAfterFailure = w.Ok();
                                    // A good call after the refused one: it must not bring the
                                    // save back to success.
                                    w.Element("Root", L"text");
                                  }),
            0);
  EXPECT_FALSE(okAfterFailure);
  EXPECT_EQ(ReadBytes(path), "old");
  EXPECT_EQ(CXmlStoreWriter::Save(nullptr, [](CXmlStoreWriter&) {}), 0);
  EXPECT_EQ(CXmlStoreWriter::Save(L"", [](CXmlStoreWriter&) {}), 0);
}

}  // namespace
