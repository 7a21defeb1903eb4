// What the script objects over the engine resource share for each call:
// texts to and from the engine's 16-bit form, and engine calls that may
// raise (a C++ exception or a thrown result code), read as failures.
#pragma once

#include <exception>
#include <memory>
#include <string>

#include "core/com/class_registry.h"
#include "core/interfaces/unknown.h"
#include "core/unicode/ustring.h"
#include "core/unicode/utf8.h"

namespace bridge {

inline unicode::ustring Wide(const std::string& text) { return UTF8ToUString(text.data(), text.size()); }

// An engine text as UTF-8; "" for none.
inline std::string Narrow(const char16_t* text) {
  return text != nullptr ? UnicodeRangeToUTF8(std::u16string_view(text)) : std::string();
}

template <class Call>
HRESULT Guarded(Call call) {
  try {
    return call();
  } catch (const std::exception&) {
    return E_FAIL;
  } catch (long) {
    return E_FAIL;
  }
}

// An engine object handed out as `Interface`, owned from now on. `maker`
// (the engine object it came from) is kept until the object is deleted: the
// engine's objects must not outlive their makers.
template <class Interface>
std::shared_ptr<Interface> Adopt(void* handedOut, std::shared_ptr<const void> maker) {
  if (handedOut == nullptr) return nullptr;
  auto* typed = static_cast<Interface*>(handedOut);
  IUnknown* object = typed;
  const std::shared_ptr<IUnknown> owner(object, [maker = std::move(maker)](IUnknown* made) { delete made; });
  return std::shared_ptr<Interface>(owner, typed);
}

// A new engine component by ProgID, as `Interface`; null when it cannot be
// made or lacks the interface.
template <class Interface>
std::shared_ptr<Interface> CreateComponent(const char* progId) {
  std::unique_ptr<IUnknown> made;
  try {
    made.reset(CreateObjectByName(GetClassRegistry(), progId));
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  Interface* typed = InterfaceCast<Interface>(made.get());
  if (typed == nullptr) return nullptr;
  made.release();
  return Adopt<Interface>(typed, nullptr);
}

// Another interface of the same engine object, sharing its ownership.
template <class Interface, class From>
std::shared_ptr<Interface> Facet(const std::shared_ptr<From>& object) {
  Interface* facet = nullptr;
  if (!object || Failed(Guarded([&] { return QueryInterfaceAs<Interface>(object.get(), &facet); }))) return nullptr;
  if (facet == nullptr) return nullptr;
  return std::shared_ptr<Interface>(object, facet);
}

}  // namespace bridge
