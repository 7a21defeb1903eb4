// The resource driver as the shared components make it: registered under its
// ProgID, made by the librarian for the catalogue's driver name, and opening
// a resource of the catalogue by its ID. The catalogue is installed before
// the first accessor call.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/com/class_registry.h"
#include "core/com/progids.h"
#include "core/com/wide_str.h"
#include "core/interfaces/datatypes.h"
#include "core/interfaces/librarian.h"
#include "core/interfaces/library.h"
#include "core/interfaces/utility.h"
#include "core/unicode/utf8.h"
#include "library/common_components.h"
#include "library/systemcache/installed_resources.h"
#include "resource/driver/kardo_resource_driver.h"
#include "resource/kardo/kardo_resource.h"
#include "support/common_components_home.h"
#include "support/files.h"
#include "support/minimal_resource_writer.h"

namespace vestamar::test {
namespace {

// The fixture's description of a resource file.
using ResourceShape = decltype(kjvShapedResource());

// The lookup key of the catalogue entry and also the text that GetGuid is compared with, so the
// narrow literal given to the shape in SetUp must spell the same ID.
constexpr char16_t kSharedResourceId[] = u"VM:SHARED";

// Answers with a copy of the one entry on each call. The entry has to be filled in before anyone
// asks, because a copy handed out earlier would not see later changes.
class OneResourceCatalogue final : public IInstalledResourceCatalogue {
 public:
  std::vector<InstalledResource> InstalledResources() override { return {resource}; }
  InstalledResource resource;
};

// Static storage, because SystemCache is given its address and the tests run long after SetUp has
// returned.
OneResourceCatalogue g_catalogue;

class SharedDriverHome : public testing::Environment {
 public:
  // Writes the file first and installs the catalogue last, so the entry is complete and its path
  // exists by the time a lookup can reach it.
  void SetUp() override {
    const std::filesystem::path path = CommonComponentsHome() / "resources" / "shared.qelres";
    std::filesystem::create_directories(path.parent_path());
    ResourceShape shape;
    shape.guid = "VM:SHARED";
    writeFile(path.string(), minimalResource(shape).build());
    const std::string text = path.string();
    const unicode::ustring wide = UTF8ToUString(text.data(), text.size());
    g_catalogue.resource.id = kSharedResourceId;
    g_catalogue.resource.path = std::u16string(wide.c_str(), wide.size());
    g_catalogue.resource.title = u"Shared";
    SystemCache::SetInstalledResourceCatalogue(&g_catalogue);
  }
  // Withdraws the pointer while g_catalogue still exists. Static objects are destroyed after main,
  // and a pointer left installed could then be followed to a dead object.
  void TearDown() override { SystemCache::SetInstalledResourceCatalogue(nullptr); }
};
// The initializer runs before main, so googletest knows the environment before it starts the first
// test. Googletest owns the object and deletes it, so nothing here may.
testing::Environment* const kSharedDriverHome = testing::AddGlobalTestEnvironment(new SharedDriverHome);

TEST(SharedResourceDriver, IsRegisteredUnderItsProgId) {
  // An unregistered name cannot pass unnoticed: dynamic_cast of a null pointer gives null, which
  // fails the expectation below, as an object of another class does.
  const std::unique_ptr<IUnknown> made(CreateObjectByName(GetClassRegistry(), CLSID_KardoRes_KardoResourceDriver));
  EXPECT_NE(dynamic_cast<KardoRes::CKardoResourceDriver*>(made.get()), nullptr);
  const std::unique_ptr<IUnknown> resource(CreateObjectByName(GetClassRegistry(), CLSID_KardoRes_KardoResource));
  EXPECT_NE(dynamic_cast<KardoRes::CKardoResource*>(resource.get()), nullptr);
}

TEST(SharedResourceDriver, TheLibrarianOpensTheMinimalResourceById) {
  IQelLibrarian* librarian = GetLibrarian();
  ASSERT_NE(librarian, nullptr);
  void* out = nullptr;
  ASSERT_EQ(librarian->OpenResource(kSharedResourceId, IID_IQelHasMetadata, &out), S_OK);
  // The pointer came back as void*, so it may only be cast to the interface named by the IID.
  // Casting straight to another base or to the concrete class could give a wrong address.
  auto* metadata = static_cast<IQelHasMetadata*>(out);
  ASSERT_NE(metadata, nullptr);
  WideStrArrayHolder id;
  ASSERT_EQ(metadata->GetGuid(id.receive()), S_OK);
  EXPECT_EQ(std::u16string(id.get()), kSharedResourceId);

  void* again = nullptr;
  ASSERT_EQ(librarian->OpenResource(kSharedResourceId, IID_IQelHasMetadata, &again), S_OK);
  EXPECT_EQ(again, out) << "the driver's cache hands out the same object";

  void* driverObject = nullptr;
  ASSERT_EQ(librarian->GetResourceDriver(u"KardoRes.KardoResourceDriver", IID_IQelResourceDriver, &driverObject),
            S_OK);
  // Two casts are needed: dynamic_cast cannot start from void*, so the pointer first becomes the
  // interface that was asked for and then the concrete driver.
  auto* driver = dynamic_cast<KardoRes::CKardoResourceDriver*>(static_cast<IQelResourceDriver*>(driverObject));
  ASSERT_NE(driver, nullptr);
  // Depends on the OpenResource calls above, which left the resource in the driver's cache. Asked
  // before them, this would test an empty cache.
  EXPECT_NE(driver->CachedAgent(kSharedResourceId), nullptr);

  // The librarian gave the driver the usable data types as its service
  // provider, through which the data type manager is reached.
  void* manager = nullptr;
  EXPECT_EQ(driver->QueryDataTypeManager(IID_IQelDataTypeManager, &manager), S_OK);
  EXPECT_EQ(manager, GetDataTypeManager());

  // Starts as a non-null address, so the null check below proves that the failed call cleared the
  // output and did not merely leave it alone.
  void* unknown = &out;
  EXPECT_EQ(librarian->OpenResource(u"VM:NOT-INSTALLED", IID_IUnknown, &unknown), S_FALSE);
  EXPECT_EQ(unknown, nullptr);
}

}  // namespace
}  // namespace vestamar::test
