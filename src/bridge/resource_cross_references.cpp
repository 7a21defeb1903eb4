// The cross-reference search of a page's resource: a query document for
// the reference, run synchronously by a search agent of the search windows,
// and the positions of the articles it finds in this resource.
#include <chrono>

#include "bridge/application.h"
#include "bridge/resource_engine.h"
#include "bridge/resource_text_ranges.h"
#include "core/log/log.h"
#include "core/params/parameter_text.h"
#include "core/unicode/utf8.h"
#include "frontend/registry.h"

namespace bridge {

namespace {

// Only the pointer type changes; nothing is converted or copied. The text must therefore outlive
// the call it is passed to, which the c_str() of a temporary does within one full expression.
const XmlDom::XChar* X(const char* text) { return reinterpret_cast<const XmlDom::XChar*>(text); }

std::string Utf8(const unicode::ustring& text) { return UnicodeRangeToUTF8(text.view()); }

// Query text escaping: a space becomes "_"; "_" and "\" get a "\" before.
std::string EscapeTerm(const std::string& text) {
  std::string escaped;
  escaped.reserve(text.size());
  // Going byte by byte is enough for UTF-8, because the bytes of a multibyte character never equal
  // an ASCII one. "a b_c" becomes "a_b\_c", so a space and a literal underscore stay distinct.
  for (const char c : text) {
    if (c == ' ') {
      escaped += '_';
      continue;
    }
    if (c == '_' || c == '\\') escaped += '\\';
    escaped += c;
  }
  return escaped;
}

// With a start position of 0, rfind can match only at the beginning, so the rest of the text is
// not scanned.
bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// Logs and throws the same text. As it does not return, code after a failed check can rely on the
// condition.
[[noreturn]] void FailAssertion(const char* text) {
  if (LogLevelEnabled(kLogError)) LogMessage(kLogError, "Resource", "%s", text);
  throw platform::ScriptException(text);
}

}  // namespace

// Builds a root with two children: "query", holding the term and an optional field constraint, and
// "range", which limits the search to the one resource.
XmlDom::XmlDocument CrossReferenceQuery(const std::string& resourceID, const std::string& reference,
                                        const std::string& options) {
  XmlDom::XmlDocument document = XmlDom::XmlDocument::CreateNew();
  XmlDom::XmlElement root = document.CreateElement(X("qel-search-query"));
  document.AppendChild(root);
  XmlDom::XmlElement query = document.CreateElement(X("query"));
  query.SetAttribute(X("type"), X("vestamar"));
  root.AppendChild(query);
  XmlDom::XmlElement range = document.CreateElement(X("range"));
  root.AppendChild(range);
  XmlDom::XmlElement resource = document.CreateElement(X("resource"));
  resource.SetAttribute(X("resource-id"), X(resourceID.c_str()));
  range.AppendChild(resource);

  XmlDom::XmlElement term = document.CreateElement(X("term"));
  query.AppendChild(term);
  term.SetAttribute(X("id"), X("auto1"));
  // These four prefixes mark a search for words. "text+en.some word" splits into type "text+en",
  // language "en" and term "some_word"; "topic.x" has no language, so xml:lang is left out.
  if (StartsWith(reference, "text.") || StartsWith(reference, "text+") || StartsWith(reference, "topic.") ||
      StartsWith(reference, "topic+")) {
    // The first dot ends the type, so later dots belong to the term: "topic.a.b" searches for
    // "a.b". The "+" prefixes do not guarantee a dot, and "text+en" alone ends in the exception.
    const std::size_t dot = reference.find('.');
    if (dot == std::string::npos)
      FailAssertion("Invalid referenceString passed to VResourceTextRanges findCrossReferenceRanges");
    const std::string type = reference.substr(0, dot);
    const std::size_t plus = type.find('+');
    const std::string language = plus == std::string::npos ? std::string() : type.substr(plus + 1);
    if (!language.empty()) term.SetAttribute(X("xml:lang"), X(language.c_str()));
    term.AppendChild(document.CreateTextNode(X(EscapeTerm(reference.substr(dot + 1)).c_str())));
  } else {
    // Any other reference goes in whole and unescaped, marked by its type, so its spaces,
    // underscores and backslashes stay as they are.
    term.SetAttribute(X("type"), X("reference"));
    term.AppendChild(document.CreateTextNode(X(reference.c_str())));
  }

  // The options are name and value pairs; an absent name leaves its attribute or element out of
  // the query.
  NameValueMap parameters;
  ParseNameValuePairs(parameters, UTF8ToUString(options.data(), options.size()));
  if (UStringMapContains(parameters, u"match"))
    term.SetAttribute(X("match"), X(Utf8(LookupNameValue(parameters, u"match")).c_str()));
  if (UStringMapContains(parameters, u"similar"))
    term.SetAttribute(X("similar"), X(Utf8(LookupNameValue(parameters, u"similar")).c_str()));
  // The constraint names its term by ID, so "auto1" here must match the ID set on the term above.
  if (UStringMapContains(parameters, u"field")) {
    XmlDom::XmlElement constraints = document.CreateElement(X("constraints"));
    query.AppendChild(constraints);
    XmlDom::XmlElement field = document.CreateElement(X("field"));
    field.SetAttribute(X("term"), X("auto1"));
    field.SetAttribute(X("name"), X(Utf8(LookupNameValue(parameters, u"field")).c_str()));
    constraints.AppendChild(field);
  }
  return document;
}

std::vector<std::string> VResourceTextRanges::findCrossReferenceRanges(const std::string& reference,
                                                                       const std::string& options) {
  // Only the ID is read from the engine state, so this search does not itself open the engine
  // resource.
  const std::string& resourceID = engine_->resourceID();
  const XmlDom::XmlDocument query = CrossReferenceQuery(resourceID, reference, options);
  if (LogLevelEnabled(kLogDebug))
    LogMessage(kLogDebug, "FindCrossReferences", "%s", query.GetDocumentElement().GetXml().chars());

  std::shared_ptr<searchui::SearchAgent> agent;
  if (frontend::isRegistered<searchui::SearchWindows>())
    agent = frontend::implementation<searchui::SearchWindows>().makeSearchAgent(nullptr);
  // Without an agent the caller gets an empty list, the same as for a search without hits; only
  // the log tells them apart.
  if (!agent) {
    if (LogLevelEnabled(kLogWarning)) {
      LogMessage(kLogWarning, "Resource",
                 "VResourceTextRanges has no search agent: no cross references for %s", reference.c_str());
    }
    return {};
  }
  agent->setQuery(query.GetDocumentElement());
  agent->runSynchronousSearch();
  // The agent's result notifications arrive through the event loop.
  if (frontend::isRegistered<Application>()) {
    // The pause needs the registered application to be a VApplication; otherwise the result count
    // is read at once.
    if (auto* application = dynamic_cast<VApplication*>(&frontend::implementation<Application>()))
      application->sleep(100);
  }
  const std::int32_t count = agent->getResourceResultCount(resourceID);
  if (count < 1) return {};
  return agent->getResultData(resourceID, {"article"}, 0, count);
}

}  // namespace bridge
