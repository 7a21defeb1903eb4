// Fixtures of the librarian tests: a library system whose feature list names
// the system cache, its user, a catalogue filled by hand, a fake resource
// driver and a fake provider of resource types.
#pragma once

#include <cerrno>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/com/check.h"
#include "core/com/class_registry.h"
#include "core/com/component.h"
#include "core/com/cycle_child.h"
#include "core/com/has_parent_impl.h"
#include "core/com/service_provider_consumer_impl.h"
#include "core/interfaces/file_manager.h"
#include "core/interfaces/library.h"
#include "core/interfaces/resource.h"
#include "core/interfaces/system_cache.h"
#include "files/io/exceptions.h"
#include "library/common_components.h"
#include "library/librarian/qel_librarian.h"
#include "library/system/qel_library_system.h"
#include "library/systemcache/qel_system_cache.h"
#include "support/data_file_tree.h"
#include "support/temp_home.h"

namespace vestamar::test {

inline constexpr char16_t kFakeDriverId[] = u"Test.FakeDriver";

// A resource driver that records what reaches it. It answers its service
// provider link only by a cast, as drivers may.
class FakeDriver final
    : public Component<FakeDriver, IQelResourceDriver, IQelResourceFactory, IQelResourceDriverInit, IQelCycleChild,
                       IQelHasParent, IQelHasParentInit>,
      public CObjectRootCycleChild<FakeDriver>,
      public IQelServiceProviderConsumerImplT<IUnknown>,
      public IQelHasParentImpl {
 public:
  FakeDriver() { ++constructed; }
  ~FakeDriver() override { ++destroyed; }

  HRESULT GetDriverID(const char** id) override {
    *id = "Test.FakeDriver";
    return S_OK;
  }
  HRESULT QueryAttachedObject(InterfaceId, void** out) override {
    *out = nullptr;
    return E_FAIL;
  }
  HRESULT GetCachesFolder(const char16_t** folder) override {
    *folder = u"";
    return S_OK;
  }
  HRESULT Open(const char16_t* resourceId, IUnknown* reserved, InterfaceId iid, void** out) override {
    opened.emplace_back(resourceId);
    openedWithReserved = openedWithReserved || reserved != nullptr;
    // As the real driver does when the system refuses every file of the ID.
    if (refuseWithSystemError) throw io::FileSysError("resources/refused.qelres", EACCES);
    return QueryInterface(iid, out);
  }
  HRESULT SetResourceType(IQelResourceType* type) override {
    char* id = nullptr;
    type->GetIdentifier(&id);
    resourceType = id;
    delete[] id;
    return S_OK;
  }
  HRESULT SetServiceProvider(IUnknown* provider) override {
    ++providersSet;
    return IQelServiceProviderConsumerImplT<IUnknown>::SetServiceProvider(provider);
  }
  using IQelHasParentImpl::GetParent;
  IUnknown* ParentLink() const { return Parent(); }
  IUnknown* Provider() const { return ServiceProvider(); }

  static void Reset() {
    constructed = destroyed = 0;
    opened.clear();
    openedWithReserved = false;
    refuseWithSystemError = false;
  }

  int providersSet = 0;
  std::string resourceType;
  static inline int constructed = 0;
  static inline int destroyed = 0;
  static inline std::vector<std::u16string> opened;
  static inline bool openedWithReserved = false;
  static inline bool refuseWithSystemError = false;
};

class FakeResourceType final : public Component<FakeResourceType, IQelResourceType> {
 public:
  explicit FakeResourceType(std::string id) : id_(std::move(id)) {}
  HRESULT GetIdentifier(char** id) override {
    *id = new char[id_.size() + 1];
    std::memcpy(*id, id_.c_str(), id_.size() + 1);
    return S_OK;
  }

 private:
  std::string id_;
};

class FakeResourceTypes final : public Component<FakeResourceTypes, IQelResourceTypes> {
 public:
  explicit FakeResourceTypes(const std::vector<std::string>& ids) {
    for (const std::string& id : ids) types_.push_back(std::make_unique<FakeResourceType>(id));
  }
  HRESULT GetCount(std::uint32_t* count) override {
    *count = static_cast<std::uint32_t>(types_.size());
    return S_OK;
  }
  HRESULT GetItem(std::uint32_t index, IQelResourceType** item) override {
    *item = index < types_.size() ? types_[index].get() : nullptr;
    return *item != nullptr ? S_OK : E_INVALIDARG;
  }

 private:
  std::vector<std::unique_ptr<FakeResourceType>> types_;
};

// A service provider listing resource types by driver ProgID.
class FakeTypesProvider final : public Component<FakeTypesProvider, IQelResourceTypesProvider> {
 public:
  explicit FakeTypesProvider(std::vector<std::string> ids) : ids_(std::move(ids)) {}
  HRESULT GetResourceTypes(IQelResourceTypes** types) override {
    *types = new FakeResourceTypes(ids_);
    return S_OK;
  }

 private:
  std::vector<std::string> ids_;
};

// The result code a call throws as a long; S_OK when it returns normally;
// E_UNEXPECTED for the text kSeeLogFileMessage.
template <class Call>
HRESULT ThrownBy(Call call) {
  try {
    call();
  } catch (long code) {
    return ResultFromThrownCode(code);
  } catch (const char*) {
    return E_UNEXPECTED;
  }
  return S_OK;
}

// A library system whose feature "SystemCache" is the system cache, with its
// user; the librarian is not yet initialised.
class LibraryFixture {
 public:
  LibraryFixture();

  // The system cache the library system hands out.
  SystemCache::CQelSystemCache& Cache() { return *cache; }
  IUnknown* User() const { return user; }

  TempHome home;
  DataFileTree tree;
  std::unique_ptr<LibrarySystem::CQelLibrarySystem> system;
  IUnknown* user = nullptr;
  SystemCache::CQelSystemCache* cache = nullptr;
};

// Resources "A" (alias "a-alias", two locations) and "B" of the fake
// driver, "C" of a driver no class is registered for.
void AddCatalogue(SystemCache::CQelSystemCache& cache);

}  // namespace vestamar::test
