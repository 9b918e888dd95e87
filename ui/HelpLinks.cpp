/*
 * Opens the help file and the product's web pages through the shell and tells the user when
 * nothing opened. The menu links use an address from the settings as it stands, while the
 * learn-more address is a template whose placeholders are filled with percent-encoded values
 * first. The openers hand the shell's result and the target to ReportIfUnopened, which decides
 * whether a message is due. One of the values is a language name, found through the version block
 * of the running program.
 */
#include "HelpLinks.h"

#include "TextUtil.h"
#include "WaitCursor.h"

#include "GeneralDialog.h"

#include <ProductIdentity.h>

#include <Files.h>
#include <Paths.h>
#include <Process.h>
#include <Settings.h>
#include <UiText.h>
#include <UiTextIds.h>

#include <shellapi.h>

#include <cwctype>

namespace {

HINSTANCE OpenSettingLink(HWND owner, const TextSettingKey& key)
{
  const std::wstring address = GetProductSettingText(key);
  return ReportIfUnopened(ShellExecuteW(owner, L"Open", address.c_str(), nullptr, nullptr, SW_SHOWNORMAL), address);
}

// The position of the first "<value>" from `from` on, in any case.
size_t FindPlaceholder(const std::wstring& text, size_t from)
{
  // Must stay in lower case: only the searched text goes through towlower, so a capital here would
  // never match.
  static const wchar_t kPlaceholder[] = L"<value>";
  const size_t length = 7;
  // Adding to i instead of subtracting from the size keeps the unsigned arithmetic from wrapping
  // when the text is shorter than the placeholder.
  for (size_t i = from; i + length <= text.size(); ++i) {
    size_t k = 0;
    while (k < length && std::towlower(text[i + k]) == kPlaceholder[k])
      ++k;
    if (k == length)
      return i;
  }
  return std::wstring::npos;
}

}  // namespace

int ShowHelp() { return ShowHelpFile(nullptr); }

int ShowHelpFile(HWND)
{
  std::wstring path;
  if (GetHelpFile(path))
    ReportIfUnopened(ShellExecuteW(nullptr, L"Open", path.c_str(), nullptr, nullptr, SW_SHOWNORMAL), path);
  return 1;
}

HINSTANCE ReportIfUnopened(HINSTANCE result, const std::wstring& target)
{
  // The shell's results up to 32 are its errors. A page or help file that
  // could not be opened is told: a click that opens nothing would pass for one that worked.
  if (reinterpret_cast<INT_PTR>(result) <= 32)
    ShowMessageText((LoadUiText(kLinkNotOpenedText) + L"\r\n" + target).c_str(), nullptr, kMsgStyleErrorClose);
  return result;
}

void ReportIfReportUnopened(HWND owner, const std::wstring& path, int written, int opened, DWORD error)
{
  if (written && opened)
    return;
  // A report that was not written gets that message whatever opened says, since opening could not
  // have worked either.
  const UiTextId text = written ? kReportNotOpenedText : kReportNotWrittenText;
  std::wstring message = LoadUiText(text) + L"\r\n" + path;
  // An error of 0 means that no code is known, and the message then ends with the path.
  if (!written && error != 0)
    message += L"\r\n" + SystemErrorText(error);
  ShowMessageText(message.c_str(), owner, kMsgStyleErrorClose);
}

HINSTANCE OpenRegistrationLink(HWND owner) { return OpenSettingLink(owner, settings::kProductRegistration); }

HINSTANCE OpenAccessoriesLink(HWND owner) { return OpenSettingLink(owner, settings::kViewAccessories); }

HINSTANCE OpenStoreLink(HWND owner) { return OpenSettingLink(owner, settings::kVisitStore); }

HINSTANCE OpenUpdatesLink(HWND owner) { return OpenSettingLink(owner, settings::kProductUpdates); }

std::wstring PercentEncode(const std::wstring& value)
{
  std::string utf8;
  // The conversion treats a length of 0 as an error, so an empty value skips it and stays empty.
  if (!value.empty()) {
    const int bytes =
        WideCharToMultiByte(CP_UTF8, 0, value.data(), static_cast<int>(value.size()), nullptr, 0, nullptr, nullptr);
    // The first call only counts the bytes; a failed count of 0 leaves the result empty.
    utf8.resize(bytes > 0 ? bytes : 0);
    if (bytes > 0)
      WideCharToMultiByte(CP_UTF8, 0, value.data(), static_cast<int>(value.size()), &utf8[0], bytes, nullptr, nullptr);
  }
  static const wchar_t kHex[] = L"0123456789ABCDEF";
  std::wstring encoded;
  // The byte must be unsigned: a negative one would give a negative index into kHex. The letter
  // U+00E9 is the bytes C3 A9 and becomes "%C3%A9"; a space becomes "%20".
  for (unsigned char c : utf8) {
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                       c == '_' || c == '.' || c == '~';
    if (plain) {
      encoded += static_cast<wchar_t>(c);
    } else {
      encoded += L'%';
      encoded += kHex[c >> 4];
      encoded += kHex[c & 15];
    }
  }
  return encoded;
}

std::wstring FillLearnMoreAddress(const std::wstring& address, const std::wstring* values, int count)
{
  std::wstring result = address;
  size_t from = 0;
  for (int i = 0; i < count; ++i) {
    const size_t at = FindPlaceholder(result, from);
    if (at == std::wstring::npos)
      break;
    const std::wstring encoded = PercentEncode(values[i]);
    // 7 is the length of "<value>" and must agree with FindPlaceholder. With "a=<value>&b=<VALUE>"
    // and the values "x y" and "1", the first match at 2 becomes "x%20y", the search goes on from
    // 7, finds the second at 10 and gives "a=x%20y&b=1".
    result.replace(at, 7, encoded);
    // A value is never searched for placeholders itself.
    from = at + encoded.size();
  }
  return result;
}

void OpenLearnMoreLink()
{
  CWaitCursor wait;
  wchar_t version[MAX_PATH] = {};
  GetProgramFileVersion(version);
  // The order must match the order of the placeholders in the setting. An empty value still uses
  // up its placeholder, so the later ones do not shift.
  const std::wstring values[5] = {
      GetProductSettingText(settings::kSerialNumber), version, GetWindowNameStr(), GetLanguageText(),
      GetProductSettingText(settings::kStatus),
  };
  const std::wstring address = FillLearnMoreAddress(GetProductSettingText(settings::kLearnMore), values, 5);
  ReportIfUnopened(ShellOpen(address.c_str()), address);
}

UINT LanguageTextId(WORD languageId)
{
  // The whole identifier is compared, region included: German for Germany is 0x0407, while
  // Austria's 0x0C07 falls to the default.
  switch (languageId) {
    case 0x0404:
      return kLanguageChineseTraditionalText;
    case 0x0407:
      return kLanguageGermanText;
    case 0x0409:
      return kLanguageEnglishText;
    case 0x040A:
    case 0x0C0A:
      return kLanguageSpanishText;
    case 0x040C:
      return kLanguageFrenchText;
    case 0x0410:
      return kLanguageItalianText;
    case 0x0411:
      return kLanguageJapaneseText;
    case 0x0412:
      return kLanguageKoreanText;
    case 0x0413:
      return kLanguageDutchText;
    case 0x0416:
      return kLanguagePortugueseBrazilText;
    case 0x0419:
      return kLanguageRussianText;
    case 0x041D:
      return kLanguageSwedishText;
    case 0x0804:
      return kLanguageChineseSimplifiedText;
    default:
      return 0;
  }
}

std::wstring GetLanguageText()
{
  wchar_t module[MAX_PATH] = {};
  if (!GetModuleFileNameW(nullptr, module, MAX_PATH))
    return L"";
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeW(module, &ignored);
  if (!size)
    return L"";
  // The size is in bytes and the string serves as a raw buffer. The extra character covers an odd
  // size: 1001 bytes give 501 characters, which hold 1002.
  std::wstring block(size / sizeof(wchar_t) + 1, L'\0');
  if (!GetFileVersionInfoW(module, 0, size, &block[0]))
    return L"";
  // Will point into block, so block must live until the language has been read. The entry is a
  // list of language and code page pairs, of which the first language is used.
  WORD* translation = nullptr;
  UINT length = 0;
  if (!VerQueryValueW(&block[0], L"\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translation), &length) ||
      length < 2 * sizeof(WORD))
    return L"";
  const UINT id = LanguageTextId(translation[0]);
  if (!id)
    return L"";
  wchar_t text[kUiTextChars] = {};
  LoadUiString(id, text);
  return text;
}
