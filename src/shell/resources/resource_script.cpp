/*
 * Lets page scripts query the resource catalogue and its records through constant tables that pair
 * a script name with a captureless function. A function typically casts the host object back to
 * its own class, asks it for a value and wraps that as a string, boolean, list or null. Answers
 * that are objects of the page bridge go through bridgeObject, which looks the bridge up at the
 * time of the call. The tables are gathered into two script classes, handed out by reference at
 * the end. Nothing here keeps state between calls.
 */
#include "shell/resources/resource_script.h"

#include "frontend/registry.h"
#include "shell/resources/resource_manager.h"

namespace shell {
namespace {

using platform::ScriptHostObject;
using platform::ScriptValue;
using Arguments = std::span<const ScriptValue>;

// The cast is not checked at run time, so a table whose functions call this may be attached to
// VResource objects only; the same holds for manager and its class.
const VResource& record(ScriptHostObject& self) { return static_cast<const VResource&>(self); }
VResourceManager& manager(ScriptHostObject& self) { return static_cast<VResourceManager&>(self); }

// The bridge's object, or null while no bridge makes it.
template <class Make>
ScriptValue bridgeObject(Make make) {
  // The registration is tested on each call, so a page that got null early can get an object
  // later, once a bridge is registered. The test must come before implementation is asked for.
  if (!frontend::isRegistered<bridge::Bridge>()) return ScriptValue::null();
  bridge::Bridge::ScriptObject object = make(frontend::implementation<bridge::Bridge>());
  return object ? ScriptValue::hostObject(std::move(object)) : ScriptValue::null();
}

// A call without arguments is treated as one with an empty text, so the lookups below need no
// check of their own; further arguments are ignored.
std::string firstText(Arguments arguments) { return arguments.empty() ? std::string() : arguments[0].asString(); }

// Null means that the catalogue had no answer; a text that is present but empty stays an empty
// string.
ScriptValue optionalText(const std::optional<std::string>& text) {
  return text ? ScriptValue::string(*text) : ScriptValue::null();
}

// The bridge is given resource IDs in the order of the list, not the records themselves. An empty
// list is still passed on, so "no resources" and "no bridge" are decided in different places.
ScriptValue resourceList(const ResourceList& list) {
  std::vector<std::string> ids;
  for (const auto& entry : list) ids.push_back(entry->resourceID());
  return bridgeObject([&](bridge::Bridge& bridge) { return bridge.librarianResources(ids); });
}

constexpr platform::ScriptMethod kResourceMethods[] = {
    {"GetFirstResourceType",
     0, [](ScriptHostObject& self, Arguments) {
       const VResource& r = record(self);
       // getFirstResourceType gives an empty string for a record without types; testing the list
       // first turns that case into null for the page.
       return r.resourceTypes().empty() ? ScriptValue::null() : ScriptValue::string(r.getFirstResourceType());
     }},
};

constexpr platform::ScriptProperty kResourceProperties[] = {
    {"ResourceID", [](ScriptHostObject& self) { return ScriptValue::string(record(self).resourceID()); }},
    {"PathToFile", [](ScriptHostObject& self) { return ScriptValue::string(record(self).fullPathToFile()); }},
    {"PreferredTitle", [](ScriptHostObject& self) { return ScriptValue::string(record(self).preferredTitle()); }},
    {"AbbreviatedResourceTitle",
     [](ScriptHostObject& self) { return ScriptValue::string(record(self).abbreviatedResourceTitle()); }},
    {"ResourceVersion", [](ScriptHostObject& self) { return ScriptValue::string(record(self).version()); }},
    {"Available", [](ScriptHostObject& self) { return ScriptValue::boolean(record(self).available()); }},
    {"Locations",
     [](ScriptHostObject& self) {
       std::string id = record(self).resourceID();
       // The lambda may hold id by reference because bridgeObject calls it before returning.
       return bridgeObject([&](bridge::Bridge& bridge) { return bridge.librarianLocations(id); });
     }},
};

constexpr platform::ScriptMethod kManagerMethods[] = {
    {"GetResourceTitle",
     1, [](ScriptHostObject& self, Arguments a) { return optionalText(manager(self).preferredTitleOfResource(firstText(a))); }},
    {"OpenResourceMetadata",
     1, [](ScriptHostObject& self, Arguments a) {
       // An ID without a record is not refused here: the bridge is asked for a metadata object
       // over an empty text. OpenResource below answers null in that case instead.
       ResourceRecord r = manager(self).resourceForResourceID(firstText(a));
       std::string xml = r ? r->metadataXML() : std::string();
       return bridgeObject([&](bridge::Bridge& bridge) { return bridge.metadata(xml); });
     }},
    {"GetEscapedResourcePath",
     1, [](ScriptHostObject& self, Arguments a) { return optionalText(manager(self).escapedPathOfResource(firstText(a))); }},
    {"OpenResource",
     1, [](ScriptHostObject& self, Arguments a) {
       std::string id = firstText(a);
       // Checked before the bridge is involved, so it is only asked to open IDs that the catalogue
       // has.
       if (!manager(self).resourceForResourceID(id)) return ScriptValue::null();
       return bridgeObject([&](bridge::Bridge& bridge) { return bridge.openResource(id); });
     }},
    {"GetSortableResourceTitle",
     1, [](ScriptHostObject& self, Arguments a) { return optionalText(manager(self).getSortableResourceTitle(firstText(a))); }},
    {"IsBibleResource",
     1, [](ScriptHostObject& self, Arguments a) { return ScriptValue::boolean(manager(self).isBibleResource(firstText(a))); }},
    {"GetBibleResources", 0, [](ScriptHostObject& self, Arguments) { return resourceList(manager(self).bibleResources()); }},
    {"GetCommentaryResources",
     0, [](ScriptHostObject& self, Arguments) { return resourceList(manager(self).commentaryResources()); }},
    {"GetCrossReferenceResources",
     0, [](ScriptHostObject& self, Arguments) { return resourceList(manager(self).crossReferenceResources()); }},
    {"GetBibleDictionaryResources",
     0, [](ScriptHostObject& self, Arguments) { return resourceList(manager(self).bibleDictionaryResources()); }},
    {"GetGrammarResources", 0, [](ScriptHostObject& self, Arguments) { return resourceList(manager(self).grammarResources()); }},
    {"GetSermonIllustrationResources",
     0, [](ScriptHostObject& self, Arguments) { return resourceList(manager(self).sermonIllustrationResources()); }},
    {"GetReverseInterlinearResources",
     0, [](ScriptHostObject& self, Arguments) { return resourceList(manager(self).reverseInterlinearResources()); }},
    {"GetResourceIDsWithTypePrefix",
     1, [](ScriptHostObject& self, Arguments a) {
       // These are plain strings and need no bridge; a prefix that matches nothing gives an empty
       // list, not null.
       std::vector<ScriptValue> ids;
       for (std::string& id : manager(self).resourceIDsWithTypePrefix(firstText(a)))
         ids.push_back(ScriptValue::string(std::move(id)));
       return ScriptValue::list(std::move(ids));
     }},
};

constexpr platform::ScriptProperty kManagerProperties[] = {
    {"Information",
     [](ScriptHostObject&) {
       return bridgeObject([](bridge::Bridge& bridge) { return bridge.librarianInformation(); });
     }},
};

constexpr platform::ScriptClass kResourceClass{"VResource", kResourceMethods, kResourceProperties};
constexpr platform::ScriptClass kManagerClass{"VResourceManager", kManagerMethods, kManagerProperties};

}  // namespace

// The class objects have static storage, so the references stay valid for the whole run.
const platform::ScriptClass& resourceScriptClass() { return kResourceClass; }
const platform::ScriptClass& resourceManagerScriptClass() { return kManagerClass; }

}  // namespace shell
