// The skins beside the program take every word they show from the string
// package by number, so that a translated package translates all of them;
// and every number they name is in the package.
//
// A skin's visible texts are the values of "text" (an element's or a list
// row's words) and "tip" (its tooltip). Such a value may stand in the skin
// only when it holds no word; a word is two or more letters in a row, so
// that glyphs drawn as icons or marks (a lone "X" or "i", "?", "×", "-",
// "0") may stay while "OK" or "0 KB" may not.
#include <Vep.h>

#include <gtest/gtest.h>

#include <windows.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "../common/Utf8Text.h"

namespace {

constexpr wchar_t kStringPackage[] = L"AUIuVelmoraRes.aui";

struct SkinAttribute {
  std::string key, value;
};

struct SkinLine {
  int number = 0;
  std::string name;
  std::vector<SkinAttribute> attributes;
};

bool HoldsAWord(const std::string& utf8)
{
  int run = 0;
  for (wchar_t c : FromUtf8(utf8)) {
    run = IsCharAlphaW(c) ? run + 1 : 0;
    if (run >= 2)
      return true;
  }
  return false;
}

// The lines of a skin file as the framework's loader splits them: comment and
// blank lines left out, a name, then key=value or key="text" with \" \\ \n
// \t \r escapes. A line that does not read so is returned with its name
// "?", for the caller to report.
std::vector<SkinLine> ReadSkinLines(const std::wstring& path)
{
  std::ifstream file(path.c_str(), std::ios::binary);
  std::stringstream all;
  all << file.rdbuf();
  std::vector<SkinLine> lines;
  std::istringstream in(all.str());
  std::string raw;
  for (int number = 1; std::getline(in, raw); ++number) {
    if (number == 1 && raw.compare(0, 3, "\xEF\xBB\xBF") == 0)
      raw.erase(0, 3);
    while (!raw.empty() && (raw.back() == '\r' || raw.back() == ' '))
      raw.pop_back();
    size_t i = raw.find_first_not_of(' ');
    if (i == std::string::npos || raw[i] == '#')
      continue;
    SkinLine line;
    line.number = number;
    const auto word = [&] {
      const size_t start = i;
      while (i < raw.size() && raw[i] != ' ' && raw[i] != '=')
        ++i;
      return raw.substr(start, i - start);
    };
    line.name = word();
    while (i < raw.size()) {
      if (raw[i] == ' ') {
        ++i;
        continue;
      }
      SkinAttribute a;
      a.key = word();
      if (a.key.empty() || i >= raw.size() || raw[i] != '=') {
        line.name = "?";
        break;
      }
      ++i;
      if (i < raw.size() && raw[i] == '"') {
        bool closed = false;
        for (++i; i < raw.size();) {
          const char c = raw[i++];
          if (c == '"') {
            closed = true;
            break;
          }
          if (c == '\\' && i < raw.size()) {
            const char e = raw[i++];
            a.value += e == 'n' ? '\n' : e == 't' ? '\t' : e == 'r' ? '\r' : e;
          } else {
            a.value += c;
          }
        }
        if (!closed) {
          line.name = "?";
          break;
        }
      } else {
        const size_t start = i;
        while (i < raw.size() && raw[i] != ' ')
          ++i;
        a.value = raw.substr(start, i - start);
      }
      line.attributes.push_back(a);
    }
    lines.push_back(line);
  }
  return lines;
}

std::wstring SkinFolder()
{
  wchar_t path[MAX_PATH] = L"";
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  *wcsrchr(path, L'\\') = L'\0';
  return std::wstring(path) + L"\\UI";
}

// The skins that the build puts into the program's skin folder, by file
// name: every .aui there except the string package, and except the windows
// of the framework's own tests, which lie there too but that the program
// never opens (the framework's sample window and the remote test's windows).
std::vector<std::wstring> ShippedSkins()
{
  std::vector<std::wstring> names;
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW((SkinFolder() + L"\\*.aui").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE)
    return names;
  do {
    const std::wstring name = found.cFileName;
    if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || _wcsicmp(name.c_str(), kStringPackage) == 0 ||
        _wcsicmp(name.c_str(), L"sample.aui") == 0 || _wcsnicmp(name.c_str(), L"remotetest_", 11) == 0)
      continue;
    names.push_back(name);
  } while (FindNextFileW(search, &found));
  FindClose(search);
  return names;
}

// The program's skins are all there, so that a scan over a missing or
// half-copied folder cannot pass.
void ExpectTheProgramsSkins(const std::vector<std::wstring>& skins)
{
  std::set<std::wstring> lower;
  for (std::wstring name : skins) {
    CharLowerW(&name[0]);
    lower.insert(name);
  }
  for (const wchar_t* name : {L"checkgeneraldialog.aui", L"addnewcategory.aui", L"backupselectfiletype.aui",
                              L"scheduleadbackupsettings.aui", L"hvmainframe.aui", L"options.aui"}) {
    EXPECT_EQ(1u, lower.count(name)) << ToUtf8(name) << " is not in " << ToUtf8(SkinFolder());
  }
}

struct WordCase {
  const char* text;
  bool word;
};

TEST(SkinTextRule, AWordIsTwoLettersInARow)
{
  const WordCase cases[] = {
      {"", false},  {" ", false},   {".", false},     {"...", false},   {"×", false},
      {"0", false}, {"X", false},   {"i", false},     {"x:", false},    {"a b", false},
      {"OK", true}, {"0 KB", true}, {"< Back", true}, {"Next >", true}, {"\xC3\x84\xC3\xB6", true},
  };
  for (const WordCase& c : cases)
    EXPECT_EQ(c.word, HoldsAWord(c.text)) << '"' << c.text << '"';
}

TEST(ShippedSkins, NoSkinWritesAVisibleWordItself)
{
  const std::vector<std::wstring> skins = ShippedSkins();
  ExpectTheProgramsSkins(skins);
  for (const std::wstring& skin : skins) {
    for (const SkinLine& line : ReadSkinLines(SkinFolder() + L"\\" + skin)) {
      EXPECT_NE("?", line.name) << ToUtf8(skin) << ":" << line.number << " does not read as a skin line";
      for (const SkinAttribute& a : line.attributes) {
        if ((a.key == "text" || a.key == "tip") && HoldsAWord(a.value)) {
          ADD_FAILURE() << ToUtf8(skin) << ":" << line.number << " " << line.name << " " << a.key << "=\"" << a.value
                        << "\": a visible word needs a text number (" << a.key << "id)";
        }
      }
    }
  }
}

TEST(ShippedSkins, EveryTextNumberASkinNamesIsInThePackage)
{
  // Each number once in the package: the loader would keep only one of two.
  std::map<int, int> packageLines;
  for (const SkinLine& line : ReadSkinLines(SkinFolder() + L"\\" + kStringPackage)) {
    for (const SkinAttribute& a : line.attributes) {
      if (line.name == "str" && a.key == "id") {
        const int number = atoi(a.value.c_str());
        EXPECT_EQ(0u, packageLines.count(number)) << "text " << number << " is in the package twice, lines "
                                                  << packageLines[number] << " and " << line.number;
        packageLines[number] = line.number;
      }
    }
  }

  Vep0InitCore();
  Vep0InitEngine();
  VepObj engine = Vep0CreateObj(VEP_TYPE_ENGINE);
  ASSERT_NE(nullptr, engine);
  ASSERT_EQ(1, vep::SetSkinFolder(engine, SkinFolder().c_str()));
  VepObj package = vep::LoadSkin(engine, kStringPackage);
  ASSERT_NE(nullptr, package) << "the string package did not load";

  const std::vector<std::wstring> skins = ShippedSkins();
  ExpectTheProgramsSkins(skins);
  int named = 0;
  for (const std::wstring& skin : skins) {
    for (const SkinLine& line : ReadSkinLines(SkinFolder() + L"\\" + skin)) {
      for (const SkinAttribute& a : line.attributes) {
        if (a.key != "textid" && a.key != "tipid")
          continue;
        ++named;
        const std::string where =
            ToUtf8(skin) + ":" + std::to_string(line.number) + " " + line.name + " " + a.key + "=" + a.value;
        char* end = nullptr;
        const long number = strtol(a.value.c_str(), &end, 10);
        if (a.value.empty() || *end != '\0' || number <= 0) {
          ADD_FAILURE() << where << ": not a text number";
          continue;
        }
        VepObj text = vep::GetPackageString(package, static_cast<int>(number));
        if (!text) {
          ADD_FAILURE() << where << ": the package has no text " << number;
          continue;
        }
        EXPECT_GT(vep::GetElementText(text, 0, nullptr), 0) << where << ": the package's text is empty";
      }
    }
  }
  EXPECT_GT(named, 0) << "no skin names a text number";

  Vep0Release(package);
  Vep0Release(engine);
  Vep0UninitEngine();
  Vep0UninitCore();
}

}  // namespace
