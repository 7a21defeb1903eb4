// "Librarian.QelLibrarian": the engine's front end to the library catalogue.
// It forwards resource questions to the system cache of the library user's
// library system, hands out the catalogue lists, keeps one resource driver
// per driver ProgID (made on first request, owned, parented to the
// librarian) and readies drivers made elsewhere. One librarian serves the
// process; the common component factory gives it its service provider, then
// calls Initialize with the library user.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/com/component.h"
#include "core/com/has_parent_impl.h"
#include "core/com/not_provided.h"
#include "core/com/progids.h"
#include "core/com/service_provider_consumer_impl.h"
#include "core/interfaces/component_links.h"
#include "core/interfaces/librarian.h"
#include "core/interfaces/library.h"
#include "core/interfaces/system_cache.h"

class IQelFileManager;

namespace SystemCache {
class CQelSystemCache;
}

namespace Librarian {

// Catalogue queries have no handler: a null out pointer throws E_POINTER (a
// long), a failure of the system cache the text kSeeLogFileMessage. Before
// Initialize has connected the librarian they answer E_FAIL.
class CQelLibrarian final
    : public Component<CQelLibrarian, DIQelLibrarian2, DIQelLibrarian, IQelLibrarian, IQelLibrarianResourceDriver,
                       IQelLibrarianInformation, IQelLibrarianResourceInfo, IQelLibrarianLocationInfo,
                       IQelLibrarianVolumeInfo, IQelAdvise, IQelHasParent, IQelHasParentInit, IQelHasApplication,
                       IQelFeatureInit, IQelCycleChild>,
      public NotProvidedSlots<CLSID_Librarian_QelLibrarian, DIQelLibrarian2, IQelLibrarian,
                              IQelLibrarianInformation, IQelLibrarianLocationInfo, IQelLibrarianVolumeInfo>,
      public IQelServiceProviderConsumerImplT<IUnknown>,
      public IQelHasParentImpl {
 public:
  CQelLibrarian();
  ~CQelLibrarian() override;

  // IQelLibrarian, DIQelLibrarian
  HRESULT Initialize(IUnknown* libraryUser) override;
  HRESULT GetLibraryUser(InterfaceId iid, void** out) override;
  HRESULT GetResourceDriver(const char16_t* driverId, InterfaceId iid, void** out) override;
  HRESULT OpenResource(const char16_t* resourceId, InterfaceId iid, void** out) override;
  HRESULT GetResourceDriverId(const char16_t* resourceId, char16_t** driverId) override;
  HRESULT GetResourceTitles(const char16_t* resourceId, char16_t** title, char16_t** sortTitle) override;

  // IQelLibrarianResourceDriver. A null driver throws E_POINTER.
  HRESULT InitializeResourceDriver(IUnknown* driver) override;

  // IQelLibrarianResourceInfo
  HRESULT GetResourceAvailability(std::uint32_t count, const char16_t* const* ids,
                                  std::uint8_t* available) override;
  HRESULT GetResources(std::uint32_t count, const char16_t* const* ids, InterfaceId iid, void** out) override;
  HRESULT FindResources(XmlDom::XmlElement* filter, InterfaceId iid, void** out) override;
  HRESULT GetResourceId(const char16_t* id, char16_t** storedId) override;

  // Not provided: IQelAdvise, IQelHasApplication, IQelFeatureInit,
  // IQelCycleChild.
  HRESULT Advise(InterfaceId eventInterface, IUnknown* sink, std::uint32_t* cookie) override;
  HRESULT Unadvise(InterfaceId eventInterface, std::uint32_t cookie) override;
  HRESULT GetApplication(InterfaceId iid, void** out) override;
  HRESULT InitializeFeature(IUnknown* parent, XmlDom::XmlElement* feature) override;
  HRESULT GetAgent(InterfaceId iid, void** out) override;

  using IQelHasParentImpl::GetParent;
  using IQelServiceProviderConsumerImplT<IUnknown>::SetServiceProvider;

  bool Connected() const { return m_cpLibraryUser != nullptr; }
  // How often the hidden list was built, for tests.
  int HiddenListRebuilds() const { return m_hiddenListRebuilds; }

 private:
  struct DriverEntry {
    std::unique_ptr<IUnknown> driver;
    std::unique_ptr<IUnknown> ownedAgent;  // null when the driver is its own agent
    IQelCycleChildAgent* agent = nullptr;
  };

  IUnknown* Self() { return static_cast<IQelLibrarian*>(this); }
  // Makes the driver of `driverId` by ProgID, readies it and keeps it with
  // its agent; nothing is kept when the ProgID makes nothing or the driver
  // gives no agent. Failures of the driver's calls are thrown.
  void MakeResourceDriver(const std::u16string& driverId);
  // Hands the driver the provider's resource type of the driver's ProgID.
  void FindAndSetDriverType(IUnknown* driver);
  // Marks the hidden list stale when the hidden-resources document or the
  // related-resources files changed since it was built.
  void MarkHiddenListStaleWhenChanged(IQelFileManager& fileManager);
  // Builds the hidden list again while it is stale; a failure is thrown and
  // keeps the list as it was.
  void RebuildHiddenResources();
  // Hides, in `hidden`, the extra copies of each work the related-resources
  // files name.
  void HideRelatedResourceCopies(IQelFileManager& fileManager, std::set<std::u16string>& hidden);
  // The library system's file manager, which lists the related-resources
  // files.
  IQelFileManager& FileManager();
  // The system cache's resources of the IDs, owned.
  std::unique_ptr<IQelSystemCacheResources> CacheResources(std::uint32_t count, const char16_t* const* ids);

  IQelLibraryUser* m_cpLibraryUser = nullptr;
  IQelPreferences* m_hiddenResourcesPreferences = nullptr;  // "Librarian/HiddenResources"
  IQelSystemCacheResourceInfo* m_resourceInfo = nullptr;
  SystemCache::CQelSystemCache* m_systemCache = nullptr;
  std::vector<std::u16string> m_hiddenResourceIds;  // ascending, no duplicates
  bool m_hiddenListStale = true;
  // What the hidden list was built from: the document's change count (none
  // when the document cannot tell) and the related-resources files' time.
  std::optional<std::uint64_t> m_builtFromPreferences;
  std::int32_t m_builtFromRelatedResources = 0;
  int m_hiddenListRebuilds = 0;
  std::map<std::u16string, DriverEntry> m_drivers;  // by driver ProgID
};

}  // namespace Librarian
