/*
 * Implements the script methods that turn references and search articles into positions,
 * neighbouring references or lists. Each method reads its arguments, gets the engine resource,
 * which may open it, and makes one guarded engine call. Results become script values, and anything
 * but S_OK becomes the method's empty result, usually with a log line. A resource that did not
 * open is treated as E_FAIL, so it takes the same path as a failed call.
 */
#include "bridge/resource_references.h"

#include <cstdint>
#include <string>
#include <vector>

#include "bridge/engine_calls.h"
#include "bridge/resource_engine.h"
#include "core/com/wide_str.h"
#include "core/log/log.h"
#include "core/script/script_arguments.h"
#include "core/script/script_lists.h"
#include "core/unicode/utf8.h"
#include "resource/kardo/kardo_resource.h"

namespace bridge {

using platform::ScriptHostObject;
using platform::ScriptValue;
using script::Arguments;

namespace {

// The largest signed 32-bit value, passed as the maximum number of results so that in practice the
// list calls are not cut short.
constexpr std::uint32_t kAsManyAsThereAre = 2147483647;


// Message and subject are passed as arguments of a fixed format, so a percent sign in a reference
// is printed as it is.
void LogFailure(const char* message, const std::string& subject) {
  if (LogLevelEnabled(kLogError)) LogMessage(kLogError, "Resource", "%s%s", message, subject.c_str());
}

// The engine resource, or null (its opening logged): every call then answers
// its empty result.
KardoRes::CKardoResource* Engine(ScriptHostObject& self) {
  // Both script classes share this helper. Whatever is not a VResourceReferences is cast to
  // VResourceSearchArticles unchecked, so a third class would need a branch of its own.
  if (auto* references = dynamic_cast<VResourceReferences*>(&self)) return references->engine().resource();
  return static_cast<VResourceSearchArticles&>(self).engine().resource();
}

std::vector<std::string> TakeList(char16_t** texts, std::uint32_t count) {
  // The holder gets the array before any copying starts, so it is in place even if adding to the
  // vector throws.
  WideStrListHolder held(texts, count);
  std::vector<std::string> items;
  // A null array gives an empty list whatever the count says, and null entries are skipped, so the
  // list can be shorter than count.
  for (std::uint32_t i = 0; i < count && texts != nullptr; ++i)
    if (texts[i] != nullptr) items.push_back(Narrow(texts[i]));
  return items;
}

// A neighbour in the reference hierarchy. "No such neighbour" (1) is a
// failure for every direction but the next sibling, which reads it as the
// end of its walk.
template <std::uint32_t Direction>
ScriptValue Neighbour(ScriptHostObject& self, Arguments arguments) {
  // Indexed by Direction. The directions start at 1, so entry 0 is a filler, and the order must
  // match the numbers used in the method table: 1 first child, 2 last child, 3 previous sibling, 4
  // next sibling.
  static constexpr const char* kMessages[] = {
      "", "VResourceReferences unable to perform getFirstChild for reference: ",
      "VResourceReferences unable to perform getLastChild for reference: ",
      "VResourceReferences unable to perform getPreviousSibling for reference: ",
      "VResourceReferences unable to perform getNextSibling for reference: "};
  // The argument comes first, so a missing reference is reported before Engine() has to open
  // anything.
  const std::string& reference = script::RequiredText(arguments, 0, "referenceString != nil");
  KardoRes::CKardoResource* resource = Engine(self);
  WideStrArrayHolder related;
  const HRESULT result = resource == nullptr ? E_FAIL : Guarded([&] {
    return resource->GetRelatedReference(Wide(reference).c_str(), Direction, 0, related.receive());
  });
  if (result != S_OK) {
    // S_FALSE is the value 1. For direction 4 it skips the log, so a page that calls
    // GetNextSibling until it gets "" leaves no error at the end. The same result for direction 3
    // is logged, though the page also gets "".
    if (!(Direction == 4 && result == S_FALSE)) LogFailure(kMessages[Direction], reference);
    return ScriptValue::string("");
  }
  return ScriptValue::string(Narrow(related.get()));
}

const platform::ScriptMethod kReferencesMethods[] = {
    {"Test", 1,
     [](ScriptHostObject& self, Arguments arguments) {
       const std::string& reference = script::RequiredText(arguments, 0, "referenceString != nil");
       KardoRes::CKardoResource* resource = Engine(self);
       std::int32_t tested = 0;
       const HRESULT result = resource == nullptr ? E_FAIL : Guarded([&] {
         return resource->TestReference(Wide(reference).c_str(), 0, &tested);
       });
       // A failed call gives 0 whatever the engine wrote to tested, so a page cannot tell it from
       // a test that answered 0.
       if (result != S_OK) {
         LogFailure("VResourceReferences unable to call TestReference for reference: ", reference);
         return ScriptValue::number(0);
       }
       return ScriptValue::number(tested);
     }},
    {"GetFirstChild", 1, Neighbour<1>},
    {"GetLastChild", 1, Neighbour<2>},
    {"GetPreviousSibling", 1, Neighbour<3>},
    {"GetNextSibling", 1, Neighbour<4>},
    {"ConvertReferenceToPosition", 1,
     [](ScriptHostObject& self, Arguments arguments) {
       const std::string& reference = script::RequiredText(arguments, 0, "referenceString != nil");
       KardoRes::CKardoResource* resource = Engine(self);
       WideStrArrayHolder position;
       const HRESULT result = resource == nullptr ? E_FAIL : Guarded([&] {
         return resource->ConvertReferenceToPosition(Wide(reference).c_str(), 0, position.receive());
       });
       // The page gets "" here, not null as from ConvertSearchArticleToPosition below.
       if (result != S_OK) {
         LogFailure("VResourceReferences unable to perform convertReferenceToPosition for reference: ", reference);
         return ScriptValue::string("");
       }
       return ScriptValue::string(Narrow(position.get()));
     }},
    {"ConvertReferenceToPositions", 1,
     [](ScriptHostObject& self, Arguments arguments) {
       const std::string& reference = script::RequiredText(arguments, 0, "referenceString != nil");
       KardoRes::CKardoResource* resource = Engine(self);
       // Both start out empty because without a resource no call fills them, and TakeList still
       // runs on them.
       std::uint32_t count = 0;
       char16_t** positions = nullptr;
       const HRESULT result = resource == nullptr ? E_FAIL : Guarded([&] {
         return resource->ConvertReferenceToPositions(Wide(reference).c_str(), kAsManyAsThereAre, 0, &count,
                                                      &positions);
       });
       // Runs before the result is checked, so that an array filled by a call that then failed
       // still reaches the holder. The copied items are thrown away afterwards.
       std::vector<std::string> items = TakeList(positions, count);
       if (result != S_OK) {
         LogFailure("VResourceReferences unable to perform convertReferenceToPositions for reference: ", reference);
         items.clear();
       }
       // The page gets a list object even after a failure, then with no items, so it can read the
       // count without a null test.
       return ScriptValue::hostObject(std::make_shared<VStrings>(std::move(items)));
     }},
};
const platform::ScriptClass kReferencesClass{"VResourceReferences", kReferencesMethods, {}};

const platform::ScriptMethod kArticlesMethods[] = {
    {"ConvertSearchArticleToPosition", 2,
     [](ScriptHostObject& self, Arguments arguments) {
       // Article and hit are optional, unlike the reference in the methods above: they are read
       // without a required-argument message and passed on to the engine.
       const std::string article = script::OptionalText(arguments, 0);
       const std::string hit = script::OptionalText(arguments, 1);
       KardoRes::CKardoResource* resource = Engine(self);
       WideStrArrayHolder position;
       const HRESULT result = resource == nullptr ? E_FAIL : Guarded([&] {
         return resource->ConvertSearchArticleToPosition(Wide(article).c_str(), Wide(hit).c_str(), 0,
                                                         position.receive());
       });
       if (result != S_OK) {
         LogFailure("VResourceSearchArticles unable to create position from search article: ", article);
         return ScriptValue::null();
       }
       // S_OK without a position also reads as null, but unlike a failure it is not logged.
       return position.get() != nullptr ? ScriptValue::string(Narrow(position.get())) : ScriptValue::null();
     }},
    {"ConvertSearchArticleToReferences", 3,
     [](ScriptHostObject& self, Arguments arguments) {
       const std::string article = script::OptionalText(arguments, 0);
       const std::string hit = script::OptionalText(arguments, 1);
       const std::string dataType = script::OptionalText(arguments, 2);
       KardoRes::CKardoResource* resource = Engine(self);
       std::uint32_t count = 0;
       char16_t** references = nullptr;
       const HRESULT result = resource == nullptr ? E_FAIL : Guarded([&] {
         return resource->ConvertSearchArticleToReferences(Wide(article).c_str(), Wide(hit).c_str(),
                                                           Wide(dataType).c_str(), kAsManyAsThereAre, 0, &count,
                                                           &references);
       });
       // As with the positions of a reference, the array is taken over before the result is looked
       // at, and a failure then empties the list.
       std::vector<std::string> items = TakeList(references, count);
       if (result != S_OK) {
         LogFailure("VResourceSearchArticles unable to create references from search article: ", article);
         items.clear();
       }
       return ScriptValue::hostObject(std::make_shared<VStrings>(std::move(items)));
     }},
};
const platform::ScriptClass kArticlesClass{"VResourceSearchArticles", kArticlesMethods, {}};

}  // namespace

const platform::ScriptClass& VResourceReferences::scriptClass() const { return kReferencesClass; }
const platform::ScriptClass& VResourceSearchArticles::scriptClass() const { return kArticlesClass; }

}  // namespace bridge
