/*
 * Makes text ranges from positions, references, search hits and saved strings, and turns ranges
 * back into such text. The four ways of making a range share MakeRange, which runs one engine
 * call, logs a refusal and passes the result to WrapEngineRange, where the raw pointer gets its
 * owner. The conversions back each fetch the engine, let it fill a string holder and narrow the
 * result. A missing engine is treated as E_FAIL, so it takes the same logged path as a failed call
 * and gives null or empty text.
 */
#include "bridge/resource_text_ranges.h"

#include <climits>
#include <exception>

#include "bridge/engine_calls.h"
#include "bridge/resource_engine.h"
#include "bridge/resource_impl.h"
#include "bridge/resource_text_range.h"
#include "core/com/wide_str.h"
#include "core/log/log.h"
#include "core/script/script_arguments.h"
#include "core/script/script_lists.h"
#include "core/unicode/utf8.h"
#include "resource/kardo/kardo_resource.h"
#include "resource/textrange/kardo_resource_text_range.h"

namespace bridge {

using platform::ScriptHostObject;
using platform::ScriptValue;
using script::Arguments;

namespace {


// The message goes through "%s" and is never the format itself, because it can contain text from a
// page, where a percent sign would otherwise be read as a directive.
void Log(int level, const std::string& message) {
  if (LogLevelEnabled(level)) LogMessage(level, "Resource", "%s", message.c_str());
}

// An unchecked cast that relies on kRangesClass being returned by VResourceTextRanges alone.
VResourceTextRanges& Ranges(ScriptHostObject& self) { return static_cast<VResourceTextRanges&>(self); }

ScriptValue RangeOrNull(std::shared_ptr<VResourceTextRange> range) {
  return range ? ScriptValue::hostObject(std::move(range)) : ScriptValue::null();
}

// A value that is no range gives a null pointer and fails the check under the given condition
// text, so the methods behind it can take a reference. The argument keeps the object alive during
// the call.
VResourceTextRange& RangeArgument(Arguments arguments, std::size_t index, const char* condition) {
  VResourceTextRange* range = VResourceTextRange::from(arguments[index]);
  script::CheckParameter(range != nullptr, condition);
  return *range;
}

ScriptValue Constant(std::int32_t value) { return ScriptValue::number(value); }

// Each value is a bit of its own. VResourceTextRange::compareEndPoints sends them on as they are,
// while its setEndPoint exchanges 2 and 4 for the engine, so changing a number here means changing
// that mapping too.
const platform::ScriptProperty kConstantProperties[] = {
    {"rdTextRangeStartToStart", [](ScriptHostObject&) { return Constant(1); }},
    {"rdTextRangeStartToEnd", [](ScriptHostObject&) { return Constant(2); }},
    {"rdTextRangeEndToStart", [](ScriptHostObject&) { return Constant(4); }},
    {"rdTextRangeEndToEnd", [](ScriptHostObject&) { return Constant(8); }},
};
const platform::ScriptClass kConstantsClass{"VResourceDriverConstants", {}, kConstantProperties};

const platform::ScriptMethod kRangesMethods[] = {
    {"CreateRangeFromPosition", 1,
     [](ScriptHostObject& self, Arguments arguments) {
       return RangeOrNull(
           Ranges(self).createRangeFromPosition(script::RequiredText(arguments, 0, "position != nil")));
     }},
    {"CreateRangeFromReference", 1,
     [](ScriptHostObject& self, Arguments arguments) {
       return RangeOrNull(
           Ranges(self).createRangeFromReference(script::RequiredText(arguments, 0, "reference != nil")));
     }},
    {"CreateRangeFromSearchArticle", 2,
     [](ScriptHostObject& self, Arguments arguments) {
       // Both texts are read in separate statements so that the article is checked before the hit;
       // inside one call the order would be open.
       const std::string& article = script::RequiredText(arguments, 0, "searchArticle != nil");
       const std::string& hit = script::RequiredText(arguments, 1, "searchHit != nil");
       return RangeOrNull(Ranges(self).createRangeFromSearchArticle(article, hit));
     }},
    {"LoadRangeFromString", 1,
     [](ScriptHostObject& self, Arguments arguments) {
       return RangeOrNull(Ranges(self).loadRangeFromString(script::RequiredText(arguments, 0, "inputString != nil")));
     }},
    {"SaveRangeToString", 1,
     [](ScriptHostObject& self, Arguments arguments) {
       return ScriptValue::string(Ranges(self).saveRangeToString(RangeArgument(arguments, 0, "inputRange != nil")));
     }},
    {"ConvertRangeToPosition", 1,
     [](ScriptHostObject& self, Arguments arguments) {
       return ScriptValue::string(
           Ranges(self).convertRangeToPosition(RangeArgument(arguments, 0, "inputRange != nil")));
     }},
    {"ConvertRangeToReference", 2,
     [](ScriptHostObject& self, Arguments arguments) {
       // The range is checked first, in its own statement. The data type is read as optional text,
       // so leaving it out is not treated like a missing range.
       VResourceTextRange& range = RangeArgument(arguments, 0, "inputRange != nil");
       return ScriptValue::string(Ranges(self).convertRangeToReference(range, script::OptionalText(arguments, 1)));
     }},
    {"FindCrossReferenceRanges", 2,
     [](ScriptHostObject& self, Arguments arguments) {
       const std::string& reference = script::RequiredText(arguments, 0, "referenceString != nil");
       const std::string& options = script::RequiredText(arguments, 1, "optionsString != nil");
       return ScriptValue::hostObject(
           std::make_shared<VStrings>(Ranges(self).findCrossReferenceRanges(reference, options)));
     }},
};
const platform::ScriptProperty kRangesProperties[] = {
    {"Constants", [](ScriptHostObject& self) { return ScriptValue::hostObject(Ranges(self).constants()); }},
};
const platform::ScriptClass kRangesClass{"VResourceTextRanges", kRangesMethods, kRangesProperties};

const platform::ScriptMethod kPositionsMethods[] = {
    {"Describe", 1,
     [](ScriptHostObject& self, Arguments arguments) {
       return ScriptValue::string(static_cast<VResourcePositions&>(self).describe(
           script::RequiredText(arguments, 0, "position != nil")));
     }},
};
const platform::ScriptClass kPositionsClass{"VResourcePositions", kPositionsMethods, {}};

}  // namespace

// Takes ownership of made on each path: it is either held by the new wrapper or deleted here, so
// the caller must not use or release it afterwards. A null pointer gives null without a log entry,
// which lets getElements pass on elements that have no range.
std::shared_ptr<VResourceTextRange> WrapEngineRange(const std::shared_ptr<VResourceImpl>& parent,
                                                    const std::shared_ptr<KardoRes::CKardoResource>& engine,
                                                    IUnknown* made) {
  if (made == nullptr) return nullptr;
  // Only the engine's own range class is accepted. The dynamic cast gives null for any other
  // object, and without an engine there would be nothing to carry out the wrapper's operations; in
  // both cases the object is released and null returned.
  if (engine == nullptr || dynamic_cast<KardoRes::CKardoResourceTextRange*>(made) == nullptr) {
    delete made;
    return nullptr;
  }
  return std::make_shared<VResourceTextRange>(parent, engine, made);
}

const platform::ScriptClass& VResourceDriverConstants::scriptClass() const { return kConstantsClass; }

const platform::ScriptClass& VResourceTextRanges::scriptClass() const { return kRangesClass; }

const std::shared_ptr<VResourceDriverConstants>& VResourceTextRanges::constants() {
  // Made on first use and then kept, so each read of Constants gives a page the same object. The
  // unguarded test is enough because this runs on one thread.
  if (!constants_) constants_ = std::make_shared<VResourceDriverConstants>();
  return constants_;
}

// Hands out shared ownership, which a new range stores to keep the resource open for itself. The
// result can be null, and the callers here test for that before using it.
std::shared_ptr<KardoRes::CKardoResource> VResourceTextRanges::engine() { return engine_->held(); }

namespace {

// A new engine range made by `create` (an engine call filling its out
// argument), wrapped; null and the message logged when the engine refuses.
template <class Create>
std::shared_ptr<VResourceTextRange> MakeRange(const std::weak_ptr<VResourceImpl>& parent,
                                              const std::shared_ptr<KardoRes::CKardoResource>& engine, int level,
                                              const std::string& failure, Create create) {
  IUnknown* made = nullptr;
  // Without an engine the create call is skipped and made stays null.
  const HRESULT result = engine == nullptr ? E_FAIL : Guarded([&] { return create(*engine, &made); });
  // S_OK with no range counts as a refusal too, so it is logged here and does not slip through
  // WrapEngineRange as a silent null. The delete covers a call that stored a range and still
  // failed.
  if (result != S_OK || made == nullptr) {
    delete made;
    Log(level, failure);
    return nullptr;
  }
  // The parent is only held weakly until this point. If it is already gone, lock() gives null and
  // the range is made without a parent, which the wrapper permits.
  return WrapEngineRange(parent.lock(), engine, made);
}

}  // namespace

std::shared_ptr<VResourceTextRange> VResourceTextRanges::createRangeFromPosition(const std::string& position) {
  const unicode::ustring wide = Wide(position);
  // The lambda borrows the wide text by reference, which works because MakeRange runs it before
  // returning. The failure message is put together in advance, even when the call then succeeds. A
  // position that fails is logged as an error.
  return MakeRange(parent_, engine(), kLogError, "VResourceTextRanges unable to create range from position: " + position,
                   [&](KardoRes::CKardoResource& resource, IUnknown** made) {
                     return static_cast<IQelResourceTextRangeCreate&>(resource).CreateFromPosition(wide.c_str(), 0,
                                                                                                    made);
                   });
}

std::shared_ptr<VResourceTextRange> VResourceTextRanges::createRangeFromReference(const std::string& reference) {
  const unicode::ustring wide = Wide(reference);
  // Logged at information level, as for a search article and hit, while a failing position or
  // saved string is logged as an error.
  return MakeRange(parent_, engine(), kLogInfo,
                   "VResourceTextRanges unable to create range from reference: " + reference,
                   [&](KardoRes::CKardoResource& resource, IUnknown** made) {
                     return static_cast<IQelResourceTextRangeCreate&>(resource).CreateFromReference(wide.c_str(), 0,
                                                                                                     made);
                   });
}

std::shared_ptr<VResourceTextRange> VResourceTextRanges::createRangeFromSearchArticle(const std::string& article,
                                                                                      const std::string& hit) {
  const unicode::ustring wideArticle = Wide(article);
  const unicode::ustring wideHit = Wide(hit);
  return MakeRange(parent_, engine(), kLogInfo,
                   "VResourceTextRanges unable to create range from article/hit: " + article + " " + hit,
                   [&](KardoRes::CKardoResource& resource, IUnknown** made) {
                     return static_cast<IQelResourceTextRangeCreate&>(resource).CreateFromSearchArticle(
                         wideArticle.c_str(), wideHit.c_str(), 0, made);
                   });
}

std::shared_ptr<VResourceTextRange> VResourceTextRanges::loadRangeFromString(const std::string& saved) {
  const unicode::ustring wide = Wide(saved);
  // The saved text goes to the engine as it is given. The leading bar that saveRangeToString takes
  // off is not put back here.
  return MakeRange(parent_, engine(), kLogError, "VResourceTextRanges unable to load range from string: " + saved,
                   [&](KardoRes::CKardoResource& resource, IUnknown** made) {
                     return static_cast<IQelResourceTextRangePersist&>(resource).Load(wide.c_str(), 0, made);
                   });
}

std::string VResourceTextRanges::saveRangeToString(VResourceTextRange& range) {
  const std::shared_ptr<KardoRes::CKardoResource> resource = engine();
  WideStrArrayHolder saved;
  const HRESULT result = resource == nullptr ? E_FAIL : Guarded([&] {
    return static_cast<IQelResourceTextRangePersist&>(*resource).Save(range.wrappedTextRange(), 0, saved.receive());
  });
  if (result != S_OK) {
    Log(kLogError, "VResourceTextRanges unable to save range to string");
    return {};
  }
  std::string text = Narrow(saved.get());
  // Drops one leading bar and no more: "|a|b" becomes "a|b" and "||a" becomes "|a". The empty test
  // comes first because front() on an empty string is undefined.
  if (!text.empty() && text.front() == '|') text.erase(0, 1);
  return text;
}

// The result is empty text both when the call fails and when the engine gives an empty position;
// only the log tells them apart.
std::string VResourceTextRanges::convertRangeToPosition(VResourceTextRange& range) {
  const std::shared_ptr<KardoRes::CKardoResource> resource = engine();
  WideStrArrayHolder position;
  const HRESULT result = resource == nullptr ? E_FAIL : Guarded([&] {
    return static_cast<IQelResourceTextRangeConvert&>(*resource).ToPosition(range.wrappedTextRange(), 0,
                                                                            position.receive());
  });
  if (result != S_OK) {
    Log(kLogError, "VResourceTextRanges unable to call ConvertRangeToPosition");
    return {};
  }
  return Narrow(position.get());
}

std::string VResourceTextRanges::convertRangeToReference(VResourceTextRange& range, const std::string& dataType) {
  const std::shared_ptr<KardoRes::CKardoResource> resource = engine();
  WideStrArrayHolder reference;
  const unicode::ustring wide = Wide(dataType);
  const HRESULT result = resource == nullptr ? E_FAIL : Guarded([&] {
    // The data type is sent as a pointer even when it is empty, so the engine sees empty text and
    // not null. This differs from the options of VResourceTextRange::getElements, where null has a
    // meaning of its own.
    return static_cast<IQelResourceTextRangeConvert&>(*resource).ToReference(range.wrappedTextRange(), wide.c_str(),
                                                                             0, reference.receive());
  });
  if (result != S_OK) {
    Log(kLogError, "VResourceTextRanges unable to call ConvertRangeToReference");
    return {};
  }
  return Narrow(reference.get());
}

const platform::ScriptClass& VResourcePositions::scriptClass() const { return kPositionsClass; }

std::string VResourcePositions::describe(const std::string& position) {
  // A plain pointer is enough here: it is used for this one call and nothing that outlives the
  // call keeps it. The methods that make ranges need the shared pointer from engine() instead.
  KardoRes::CKardoResource* resource = engine_->resource();
  WideStrArrayHolder text;
  const unicode::ustring wide = Wide(position);
  const HRESULT result = resource == nullptr ? E_FAIL : Guarded([&] {
    return resource->DescribePosition(wide.c_str(), 0, text.receive());
  });
  if (result != S_OK) {
    Log(kLogError, "VResourcePositions unable to call DescribePosition for: " + position);
    return {};
  }
  return Narrow(text.get());
}

}  // namespace bridge
