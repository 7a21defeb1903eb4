/*
 * Turns the reference carried by a menu item into a search query string or a set of command
 * parameters. SearchQueryForRecord picks the form of the query from the record's fields and leaves
 * rendering and quoting of the reference to ReferenceQuery, while ReferenceSearchString builds one
 * clause per milestone itself. The command builders copy values out of the record and never
 * render. No state is kept between calls, and a missing render function counts as an empty
 * rendering, which gives an empty query or a skipped clause.
 */
#include "reswindow/resource_view_menu_actions.h"

#include <algorithm>

namespace reswindow {
namespace {

bool HasField(const SelectionReference& record, std::string_view field) {
  return std::find(record.fields.begin(), record.fields.end(), field) != record.fields.end();
}

// A reference without a dot is its own data type: find gives npos and substr then takes the whole
// string. "bible.1.2" gives "bible".
std::string DataTypeOf(const std::string& reference) { return reference.substr(0, reference.find('.')); }

// `"<data type>" in "<rendering>"`; both quoted, so a rendering holding a
// quote or ending in a backslash still reads as one string.
std::string InQuery(const std::string& dataType, const std::string& rendering) {
  return QuoteForQuery(dataType) + " in " + QuoteForQuery(rendering);
}

}  // namespace

std::string QuoteForQuery(std::string_view text) {
  std::string quoted = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') quoted += '\\';
    quoted += c;
  }
  quoted += '"';
  return quoted;
}

std::string ReferenceQuery(const std::string& reference, bool withLanguage, const RenderLong& render) {
  const std::string rendering = render ? render(reference) : std::string();
  if (rendering.empty()) return {};
  const std::string dataType = DataTypeOf(reference);
  if (dataType == "text") return QuoteForQuery(rendering);
  // For "text+he" the language is what follows the five characters of "text+". The language tag
  // goes in before quoting, so with the language a rendering R becomes marks("{he}R{/}").
  if (dataType.rfind("text+", 0) == 0) {
    const std::string language = dataType.substr(5);
    const std::string text = withLanguage ? "{" + language + "}" + rendering + "{/}" : rendering;
    std::string query = QuoteForQuery(text);
    if (language == "he" || language == "x-arc" || language == "arc" || language == "x-tl") {
      query = "marks(" + query + ")";
    }
    return query;
  }
  return InQuery(dataType, rendering);
}

std::string SearchQueryForRecord(const SelectionReference& record, const RenderLong& render) {
  if (record.ref.empty()) return record.term && !record.term->empty() ? QuoteForQuery(*record.term) : std::string();
  // Lemma is tested before root, so a record with both fields gets a lemma query.
  if (HasField(record, "lemma")) {
    std::string query = ReferenceQuery(record.ref, true, render);
    if (query.empty()) return {};
    // ReferenceQuery has already put marks(…) around the languages it lists; the others get it
    // here, so that lemma: is followed by a single marks(…).
    if (query.find("marks(") == std::string::npos) query = "marks(" + query + ")";
    return "lemma:" + query;
  }
  if (HasField(record, "root")) {
    const std::string query = ReferenceQuery(record.ref, true, render);
    return query.empty() ? std::string() : "root:exact(" + query + ")";
  }
  return ReferenceQuery(record.ref, false, render);
}

std::string ReferenceSearchString(const std::vector<std::string>& milestones, const RenderLong& render) {
  std::string search;
  for (const std::string& milestone : milestones) {
    const std::string rendering = render ? render(milestone) : std::string();
    if (rendering.empty()) continue;
    // The separator depends on what has been collected, not on the position, so skipped milestones
    // leave no stray " OR " at either end.
    if (!search.empty()) search += " OR ";
    search += InQuery(DataTypeOf(milestone), rendering);
  }
  return search;
}

shell::VVestamarParameters WordLinkCommand(const SelectionReference& record) {
  shell::VVestamarParameters command("wordlink");
  command.setValue("", "res");
  command.setValue(record.ref, "ref");
  if (record.wordNumber) command.setValue(*record.wordNumber, "override");
  return command;
}

shell::VVestamarParameters VerbCommand(const SelectionReference& record, const bridge::WordLinkVerb& verb) {
  shell::VVestamarParameters command("wordlink");
  command.setValue(record.ref, "ref");
  command.setValue(verb.name, "verb");
  // Set even without a word number, then as an empty value; WordLinkCommand leaves "override" out
  // in that case.
  command.setValue(record.wordNumber.value_or(""), "override");
  return command;
}

shell::VVestamarParameters WordStudyCommand(const SelectionReference& record, const std::string& resourceID) {
  shell::VVestamarParameters command("report|name=Vestamar.BibleStudy.BibleWordStudy");
  command.setValue(record.ref, "ActiveReference");
  command.setValue(resourceID, "ResourceID");
  const std::string dataType = DataTypeOf(record.ref);
  // Only a type with exactly one '+' names a language here: "text+el" gives "el", while "bible" or
  // a type with two '+' signs gets no LemmaLang.
  if (std::count(dataType.begin(), dataType.end(), '+') == 1)
    command.setValue(dataType.substr(dataType.find('+') + 1), "LemmaLang");
  if (record.wordNumber) command.setValue(*record.wordNumber, "WordNumber");
  if (record.homograph) command.setValue(*record.homograph, "HomographDistinctor");
  return command;
}

}  // namespace reswindow
