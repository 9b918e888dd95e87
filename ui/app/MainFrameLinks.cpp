// The window menu's own items: close, the web links, help, About, and the
// internet menu items "MI00" to "MI99". UI thread.
#include "MainFrame.h"

#include <cstdio>
#include <cstring>

#include "AboutWnd.h"
#include "HelpLinks.h"
#include "ProductIdentity.h"

namespace {

bool IsMenuChoice(int code) { return code == VEP_EVENT_MENU_ITEM || code == VEP_EVENT_MENU_ITEM_ALT; }

// The menu's own items and what each does, given the main window.
struct MenuCommand {
  const char* item;
  void (*run)(HWND window);
};
const MenuCommand kMenuCommands[] = {
    {"MenuItem46",
     [](HWND window) {
       if (window)
         PostMessageW(window, WM_CLOSE, 0, 0);
     }},
    {"MenuItem28", [](HWND window) { OpenRegistrationLink(window); }},
    {"mece_view_access", [](HWND window) { OpenAccessoriesLink(window); }},
    {"mece_visit_hv_store", [](HWND window) { OpenStoreLink(window); }},
    {"mece_1", [](HWND window) { OpenUpdatesLink(window); }},
    {"MenuItem1", [](HWND) { ShowHelp(); }},
    {"MenuItem2", [](HWND) { ShowAbout(); }},
};

}  // namespace

void CMainFrame::BindMenuCommands()
{
  for (const MenuCommand& command : kMenuCommands)
    BindChildEvent("Menu1", command.item, &CMainFrame::OnMenuCommand);
}

int CMainFrame::OnMenuCommand(VepObj element, int code, intptr_t)
{
  const char* name = vep::GetElementName(element);
  if (!IsMenuChoice(code) || name == nullptr)
    return 0;
  for (const MenuCommand& command : kMenuCommands) {
    if (std::strcmp(command.item, name) == 0) {
      command.run(GetHwnd());
      break;
    }
  }
  return 0;
}

void CMainFrame::BindInternetMenu()
{
  VepObj menu = FindElement("Menu1");
  if (!menu)
    return;
  for (int n = 0; n < kInternetMenuItems; ++n) {
    char name[8];
    std::snprintf(name, sizeof name, "MI%02d", n);
    VepObj item = vep::FindMenuItem(menu, name);
    if (!item)
      continue;
    m_internetCodes[n] = InternetMenuItemCode(n);
    vep::SetEventCallback(item, &CMainFrame::OnInternetMenuItem, &m_internetCodes[n]);
  }
}

int CMainFrame::OnInternetMenuItem(VepObj, int code, intptr_t, void* context)
{
  if (!IsMenuChoice(code) || !context)
    return 0;
  const DWORD item = *static_cast<const DWORD*>(context);
  if (item == InternetMenuItemCode(97))
    OpenRegistrationLink(nullptr);
  else if (item == InternetMenuItemCode(99))
    OpenUpdatesLink(nullptr);
  else if (item == InternetMenuItemCode(98))
    OpenLearnMoreLink();
  else
    ReportIfUnopened(OpenInternetLink(item), GetInternetLink(item));
  return 0;
}
