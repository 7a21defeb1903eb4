// "KardoRes.KardoResourceDriver": the component through which the library,
// the searches, the text ranges and the front end obtain resource objects of
// our own format. Its parent is the librarian, whose locations it tries for
// an ID it has not opened yet; every resource it opened stays cached under
// its ID and owned by the driver until the driver goes, so callers never
// delete what they receive. Safe to use from several threads.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/com/component.h"
#include "core/com/cycle_child.h"
#include "core/com/has_parent_impl.h"
#include "core/interfaces/resource.h"
#include "core/unicode/ustring.h"
#include "resource/driver/resource_factory_impl.h"

namespace KardoRes {

class CKardoResource;

class CKardoResourceDriver final
    : public Component<CKardoResourceDriver, IQelResourceDriver, IQelResourceCitationRendererCallbackConsumer,
                       IQelCycleChild, IQelResourceFactory>,
      public IQelHasParentImpl,
      public IQelResourceFactoryImpl<CKardoResourceDriver, CKardoResource>,
      public CObjectRootCycleChild<CKardoResourceDriver> {
 public:
  // The driver hands its one agent out on every request, as a resource
  // does; the librarian asks once and keeps it.
  static constexpr bool kAgentOnEveryRequest = true;

  CKardoResourceDriver();
  ~CKardoResourceDriver() override;

  using IQelHasParentImpl::GetParent;
  using IQelResourceFactoryImpl::SetCitationRendererCallback;

  // IQelResourceDriver. The ID and the caches folder are the driver's own
  // texts, not copies; the folder is built once and the same text handed out
  // every time. QueryAttachedObject fails (E_FAIL): nothing attaches an
  // object here.
  HRESULT GetDriverID(const char** id) override;
  HRESULT QueryAttachedObject(InterfaceId iid, void** out) override;
  HRESULT GetCachesFolder(const char16_t** folder) override;

  // Open with no second argument.
  HRESULT OpenResourceByID(const char16_t* resourceId, InterfaceId iid, void** out);
  // A new resource over the file: 0 with it as `iid` (kept by the driver),
  // 1 when the file does not open (the object is deleted). What opening
  // throws passes to the caller.
  HRESULT OpenResourceAtPath(const char16_t* path, const char16_t* location, const char16_t* other, InterfaceId iid,
                             void** out);
  // Closes the resource file of the ID's cached resource and forgets the ID;
  // an ID that is not cached changes nothing. Always 1.
  HRESULT CloseResourceByID(const char16_t* resourceId);
  // The data type manager as `iid` through the service provider's
  // IQelDataTypeManagerProvider: its answer; 1 with the out pointer
  // untouched when the provider has none.
  HRESULT QueryDataTypeManager(InterfaceId iid, void** out);
  // A new search worker ("KardoRes.KardoResourceSearchThread") linked to
  // this driver, with the driver's parent (when it is a librarian) as its
  // librarian. The caller owns it. Null when no worker class is registered.
  std::unique_ptr<IUnknown> CreateSearchThread();

  // The factory's hooks.
  void InitializeResource(IUnknown* resource);
  void DiscardResource(IUnknown* resource);

  CKardoResource* LastCreatedResource() const;
  std::size_t ResourceCount() const;

 private:
  std::unique_ptr<CKardoResource> CreateResource();

  // Every resource the driver made and kept, owned.
  std::vector<std::unique_ptr<CKardoResource>> resources_;
  CKardoResource* lastCreated_ = nullptr;
  std::uint32_t resourceFlags_ = 0;
  IUnknown* attachedObject_ = nullptr;  // nothing sets it
  std::unique_ptr<unicode::ustring> cachesFolder_;
};

}  // namespace KardoRes
