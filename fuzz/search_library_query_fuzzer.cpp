// Arbitrary bytes as the reference of a library-wide search, both as a
// reference of another data type and as a text reference (language and
// word). The query document must parse, and a reference of printable ASCII
// must come back unchanged as the term's text.
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cstdint>
#include <string>
#include <vector>

#include "entry_points.h"
#include "shell/commands/application_state.h"

namespace {

bool printable(const std::string& text) {
  for (unsigned char c : text)
    if (c < 0x20 || c > 0x7E) return false;
  return true;
}

// The term's text, or nothing (with `parsed` false) when the document does
// not parse as a query.
std::string termText(const std::string& query, bool& parsed) {
  parsed = false;
  xmlDocPtr document = xmlReadMemory(query.data(), static_cast<int>(query.size()), "query.xml", "UTF-8",
                                     XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  if (document == nullptr) return {};
  std::string text;
  xmlNodePtr root = xmlDocGetRootElement(document);
  xmlNodePtr query_element = root != nullptr ? xmlFirstElementChild(root) : nullptr;
  xmlNodePtr term = query_element != nullptr ? xmlFirstElementChild(query_element) : nullptr;
  if (term != nullptr && xmlStrEqual(root->name, BAD_CAST "qel-search-query") &&
      xmlStrEqual(term->name, BAD_CAST "term")) {
    parsed = true;
    if (xmlChar* content = xmlNodeGetContent(term)) {
      text = reinterpret_cast<const char*>(content);
      xmlFree(content);
    }
  }
  xmlFreeDoc(document);
  return text;
}

}  // namespace

extern "C" int VESTAMAR_FUZZ_ENTRY_POINT(search_library_query)(const std::uint8_t* data, std::size_t size) {
  if (size > 4096) return 0;
  const std::string input(reinterpret_cast<const char*>(data), size);
  const std::vector<std::string> resources{"SAMPLE:KJV", input, "SAMPLE:WEB"};
  bool parsed = false;
  const std::string reference = "bible." + input;
  const std::string text = termText(shell::searchLibraryQuery(reference, "", resources), parsed);
  if (!parsed) __builtin_trap();
  if (printable(reference) && text != reference) __builtin_trap();
  // A text reference: the language up to the first ".", the rendering as
  // the text.
  const std::string word = termText(shell::searchLibraryQuery("text+" + input, input, resources), parsed);
  if (!parsed) __builtin_trap();
  if (printable(input) && word != input) __builtin_trap();
  return 0;
}
