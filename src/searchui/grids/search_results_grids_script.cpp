// The grids as pages script them. Only these names are visible.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/script/script_arguments.h"
#include "core/script/script_lists.h"
#include "frontend/searchui.h"
#include "searchui/grids/search_results_grids.h"

namespace searchui {
namespace {

using platform::ScriptHostObject;
using platform::ScriptValue;
using script::Arguments;

// The cast is unchecked. It holds because the method table below is handed out only by this
// class's own scriptClass(), so a handler that uses it must stay in that class's table.
VSearchResultsGrid& GridOf(ScriptHostObject& self) { return static_cast<VSearchResultsGrid&>(self); }
VSearchResultsReferenceGrid& ReferenceGridOf(ScriptHostObject& self) {
  return static_cast<VSearchResultsReferenceGrid&>(self);
}

// Takes the items by value and moves them into a new list object, so each call gives the page a
// list of its own.
ScriptValue StringList(std::vector<std::string> items) {
  return ScriptValue::hostObject(std::make_shared<VStrings>(std::move(items)));
}

ScriptValue IntegerList(std::vector<std::int32_t> items) {
  auto list = std::make_shared<VIntegers>();
  list->integerArray = std::move(items);
  return ScriptValue::hostObject(std::move(list));
}

// A value that is no agent comes back null from AgentOfScriptValue and fails the check here, so
// the grids' processResults get a non-null agent from pages.
std::shared_ptr<SearchAgent> RequiredAgent(const ScriptValue& value) {
  std::shared_ptr<SearchAgent> agent = AgentOfScriptValue(value);
  script::CheckParameter(agent != nullptr, "searchAgent != nil");
  return agent;
}

// A list of integers a page must hand over.
const std::vector<std::int32_t>& RequiredIntegers(const ScriptValue& value, const char* condition) {
  // The result is a reference into the page's own list, not a copy. It is good only while the
  // script value keeps that list alive, which covers the handler's call but not storing it.
  const auto* list = value.hostObjectAs<VIntegers>();
  script::CheckParameter(list != nullptr, condition);
  return list->integerArray;
}

// Directions may be left out: every key ascends.
std::vector<std::int32_t> Directions(const ScriptValue& value) {
  // Only a missing value gives the empty list. A value of any other kind than an integer list
  // still fails the check instead of counting as left out.
  if (script::IsNone(value)) return {};
  return RequiredIntegers(value, "directions != nil");
}

// A missing value and an empty list end up the same, while a value that is not a string list fails
// with the caller's condition as its text.
std::vector<std::string> OptionalStrings(const ScriptValue& value, const char* condition) {
  if (script::IsNone(value)) return {};
  const auto* list = value.hostObjectAs<VStrings>();
  script::CheckParameter(list != nullptr, condition);
  return list->items;
}

// The number beside each name matches the arguments its handler reads: ProcessResults has 4 and
// reads arguments[0] to arguments[3]. Change both together. Column count, finished flag and
// skipped resources have no entry, so pages cannot ask for them.
const platform::ScriptMethod kGridMethods[] = {
    {"ProcessResults", 4,
     [](ScriptHostObject& self, Arguments arguments) {
       std::shared_ptr<SearchAgent> agent = RequiredAgent(arguments[0]);
       const auto* names = arguments[2].hostObjectAs<VStrings>();
       script::CheckParameter(names != nullptr, "columnNames != nil");
       // The answer tells the page whether the grid is done. On false the page goes on with
       // ContinueProcessing until it answers true.
       return ScriptValue::boolean(GridOf(self).processResults(std::move(agent), script::OptionalText(arguments, 1),
                                                               names->items, script::IntegerArgument(arguments[3])));
     }},
    {"ContinueProcessing", 1,
     [](ScriptHostObject& self, Arguments arguments) {
       return ScriptValue::boolean(GridOf(self).continueProcessing(script::IntegerArgument(arguments[0])));
     }},
    {"GetRowCount", 0,
     [](ScriptHostObject& self, Arguments) { return ScriptValue::number(GridOf(self).getRowCount()); }},
    {"GetCells", 3,
     [](ScriptHostObject& self, Arguments arguments) {
       // The cells come back as one flat list. With 2 columns, the cell of the window's row 1 in
       // the second column is item 1 * 2 + 1 = 3. A window cut short gives fewer items than
       // rowCount times columns.
       return StringList(GridOf(self).getCells(RequiredIntegers(arguments[0], "columnIndexes != nil"),
                                               script::IntegerArgument(arguments[1]),
                                               script::IntegerArgument(arguments[2])));
     }},
    {"Sort", 2,
     [](ScriptHostObject& self, Arguments arguments) {
       GridOf(self).sort(RequiredIntegers(arguments[0], "columnIndexes != nil"), Directions(arguments[1]));
       return ScriptValue();
     }},
    {"SortRowIndexes", 3,
     [](ScriptHostObject& self, Arguments arguments) {
       auto* rows = arguments[0].hostObjectAs<VIntegers>();
       script::CheckParameter(rows != nullptr, "rowIndexes != nil");
       // The page's own list is handed over by reference and reordered in place, which is why the
       // call returns no value.
       GridOf(self).sortRowIndexes(rows->integerArray, RequiredIntegers(arguments[1], "columnIndexes != nil"),
                                   Directions(arguments[2]));
       return ScriptValue();
     }},
    {"CompareRows", 3,
     [](ScriptHostObject& self, Arguments arguments) {
       return ScriptValue::number(GridOf(self).compareRows(RequiredIntegers(arguments[0], "columnIndexes != nil"),
                                                           script::IntegerArgument(arguments[1]),
                                                           script::IntegerArgument(arguments[2])));
     }},
    {"FindUniqueRows", 3,
     [](ScriptHostObject& self, Arguments arguments) {
       return IntegerList(GridOf(self).findUniqueRows(RequiredIntegers(arguments[0], "columnIndexes != nil"),
                                                      script::IntegerArgument(arguments[1]),
                                                      script::IntegerArgument(arguments[2])));
     }},
};

const platform::ScriptClass kGridClass{"VSearchResultsGrid", kGridMethods, {}};

const platform::ScriptMethod kReferenceGridMethods[] = {
    {"ProcessResults", 4,
     [](ScriptHostObject& self, Arguments arguments) {
       std::shared_ptr<SearchAgent> agent = RequiredAgent(arguments[0]);
       // Leaving the filter out passes an empty list, the one form processResults accepts; a list
       // with entries gets through the check here but is refused there.
       return ScriptValue::boolean(ReferenceGridOf(self).processResults(
           std::move(agent), script::OptionalText(arguments, 1),
           OptionalStrings(arguments[2], "referenceFilter != nil"), script::IntegerArgument(arguments[3])));
     }},
    {"ContinueProcessing", 1,
     [](ScriptHostObject& self, Arguments arguments) {
       return ScriptValue::boolean(ReferenceGridOf(self).continueProcessing(script::IntegerArgument(arguments[0])));
     }},
    {"GetResourceIDs", 0,
     [](ScriptHostObject& self, Arguments) { return StringList(ReferenceGridOf(self).getResourceIDs()); }},
    {"GetReferences", 0,
     [](ScriptHostObject& self, Arguments) { return StringList(ReferenceGridOf(self).getReferences()); }},
    {"GetReferenceArticle", 2,
     [](ScriptHostObject& self, Arguments arguments) {
       // The reference index comes first and the resource index second, here and in the two
       // methods below. They are positions in the lists from GetReferences and GetResourceIDs.
       return ScriptValue::string(ReferenceGridOf(self).getReferenceArticle(script::IntegerArgument(arguments[0]),
                                                                            script::IntegerArgument(arguments[1])));
     }},
    {"GetReferenceArticleHits", 2,
     [](ScriptHostObject& self, Arguments arguments) {
       return StringList(ReferenceGridOf(self).getReferenceArticleHits(script::IntegerArgument(arguments[0]),
                                                                       script::IntegerArgument(arguments[1])));
     }},
    {"GetReferenceArticleTermIds", 2,
     [](ScriptHostObject& self, Arguments arguments) {
       // Pages spell the name with "Ids" while the C++ method ends in "IDs"; the string in the
       // table is the one scripts depend on.
       return StringList(ReferenceGridOf(self).getReferenceArticleTermIDs(script::IntegerArgument(arguments[0]),
                                                                          script::IntegerArgument(arguments[1])));
     }},
};

const platform::ScriptClass kReferenceGridClass{"VSearchResultsReferenceGrid", kReferenceGridMethods, {}};

}  // namespace

// The class objects are file-level constants, so the references returned here stay valid for as
// long as any grid can use them.
const platform::ScriptClass& VSearchResultsGrid::scriptClass() const { return kGridClass; }
const platform::ScriptClass& VSearchResultsReferenceGrid::scriptClass() const { return kReferenceGridClass; }

}  // namespace searchui
