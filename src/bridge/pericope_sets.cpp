/*
 * Wraps the engine's pericope objects for scripts and for the front end. A search starts at the
 * collection or at one named set, its result list is wrapped by ResultList, and the list hands out
 * single pericopes. Engine calls run inside Guarded and yield a result code, and the raw pointers
 * they give are taken over by Adopt, mostly together with the object that made them so that the
 * maker stays alive. The tables near the top map script names to the C++ methods. The searches
 * over all sets also depend on the list of names that the constructor fills.
 */
#include "bridge/pericope_sets.h"

#include <algorithm>
#include <climits>
#include <utility>
#include <vector>

#include "bridge/engine_calls.h"
#include "bridge/script_results.h"
#include "core/com/progids.h"
#include "core/com/wide_str.h"
#include "core/interfaces/pericope_sets.h"
#include "core/interfaces/utility.h"
#include "core/log/log.h"
#include "core/script/script_arguments.h"
#include "core/script/script_lists.h"
#include "tools/pericopes/qel_pericope_sets.h"

namespace bridge {

using platform::ScriptClass;
using platform::ScriptHostObject;
using platform::ScriptMethod;
using platform::ScriptProperty;
using platform::ScriptValue;
using script::Arguments;

namespace {

constexpr const char* kPericopeSetsFacility = "Pericope";
constexpr const char* kCountFailure = "VPericopeSets unable to determine the number of pericopes in the result.";

// The level is tested first, so nothing is sent to the log when errors are switched off.
void LogFailure(const std::string& message) {
  if (LogLevelEnabled(kLogError)) VLogMessage(kLogError, kPericopeSetsFacility, message);
}

// A search's list as a wrapper; its count is read once, as the engine's
// lists fill themselves when first asked.
std::shared_ptr<VPericopes> ResultList(void* out, std::shared_ptr<const void> maker) {
  // A null pointer from the engine ends here as a null wrapper, which lets the callers pass their
  // out value on without looking at it.
  std::shared_ptr<DIQelPericopes> list = Adopt<DIQelPericopes>(out, std::move(maker));
  if (!list) return nullptr;
  std::uint32_t count = 0;
  // The value itself is dropped, and VPericopes::count() asks again. A failure is logged but the
  // wrapper is still returned, since the list object exists.
  if (Failed(Guarded([&] { return list->Count(&count); }))) LogFailure(kCountFailure);
  return std::make_shared<VPericopes>(std::move(list));
}

// An engine text as a script's, none for none.
template <class Call>
std::optional<std::string> EngineText(Call call) {
  WideStrArrayHolder text;
  // A failed call and a null text both give none, and neither is logged. An empty text is still a
  // value, so scripts can tell it from null.
  if (Failed(Guarded([&] { return call(text.receive()); })) || text.get() == nullptr) return std::nullopt;
  return Narrow(text.get());
}

// ---- script tables

const ScriptMethod kSetsMethods[] = {
    {"FindDataType", 2,
     [](ScriptHostObject& self, Arguments arguments) {
       const std::string& dataType = script::RequiredText(arguments, 0, "dataTypeString != nil");
       return HostValue(Self<VPericopeSets>(self).findDataType(dataType, arguments[1].asBoolean()));
     }},
    {"FindReferenceInAllSets", 3,
     [](ScriptHostObject& self, Arguments arguments) {
       const std::string& reference = script::RequiredText(arguments, 0, "referenceString != nil");
       return HostValue(Self<VPericopeSets>(self).findReferenceInAllSets(
           reference, script::IntegerArgument(arguments[1]), script::OptionalText(arguments, 2)));
     }},
    {"Item", 1,
     [](ScriptHostObject& self, Arguments arguments) {
       const std::string& name = script::RequiredText(arguments, 0, "pericopeSetName != nil");
       return HostValue(Self<VPericopeSets>(self).itemNamed(name));
     }},
};
// The last argument is the property table, empty here. matchTitleInAllSets has no entry among the
// methods, which is what keeps it out of reach of scripts.
const ScriptClass kSetsClass{"VPericopeSets", kSetsMethods, {}};

const ScriptMethod kSetMethods[] = {
    {"FindReference", 3,
     [](ScriptHostObject& self, Arguments arguments) {
       const std::string& reference = script::RequiredText(arguments, 0, "referenceString != nil");
       return HostValue(Self<VPericopeSet>(self).findReference(reference, script::IntegerArgument(arguments[1]),
                                                               script::OptionalText(arguments, 2)));
     }},
};
const ScriptClass kSetClass{"VPericopeSet", kSetMethods, {}};

const ScriptMethod kListMethods[] = {
    {"Item", 1,
     [](ScriptHostObject& self, Arguments arguments) {
       return HostValue(Self<VPericopes>(self).itemAtIndex(script::IntegerArgument(arguments[0])));
     }},
};
const ScriptProperty kListProperties[] = {
    {"Count", [](ScriptHostObject& self) { return ScriptValue::number(Self<VPericopes>(self).count()); }},
};
const ScriptClass kListClass{"VPericopes", kListMethods, kListProperties};

// The three texts turn into null when the engine has none, but PericopeSetIndex is a plain number
// and uses -1 for that.
const ScriptProperty kPericopeProperties[] = {
    {"Title", [](ScriptHostObject& self) { return TextOrNull(Self<VPericope>(self).title()); }},
    {"Reference", [](ScriptHostObject& self) { return TextOrNull(Self<VPericope>(self).reference()); }},
    {"PericopeSetName", [](ScriptHostObject& self) { return TextOrNull(Self<VPericope>(self).pericopeSetName()); }},
    {"PericopeSetIndex", [](ScriptHostObject& self) { return ScriptValue::number(Self<VPericope>(self).index()); }},
};
const ScriptClass kPericopeClass{"VPericope", {}, kPericopeProperties};

}  // namespace

// ---- VPericopeSets

const std::shared_ptr<VPericopeSets>& VPericopeSets::sharedInstance() {
  // The shared pointer lives on the heap and is never deleted, so the collection is not torn down
  // among the static objects at program exit, when things it relies on might already be gone.
  static const auto* const instance = new std::shared_ptr<VPericopeSets>(
      std::make_shared<VPericopeSets>(std::make_shared<LibraryTools::CQelPericopeSets>()));
  return *instance;
}

VPericopeSets::VPericopeSets(std::shared_ptr<LibraryTools::CQelPericopeSets> engine)
    : m_pericopeSets(std::move(engine)) {
  // Without this list m_pericopeSetStrings stays null and the two searches over all sets fail
  // without reaching the engine. findDataType and itemNamed need only m_pericopeSets and go on
  // working.
  const std::shared_ptr<IQelStrings> list = CreateComponent<IQelStrings>(CLSID_Utility_QelStrings);
  if (!list) {
    LogFailure("VPericopeSets unable to create the list of set names");
    return;
  }
  // Stored before the names are read, so a failing Count leaves a list that the searches can still
  // pass on. The names added below go in through the other interface of the same object.
  m_pericopeSetStrings = Facet<IUnknown>(list);
  std::uint32_t count = 0;
  if (!m_pericopeSets || Failed(Guarded([&] { return m_pericopeSets->Count(&count); }))) {
    LogFailure("VPericopeSets unable to call Count");
    return;
  }
  for (std::uint32_t index = 0; index < count; ++index) {
    WideStrArrayHolder name;
    // GetName answers S_FALSE with the name.
    if (Failed(Guarded([&] { return m_pericopeSets->GetName(index, name.receive()); })) || name.get() == nullptr)
      continue;
    const char16_t* one[] = {name.get()};
    // The result is not looked at, so a name that cannot be stored does not stop the ones after
    // it.
    Guarded([&] { return list->SetStrings(index, 0, 1, one); });
  }
}

VPericopeSets::~VPericopeSets() = default;

const ScriptClass& VPericopeSets::scriptClass() const { return kSetsClass; }

std::shared_ptr<VStrings> VPericopeSets::findDataType(const std::string& dataType, bool includeSubtypes) {
  const std::u16string wide = unicode::Utf16(dataType);
  void* out = nullptr;
  // Without an engine collection E_FAIL stands in for the call, so the missing engine takes the
  // same path as a failed call: it is logged and the answer is an empty list.
  const HRESULT hr = m_pericopeSets
                         ? Guarded([&] { return m_pericopeSets->FindDataType(wide.c_str(), includeSubtypes, &out); })
                         : E_FAIL;
  // Adopted before the result code is examined, so an object handed out along with a failure code
  // is still taken over.
  const std::shared_ptr<DIQelStrings> names = Adopt<DIQelStrings>(out, nullptr);
  if (Failed(hr)) LogFailure("VPericopeSets unable to call FindDataType");
  return names ? std::make_shared<VStrings>(*names) : std::make_shared<VStrings>();
}

std::shared_ptr<ScriptHostObject> VPericopeSets::findReferenceInAllSets(const std::string& reference,
                                                                        std::int32_t maxResults,
                                                                        const std::string& compareType) {
  // Must come before the cast to unsigned below, where -1 would turn into 4294967295.
  script::CheckParameter(maxResults >= 0, "maxResults >= 0");
  const std::u16string wideReference = unicode::Utf16(reference);
  const std::u16string wideCompare = unicode::Utf16(compareType);
  void* out = nullptr;
  // Both the collection and its list of names are needed. If either is missing, out stays null,
  // ResultList gives null and the failure is logged with the reference.
  const HRESULT hr = m_pericopeSets && m_pericopeSetStrings ? Guarded([&] {
    return m_pericopeSets->FindReference(m_pericopeSetStrings.get(), wideReference.c_str(),
                                         static_cast<std::uint32_t>(maxResults), wideCompare.c_str(), &out);
  })
                                                            : E_FAIL;
  std::shared_ptr<VPericopes> found = ResultList(out, m_pericopeSets);
  if (Failed(hr)) LogFailure("VPericopeSets unable to call FindReference: " + reference);
  return found;
}

std::shared_ptr<ScriptHostObject> VPericopeSets::matchTitleInAllSets(const std::string& title, std::int32_t maxResults,
                                                                     std::int32_t minimumScore,
                                                                     const std::string& matchType) {
  script::CheckParameter(maxResults >= 0, "maxResults >= 0");
  // Checked for the same reason as maxResults: both are passed on as unsigned numbers, and a
  // negative score would become a huge one.
  script::CheckParameter(minimumScore >= 0, "minimumScore >= 0");
  const std::u16string wideTitle = unicode::Utf16(title);
  const std::u16string wideMatch = unicode::Utf16(matchType);
  void* out = nullptr;
  const HRESULT hr = m_pericopeSets && m_pericopeSetStrings ? Guarded([&] {
    return m_pericopeSets->MatchTitle(m_pericopeSetStrings.get(), wideTitle.c_str(),
                                      static_cast<std::uint32_t>(maxResults), static_cast<std::uint32_t>(minimumScore),
                                      wideMatch.c_str(), &out);
  })
                                                            : E_FAIL;
  std::shared_ptr<VPericopes> found = ResultList(out, m_pericopeSets);
  if (Failed(hr)) LogFailure("VPericopeSets unable to call MatchTitle: " + title);
  return found;
}

std::shared_ptr<VPericopeSet> VPericopeSets::itemNamed(const std::string& pericopeSetName) {
  const std::u16string wide = unicode::Utf16(pericopeSetName);
  IUnknown* out = nullptr;
  const HRESULT hr =
      m_pericopeSets ? Guarded([&] { return m_pericopeSets->GetItemByName(wide.c_str(), &out); }) : E_FAIL;
  // The engine answers a plain IUnknown, which is then asked for the set's interface. An object
  // lacking that interface gives null as well, but is not logged, since the log depends on the
  // result code alone.
  std::shared_ptr<DIQelPericopeSet> set = Facet<DIQelPericopeSet>(Adopt<IUnknown>(out, m_pericopeSets));
  if (Failed(hr)) LogFailure("VPericopeSets unable to call GetItemByName: " + pericopeSetName);
  return set ? std::make_shared<VPericopeSet>(std::move(set)) : nullptr;
}

// ---- VPericopeSet

const ScriptClass& VPericopeSet::scriptClass() const { return kSetClass; }

std::shared_ptr<VPericopes> VPericopeSet::findReference(const std::string& reference, std::int32_t maxResults,
                                                        const std::string& compareType) {
  script::CheckParameter(maxResults >= 0, "maxResults >= 0");
  const std::u16string wideReference = unicode::Utf16(reference);
  const std::u16string wideCompare = unicode::Utf16(compareType);
  void* out = nullptr;
  // m_pericopeSet is used without a null test. itemNamed makes a wrapper only around a set it has,
  // and other code constructing a VPericopeSet must keep to that.
  const HRESULT hr = Guarded([&] {
    return m_pericopeSet->FindReference(wideReference.c_str(), static_cast<std::uint32_t>(maxResults),
                                        wideCompare.c_str(), &out);
  });
  // The set is passed as the maker, so the list can outlive the script's VPericopeSet wrapper.
  std::shared_ptr<VPericopes> found = ResultList(out, m_pericopeSet);
  if (Failed(hr)) LogFailure("VPericopeSet unable to call FindReference: " + reference);
  return found;
}

// ---- VPericopes

const ScriptClass& VPericopes::scriptClass() const { return kListClass; }

std::int32_t VPericopes::count() const {
  std::uint32_t count = 0;
  // Expects a non-null list, which ResultList ensures by returning no wrapper at all without one.
  if (Failed(Guarded([&] { return m_pericopes->Count(&count); }))) {
    LogFailure(kCountFailure);
    return 0;
  }
  // Capped before the cast to signed: 3000000000 is reported as 2147483647, not as a negative
  // number.
  return static_cast<std::int32_t>(std::min<std::uint32_t>(count, INT32_MAX));
}

std::shared_ptr<VPericope> VPericopes::itemAtIndex(std::int32_t index) const {
  script::CheckParameter(index >= 0, "index >= 0");
  void* out = nullptr;
  // Only the lower bound is checked here. Whether an index past the end is an error is left to the
  // engine, and a failing call is logged and ends in null without stopping the script.
  if (Failed(Guarded([&] { return m_pericopes->Item(static_cast<std::uint32_t>(index), &out); })))
    LogFailure("VPericopes unable to call Item: " + std::to_string(index));
  // The list is passed as the maker, so a pericope stays usable after the script has let go of the
  // list.
  std::shared_ptr<DIQelPericope> pericope = Adopt<DIQelPericope>(out, m_pericopes);
  return pericope ? std::make_shared<VPericope>(std::move(pericope)) : nullptr;
}

// ---- VPericope

const ScriptClass& VPericope::scriptClass() const { return kPericopeClass; }

std::optional<std::string> VPericope::title() const {
  return EngineText([&](char16_t** text) { return m_pericope->Title(text); });
}

std::optional<std::string> VPericope::reference() const {
  return EngineText([&](char16_t** text) { return m_pericope->Reference(text); });
}

std::optional<std::string> VPericope::pericopeSetName() const {
  void* out = nullptr;
  // The result is not examined because out stays null when nothing was given, and the test below
  // turns that into none.
  Guarded([&] { return m_pericope->PericopeSet(&out); });
  const std::shared_ptr<DIQelPericopeSet> set = Adopt<DIQelPericopeSet>(out, m_pericope);
  if (!set) return std::nullopt;
  return EngineText([&](char16_t** text) { return set->Name(text); });
}

std::int32_t VPericope::index() const {
  std::uint32_t index = 0;
  // An index above INT32_MAX has no signed form and gives -1 like a failed call; it is not capped
  // as count() does, because a capped index would name a different place.
  if (Failed(Guarded([&] { return m_pericope->Index(&index); })) || index > static_cast<std::uint32_t>(INT32_MAX))
    return -1;
  return static_cast<std::int32_t>(index);
}

}  // namespace bridge
