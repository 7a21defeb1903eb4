// Application link mix-ins: IQelHasApplicationImplT keeps a link of its own;
// IQelHasApplicationImplParent reaches the application through the parent.
#pragma once

#include "core/com/check.h"
#include "core/interfaces/component_links.h"

// `Derived` is the implementing class (one instantiation per class).
template <class Derived>
class IQelHasApplicationImplT : public virtual IQelHasApplication,
                                public virtual IQelHasApplicationInit {
 public:
  // The application's answer for `iid`; S_OK with null when there is none.
  // No frame: a null out pointer throws E_POINTER to the caller.
  HRESULT GetApplication(InterfaceId iid, void** out) override {
    InitOutPointer(out);
    if (application_ != nullptr) application_->QueryInterface(iid, out);
    return S_OK;
  }

  // Keeps `application` (not owned) when it answers `iid`; a null
  // application changes nothing. No frame: an application without that
  // interface clears the link and throws its result code to the caller.
  HRESULT SetApplication(InterfaceId iid, IUnknown* application) override {
    if (application == nullptr) return S_OK;
    void* answer = nullptr;
    const HRESULT hr = application->QueryInterface(iid, &answer);
    application_ = answer != nullptr ? application : nullptr;
    ThrowIfFailed(hr);
    return S_OK;
  }

 protected:
  IUnknown* Application() const { return application_; }

 private:
  IUnknown* application_ = nullptr;
};

// The application of such an object is its parent, seen through the
// requested interface.
class IQelHasApplicationImplParent : public virtual IQelHasApplication {
 public:
  // S_OK with null when the object has no parent or the parent lacks `iid`.
  // No frame: a null out pointer throws E_POINTER to the caller.
  HRESULT GetApplication(InterfaceId iid, void** out) override;
};
