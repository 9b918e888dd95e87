/*
 * Serves numbered UI texts out of a retained string package, through a counted object that deletes
 * itself on its last release.
 */
#include "PackageTextSource.h"

#include <atomic>

namespace {

class CPackageTextSource final : public IUiTextSource {
 public:
  explicit CPackageTextSource(VepObj package) : m_package(Vep0Retain(package)) {}

  void AddRef() override { m_references.fetch_add(1); }
  void Release() override
  {
    // fetch_sub gives the count before the subtraction, so 1 marks the last reference.
    if (m_references.fetch_sub(1) == 1)
      delete this;
  }
  int CopyText(UINT number, wchar_t* buffer, int capacity) override
  {
    VepObj text = vep::GetPackageString(m_package, static_cast<int>(number));
    if (text == nullptr)
      return 0;
    const int length = vep::GetElementText(text, 0, nullptr);
    // Counts the terminating zero: length 5 asks for 6, but a capacity of 4 caps it at 4.
    const int count = length + 1 < capacity ? length + 1 : capacity;
    return vep::GetElementText(text, count, buffer);
  }

 private:
  ~CPackageTextSource() { Vep0Release(m_package); }

  VepObj m_package;
  std::atomic<long> m_references{1};
};

}  // namespace

IUiTextSource* CreatePackageTextSource(VepObj stringPackage)
{
  return stringPackage != nullptr ? new CPackageTextSource(stringPackage) : nullptr;
}
