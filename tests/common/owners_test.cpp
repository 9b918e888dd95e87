/*
 * Checks that the owner types free what they hold exactly once, be it at the end of a scope or by
 * Reset, Close, Put or a move. COwner is first tried with a traits type whose Free writes to
 * g_freed, so the frees can be compared as a list. The later tests use real handles, GDI objects,
 * global memory and COM pointers, keeping a raw copy of the value and asking about it after the
 * owner's scope has ended. The last one checks that a loaded XML document comes back in an owner,
 * which is empty when loading fails.
 */
#include "Owners.h"

#include "ScratchFolder.h"
#include "XmlIo.h"

#include <gtest/gtest.h>

#include <unknwn.h>

#include <vector>

namespace {

// Records every value freed, so that each operation's frees can be seen.
std::vector<int> g_freed;

struct CountedTraits {
  using Value = int;
  // 0 marks an empty owner, so the tests hold nonzero numbers.
  static Value Empty() { return 0; }
  static void Free(Value value) { g_freed.push_back(value); }
};
using CCounted = COwner<CountedTraits>;

class OwnerTest : public ::testing::Test {
 protected:
  // g_freed outlives each test, so frees recorded by an earlier one are dropped here.
  void SetUp() override { g_freed.clear(); }
};

TEST_F(OwnerTest, FreesWhatItHoldsOnceAndNothingWhenEmpty)
{
  {
    CCounted empty;
  }
  EXPECT_TRUE(g_freed.empty());
  {
    CCounted held(7);
    EXPECT_TRUE(held.IsOpen());
    EXPECT_EQ(held.Get(), 7);
  }
  EXPECT_EQ(g_freed, std::vector<int>{7});
}

TEST_F(OwnerTest, ResetCloseDetachAndPut)
{
  CCounted held(1);
  held.Reset(2);
  EXPECT_EQ(g_freed, std::vector<int>{1});
  held.Reset(2);  // the same value again is still held, not freed
  EXPECT_EQ(g_freed, std::vector<int>{1});
  EXPECT_EQ(held.Detach(), 2);
  EXPECT_FALSE(held.IsOpen());
  held.Reset(3);
  *held.Put() = 4;  // an out-parameter: the earlier value is freed first
  // 2 is absent because Detach gave it up unfreed, and 3 went before the 4 was written.
  EXPECT_EQ(g_freed, (std::vector<int>{1, 3}));
  held.Close();
  EXPECT_EQ(g_freed, (std::vector<int>{1, 3, 4}));
  EXPECT_FALSE(held.IsOpen());
}

TEST_F(OwnerTest, MovesTransferTheValueAndFreeTheTargetsOwn)
{
  CCounted first(5);
  // The source is left empty, so 5 is not freed a second time when first goes out of scope.
  CCounted second(std::move(first));
  EXPECT_FALSE(first.IsOpen());
  EXPECT_EQ(second.Get(), 5);
  CCounted third(6);
  third = std::move(second);
  EXPECT_EQ(g_freed, std::vector<int>{6});
  EXPECT_EQ(third.Get(), 5);
  EXPECT_FALSE(second.IsOpen());
}

TEST(KernelOwners, HandlesAreClosedAtTheEndOfTheirOwner)
{
  HANDLE raw = nullptr;
  {
    CHandle event(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    ASSERT_TRUE(event.IsOpen());
    raw = event.Get();
    DWORD flags = 0;
    EXPECT_TRUE(GetHandleInformation(raw, &flags));
  }
  DWORD flags = 0;
  // Asked before this test opens another handle, since Windows may give a closed handle's value to
  // a new one.
  EXPECT_FALSE(GetHandleInformation(raw, &flags));

  // A file opened without sharing can be opened again only once its owner closed it.
  CScratchFolder folder;
  const std::wstring path = folder.Write(L"locked.txt");
  {
    CFileHandle file(CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(file.IsOpen());
    CFileHandle again(CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    EXPECT_FALSE(again.IsOpen());
  }
  CFileHandle after(CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
  EXPECT_TRUE(after.IsOpen());

  // What the failing calls return is empty for the owner of each kind.
  EXPECT_FALSE(CFileHandle().IsOpen());
  EXPECT_EQ(CFileHandle().Get(), INVALID_HANDLE_VALUE);
  EXPECT_FALSE(CFindHandle(INVALID_HANDLE_VALUE).IsOpen());
  // CreateFileW reports failure with INVALID_HANDLE_VALUE, CreateEventW with null, so the owners
  // differ in their empty value.
  EXPECT_EQ(CHandle().Get(), nullptr);
}

TEST(GdiOwners, ASelectionPutsBackWhatItReplacedAndTheContextIsDeleted)
{
  HDC raw = nullptr;
  {
    const CWindowDeviceContext screen(nullptr);
    ASSERT_TRUE(screen);
    const CMemoryDeviceContext memory(CreateCompatibleDC(screen.Get()));
    ASSERT_TRUE(memory);
    raw = memory.Get();
    const HGDIOBJ before = GetCurrentObject(memory.Get(), OBJ_BITMAP);
    const CGdiObject bitmap(CreateCompatibleBitmap(screen.Get(), 4, 4));
    ASSERT_TRUE(bitmap);
    {
      // Its block ends before bitmap's owner does: GDI does not delete a bitmap that is still
      // selected into a device context.
      const CObjectSelection selected(memory.Get(), bitmap.Get());
      EXPECT_EQ(bitmap.Get(), GetCurrentObject(memory.Get(), OBJ_BITMAP));
    }
    EXPECT_EQ(before, GetCurrentObject(memory.Get(), OBJ_BITMAP));
    // Shows that raw is a live memory context now, so the 0 after the block means deletion.
    EXPECT_EQ(static_cast<DWORD>(OBJ_MEMDC), GetObjectType(raw));
  }
  EXPECT_EQ(0u, GetObjectType(raw)) << "the memory context is gone with its owner";
  const CObjectSelection nothing(nullptr, nullptr);  // selects nothing and puts nothing back
}

TEST(MemoryOwners, AGlobalBlockIsFreedWithItsOwnerAndHandedOnByDetach)
{
  HGLOBAL raw = nullptr;
  {
    const CGlobalMemory block(GlobalAlloc(GHND, 16));
    ASSERT_TRUE(block);
    raw = block.Get();
    // The system may round a block up, so the size is a lower bound; for a freed handle GlobalSize
    // gives 0.
    EXPECT_GE(GlobalSize(raw), 16u);
  }
  EXPECT_EQ(0u, GlobalSize(raw));
  CGlobalMemory handedOn(GlobalAlloc(GHND, 8));
  const HGLOBAL kept = handedOn.Detach();
  EXPECT_GE(GlobalSize(kept), 8u) << "a detached block stays";
  // After Detach the caller owns the block and has to free it.
  GlobalMemoryTraits::Free(kept);
}

// An object that counts its references.
class CCountedObject : public IUnknown {
 public:
  ULONG references = 1;
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** out) override
  {
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references; }
  // Does not delete, since the objects live on the stack; the count can thus still be read after
  // it reaches 0.
  ULONG STDMETHODCALLTYPE Release() override { return --references; }
};

TEST(ComPointer, ReleasesItsOneReference)
{
  CCountedObject first, second;
  {
    // The pointer takes over the one reference the object starts with and adds none, so replacing
    // first brings its count from 1 to 0.
    CComPointer<IUnknown> pointer(&first);
    *pointer.Put() = &second;  // as a call that returns an interface would
    EXPECT_EQ(first.references, 0u);
    EXPECT_EQ(pointer.Get(), &second);
    CComPointer<IUnknown> moved(std::move(pointer));
    EXPECT_FALSE(pointer);
    EXPECT_EQ(second.references, 1u);
  }
  EXPECT_EQ(second.references, 0u);

  CCountedObject kept;
  {
    CComPointer<IUnknown> pointer(&kept);
    EXPECT_EQ(pointer.Detach(), &kept);
  }
  EXPECT_EQ(kept.references, 1u);
}

TEST(XmlDocumentLoad, GivesTheRootOrAFailedLoad)
{
  CScratchFolder folder;
  xmlNodePtr root = nullptr;
  // The root belongs to the document and is valid as long as its owner holds it.
  CXmlDoc document = LoadXmlDocument(folder.Write(L"good.xml", "<?xml version=\"1.0\"?><Top><A/></Top>").c_str(), root);
  ASSERT_TRUE(document.IsOpen());
  ASSERT_NE(root, nullptr);
  EXPECT_STREQ(reinterpret_cast<const char*>(root->name), "Top");
  EXPECT_EQ(xmlDocGetRootElement(document.Get()), root);

  // Four ways to fail: no markup, a declaration without a root element, an empty file and no file.
  const std::wstring failing[] = {
      folder.Write(L"text.xml", "not xml at all"),
      folder.Write(L"declaration.xml", "<?xml version=\"1.0\"?>"),
      folder.Write(L"empty.xml", ""),
      folder / L"missing.xml",
  };
  for (const std::wstring& path : failing) {
    root = reinterpret_cast<xmlNodePtr>(&root);  // anything but null
    EXPECT_FALSE(LoadXmlDocument(path.c_str(), root).IsOpen());
    EXPECT_EQ(root, nullptr);
  }
}

}  // namespace
