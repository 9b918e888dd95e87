/*
 * Checks the conversions between UTF-8 and UTF-16LE, covering the bytes written, the errno
 * reported and how much input is left at a stop. The parameterized test feeds a table of cases
 * through one helper that opens a descriptor, makes a single conversion call and closes it. Two
 * separate tests cover what the table cannot: which encoding names can be opened, and a conversion
 * that goes on with the same descriptor and input pointer after the output buffer has filled.
 */
#include <iconv.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <ostream>
#include <string>

namespace {

struct Outcome {
  std::string output;
  size_t result;
  int error;         // errno when result is (size_t)-1, else 0
  size_t inputLeft;  // bytes not consumed
};

// Makes one iconv call with at most outRoom bytes of output, so a small outRoom provokes E2BIG.
// Whatever was converted before a stop is returned along with the error.
Outcome Convert(const char* to, const char* from, const std::string& input, size_t outRoom = 256)
{
  iconv_t cd = iconv_open(to, from);
  EXPECT_NE(cd, reinterpret_cast<iconv_t>(-1));
  std::string in = input;
  std::string out(outRoom, '\0');
  char* inPtr = in.data();
  size_t inLeft = in.size();
  char* outPtr = out.data();
  size_t outLeft = out.size();
  errno = 0;
  const size_t r = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
  // errno has a meaning here just when the call failed, so a success is recorded as 0.
  const int err = r == static_cast<size_t>(-1) ? errno : 0;
  // iconv counts outLeft down as it writes: with 256 bytes of room and 254 left, the first 2 bytes
  // are the result.
  out.resize(out.size() - outLeft);
  // The input pointer and the remaining count must have moved by the same amount, also after an
  // error.
  EXPECT_EQ(static_cast<size_t>(inPtr - in.data()), in.size() - inLeft);
  iconv_close(cd);
  return {out, r, err, inLeft};
}

// Writes each unit low byte first: 0x20AC becomes AC 20. Code points above 0xFFFF must be passed
// as two surrogates, since a unit yields just two bytes.
std::string U16(std::initializer_list<unsigned> units)
{
  std::string s;
  for (unsigned u : units) {
    s.push_back(static_cast<char>(u & 0xFF));
    s.push_back(static_cast<char>(u >> 8));
  }
  return s;
}

struct Case {
  const char* name;
  const char* to;
  const char* from;
  std::string input;
  std::string output;  // what was written before the stop
  int error;           // 0, EILSEQ, EINVAL or E2BIG
  size_t inputLeft;
  size_t outRoom;
};

// GoogleTest finds this by its name and prints the case's name in place of the raw bytes of the
// struct.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class IconvCases : public ::testing::TestWithParam<Case> {};

TEST_P(IconvCases, ConvertsAndStopsWhereTheCLibraryDoes)
{
  const Case& c = GetParam();
  const Outcome o = Convert(c.to, c.from, c.input, c.outRoom);
  EXPECT_EQ(o.output, c.output);
  EXPECT_EQ(o.error, c.error);
  EXPECT_EQ(o.inputLeft, c.inputLeft);
  // A success returns the number of irreversible conversions, which is 0 for these encodings.
  if (c.error == 0)
    EXPECT_EQ(o.result, 0u);
  else
    EXPECT_EQ(o.result, static_cast<size_t>(-1));
}

const std::string kEuro = "\xE2\x82\xAC";      // U+20AC
const std::string kClef = "\xF0\x9D\x84\x9E";  // U+1D11E, a surrogate pair in UTF-16

INSTANTIATE_TEST_SUITE_P(
    Table, IconvCases,
    ::testing::Values(Case{"Utf16Ascii", "UTF-8", "UTF-16LE", U16({'A', 'b'}), "Ab", 0, 0, 256},
                      Case{"Utf16Bmp", "UTF-8", "UTF-16LE", U16({0x20AC, 0xE9}), kEuro + "\xC3\xA9", 0, 0, 256},
                      Case{"Utf16Pair", "UTF-8", "UTF-16LE", U16({0xD834, 0xDD1E}), kClef, 0, 0, 256},
                      Case{"Utf8ToUtf16", "UTF-16LE", "UTF-8", "A" + kEuro + kClef, U16({'A', 0x20AC, 0xD834, 0xDD1E}),
                           0, 0, 256},
                      Case{"LoneLowSurrogate", "UTF-8", "UTF-16LE", U16({'x', 0xDC00, 'y'}), "x", EILSEQ, 4, 256},
                      Case{"HighThenNonLow", "UTF-8", "UTF-16LE", U16({0xD800, 'y'}), "", EILSEQ, 4, 256},
                      Case{"HighAtEnd", "UTF-8", "UTF-16LE", U16({'a', 0xD800}), "a", EINVAL, 2, 256},
                      Case{"OddByteAtEnd", "UTF-8", "UTF-16LE", U16({'a'}) + "b", "a", EINVAL, 1, 256},
                      Case{"Utf8CutOff", "UTF-16LE", "UTF-8", "a" + kEuro.substr(0, 2), U16({'a'}), EINVAL, 2, 256},
                      Case{"Utf8BadContinuation", "UTF-16LE", "UTF-8", "a\xE2(b", U16({'a'}), EILSEQ, 3, 256},
                      Case{"Utf8Overlong", "UTF-16LE", "UTF-8", "\xC0\xAF", "", EILSEQ, 2, 256},
                      Case{"Utf8EncodedSurrogate", "UTF-16LE", "UTF-8", "\xED\xA0\x80", "", EILSEQ, 3, 256},
                      Case{"Utf8AboveRange", "UTF-16LE", "UTF-8", "\xF4\x90\x80\x80", "", EILSEQ, 4, 256},
                      Case{"OutputFullMidText", "UTF-8", "UTF-16LE", U16({'a', 0x20AC}), "a", E2BIG, 2, 3},
                      Case{"PairNeedsFourBytes", "UTF-16LE", "UTF-8", kClef, "", E2BIG, 4, 3},
                      Case{"EmptyInput", "UTF-8", "UTF-16LE", "", "", 0, 0, 256}),
    [](const ::testing::TestParamInfo<Case>& shown) { return std::string(shown.param.name); });

TEST(Iconv, OpenAcceptsNameSpellingsAndRefusesOthers)
{
  for (const char* name : {"UTF-8", "utf8", "UTF-16LE", "utf-16le"}) {
    iconv_t cd = iconv_open(name, "UTF-8");
    EXPECT_NE(cd, reinterpret_cast<iconv_t>(-1)) << name;
    EXPECT_EQ(iconv_close(cd), 0);
  }
  // Cleared first, so that the EINVAL below must come from the refused open.
  errno = 0;
  EXPECT_EQ(iconv_open("ISO-8859-1", "UTF-8"), reinterpret_cast<iconv_t>(-1));
  EXPECT_EQ(errno, EINVAL);
}

// With four bytes of room, round one writes the three bytes of a euro sign and stops with E2BIG,
// as one byte cannot hold the next. Round two writes the second euro sign and the z, exactly four
// bytes.
TEST(Iconv, ResumesAfterOutputFull)
{
  iconv_t cd = iconv_open("UTF-8", "UTF-16LE");
  std::string in = U16({0x20AC, 0x20AC, 'z'});
  char* inPtr = in.data();
  size_t inLeft = in.size();
  std::string result;
  char chunk[4];
  // The limit on rounds ends the test if a call makes no progress.
  for (int rounds = 0; inLeft > 0 && rounds < 10; ++rounds) {
    char* outPtr = chunk;
    size_t outLeft = sizeof chunk;
    const size_t r = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    if (r == static_cast<size_t>(-1)) {
      EXPECT_EQ(errno, E2BIG);
    }
    result.append(chunk, outPtr);
  }
  EXPECT_EQ(inLeft, 0u);
  EXPECT_EQ(result, kEuro + kEuro + "z");
  char* nullIn = nullptr;
  // A null input asks iconv to return to its initial state, which needs no output here.
  EXPECT_EQ(iconv(cd, &nullIn, nullptr, nullptr, nullptr), 0u);
  iconv_close(cd);
}

}  // namespace
