// The window menu's own items: close, the web links, help, About, and the
// internet menu items "MI00" to "MI99". UI thread.
#include "MainFrame.h"

#include <cstdio>
#include <cstring>

#include "AboutWnd.h"
#include "HelpLinks.h"
#include "ProductIdentity.h"

namespace {

// The callbacks may receive other event codes too; either of these two counts as choosing the
// item, and the handlers below ignore the rest.
bool IsMenuChoice(int code) { return code == VEP_EVENT_MENU_ITEM || code == VEP_EVENT_MENU_ITEM_ALT; }

// The menu's own items and their handlers.
struct MenuCommand {
  const char* item;
  int (CMainFrame::*handler)(VepObj, int, intptr_t);
};
// The options item of the same menu is not listed here, because BindDialogMenus binds it.
const MenuCommand kMenuCommands[] = {
    {"MenuItem46", &CMainFrame::OnMenuClose},
    {"MenuItem28", &CMainFrame::OnMenuRegistration},
    {"mece_view_access", &CMainFrame::OnMenuViewAccessories},
    {"mece_visit_hv_store", &CMainFrame::OnMenuVisitStore},
    {"mece_1", &CMainFrame::OnMenuUpdates},
    {"MenuItem1", &CMainFrame::OnMenuHelp},
    {"MenuItem2", &CMainFrame::OnMenuAbout},
};

}  // namespace

void CMainFrame::BindMenuCommands()
{
  for (const MenuCommand& command : kMenuCommands)
    BindChildEvent("Menu1", command.item, command.handler);
}

int CMainFrame::OnMenuClose(VepObj, int code, intptr_t)
{
  // Posted, not sent, so this callback returns before the window starts to close. The message
  // passes through OnCloseMessage, so the navigation lock and the saving of options apply here
  // too.
  if (IsMenuChoice(code) && GetHwnd())
    PostMessageW(GetHwnd(), WM_CLOSE, 0, 0);
  return 0;
}

int CMainFrame::OnMenuRegistration(VepObj, int code, intptr_t)
{
  if (IsMenuChoice(code))
    OpenRegistrationLink(GetHwnd());
  return 0;
}

int CMainFrame::OnMenuViewAccessories(VepObj, int code, intptr_t)
{
  if (IsMenuChoice(code))
    OpenAccessoriesLink(GetHwnd());
  return 0;
}

int CMainFrame::OnMenuVisitStore(VepObj, int code, intptr_t)
{
  if (IsMenuChoice(code))
    OpenStoreLink(GetHwnd());
  return 0;
}

int CMainFrame::OnMenuUpdates(VepObj, int code, intptr_t)
{
  if (IsMenuChoice(code))
    OpenUpdatesLink(GetHwnd());
  return 0;
}

int CMainFrame::OnMenuHelp(VepObj, int code, intptr_t)
{
  if (IsMenuChoice(code))
    ShowHelp();
  return 0;
}

int CMainFrame::OnMenuAbout(VepObj, int code, intptr_t)
{
  if (IsMenuChoice(code))
    ShowAbout();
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
    // The callback gets the address of this array slot, so MI07 is handed slot 7. A local variable
    // would be gone by the time the item is chosen; the slot lasts as long as the frame.
    m_internetCodes[n] = InternetMenuItemCode(n);
    vep::SetEventCallback(item, &CMainFrame::OnInternetMenuItem, &m_internetCodes[n]);
  }
}

// Static, with the item's code as its context and no frame at hand, hence the null owner windows.
// Items 97, 98 and 99 have links of their own; any other code is looked up as an internet link,
// and a failure to open it is reported.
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
