// Parent link mix-in: implements IQelHasParentInit and IQelHasParent.
#pragma once

#include "core/interfaces/component_links.h"

class IQelHasParentImpl : public virtual IQelHasParentInit, public virtual IQelHasParent {
 public:
  // Keeps `parent` (not owned). A null parent clears the link and gives
  // E_FAIL.
  HRESULT SetParent(IUnknown* parent) override;
  // The parent's answer for `iid`; E_GENERALFAILURE with null when there is
  // no parent or it lacks the interface. Throws nothing.
  HRESULT GetParent(InterfaceId iid, void** out) override;

 protected:
  IUnknown* Parent() const { return parent_; }

 private:
  IUnknown* parent_ = nullptr;
};
