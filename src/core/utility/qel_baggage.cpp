/*
 * Passes script calls on two wrapper classes to the owner linked to each. The forwarding methods
 * keep one order: a null out pointer gives E_POINTER, the output is cleared, and a missing owner
 * gives S_FALSE with the cleared value. Application and Parent go to the mix-in bases instead, and
 * Constants is answered from a table built here.
 */
#include "core/utility/qel_baggage.h"

#include "core/com/check.h"
#include "core/com/class_registry.h"
#include "core/com/method_frame.h"
#include "core/com/progids.h"
#include "core/com/wide_str.h"
#include "core/time/iso8601.h"
#include "core/utility/named_constants.h"

namespace Utility {

// Defined here, where named_constants.h makes NamedConstants a complete type, which the unique_ptr
// member needs to delete it.
CQelBaggage::CQelBaggage() = default;
CQelBaggage::~CQelBaggage() = default;

HRESULT CQelBaggage::Application(void** application) {
  return GetApplication(IID_IUnknown, application);
}

HRESULT CQelBaggage::Parent(void** parent) { return GetParent(IID_IUnknown, parent); }

HRESULT CQelBaggage::Constants(const NamedConstants** constants) {
  return MethodFrame([&]() -> HRESULT {
    InitOutPointer(constants);
    // Handed out once: a script that asks again gets nothing.
    if (constants_ != nullptr) return S_FALSE;
    auto table = std::make_unique<NamedConstants>();
    table->values = {
        {unicode::ustring(u"utilBaggageNone"), kBaggageNone},
        {unicode::ustring(u"utilBaggageFile"), kBaggageFile},
        {unicode::ustring(u"utilBaggageFolder"), kBaggageFolder},
        {unicode::ustring(u"utilBaggageExternal"), kBaggageExternal},
    };
    // Stored only once the table is filled, so a build that throws leaves constants_ null and a
    // later call can try again. The wrapper keeps ownership; the pointer handed out is valid only
    // while the wrapper lives.
    constants_ = std::move(table);
    *constants = constants_.get();
    return S_OK;
  });
}

HRESULT CQelBaggage::BaggageType(const char16_t* item, std::int32_t* kind) {
  if (kind == nullptr) return E_POINTER;
  *kind = kBaggageNone;
  if (Owner() == nullptr) return S_FALSE;
  return Owner()->GetBaggageType(item, kind);
}

HRESULT CQelBaggage::BaggagePath(const char16_t* item, const char16_t* relativePath,
                                 char16_t** path) {
  if (path == nullptr) return E_POINTER;
  *path = nullptr;
  if (Owner() == nullptr) return S_FALSE;
  return Owner()->GetBaggagePath(item, relativePath, path);
}

HRESULT CQelMetadata::Application(void** application) {
  return GetApplication(IID_IUnknown, application);
}

HRESULT CQelMetadata::Parent(void** parent) { return GetParent(IID_IUnknown, parent); }

// The caller picks the owner's operation through a member pointer, so Guid, Name, Creator and
// OwnerName share the same checks and return the owner's result unchanged.
HRESULT CQelMetadata::ForwardText(HRESULT (IQelHasMetadata::*get)(char16_t**), char16_t** out) {
  if (out == nullptr) return E_POINTER;
  *out = nullptr;
  if (Owner() == nullptr) return S_FALSE;
  return (Owner()->*get)(out);
}

HRESULT CQelMetadata::Guid(char16_t** guid) { return ForwardText(&IQelHasMetadata::GetGuid, guid); }

HRESULT CQelMetadata::Name(char16_t** name) { return ForwardText(&IQelHasMetadata::GetName, name); }

HRESULT CQelMetadata::Creator(char16_t** creator) {
  return ForwardText(&IQelHasMetadata::GetCreator, creator);
}

HRESULT CQelMetadata::OwnerName(char16_t** ownerName) {
  return ForwardText(&IQelHasMetadata::GetOwnerName, ownerName);
}

HRESULT CQelMetadata::Version(char16_t** version) {
  if (version == nullptr) return E_POINTER;
  *version = nullptr;
  if (Owner() == nullptr) return S_FALSE;
  std::int32_t time = 0;
  const HRESULT hr = Owner()->GetVersion(&time);
  // An owner without a version has no year to show either.
  if (hr != S_OK) return hr;
  const unicode::ustring year = FormatW3CDateTime(time, 0);
  *version = WideStrDupOrThrow(year.c_str());
  return hr;
}

HRESULT CQelMetadata::Element(void** element) {
  if (element == nullptr) return E_POINTER;
  *element = nullptr;
  if (Owner() == nullptr) return S_FALSE;
  // The owner's reader throws when its file is gone or broken; callers of
  // this face get a failure code.
  return MethodFrame([&] { return Owner()->GetMetadataElement(IID_DIQelMetadata, element); });
}

// Objects at namespace scope, so static initialization constructs them and no function here has to
// be called first.
const ClassRegistration<CQelBaggage> kRegisterBaggage(CLSID_Utility_QelBaggage);
const ClassRegistration<CQelMetadata> kRegisterMetadata(CLSID_Utility_QelMetadata);

}  // namespace Utility
