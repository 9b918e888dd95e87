#include "AppBinding.h"

#include "UiText.h"

#include <mutex>

namespace {

std::mutex g_linksLock;
bool g_hasApplication = false;
VepObj g_stringPackage = nullptr;
CBackupJob* g_backupJob = nullptr;

}  // namespace

void RegisterApplicationObject(const ApplicationLinks* links)
{
  VepObj released = nullptr;
  {
    std::lock_guard<std::mutex> lock(g_linksLock);
    released = g_stringPackage;
    g_hasApplication = links != nullptr;
    g_stringPackage = links != nullptr && links->stringPackage != nullptr ? Vep0Retain(links->stringPackage) : nullptr;
    g_backupJob = links != nullptr ? links->backupJob : nullptr;
  }
  if (released != nullptr)
    Vep0Release(released);
}

bool HasApplicationObject()
{
  std::lock_guard<std::mutex> lock(g_linksLock);
  return g_hasApplication;
}

CBackupJob* GetCurrentBackupTask()
{
  std::lock_guard<std::mutex> lock(g_linksLock);
  return g_backupJob;
}

int LoadUiString(UINT number, wchar_t* buffer, int capacity)
{
  if (buffer == nullptr || capacity <= 0)
    return 0;
  VepObj package = nullptr;
  {
    // A reference of our own keeps the package while it is read, even if the
    // application object withdraws it meanwhile.
    std::lock_guard<std::mutex> lock(g_linksLock);
    if (g_stringPackage != nullptr)
      package = Vep0Retain(g_stringPackage);
  }
  if (package == nullptr)
    return 0;
  int copied = 0;
  if (VepObj text = vep::GetPackageString(package, static_cast<int>(number))) {
    const int length = vep::GetElementText(text, 0, nullptr);
    const int count = length + 1 < capacity ? length + 1 : capacity;
    copied = vep::GetElementText(text, count, buffer);
  }
  Vep0Release(package);
  return copied;
}
