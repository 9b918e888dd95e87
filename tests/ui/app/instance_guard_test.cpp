// A start while the program runs in another logon session: the guard's
// message is shown before the start ends.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "../../common/ScratchFolder.h"
#include "../../common/TestWaits.h"
#include "Settings.h"
#include "SingleInstanceGuard.h"
#include "Startup.h"

namespace {

// The guard's session-wide mutex as another session's instance holds it: one
// whose security lets nobody open it.
HANDLE HoldMutexOfAnotherSession(const std::wstring& name)
{
  SECURITY_DESCRIPTOR descriptor;
  InitializeSecurityDescriptor(&descriptor, SECURITY_DESCRIPTOR_REVISION);
  ACL acl;
  InitializeAcl(&acl, sizeof acl, ACL_REVISION);
  SetSecurityDescriptorDacl(&descriptor, TRUE, &acl, FALSE);
  SECURITY_ATTRIBUTES attributes{sizeof attributes, &descriptor, FALSE};
  return CreateMutexW(&attributes, FALSE, name.c_str());
}

// The text of the first message box the UI thread shows, which is then closed.
struct MessageBoxWatch {
  std::wstring text;
  std::atomic<bool> seen{false};
};

BOOL CALLBACK FindMessageBox(HWND window, LPARAM context)
{
  wchar_t className[32] = L"";
  GetClassNameW(window, className, 32);
  if (std::wstring(className) != L"#32770")
    return TRUE;
  auto* watch = reinterpret_cast<MessageBoxWatch*>(context);
  wchar_t text[600] = L"";
  GetDlgItemTextW(window, 0xFFFF, text, 600);
  if (text[0] == L'\0' || !IsWindowVisible(window))
    return FALSE;  // still being made: looked at again on the next round
  watch->text = text;
  watch->seen = true;
  PostMessageW(window, WM_COMMAND, IDOK, 0);
  return FALSE;
}

TEST(InstanceGuard, AnotherSessionsInstanceIsToldBeforeTheStartEnds)
{
  const std::wstring unique = std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(GetTickCount());
  CScratchFolder folder;
  const std::wstring set =
      folder.Write(L"HVBackup.set", "[Common]\r\nUseRes=1\r\n[KVBackup]\r\nClassName=UvGuardTest" +
                                        std::string(unique.begin(), unique.end()) + "\r\nWindowName=Guard Test\r\n");
  SetSettingsFilePaths(set.c_str(), nullptr);

  CSingleInstanceGuard names(nullptr);
  HANDLE other = HoldMutexOfAnotherSession(names.GlobalName());
  ASSERT_NE(other, nullptr);
  HANDLE probe = CreateMutexW(nullptr, FALSE, names.GlobalName().c_str());
  if (probe != nullptr) {
    CloseHandle(probe);
    CloseHandle(other);
    SetSettingsFilePaths(nullptr, nullptr);
    GTEST_SKIP() << "this system lets the owner open a mutex nobody may open";
  }

  MessageBoxWatch watch;
  const DWORD uiThread = GetCurrentThreadId();
  std::atomic<bool> done{false};
  std::thread closer([&] {
    WaitUntil(
        [&] {
          EnumThreadWindows(uiThread, FindMessageBox, reinterpret_cast<LPARAM>(&watch));
          return done || watch.seen;
        },
        20000);
  });
  const int result = CheckRunningInstance();
  done = true;
  closer.join();
  CloseHandle(other);
  SetSettingsFilePaths(nullptr, nullptr);

  EXPECT_EQ(result, 1) << "the start ends";
  ASSERT_TRUE(watch.seen) << "the guard's message was shown";
  wchar_t expected[520] = L"";
  ASSERT_GT(CSingleInstanceGuard::LoadMessage(expected, 520), 0);
  EXPECT_EQ(watch.text, expected);
}

}  // namespace
