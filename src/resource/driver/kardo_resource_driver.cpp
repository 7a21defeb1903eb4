/*
 * Makes and owns the resource objects, while the factory base holds the cache that finds them by
 * ID through their agents. An open by ID goes through the base's Open, which on a cache miss calls
 * back into OpenResourceAtPath for the locations in turn, then InitializeResource, and
 * DiscardResource when an object fails to reach the cache. The owning list and the cache share the
 * base's mutex; it must be recursive, because these hooks lock it again while Open holds it.
 */
#include "resource/driver/kardo_resource_driver.h"

#include <algorithm>
#include <string>

#include "core/com/class_registry.h"
#include "core/com/progids.h"
#include "core/interfaces/datatypes.h"
#include "core/interfaces/librarian.h"
#include "platform/folders.h"
#include "resource/driver/search_thread_links.h"
#include "resource/kardo/kardo_resource.h"

namespace KardoRes {

CKardoResourceDriver::CKardoResourceDriver() = default;

// The cache and its agents go with the factory; the resources go here.
CKardoResourceDriver::~CKardoResourceDriver() = default;

HRESULT CKardoResourceDriver::GetDriverID(const char** id) {
  if (id == nullptr) return E_POINTER;
  *id = CLSID_KardoRes_KardoResourceDriver;
  return S_OK;
}

HRESULT CKardoResourceDriver::QueryAttachedObject(InterfaceId iid, void** out) {
  if (out == nullptr) return E_POINTER;
  *out = nullptr;
  if (attachedObject_ == nullptr) return E_FAIL;
  attachedObject_->QueryInterface(iid, out);
  return *out != nullptr ? S_OK : E_FAIL;
}

HRESULT CKardoResourceDriver::GetCachesFolder(const char16_t** folder) {
  if (folder == nullptr) return E_POINTER;
  return MethodFrame([&] {
    std::lock_guard<std::recursive_mutex> lock(Mutex());
    // The text must not be replaced once built, since callers hold a pointer into it.
    if (cachesFolder_ == nullptr) {
      const std::string path = platform::Folders::caches().string();
      cachesFolder_ = std::make_unique<unicode::ustring>(UTF8ToUString(path.data(), path.size()));
    }
    *folder = cachesFolder_->c_str();
  });
}

HRESULT CKardoResourceDriver::OpenResourceByID(const char16_t* resourceId, InterfaceId iid, void** out) {
  return Open(resourceId, nullptr, iid, out);
}

// The new object is not in resources_ yet; the caller adds it once its file has opened.
std::unique_ptr<CKardoResource> CKardoResourceDriver::CreateResource() {
  auto resource = std::make_unique<CKardoResource>();
  resource->SetParent(static_cast<IQelResourceDriver*>(this));
  resource->setFlags(resourceFlags_);
  return resource;
}

HRESULT CKardoResourceDriver::OpenResourceAtPath(const char16_t* path, const char16_t* location,
                                                 const char16_t* other, InterfaceId iid, void** out) {
  InitOutPointer(out);
  std::lock_guard<std::recursive_mutex> lock(Mutex());
  std::unique_ptr<CKardoResource> resource = CreateResource();
  // Until the push below, the local pointer is the sole owner, so a failed or throwing open
  // deletes the object and leaves the list as it was.
  const int opened = resource->OpenByPath(path, location, other);
  if (opened != 0) return S_FALSE;
  static_cast<IUnknown*>(resource.get())->QueryInterface(iid, out);
  // Taken before the move, which leaves `resource` empty.
  lastCreated_ = resource.get();
  resources_.push_back(std::move(resource));
  return S_OK;
}

HRESULT CKardoResourceDriver::CloseResourceByID(const char16_t* resourceId) {
  const unicode::ustring id = resourceId != nullptr ? unicode::ustring(resourceId) : unicode::ustring();
  std::lock_guard<std::recursive_mutex> lock(Mutex());
  IQelCycleChildAgent* agent = CachedAgent(id);
  if (agent == nullptr) return S_FALSE;
  void* child = nullptr;
  agent->GetChild(static_cast<IQelResourceDriver*>(this), IID_IUnknown, &child);
  // The child arrived as IID_IUnknown, so the void pointer has to become an IUnknown before the
  // type test.
  if (auto* resource = dynamic_cast<CKardoResource*>(static_cast<IUnknown*>(child))) resource->CloseResourceFile();
  // Drops the cache entry alone. The object stays in resources_, so pointers already handed out
  // remain valid, and the next open of this ID makes a new object.
  ForgetResource(id);
  return S_FALSE;
}

HRESULT CKardoResourceDriver::QueryDataTypeManager(InterfaceId iid, void** out) {
  IUnknown* provider = GetServiceProvider();
  auto* managers = InterfaceCast<IQelDataTypeManagerProvider>(provider);
  if (managers == nullptr) return S_FALSE;
  return managers->QueryDataTypeManager(iid, out);
}

std::unique_ptr<IUnknown> CKardoResourceDriver::CreateSearchThread() {
  std::unique_ptr<IUnknown> worker(CreateObjectByName(GetClassRegistry(), CLSID_KardoRes_KardoResourceSearchThread));
  auto* links = dynamic_cast<ISearchThreadLinks*>(worker.get());
  // An object without the link interface is deleted here along with `worker`.
  if (links == nullptr) return nullptr;
  void* parent = nullptr;
  // `parent` stays null when no librarian is found, which LinkToDriver accepts.
  GetParent(IID_IQelLibrarian, &parent);
  links->LinkToDriver(this, static_cast<IQelLibrarian*>(parent));
  return worker;
}

// PrepareResource calls this last, after handing over the service provider and citation callback
// where they exist.
void CKardoResourceDriver::InitializeResource(IUnknown* resource) {
  if (auto* kardo = dynamic_cast<CKardoResource*>(resource)) kardo->AttachToDriver(this);
}

void CKardoResourceDriver::DiscardResource(IUnknown* resource) {
  std::lock_guard<std::recursive_mutex> lock(Mutex());
  auto* kardo = dynamic_cast<CKardoResource*>(resource);
  const auto kept = std::find_if(resources_.begin(), resources_.end(),
                                 [&](const std::unique_ptr<CKardoResource>& owned) { return owned.get() == kardo; });
  // An object the driver does not own, or one of another class, is left alone.
  if (kept == resources_.end()) return;
  // Cleared before the erase deletes the object; it does not fall back to the resource made before
  // it.
  if (lastCreated_ == kardo) lastCreated_ = nullptr;
  resources_.erase(kept);
}

CKardoResource* CKardoResourceDriver::LastCreatedResource() const {
  std::lock_guard<std::recursive_mutex> lock(Mutex());
  return lastCreated_;
}

// Counts owned objects, not cached IDs: opening an ID, closing it and opening it again
// successfully gives 2.
std::size_t CKardoResourceDriver::ResourceCount() const {
  std::lock_guard<std::recursive_mutex> lock(Mutex());
  return resources_.size();
}

const ClassRegistration<CKardoResourceDriver> kRegisterKardoResourceDriver(CLSID_KardoRes_KardoResourceDriver);

}  // namespace KardoRes
