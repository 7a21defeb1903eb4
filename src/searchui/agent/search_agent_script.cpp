// The agent as pages script it. Only these names are visible; continuing,
// the synchronous search and the topic results stay the windows' own.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/script/script_arguments.h"
#include "core/script/script_lists.h"
#include "core/script/script_xml.h"
#include "searchui/agent/search_agent.h"

namespace searchui {
namespace {

using platform::ScriptHostObject;
using platform::ScriptValue;
using script::Arguments;

// The cast is unchecked; it holds because kClass is private to this namespace and only
// VSearchAgent::scriptClass() hands it out, so self is an agent.
VSearchAgent& AgentOf(ScriptHostObject& self) { return static_cast<VSearchAgent&>(self); }

ScriptValue Nothing() { return ScriptValue(); }

// The strings move into a new list object, so a page keeps what it was given even when a later
// search changes the agent.
ScriptValue StringList(std::vector<std::string> items) {
  return ScriptValue::hostObject(std::make_shared<VStrings>(std::move(items)));
}

// The element a page hands over: an element object, or a document's root.
XmlDom::XmlElement ElementOf(const ScriptValue& value) {
  // Anything else gives a null element. results() refuses that through its parameter check, while
  // the Query property passes it on to setQuery().
  if (const auto* element = value.hostObjectAs<VXmlElement>()) return element->xmlElement();
  if (const auto* document = value.hostObjectAs<VXmlDocument>()) return document->documentElement();
  return {};
}

// The number beside each name is its argument count, and no handler indexes past it. Handlers hold
// no state: they convert the arguments, call the agent and wrap the answer.
const platform::ScriptMethod kMethods[] = {
    {"Start", 0,
     [](ScriptHostObject& self, Arguments) {
       AgentOf(self).startSearch();
       return Nothing();
     }},
    {"Pause", 0,
     [](ScriptHostObject& self, Arguments) {
       AgentOf(self).pauseSearch();
       return Nothing();
     }},
    {"Stop", 0,
     [](ScriptHostObject& self, Arguments) {
       AgentOf(self).stopSearch();
       return Nothing();
     }},
    {"StopAndClear", 0,
     [](ScriptHostObject& self, Arguments) {
       AgentOf(self).stopAndClearSearchResults();
       return Nothing();
     }},
    // The total over all resources, whatever is passed.
    {"GetResourceHitCount", 1,
     [](ScriptHostObject& self, Arguments) {
       // Script numbers are doubles, so a 64-bit total stays exact up to 2^53.
       return ScriptValue::number(static_cast<double>(AgentOf(self).totalHitCount()));
     }},
    {"GetResultResources", 0,
     [](ScriptHostObject& self, Arguments) { return StringList(AgentOf(self).getResultResources()); }},
    {"GetResourceResultCount", 1,
     [](ScriptHostObject& self, Arguments arguments) {
       // A missing id is refused here, before it is turned into text for the agent.
       script::CheckParameter(!script::IsNone(arguments[0]), "resourceID != nil");
       return ScriptValue::number(AgentOf(self).getResourceResultCount(script::OptionalText(arguments, 0)));
     }},
    {"GetTermColor", 1,
     [](ScriptHostObject& self, Arguments arguments) {
       return ScriptValue::string(AgentOf(self).getTermColor(script::OptionalText(arguments, 0)));
     }},
    {"Results", 1,
     [](ScriptHostObject& self, Arguments arguments) {
       return script::NodeValue(AgentOf(self).results(ElementOf(arguments[0])));
     }},
    {"GetResultData", 4,
     [](ScriptHostObject& self, Arguments arguments) {
       script::CheckParameter(!script::IsNone(arguments[0]), "resourceID != nil");
       // Only a VStrings object will do, such as the lists this class returns; any other value
       // gives null and fails the next check.
       const auto* names = arguments[1].hostObjectAs<VStrings>();
       script::CheckParameter(names != nullptr, "dataNames != nil");
       const std::int32_t start = script::IntegerArgument(arguments[2]);
       const std::int32_t count = script::IntegerArgument(arguments[3]);
       // Asked before the count is tested, so a negative start fails even with count 0.
       std::vector<std::string> values =
           AgentOf(self).getResultData(script::OptionalText(arguments, 0), names->items, start, count);
       // Null means that no rows were asked for. A positive count that finds none, for instance
       // with a start past the last result, gives an empty list instead.
       if (count == 0) return ScriptValue::null();
       return StringList(std::move(values));
     }},
};

// Status and Query have a second function that sets them; the two counts have only a getter, as
// they come from the search. Query takes an element or a whole document and goes through the same
// conversion as Results.
const platform::ScriptProperty kProperties[] = {
    {"Status", [](ScriptHostObject& self) { return ScriptValue::number(AgentOf(self).status()); },
     [](ScriptHostObject& self, const ScriptValue& value) { AgentOf(self).setStatus(script::IntegerArgument(value)); }},
    {"Query", [](ScriptHostObject& self) { return script::NodeValue(AgentOf(self).query()); },
     [](ScriptHostObject& self, const ScriptValue& value) { AgentOf(self).setQuery(ElementOf(value)); }},
    {"ResultCount",
     [](ScriptHostObject& self) { return ScriptValue::number(static_cast<double>(AgentOf(self).totalResultCount())); }},
    {"HitCount",
     [](ScriptHostObject& self) { return ScriptValue::number(static_cast<double>(AgentOf(self).totalHitCount())); }},
};

// One constant shared by all agents, so the reference scriptClass() returns does not depend on an
// agent's life.
const platform::ScriptClass kClass{"VSearchAgent", kMethods, kProperties};

}  // namespace

const platform::ScriptClass& VSearchAgent::scriptClass() const { return kClass; }

}  // namespace searchui
