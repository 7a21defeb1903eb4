// The root of the component model: result codes, interface ids and IUnknown.
#pragma once

#include <cstdint>

// Result codes are 32-bit signed values; negative means failure.
using HRESULT = std::int32_t;

inline constexpr HRESULT S_OK = 0;
// Success with nothing to hand out (the out pointer stayed null).
inline constexpr HRESULT S_FALSE = 1;
// The operation does not exist on this platform; nothing was read or written.
inline constexpr HRESULT E_NOTPROVIDED = -1;
inline constexpr HRESULT E_NOTIMPL = static_cast<HRESULT>(0x80000001u);
inline constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x80000002u);
inline constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80000003u);
inline constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80000004u);
inline constexpr HRESULT E_POINTER = static_cast<HRESULT>(0x80000005u);
inline constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80000008u);
// Called in a state in which the operation cannot run (initialised twice,
// not yet connected to what it works through).
inline constexpr HRESULT E_UNEXPECTED = static_cast<HRESULT>(0x8000FFFFu);
// No parent, or a parent without the requested interface; also the boundary
// code of the few operations that report every failure this way.
inline constexpr HRESULT E_GENERALFAILURE = static_cast<HRESULT>(0x80004005u);
// The object fires no events of the requested event interface.
inline constexpr HRESULT E_NOEVENTINTERFACE = static_cast<HRESULT>(0x80041741u);

constexpr bool Succeeded(HRESULT hr) { return hr >= 0; }
constexpr bool Failed(HRESULT hr) { return hr < 0; }

// An interface id is the address of one process-wide constant holding the
// interface's name. Ids are compared by address, never by text: a pointer to
// equal text elsewhere is a different id.
using InterfaceId = const char*;

// Maps an interface type to its id; specialised by VESTAMAR_DECLARE_INTERFACE.
template <class Interface>
struct InterfaceTraits;

// Declares the interface class, its id constant IID_<Interface> (an inline
// variable, so one address in the whole program) and its traits entry.
// Use it at global scope just before the interface's definition.
#define VESTAMAR_DECLARE_INTERFACE(Interface)                  \
  class Interface;                                             \
  inline constexpr char IID_##Interface[] = #Interface;        \
  template <>                                                  \
  struct InterfaceTraits<Interface> {                          \
    static constexpr InterfaceId id = IID_##Interface;         \
  }

template <class Interface>
inline constexpr InterfaceId InterfaceIdOf = InterfaceTraits<Interface>::id;

VESTAMAR_DECLARE_INTERFACE(IUnknown);

// Every interface derives virtually from IUnknown, so an object has a single
// IUnknown. There is no reference counting: the one owner deletes the object
// through any of its interfaces.
class IUnknown {
 public:
  virtual ~IUnknown() = default;
  // Stores the object's interface named by `iid` (or null) in *out.
  virtual HRESULT QueryInterface(InterfaceId iid, void** out) = 0;

 protected:
  IUnknown() = default;
  IUnknown(const IUnknown&) = delete;
  IUnknown& operator=(const IUnknown&) = delete;
};

// Typed QueryInterface: the answer travels through a void* of its own, so no
// interface pointer is written through a void**.
template <class Interface>
HRESULT QueryInterfaceAs(IUnknown* object, Interface** out) {
  void* answer = nullptr;
  const HRESULT hr = object->QueryInterface(InterfaceIdOf<Interface>, &answer);
  *out = static_cast<Interface*>(answer);
  return hr;
}

// The object's `Interface`, or null when the object is null or lacks it.
template <class Interface>
Interface* InterfaceCast(IUnknown* object) {
  if (object == nullptr) return nullptr;
  Interface* answer = nullptr;
  QueryInterfaceAs(object, &answer);
  return answer;
}
