// Small components built the way engine components are, for the tests of the
// component model.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "core/com/advise_impl.h"
#include "core/com/component.h"
#include "core/com/cycle_child.h"
#include "core/com/events_bridge_impl.h"
#include "core/com/has_application_impl.h"
#include "core/com/has_owner_impl.h"
#include "core/com/has_parent_impl.h"
#include "core/com/service_provider_consumer_impl.h"
#include "core/interfaces/component_links.h"

// With inline, the units that include this header share one array and one address for each ProgID.
inline constexpr char kTestCounterProgId[] = "ComTest.QelTestCounter";
inline constexpr char kTestFeatureProgId[] = "ComTest.QelTestFeature";

VESTAMAR_DECLARE_INTERFACE(IQelTestCounter);
// IUnknown is a virtual base here and in the other interfaces, so an object that implements
// several of them has a single IUnknown part and each conversion to it is unambiguous.
class IQelTestCounter : public virtual IUnknown {
 public:
  virtual HRESULT Add(std::int32_t amount) = 0;
  virtual HRESULT GetTotal(std::int32_t* total) = 0;
};

VESTAMAR_DECLARE_INTERFACE(IQelTestCounter2);
// The virtual base lets a class take both this interface and IQelTestCounter, itself inherited
// virtually, and still hold one IQelTestCounter part.
class IQelTestCounter2 : public virtual IQelTestCounter {
 public:
  virtual HRESULT Reset() = 0;
};

// The script-facing twin: its own method set.
VESTAMAR_DECLARE_INTERFACE(DIQelTestCounter);
class DIQelTestCounter : public virtual IUnknown {
 public:
  // On success the caller owns the text and must free it.
  virtual HRESULT GetName(char16_t** name) = 0;
  // Tests its out pointer before any frame.
  virtual HRESULT GetTotalChecked(std::int32_t* total) = 0;
};

// Inherited by the counter but left out of its interface list.
VESTAMAR_DECLARE_INTERFACE(IQelTestUnlisted);
class IQelTestUnlisted : public virtual IUnknown {
 public:
  virtual HRESULT Nothing() = 0;
};

// The interfaces named after the class itself are those QueryInterface answers. IQelTestUnlisted
// is inherited outside that list, so asking for it gives E_NOINTERFACE although the object has it.
class CQelTestCounter final
    : public Component<CQelTestCounter, IQelTestCounter2, IQelTestCounter, DIQelTestCounter,
                       IQelHasParent, IQelHasParentInit>,
      public virtual IQelTestUnlisted,
      public IQelHasParentImpl {
 public:
  using AnsweredByCast = InterfaceList<IQelHasApplication, IQelAdvise>;

  HRESULT Add(std::int32_t amount) override;
  HRESULT GetTotal(std::int32_t* total) override;
  HRESULT Reset() override;
  HRESULT GetName(char16_t** name) override;
  HRESULT GetTotalChecked(std::int32_t* total) override;
  HRESULT Nothing() override { return S_OK; }

  // Test hook: what Add throws next (nothing when empty).
  std::string failure;

 private:
  // Changed only by Add, once its checks have passed, and by Reset.
  std::int32_t total_ = 0;
};

// A feature as the library system keeps it: created by ProgID, linked to its
// parent, held through its agent.
class CQelTestFeature final
    : public Component<CQelTestFeature, IQelCycleChild, IQelHasParent, IQelHasParentInit>,
      public IQelHasParentImpl,
      public CObjectRootCycleChild<CQelTestFeature> {
 public:
  // Forwards Parent() so that a test can look at the link itself.
  IUnknown* ParentForTest() const { return Parent(); }
};

// The template argument sets the type of the owner, so OwnerForTest returns an IQelTestCounter
// without a cast.
class CQelTestOwned final
    : public Component<CQelTestOwned, IQelHasOwner, IQelHasOwnerInit>,
      public IQelHasOwnerImplT<IQelTestCounter> {
 public:
  IQelTestCounter* OwnerForTest() const { return Owner(); }
};

class CQelTestAppChild final
    : public Component<CQelTestAppChild, IQelHasApplication, IQelHasApplicationInit>,
      public IQelHasApplicationImplT<CQelTestAppChild> {};

// Lists no IQelHasApplicationInit, unlike CQelTestAppChild, but the init interface for a parent
// instead.
class CQelTestParentAppChild final
    : public Component<CQelTestParentAppChild, IQelHasApplication, IQelHasParent,
                       IQelHasParentInit>,
      public IQelHasParentImpl,
      public IQelHasApplicationImplParent {};

VESTAMAR_DECLARE_INTERFACE(IQelTestEvents);
class IQelTestEvents : public virtual IUnknown {
 public:
  virtual HRESULT Changed() = 0;
};

VESTAMAR_DECLARE_INTERFACE(IQelTestOtherEvents);
// CQelTestSource does not add this event interface, only IQelTestEvents.
class IQelTestOtherEvents : public virtual IUnknown {
 public:
  virtual HRESULT Other() = 0;
};

class CQelTestSource final : public Component<CQelTestSource, IQelAdvise>,
                             public IQelAdviseImpl {
 public:
  // Adding the event interface in the constructor makes it known before a sink can be connected.
  CQelTestSource() { AddEventInterface(IID_IQelTestEvents); }
  // A span owns no memory, so the result must not outlive the source.
  std::span<IUnknown* const> SinksForTest() const { return SinksOf(IID_IQelTestEvents); }
};

VESTAMAR_DECLARE_INTERFACE(DIQelTestEventsBridge);
class DIQelTestEventsBridge : public virtual IUnknown {
 public:
  virtual HRESULT AdviseTestSource(IUnknown* source, std::uint32_t* cookie) = 0;
  virtual HRESULT UnadviseTestSource(std::uint32_t cookie) = 0;
};

// The bridge is itself a sink: it implements Changed from IQelTestEvents, and a source passed to
// AdviseTestSource goes on to AdviseSource.
class CQelTestEventsBridge final
    : public Component<CQelTestEventsBridge, DIQelTestEventsBridge>,
      public DIQelEventsBridgeImpl<CQelTestEventsBridge, DIQelTestEventsBridge, IQelTestEvents> {
 public:
  HRESULT AdviseTestSource(IUnknown* source, std::uint32_t* cookie) override {
    return AdviseSource(source, cookie);
  }
  // Ignores the cookie and always reports E_NOTPROVIDED, so a connection cannot be ended through
  // this method.
  HRESULT UnadviseTestSource(std::uint32_t) override { return E_NOTPROVIDED; }
  HRESULT Changed() override { return S_OK; }
};

class CQelTestProvider final : public Component<CQelTestProvider, IQelServiceProvider> {
 public:
  // Finds no service: it clears the out pointer and returns S_FALSE, which is a success code, so a
  // caller has to test the pointer as well. The out pointer must not be null.
  HRESULT QueryService(const char16_t*, InterfaceId, void** out) override {
    *out = nullptr;
    return S_FALSE;
  }
};

// T is the type in which ServiceProvider() returns the provider; ServiceProviderObject() gives an
// IUnknown.
template <class T>
class CQelTestConsumer final
    : public Component<CQelTestConsumer<T>, IQelServiceProviderConsumer>,
      public IQelServiceProviderConsumerImplT<T> {
 public:
  // The base class depends on T, so without this-> the compiler would not look for the name there.
  T* ProviderForTest() const { return this->ServiceProvider(); }
  IUnknown* ObjectForTest() const { return this->ServiceProviderObject(); }
};
