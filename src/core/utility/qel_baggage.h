// "Utility.QelBaggage" and "Utility.QelMetadata": script wrappers that an
// owner creates on request to show its IQelHasBaggage or IQelHasMetadata to
// scripts. They keep no copy of the owner's data: every call is forwarded
// when it is made. The parent and the owner are links, never owned.
#pragma once

#include <memory>

#include "core/com/component.h"
#include "core/com/has_application_impl.h"
#include "core/com/has_owner_impl.h"
#include "core/com/has_parent_impl.h"
#include "core/interfaces/utility.h"

namespace Utility {

class CQelBaggage final
    : public Component<CQelBaggage, DIQelBaggage, IQelHasParent, IQelHasParentInit,
                       IQelHasApplication, IQelHasOwner, IQelHasOwnerInit>,
      public IQelHasApplicationImplParent,
      public IQelHasOwnerImplT<IQelHasBaggage>,
      public IQelHasParentImpl {
 public:
  CQelBaggage();
  ~CQelBaggage() override;

  HRESULT Application(void** application) override;
  HRESULT Parent(void** parent) override;
  HRESULT Constants(const NamedConstants** constants) override;
  HRESULT BaggageType(const char16_t* item, std::int32_t* kind) override;
  HRESULT BaggagePath(const char16_t* item, const char16_t* relativePath,
                      char16_t** path) override;

 private:
  // Built by the first Constants call; its presence marks it handed out.
  std::unique_ptr<NamedConstants> constants_;
};

class CQelMetadata final
    : public Component<CQelMetadata, DIQelMetadata, IQelHasParent, IQelHasParentInit,
                       IQelHasApplication, IQelHasOwner, IQelHasOwnerInit>,
      public IQelHasApplicationImplParent,
      public IQelHasOwnerImplT<IQelHasMetadata>,
      public IQelHasParentImpl {
 public:
  HRESULT Application(void** application) override;
  HRESULT Parent(void** parent) override;
  HRESULT Guid(char16_t** guid) override;
  HRESULT Version(char16_t** version) override;
  HRESULT Name(char16_t** name) override;
  HRESULT Creator(char16_t** creator) override;
  HRESULT OwnerName(char16_t** ownerName) override;
  HRESULT Element(void** element) override;

 private:
  // The owner's text operation `get`, with the wrappers' checks around it.
  HRESULT ForwardText(HRESULT (IQelHasMetadata::*get)(char16_t**), char16_t** out);
};

}  // namespace Utility
