// The small interfaces through which components link to one another: parent,
// owner, application, event sinks, lifetime agents and service providers.
// Every link is a plain pointer that never owns its target.
#pragma once

#include <cstdint>

#include "core/interfaces/unknown.h"

VESTAMAR_DECLARE_INTERFACE(IQelHasParentInit);
class IQelHasParentInit : public virtual IUnknown {
 public:
  virtual HRESULT SetParent(IUnknown* parent) = 0;
};

VESTAMAR_DECLARE_INTERFACE(IQelHasParent);
class IQelHasParent : public virtual IUnknown {
 public:
  virtual HRESULT GetParent(InterfaceId iid, void** out) = 0;
};

VESTAMAR_DECLARE_INTERFACE(IQelHasOwnerInit);
class IQelHasOwnerInit : public virtual IUnknown {
 public:
  virtual HRESULT SetOwner(InterfaceId iid, IUnknown* owner) = 0;
  // A named option of the owned object (a control's "auto-sync"); objects
  // without options do not provide it.
  virtual HRESULT SetOption(const char16_t* /*name*/, const char16_t* /*value*/) { return E_NOTPROVIDED; }
};

VESTAMAR_DECLARE_INTERFACE(IQelHasOwner);
class IQelHasOwner : public virtual IUnknown {
 public:
  virtual HRESULT GetOwner(InterfaceId iid, void** out) = 0;
};

VESTAMAR_DECLARE_INTERFACE(IQelHasApplicationInit);
class IQelHasApplicationInit : public virtual IUnknown {
 public:
  virtual HRESULT SetApplication(InterfaceId iid, IUnknown* application) = 0;
};

VESTAMAR_DECLARE_INTERFACE(IQelHasApplication);
class IQelHasApplication : public virtual IUnknown {
 public:
  virtual HRESULT GetApplication(InterfaceId iid, void** out) = 0;
};

VESTAMAR_DECLARE_INTERFACE(IQelAdvise);
class IQelAdvise : public virtual IUnknown {
 public:
  // Registers `sink` for the events of `eventInterface`; the cookie (1 or
  // more) identifies the registration for Unadvise.
  virtual HRESULT Advise(InterfaceId eventInterface, IUnknown* sink,
                         std::uint32_t* cookie) = 0;
  virtual HRESULT Unadvise(InterfaceId eventInterface, std::uint32_t cookie) = 0;
};

VESTAMAR_DECLARE_INTERFACE(IQelCycleChild);
class IQelCycleChild : public virtual IUnknown {
 public:
  // Hands out the object's agent, created by the first call; later calls
  // answer null.
  virtual HRESULT GetAgent(InterfaceId iid, void** out) = 0;
};

VESTAMAR_DECLARE_INTERFACE(IQelCycleChildAgent);
class IQelCycleChildAgent : public virtual IUnknown {
 public:
  // Hands out the child the agent stands for and makes `parent` its parent.
  virtual HRESULT GetChild(IUnknown* parent, InterfaceId iid, void** out) = 0;
};

VESTAMAR_DECLARE_INTERFACE(IQelServiceProvider);
class IQelServiceProvider : public virtual IUnknown {
 public:
  // Services are looked up by name (NUL-terminated 16-bit text).
  virtual HRESULT QueryService(const char16_t* name, InterfaceId iid,
                               void** out) = 0;
};

VESTAMAR_DECLARE_INTERFACE(IQelServiceProviderConsumer);
class IQelServiceProviderConsumer : public virtual IUnknown {
 public:
  virtual HRESULT SetServiceProvider(IUnknown* provider) = 0;
};
