// The factory half of a resource driver: opening a resource by its ID from
// the open-resource cache or from the librarian's locations, opening a
// further object over a known path, and readying each new resource with the
// driver's service provider and citation callback.
//
// T is the driver. It supplies
//   HRESULT OpenResourceAtPath(path, location, other, iid, out)
//     0 with the resource as `iid` when the file opened, 1 otherwise;
//   void InitializeResource(IUnknown* resource)
//     the driver's own set-up of a resource it made;
//   void DiscardResource(IUnknown* resource)
//     deletes a resource it made that never reached the cache.
//
// One recursive mutex guards the cache and the agent list; the driver takes
// the same mutex (Mutex()) around what it keeps, so the driver may be used
// from the search threads and the main thread at once. Opening a resource
// runs under the mutex.
#pragma once

#include <algorithm>
#include <cstdint>
#include <exception>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/com/check.h"
#include "core/com/method_frame.h"
#include "core/com/service_provider_consumer_impl.h"
#include "core/interfaces/component_links.h"
#include "core/interfaces/librarian.h"
#include "core/interfaces/library.h"
#include "core/interfaces/resource.h"
#include "core/interfaces/resource_text_range.h"
#include "core/interfaces/system_cache.h"
#include "core/interfaces/utility.h"
#include "core/interfaces/volume_manager.h"
#include "core/log/loglib.h"
#include "core/unicode/ustring.h"
#include "core/unicode/utf8.h"
#include "core/util/describe_thrown.h"
#include "files/io/exceptions.h"
#include "resource/driver/location_order.h"
#include "resource/stock/settings_language_consumer_impl.h"

namespace KardoRes {

// The log facility of the factory's lines.
inline constexpr char kResourceFactoryLog[] = "ResourceFactory";

template <class T, class R>
class IQelResourceFactoryImpl : public virtual IQelResourceFactory,
                                public IQelServiceProviderConsumerImplT<IUnknown>,
                                public ResUtil::CQelResourceSettingsCallbackConsumerLanguageImpl<T>,
                                public virtual IQelResourceCitationRendererCallbackConsumer {
 public:
  IQelResourceFactoryImpl() = default;
  ~IQelResourceFactoryImpl() override = default;
  IQelResourceFactoryImpl(const IQelResourceFactoryImpl&) = delete;
  IQelResourceFactoryImpl& operator=(const IQelResourceFactoryImpl&) = delete;

  // 0 with the resource as `iid`; 1 (logged) when no location of the ID
  // opened. A null out pointer, a failure code of the librarian's locations
  // or of the resource's QueryInterface is thrown as a result code. A
  // location whose opening throws is logged and the next one tried; when
  // none opened and the system refused one (io::SystemError: a file it
  // cannot read), the first such error is thrown after the walk, so the
  // caller can say which resource the system could not read.
  HRESULT Open(const char16_t* resourceId, IUnknown* /*reserved*/, InterfaceId iid, void** out) override {
    InitOutPointer(out);
    const unicode::ustring id = resourceId != nullptr ? unicode::ustring(resourceId) : unicode::ustring();
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    // A resource that says it is no longer available is dropped from the
    // cache and its locations are tried once more; a fresh object that says
    // so as well ends the search.
    for (int attempt = 0; attempt < 2; ++attempt) {
      if (cache_.find(id) == cache_.end()) OpenFromLocations(id);
      const auto entry = cache_.find(id);
      if (entry == cache_.end()) break;
      void* child = nullptr;
      ThrowIfFailed(entry->second->GetChild(DriverUnknown(), IID_IUnknown, &child));
      auto* resource = static_cast<IUnknown*>(child);
      if (resource == nullptr) ThrowResult(E_UNEXPECTED);
      IQelResource* info = InterfaceCast<IQelResource>(resource);
      if (info != nullptr && info->IsAvailable() == S_OK) {
        ThrowIfFailed(resource->QueryInterface(iid, out));
        return S_OK;
      }
      cache_.erase(entry);
    }
    LOGLIB_EVENT(kResourceFactoryLog, "ResourceFactory: Could not open resource " << UnicodeRangeToUTF8(id.c_str(), id.c_str() + id.size()));
    return S_FALSE;
  }

  // A further resource object over a known path, registered under the ID it
  // reads from its file (taking over that ID's cache entry). 0 with the
  // object as `iid`; 1 when the file does not open; E_OUTOFMEMORY; E_FAIL
  // for every other failure.
  HRESULT OpenAtLocation(const char16_t* path, const char16_t* location, const char16_t* other, InterfaceId iid,
                         void** out) {
    return MethodFrame([&]() -> HRESULT {
      InitOutPointer(out);
      std::lock_guard<std::recursive_mutex> lock(mutex_);
      void* answer = nullptr;
      Driver().OpenResourceAtPath(path, location, other, IID_IQelCycleChild, &answer);
      auto* child = static_cast<IQelCycleChild*>(answer);
      if (child == nullptr) return S_FALSE;
      IUnknown* resource = child;
      try {
        PrepareResource(resource);
        IQelHasMetadata* metadata = InterfaceCast<IQelHasMetadata>(resource);
        if (metadata == nullptr) ThrowResult(E_NOINTERFACE);
        char16_t* received = nullptr;
        ThrowIfFailedSeeLog(metadata->GetGuid(&received));
        const std::unique_ptr<char16_t[]> storedId(received);
        if (storedId == nullptr) throw kSeeLogFileMessage;
        RegisterResource(unicode::ustring(storedId.get()), child);
      } catch (...) {
        if (!IsCached(resource)) Driver().DiscardResource(resource);
        throw;
      }
      ThrowIfFailed(resource->QueryInterface(iid, out));
      return S_OK;
    });
  }

  // Removes the ID from the cache; E_FAIL when it was not there.
  HRESULT ForgetResource(const unicode::ustring& resourceId) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    return cache_.erase(resourceId) != 0 ? S_OK : E_FAIL;
  }

  // Keeps the object's IQelResourceCitationRendererCallback for the
  // resources opened from now on. E_FAIL for null or an object without it.
  HRESULT SetCitationRendererCallback(IUnknown* callback) override {
    return MethodFrame([&] {
      CheckArgument(callback != nullptr);
      IQelResourceCitationRendererCallback* held = nullptr;
      ThrowIfFailed(QueryInterfaceAs(callback, &held));
      std::lock_guard<std::recursive_mutex> lock(mutex_);
      citationCallback_ = held;
    });
  }

  // The driver keeps no settings callback, so it has no language of its own
  // (GetLanguage answers null) and hands no settings to its resources:
  // accepted, not kept.
  HRESULT SetSettingsCallback(IUnknown* /*callback*/) override { return S_OK; }

  // The agent cached for the ID, null when the ID is not cached.
  IQelCycleChildAgent* CachedAgent(const unicode::ustring& resourceId) const {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    const auto entry = cache_.find(resourceId);
    return entry != cache_.end() ? entry->second : nullptr;
  }
  IQelResourceCitationRendererCallback* GetCitationRendererCallback() const { return citationCallback_; }

 protected:
  std::recursive_mutex& Mutex() const { return mutex_; }
  IUnknown* GetServiceProvider() const { return ServiceProvider(); }

  // Hands a new resource the provider and the citation callback, then the
  // driver's own set-up; a failure code is thrown.
  void PrepareResource(IUnknown* resource) {
    if (IUnknown* provider = ServiceProvider()) {
      if (auto* consumer = dynamic_cast<IQelServiceProviderConsumer*>(resource))
        ThrowIfFailed(consumer->SetServiceProvider(provider));
    }
    if (citationCallback_ != nullptr) {
      if (auto* consumer = InterfaceCast<IQelResourceCitationRendererCallbackConsumer>(resource))
        ThrowIfFailed(consumer->SetCitationRendererCallback(citationCallback_));
    }
    Driver().InitializeResource(resource);
  }

  // Caches the resource's agent under the ID, replacing any entry the ID
  // had; false (nothing changed) for a null resource or one without agent.
  bool RegisterResource(const unicode::ustring& resourceId, IQelCycleChild* resource) {
    if (resource == nullptr) return false;
    void* answer = nullptr;
    ThrowIfFailed(resource->GetAgent(IID_IQelCycleChildAgent, &answer));
    auto* agent = static_cast<IQelCycleChildAgent*>(answer);
    if (agent == nullptr) return false;
    // A resource hands out its one agent on every request: keep it once.
    const bool known = std::any_of(agents_.begin(), agents_.end(),
                                   [&](const std::unique_ptr<IQelCycleChildAgent>& kept) { return kept.get() == agent; });
    if (!known) agents_.emplace_back(agent);
    cache_[resourceId] = agent;
    return true;
  }

 private:
  T& Driver() { return static_cast<T&>(*this); }
  IUnknown* DriverUnknown() { return static_cast<IUnknown*>(&Driver()); }

  bool IsCached(IUnknown* resource) {
    for (const auto& [id, agent] : cache_) {
      void* child = nullptr;
      if (agent->GetChild(DriverUnknown(), IID_IUnknown, &child) >= 0 && child == resource) return true;
    }
    return false;
  }

  // The first location of the ID that opens, registered under the ID.
  void OpenFromLocations(const unicode::ustring& id) {
    void* parent = nullptr;
    Driver().GetParent(IID_IQelLibrarian, &parent);
    auto* librarian = static_cast<IQelLibrarian*>(parent);
    if (librarian == nullptr) return;
    OpenVolumeManager(*librarian);

    auto* info = InterfaceCast<IQelLibrarianResourceInfo>(librarian);
    if (info == nullptr) return;
    const char16_t* ids[1] = {id.c_str()};
    void* listed = nullptr;
    if (info->GetResources(1, ids, IID_IQelLibrarianResources, &listed) < 0 || listed == nullptr) return;
    const std::unique_ptr<IQelLibrarianResources> resources(static_cast<IQelLibrarianResources*>(listed));
    IUnknown* found = nullptr;
    // The catalogue does not hold the ID: no location.
    if (resources->GetLocations(0, 1, &found) < 0 || found == nullptr) return;
    const std::unique_ptr<IUnknown> locationsObject(found);
    auto* locations = InterfaceCast<IQelLibrarianLocations>(found);
    if (locations == nullptr) return;

    LocationList list;
    ReadLocations(*locations, list);
    std::exception_ptr systemError;
    for (const std::uint32_t index : OrderLocations(list.values, list.states)) {
      const SystemCacheLocationTexts& texts = list.texts[index];
      if (texts.path == nullptr || texts.path[0] == u'\0') continue;
      if (OpenLocation(id, texts, systemError)) return;
    }
    if (systemError) std::rethrow_exception(systemError);
  }

  // Whether the location's resource opened and was registered under `id`.
  // What its opening throws is logged; the first io::SystemError is kept in
  // `systemError`.
  bool OpenLocation(const unicode::ustring& id, const SystemCacheLocationTexts& texts,
                    std::exception_ptr& systemError) {
    void* answer = nullptr;
    IUnknown* resource = nullptr;
    try {
      Driver().OpenResourceAtPath(texts.path, texts.volumeId, texts.path, IID_IQelCycleChild, &answer);
      auto* child = static_cast<IQelCycleChild*>(answer);
      if (child == nullptr) return false;
      resource = child;
      PrepareResource(resource);
      if (RegisterResource(id, child)) return true;
      Driver().DiscardResource(resource);
      return false;
    } catch (...) {
      if (!systemError) {
        try {
          throw;
        } catch (const io::SystemError&) {
          systemError = std::current_exception();
        } catch (...) {
        }
      }
      const std::string reason = util::DescribeCurrentException();
      LOGLIB_EVENT(kResourceFactoryLog, "ResourceFactory: Could not open resource "
                                            << UnicodeRangeToUTF8(id.c_str(), id.c_str() + id.size()) << " at "
                                            << UnicodeRangeToUTF8(std::u16string_view(texts.path)) << ": " << reason);
      if (resource != nullptr && !IsCached(resource)) Driver().DiscardResource(resource);
      return false;
    }
  }

  // Opens the library system's volume manager, which makes it on its first
  // request; nothing else is done with it here, so a failure is passed over.
  static void OpenVolumeManager(IQelLibrarian& librarian) {
    try {
      void* user = nullptr;
      if (librarian.GetLibraryUser(IID_IQelHasParent, &user) < 0 || user == nullptr) return;
      void* system = nullptr;
      if (static_cast<IQelHasParent*>(user)->GetParent(IID_IQelLibraryFeatures, &system) < 0 || system == nullptr)
        return;
      void* manager = nullptr;
      static_cast<IQelLibraryFeatures*>(system)->OpenFeature(u"VolumeManager", IID_IQelVolumeManager, &manager);
    } catch (long) {
    } catch (const char*) {
    }
  }

  // The three arrays a location list is read into; the texts are freed with
  // the list.
  struct LocationList {
    std::vector<SystemCacheLocationTexts> texts;
    std::vector<std::int32_t> values;
    std::vector<SystemCacheLocationState> states;
    ~LocationList() {
      for (SystemCacheLocationTexts& entry : texts) entry.Free();
    }
  };

  static void ReadLocations(IQelLibrarianLocations& locations, LocationList& list) {
    std::uint32_t count = 0;
    ThrowIfFailed(locations.GetCount(&count));
    if (count == 0) return;
    list.texts.assign(count, SystemCacheLocationTexts{nullptr, nullptr, nullptr});
    list.values.assign(count, 0);
    list.states.assign(count, SystemCacheLocationState{{0, 0}});
    ThrowIfFailed(locations.GetLocationTexts(0, count, list.texts.data()));
    ThrowIfFailed(locations.GetLocationValues(0, count, list.values.data()));
    ThrowIfFailed(locations.GetLocationStates(0, count, list.states.data()));
  }

  mutable std::recursive_mutex mutex_;
  // The agents of the cached resources, owned; the cache refers to them.
  std::vector<std::unique_ptr<IQelCycleChildAgent>> agents_;
  // By resource ID, compared unit by unit (letter case counts).
  std::map<unicode::ustring, IQelCycleChildAgent*> cache_;
  IQelResourceCitationRendererCallback* citationCallback_ = nullptr;  // not owned
};

}  // namespace KardoRes
