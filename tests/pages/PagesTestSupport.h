// The framework, the program's string package and a skinned window off the
// screen for the page tests, with helpers to answer the message boxes that
// the code under test opens.
#pragma once

#include "GeneralDialog.h"
#include "SkinApp.h"
#include "SkinWnd.h"
#include "../common/TestStartup.h"
#include "../common/TestStrings.h"

#include <VepTestHelpers.h>

#include <functional>
#include <memory>
#include <string>

namespace pages_test {

constexpr const wchar_t kSkinFolder[] = L"pages-tests\\";
// Off the screen, so that no window of these tests takes a click meant for
// another test's window on the shared display.
constexpr int kOffScreen = -4000;

inline StartupRecord TestStartup() { return TestStartupRecord(L"UI", L"pages-no-plugins"); }

class CTestSkinApp : public CSkinApp {
 public:
  CTestSkinApp() : CSkinApp(TestStartup()) {}

  // The program's string package, registered as the application object's.
  bool LoadStrings() { return m_strings.Load(*this); }
  void ReleaseStrings() { m_strings.Unload(); }

 private:
  CTestStrings m_strings;
};

inline std::wstring TestSkin(const wchar_t* name) { return std::wstring(kSkinFolder) + name; }

constexpr const wchar_t kNoMessage[] = L"<no message>";

// Runs `action` and answers the first message box it opens with OK. The text
// of that box and the style bits its elements show, or kNoMessage when the action opened none (a
// box of our own then takes the queued answer, so that no later case gets it).
struct MessageSeen {
  std::wstring text, title;
  DWORD style = 0;
};
inline MessageSeen AnswerNextMessage(const std::function<void()>& action)
{
  auto seen = std::make_shared<MessageSeen>();
  WhenWindowOpens(kGeneralDialogSkin, [seen](HWND window) {
    seen->text = ElementText(window, "view_text");
    seen->title = ElementText(window, "view_title");
    const struct {
      const char* element;
      DWORD bit;
    } bits[] = {{"butn_ok", kMsgOk},
                {"cata_information", kMsgInformationIcon},
                {"view_title", kMsgTitle},
                {"cata_drag", kMsgDrag},
                {"butn_close", kMsgCloseButton}};
    for (const auto& b : bits)
      if (VepTestIsVisible(window, b.element) == 1)
        seen->style |= b.bit;
    VepTestClick(window, "butn_ok");
  });
  action();
  if (seen->text.empty() && seen->style == 0) {
    CGeneralDialog drain;
    if (drain.Create(kMsgStylePlainInfo)) {
      drain.SetText(kNoMessage);
      drain.DoModal();
    }
    seen->style = 0;
  }
  return *seen;
}

}  // namespace pages_test
