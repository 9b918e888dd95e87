/*
 * Keeps one process-wide set of links to the application object behind a single mutex, so that
 * other code can reach its texts and backup job. Registration swaps the whole set at once, and
 * passing null clears it. The text source is reference counted, while the backup job is held as a
 * plain pointer.
 */
#include "AppBinding.h"

#include "UiText.h"

#include <mutex>

namespace {

std::mutex g_linksLock;
// Kept apart from g_texts, since an application object may be registered without texts.
bool g_hasApplication = false;
IUiTextSource* g_texts = nullptr;
CBackupJob* g_backupJob = nullptr;

}  // namespace

void RegisterApplicationObject(const ApplicationLinks* links)
{
  IUiTextSource* released = nullptr;
  {
    std::lock_guard<std::mutex> lock(g_linksLock);
    released = g_texts;
    g_hasApplication = links != nullptr;
    g_texts = links != nullptr ? links->texts : nullptr;
    // The new reference is taken before the old one is dropped, so registering the same source
    // again cannot bring its count to zero.
    if (g_texts != nullptr)
      g_texts->AddRef();
    g_backupJob = links != nullptr ? links->backupJob : nullptr;
  }
  // Done after unlocking, so a destructor run by this call could use these functions without
  // deadlocking.
  if (released != nullptr)
    released->Release();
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
  IUiTextSource* texts = nullptr;
  {
    // A reference of our own keeps the source while it is read, even if the
    // application object withdraws it meanwhile.
    std::lock_guard<std::mutex> lock(g_linksLock);
    texts = g_texts;
    if (texts != nullptr)
      texts->AddRef();
  }
  if (texts == nullptr)
    return 0;
  // Runs outside the lock, so a slow copy does not hold up other callers.
  const int copied = texts->CopyText(number, buffer, capacity);
  texts->Release();
  return copied;
}
