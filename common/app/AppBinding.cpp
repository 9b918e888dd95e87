#include "AppBinding.h"

#include "UiText.h"

#include <atomic>
#include <mutex>

namespace {

// The lock orders the registrations and the text readers' references; the
// links themselves are read without it.
std::mutex g_linksLock;
std::atomic<const ApplicationLinks*> g_links{nullptr};
// The published links' text source, with the registry's own reference: the
// readers take it from here, never from links that may be withdrawn meanwhile.
IUiTextSource* g_texts = nullptr;

}  // namespace

void RegisterApplicationObject(const ApplicationLinks* links)
{
  IUiTextSource* released = nullptr;
  {
    std::lock_guard<std::mutex> lock(g_linksLock);
    released = g_texts;
    g_texts = links != nullptr ? links->texts : nullptr;
    if (g_texts != nullptr)
      g_texts->AddRef();
    g_links.store(links);
  }
  if (released != nullptr)
    released->Release();
}

const ApplicationLinks* GetApplicationLinks() { return g_links.load(); }

bool HasApplicationObject() { return GetApplicationLinks() != nullptr; }

CBackupJob* GetCurrentBackupTask()
{
  const ApplicationLinks* links = GetApplicationLinks();
  return links != nullptr ? links->job : nullptr;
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
  const int copied = texts->CopyText(number, buffer, capacity);
  texts->Release();
  return copied;
}
