// What the agent answers from the searcher's result sets: the filled
// "qel-search-results" document and the flat result data.
#include <algorithm>
#include <cstdio>
#include <limits>
#include <mutex>
#include <utility>

#include "core/com/wide_str.h"
#include "core/interfaces/librarian.h"
#include "core/unicode/utf8.h"
#include "core/xml/xml_import.h"
#include "frontend/registry.h"
#include "library/common_components.h"
#include "resource/driver/kardo_resource_driver.h"
#include "resource/kardo/kardo_resource.h"
#include "search/background/tarnwell_searcher.h"
#include "search/results/resource_results.h"
#include "search/results/search_results.h"
#include "searchindex/article_offset_range.h"
#include "searchui/agent/search_agent.h"
#include "searchui/agent/search_agent_log.h"
#include "text/tags/plane14.h"

namespace searchui {
namespace {

constexpr char kResultsMethod[] = "-[VSearchAgent results:]";
constexpr char kResultDataMethod[] = "-[VSearchAgent getResultData::::]";

std::string Utf8(const unicode::ustring& text) { return UnicodeRangeToUTF8(text.view()); }

// Strips a copy, because StripLanguageTags edits its argument in place and the title belongs to
// the searcher's result.
std::string WithoutTags(const unicode::ustring& title) {
  unicode::ustring plain = title;
  StripLanguageTags(plain);
  return Utf8(plain);
}

// Article 12 at offset 340 gives "HVR-AOL:12.340.0". The numbers are written as signed 32-bit, so
// 0xFFFFFFFF prints as -1.
std::string ArticleText(const KardoRes::SearchResult& result) {
  return "HVR-AOL:" + std::to_string(static_cast<std::int32_t>(result.article)) + "." +
         std::to_string(static_cast<std::int32_t>(result.offset)) + ".0";
}

// The order is offset, length, article: a hit at offset 15, 4 long, in article 0 gives
// "::OLA:15.4.0". These are the hit's own numbers, relative to its result; SpanOf does the adding.
std::string HitText(const KardoRes::SearchResultHit& hit) {
  return "::OLA:" + std::to_string(static_cast<std::int32_t>(hit.offset)) + "." +
         std::to_string(static_cast<std::int32_t>(hit.length)) + "." +
         std::to_string(static_cast<std::int32_t>(hit.article));
}

// Ids are parted by blanks because getResultData parts the hits themselves by tabs.
std::string TermIds(const KardoRes::SearchResultHit& hit) {
  std::string joined;
  for (const std::string& id : hit.termIds) {
    if (!joined.empty()) joined += ' ';
    joined += id;
  }
  return joined;
}

// The span a result's reference is looked up at: its first hit's, else the
// result's own place.
struct Span {
  std::uint32_t article;
  std::uint32_t start;
  std::uint32_t end;
};

// A hit's article counts from the result's article, and its offset counts from the result's offset
// only while both are in the same article. For a result at article 10, offset 100, a hit with
// article 0, offset 20, length 5 gives {10, 120, 125}; with article 2 it gives {12, 20, 25}.
// Without hits the span has no length and sits at the result's offset.
Span SpanOf(const KardoRes::SearchResult& result) {
  std::uint32_t article = result.article;
  std::uint32_t offset = result.offset;
  std::uint32_t length = 0;
  if (!result.hits.empty()) {
    const KardoRes::SearchResultHit& hit = result.hits.front();
    article += hit.article;
    offset = hit.article != 0 ? hit.offset : offset + hit.offset;
    length = hit.length;
  }
  return {article, offset, offset + length};
}

// The leading integer of a text, as a number reads from text: blanks, a
// sign and digits; 0 when there are none; held to 32 bits.
std::int32_t LeadingInteger(const std::string& text) {
  std::size_t at = 0;
  while (at < text.size() && (text[at] == ' ' || text[at] == '\t' || text[at] == '\n')) ++at;
  bool negative = false;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
  std::int64_t value = 0;
  while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
    value = value * 10 + (text[at++] - '0');
    // Held inside the loop, before more digits could overflow the 64-bit value; the rest of the
    // digits are then ignored. The sign is applied afterwards, so the lowest value is -2147483647.
    if (value > std::numeric_limits<std::int32_t>::max()) {
      value = std::numeric_limits<std::int32_t>::max();
      break;
    }
  }
  return static_cast<std::int32_t>(negative ? -value : value);
}

// The first and last index a result template asks for.
std::pair<std::int32_t, std::int32_t> ParseRange(const std::string& text) {
  // No range means everything: fillResults cuts the upper bound down to the last result.
  if (text.empty()) return {0, 1000000};
  std::vector<std::string> parts;
  std::size_t start = 0;
  // Splits at every dash, so no part holds a minus sign: "10-19" gives 10 and 19, "-5" gives an
  // empty part and 5, hence 0 to 5, and "1-2-3" has three parts and ends in the assertion.
  while (true) {
    const std::size_t dash = text.find('-', start);
    parts.push_back(text.substr(start, dash == std::string::npos ? std::string::npos : dash - start));
    if (dash == std::string::npos) break;
    start = dash + 1;
  }
  // A single number asks for that one result: "7" is 7 to 7.
  if (parts.size() == 1) return {LeadingInteger(parts[0]), LeadingInteger(parts[0])};
  if (parts.size() == 2) return {LeadingInteger(parts[0]), LeadingInteger(parts[1])};
  FailAssertion("VSearchAgent range: Invalid range string: " + text, kResultsMethod);
}

// The references of a resource opened the way the searcher opens it.
class LibraryReferences final : public VSearchAgent::ResultReferences {
 public:
  explicit LibraryReferences(const std::string& resourceID) {
    // The parent and the service provider are set before the opening, so that the driver has them
    // while it opens the resource; each is left out when the program has none.
    if (IQelLibrarian* librarian = GetLibrarian()) driver_.SetParent(static_cast<IUnknown*>(librarian));
    if (IUnknown* usable = GetUsableDataTypesImpl()) driver_.SetServiceProvider(usable);
    const unicode::ustring id = UTF8ToUString(resourceID.data(), resourceID.size());
    void* opened = nullptr;
    driver_.OpenResourceByID(id.c_str(), IID_IUnknown, &opened);
    // Null when nothing was opened or when the resource is of another class; opened() then tells
    // openReferences to drop this object.
    resource_ = dynamic_cast<KardoRes::CKardoResource*>(static_cast<IUnknown*>(opened));
  }
  bool opened() const { return resource_ != nullptr; }

  // Call only when opened() is true: resource_ is used without a test. The span begins and ends in
  // the same article, and any status other than S_OK counts as no reference.
  std::string referenceAt(std::uint32_t article, std::uint32_t start, std::uint32_t end) override {
    WideStrArrayHolder reference;
    const SearchUtil::CArticleOffsetRange range(article, start, article, end);
    if (resource_->GetReferenceForPosition(range, reference.receive(), 0) != S_OK || reference.get() == nullptr) {
      return {};
    }
    return Utf8(unicode::ustring(reference.get()));
  }

 private:
  KardoRes::CKardoResourceDriver driver_;
  KardoRes::CKardoResource* resource_ = nullptr;  // kept by the driver
};

// Used for the results document only; getResultData hands out the reference as the resource gave
// it. Without a registered data type manager the two are the same.
std::string Rendered(const std::string& reference) {
  if (reference.empty() || !frontend::isRegistered<bridge::DataTypeManager>()) return reference;
  return frontend::implementation<bridge::DataTypeManager>().render(reference, "en", "long");
}

// Fills only the attributes the template already has, so a page asks for a count by naming it.
// "count" and "total-count" get the same number.
void SetCounts(XmlDom::XmlElement& element, const std::string& count, const std::string& hitCount) {
  if (element.HasAttribute("count")) element.SetAttribute("count", count.c_str());
  if (element.HasAttribute("hit-count")) element.SetAttribute("hit-count", hitCount.c_str());
  if (element.HasAttribute("total-count")) element.SetAttribute("total-count", count.c_str());
}

void AppendTextChild(XmlDom::XmlDocument& document, XmlDom::XmlElement& parent, const char* name,
                     const std::string& text) {
  XmlDom::XmlElement child = document.CreateElement(name);
  child.AppendChild(document.CreateTextNode(text.c_str()));
  parent.AppendChild(child);
}

}  // namespace

// Needs a searcher: both paths here test searcher_ first. The reference points into the searcher's
// result sets, so it is good only while the lock is held. A failure is logged under the results:
// method for either caller.
const KardoRes::ResourceResults& VSearchAgent::recordOf(const std::string& resourceID) const {
  const KardoRes::ResourceResults* record =
      searcher_->GetSearchResults().Find(UTF8ToUString(resourceID.data(), resourceID.size()));
  if (record == nullptr) {
    FailAssertion("VSearchAgent results: Could not find our resourceID in the SearchResults struct", kResultsMethod);
  }
  return *record;
}

std::unique_ptr<VSearchAgent::ResultReferences> VSearchAgent::openReferences(const std::string& resourceID) const {
  // An engine's own function decides alone; when it returns null the library is not tried.
  if (engine_.references) return engine_.references(resourceID);
  auto references = std::make_unique<LibraryReferences>(resourceID);
  if (!references->opened()) return nullptr;
  return references;
}

VSearchAgent::ResultReferences* VSearchAgent::referencesOf(const std::string& resourceID) {
  // Before the first use the optional is empty and so differs from any id, even an empty one.
  if (referencesResource_ != resourceID) {
    // Closes the old resource before opening the next, so two are not held open at once.
    references_.reset();
    references_ = openReferences(resourceID);
    // The id is kept even when the opening gave null, so repeated reads of a resource that cannot
    // be opened do not try it again each time.
    referencesResource_ = resourceID;
  }
  return references_.get();
}

XmlDom::XmlElement VSearchAgent::results(const XmlDom::XmlElement& templateRoot) {
  script::CheckParameter(!templateRoot.IsNull() && templateRoot.GetNodeName() == "qel-search-results",
                         "[[templateRoot nodeName] isEqualToString:@\"qel-search-results\"]");
  XmlDom::XmlDocument document = XmlDom::XmlDocument::CreateNew();
  // A deep copy in a document of its own: the caller's template is left as it was, and the filled
  // copy is what is returned.
  document.AppendChild(XmlDom::ImportNode(document, templateRoot, true));
  XmlDom::XmlElement root = document.GetDocumentElement();
  // Collected before anything is changed, since the loop below adds further "results" children to
  // the root, and those must not be taken for placeholders.
  std::vector<XmlDom::XmlElement> placeholders;
  {
    XmlDom::XmlNodeList selected = root.SelectNodes("results | terms");
    for (unsigned i = 0; i < selected.GetLength(); ++i) placeholders.emplace_back(selected.GetItem(i));
  }

  // Held across all placeholders, so the whole document is filled from one state of the result
  // sets; also released when an assertion throws. Without a searcher it holds nothing.
  std::unique_lock<std::mutex> lock;
  if (searcher_ != nullptr) lock = searcher_->LockResults();
  for (XmlDom::XmlElement& placeholder : placeholders) {
    // The attribute must be there on "terms" as well as "results", though it may be empty.
    if (!placeholder.HasAttribute("resource")) {
      FailAssertion("VSearchAgent results: Not ported: No results node in template", kResultsMethod);
    }
    const XmlDom::XmlString resource = placeholder.GetAttribute("resource");
    const std::string resourceID = resource.IsNull() ? std::string() : std::string(resource.chars());
    // An empty resource stands for all that have reported: each gets a childless copy of the
    // placeholder with its own id and counts, appended at the root's end in order of id. The
    // placeholder then goes, even if there were none. This needs only the agent's map, not the
    // searcher.
    if (resourceID.empty()) {
      if (!placeholder.FindChildElement("result").IsNull()) {
        FailAssertion("VSearchAgent results: Not ported: result node in anonmymous results node in template",
                      kResultsMethod);
      }
      for (const auto& [id, entry] : resourceToSearchMap_) {
        XmlDom::XmlElement copy = placeholder.CloneNode(false);
        copy.SetAttribute("resource", id.c_str());
        SetCounts(copy, std::to_string(entry.resultCount), std::to_string(entry.hitCount));
        root.AppendChild(copy);
      }
      root.RemoveChild(placeholder);
      continue;
    }
    const auto found = resourceToSearchMap_.find(resourceID);
    // A resource that has not reported, or whose searcher is gone, keeps
    // its placeholder as the template gave it.
    if (found == resourceToSearchMap_.end() || searcher_ == nullptr) continue;
    // These are the agent's own tallies, not numbers read from the searcher's record.
    SetCounts(placeholder, std::to_string(found->second.resultCount), std::to_string(found->second.hitCount));
    XmlDom::XmlNodeList resultTemplates = placeholder.SelectNodes("result");
    if (resultTemplates.GetLength() == 0) continue;
    if (resultTemplates.GetLength() > 1) {
      FailAssertion("VSearchAgent results: Cannot currently handle more than one result node in template",
                    kResultsMethod);
    }
    XmlDom::XmlElement resultTemplate = resultTemplates.GetItem(0);
    // The template is read while the rows are made, so it is removed only after they are appended.
    fillResults(placeholder, resultTemplate, resourceID);
    placeholder.RemoveChild(resultTemplate);
  }
  return root;
}

// Runs under the lock taken by results(). Template checks come first; then one "result" is
// appended for each index in the range, holding only the parts the template names.
void VSearchAgent::fillResults(XmlDom::XmlElement placeholder, XmlDom::XmlElement resultTemplate,
                               const std::string& resourceID) {
  const bool hasRank = resultTemplate.HasAttribute("rank");
  const bool hasScore = resultTemplate.HasAttribute("score");
  const bool hasArticle = resultTemplate.HasAttribute("article");
  if (hasScore && !resultTemplate.GetAttribute("score").IsEmpty()) {
    FailAssertion(
        "VSearchAgent results: Cannot handle non-empty score attribute in template due to limitations of "
        "underlying code",
        kResultsMethod);
  }
  // "rank" wins over "index" and also selects the order of the rows below. With neither, the text
  // is empty and the full range applies.
  const XmlDom::XmlString rangeAttribute = resultTemplate.GetAttribute(hasRank ? "rank" : "index");
  const std::string rangeText = rangeAttribute.IsNull() ? std::string() : std::string(rangeAttribute.chars());
  auto [first, last] = ParseRange(rangeText);

  // Rank order is used only when the record is sorted and its sorted list is filled; otherwise a
  // rank counts in the plain order, like an index.
  const KardoRes::ResourceResults& record = recordOf(resourceID);
  const std::vector<KardoRes::SearchResult*>& list =
      hasRank && record.GetSort() && !record.SortedResults().empty() ? record.SortedResults() : record.OrderedResults();
  // With 25 results the default 0 to 1000000 becomes 0 to 24, and "30-40" becomes 30 to 24, which
  // makes no rows.
  const std::int64_t lastResult = static_cast<std::int64_t>(record.GetResultCount()) - 1;
  if (last > lastResult) last = static_cast<std::int32_t>(lastResult);

  const XmlDom::XmlElement titleTemplate = resultTemplate.FindChildElement("title");
  const XmlDom::XmlElement referenceTemplate = resultTemplate.FindChildElement("reference");
  const XmlDom::XmlElement hitsTemplate = resultTemplate.FindChildElement("hits");
  const XmlDom::XmlElement hitTemplate =
      hitsTemplate.IsNull() ? XmlDom::XmlElement() : hitsTemplate.FindChildElement("hit");
  if (!hitTemplate.IsNull() && hitTemplate.HasAttribute("index") && !hitTemplate.GetAttribute("index").IsEmpty()) {
    FailAssertion("VSearchAgent results: Support for custom hit index not yet implemented", kResultsMethod);
  }
  // Opened only when the template asks for references, since opening is costly; null leaves the
  // element out of every row.
  ResultReferences* references = referenceTemplate.IsNull() ? nullptr : referencesOf(resourceID);

  XmlDom::XmlDocument document = placeholder.GetOwnerDocument();
  for (std::uint32_t i = static_cast<std::uint32_t>(first); i <= static_cast<std::uint32_t>(last); ++i) {
    // The bound above came from the record's count, not from this list, so each index is checked
    // against the list before it is read.
    if (i >= list.size() || list[i] == nullptr) {
      FailAssertion("VSearchAgent results: could not find result value for index: " +
                        std::to_string(static_cast<std::int32_t>(i)),
                    kResultsMethod);
    }
    const KardoRes::SearchResult& result = *list[i];
    XmlDom::XmlElement element = document.CreateElement("result");
    // The position in the whole list, not in the range: for "10-19" the first row says 10.
    element.SetAttribute(hasRank ? "rank" : "index", std::to_string(static_cast<std::int32_t>(i)).c_str());
    if (hasArticle) element.SetAttribute("article", ArticleText(result).c_str());
    if (hasScore && record.GetSort()) element.SetAttribute("score", std::to_string(result.score).c_str());
    if (!titleTemplate.IsNull()) {
      XmlDom::XmlElement title = document.CreateElement("title");
      title.SetAttribute("xml:lang", Utf8(result.language).c_str());
      title.AppendChild(document.CreateTextNode(WithoutTags(result.title).c_str()));
      element.AppendChild(title);
    }
    if (references != nullptr) {
      const Span span = SpanOf(result);
      const std::string reference = references->referenceAt(span.article, span.start, span.end);
      if (!reference.empty()) AppendTextChild(document, element, "reference", Rendered(reference));
    }
    if (!hitsTemplate.IsNull()) {
      XmlDom::XmlElement hits = document.CreateElement("hits");
      if (hitsTemplate.HasAttribute("hit-count")) {
        hits.SetAttribute("hit-count", std::to_string(result.hits.size()).c_str());
      }
      if (!hitTemplate.IsNull()) {
        for (const KardoRes::SearchResultHit& hit : result.hits) {
          XmlDom::XmlElement made = document.CreateElement("hit");
          // Here "index" carries the hit's article counted from the result's, so several hits can
          // share a number.
          if (hitTemplate.HasAttribute("index")) {
            made.SetAttribute("index", std::to_string(static_cast<std::int32_t>(hit.article)).c_str());
          }
          if (hitTemplate.HasAttribute("pos")) made.SetAttribute("pos", HitText(hit).c_str());
          if (hitTemplate.HasAttribute("term-id")) made.SetAttribute("term-id", TermIds(hit).c_str());
          hits.AppendChild(made);
        }
      }
      element.AppendChild(hits);
    }
    placeholder.AppendChild(element);
    // At the largest index the increment would wrap to 0 and the loop would never end.
    if (i == std::numeric_limits<std::uint32_t>::max()) break;
  }
}

// Returns one flat list, result by result, in the order of dataNames: "article" and "hit-count"
// from start 5 with count 2 give four strings, two for result 5 and then two for result 6. A name
// not known below adds nothing, so a reader must leave it out when working out the row width.
std::vector<std::string> VSearchAgent::getResultData(const std::string& resourceID,
                                                     const std::vector<std::string>& dataNames, std::int32_t start,
                                                     std::int32_t count) {
  script::CheckParameter(start >= 0, "startIndex >= 0");
  std::vector<std::string> values;
  // Zero is answered before the resource is looked up, so an unknown id does not fail here.
  if (count == 0) return values;
  script::CheckParameter(count > 0, "resultsToRetrieve > 0");
  // Without a searcher there are no result sets to read.
  if (searcher_ == nullptr) return values;
  const std::unique_lock<std::mutex> lock = searcher_->LockResults();
  const KardoRes::ResourceResults& record = recordOf(resourceID);
  const std::vector<KardoRes::SearchResult*>& list = record.OrderedResults();
  // Added in 64 bits, so a large start and count cannot overflow. With 10 results, start 8 and
  // count 5 end at 10 and give two rows; a start past the end gives none.
  const std::int64_t end =
      std::min<std::int64_t>(static_cast<std::int64_t>(start) + count, static_cast<std::int64_t>(list.size()));
  // Opened at the first reference asked for, and at most once per call; the flag is needed because
  // null is also a valid outcome.
  ResultReferences* references = nullptr;
  bool referencesOpened = false;
  for (std::int64_t i = start; i < end; ++i) {
    const KardoRes::SearchResult& result = *list[static_cast<std::size_t>(i)];
    for (const std::string& name : dataNames) {
      if (name == "article") {
        values.push_back(ArticleText(result));
      } else if (name == "score") {
        values.push_back(std::to_string(result.score));
      } else if (name.rfind("title", 0) == 0) {
        // Lets "title" and "title:" through; anything longer, such as "title:x", is refused.
        if (name.size() > 6) {
          FailAssertion("VSearchAgent GetResultData: title with type case not yet ported", kResultDataMethod);
        }
        values.push_back(WithoutTags(result.title));
      } else if (name.rfind("reference", 0) == 0) {
        if (!referencesOpened) {
          references = referencesOf(resourceID);
          referencesOpened = true;
        }
        const Span span = SpanOf(result);
        // An empty string is pushed when there is no reference, so the later values of the row
        // keep their places.
        values.push_back(references != nullptr ? references->referenceAt(span.article, span.start, span.end)
                                               : std::string());
      } else if (name == "hit-count") {
        values.push_back(std::to_string(result.hits.size()));
      } else if (name == "hits:0") {
        // Tested before the "hits" prefix, which would otherwise match it and return all hits.
        values.push_back(result.hits.empty() ? std::string() : HitText(result.hits.front()));
      } else if (name.rfind("hits", 0) == 0) {
        std::string joined;
        for (std::size_t h = 0; h < result.hits.size(); ++h) joined += (h == 0 ? "" : "\t") + HitText(result.hits[h]);
        values.push_back(std::move(joined));
      } else if (name.rfind("term-ids", 0) == 0) {
        std::string joined;
        // Two levels: tabs between hits, blanks between one hit's ids. Ids a and b on the first
        // hit and c on the second give "a b", a tab, then "c".
        for (std::size_t h = 0; h < result.hits.size(); ++h) joined += (h == 0 ? "" : "\t") + TermIds(result.hits[h]);
        values.push_back(std::move(joined));
      }
    }
  }
  return values;
}

}  // namespace searchui
