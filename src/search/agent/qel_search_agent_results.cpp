// The agent's results: a "qel-search-results" template spread over the
// search objects by the segment table, and the per-resource reads, asked of
// a search object directly or through a template of their own.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "core/com/check.h"
#include "core/com/method_frame.h"
#include "core/com/wide_str.h"
#include "core/log/assertion.h"
#include "core/unicode/utf8.h"
#include "core/xml/xml_import.h"
#include "search/agent/agent_text.h"
#include "search/agent/qel_search_agent.h"
#include "search/reporter/result_data_names.h"
#include "text/richtext/escape_xml.h"

namespace SearchAgent {
namespace {

using detail::AttributeText;
using detail::SetAttributeText;

// The largest 64-bit value, so that std::min(window.end, total) in FillTemplate turns an open end
// into the result total without a special case.
constexpr std::uint64_t kNoEnd = ~std::uint64_t{0};

// The window an "index" asks for, as [first, end); `end` is kNoEnd for "to
// the last result".
struct Window {
  std::uint64_t first = 0;
  std::uint64_t end = kNoEnd;
};

// Leading decimal digits at `at`, held at a value past any 32-bit count.
std::uint64_t ReadDigits(const char*& at) {
  std::uint64_t value = 0;
  while (*at >= '0' && *at <= '9') {
    // The bound is tested before the digit is added, so the value stays below about 1.1e13 and
    // neither the multiplication nor a later "+ 1" can overflow. Digits past the bound are still
    // stepped over, which leaves `at` on the '-' or the end of the text.
    if (value < (std::uint64_t{1} << 40)) value = value * 10 + static_cast<std::uint64_t>(*at - '0');
    ++at;
  }
  return value;
}

// Turns an inclusive, zero-based "index" text into a half-open window: "5" gives [5, 6), "3-7"
// gives [3, 8), "3-" gives [3, kNoEnd) and an empty text gives [0, kNoEnd). Text that starts with
// neither a digit nor '-' reads as 0 and gives [0, 1).
Window ReadWindow(const XmlDom::XmlString& index) {
  Window window;
  if (index.IsEmpty()) return window;
  const char* at = index.chars();
  window.first = ReadDigits(at);
  if (*at != '-') {
    window.end = window.first + 1;
    return window;
  }
  ++at;
  if (*at < '0' || *at > '9') return window;
  const std::uint64_t last = ReadDigits(at);
  // A last index at or below the first one still yields one row: "7-3" and "7-7" both become [7,
  // 8), so the window is never empty or reversed.
  window.end = last > window.first ? last + 1 : window.first + 1;
  return window;
}

// The reverse of ReadWindow, back to inclusive bounds: first 10 with count 3 gives "10-12", and
// with count 1 it gives plain "10". A count of 0 would also read as one row, so callers pass at
// least 1.
std::string LocalWindowText(std::uint64_t first, std::uint64_t count) {
  std::string text = std::to_string(first);
  if (count >= 2) text += "-" + std::to_string(first + count - 1);
  return text;
}

// Collects the matches into a vector before the caller touches the tree. FillTemplate inserts and
// removes siblings while it loops, and a live walk over GetNextSibling would then meet its own
// inserted copies or lose its place at a removed node.
std::vector<XmlDom::XmlElement> ChildElements(const XmlDom::XmlNode& parent, const char* first,
                                              const char* second = nullptr) {
  std::vector<XmlDom::XmlElement> found;
  for (XmlDom::XmlNode child = parent.GetFirstChild(); !child.IsNull(); child = child.GetNextSibling()) {
    // Node type 1 is an element in the DOM; text and comments between the elements are passed
    // over.
    if (child.GetNodeType() != 1) continue;
    const XmlDom::XmlString tag = child.GetNodeName();
    if (tag == first || (second != nullptr && tag == second)) found.emplace_back(child);
  }
  return found;
}

// Reads a count attribute. An absent or empty text is 0, reading ends at the first character that
// is no digit, and a larger number is held at 0xFFFFFFFF instead of wrapping to a small count.
std::uint32_t ReadDecimal(const XmlDom::XmlString& text) {
  if (text.IsEmpty()) return 0;
  const char* at = text.chars();
  const std::uint64_t value = ReadDigits(at);
  return static_cast<std::uint32_t>(std::min<std::uint64_t>(value, 0xFFFFFFFFu));
}

// The child named `name` whose "type" is `type` (typed names), or the first
// one (untyped).
XmlDom::XmlElement TypedChild(const XmlDom::XmlElement& parent, const char* name,
                              const KardoRes::reporter::DataItem& item) {
  for (const XmlDom::XmlElement& child : ChildElements(parent, name)) {
    if (!item.hasParameter || AttributeText(child, "type") == item.parameter) return child;
  }
  return {};
}

XmlDom::XmlElement HitsNamed(const XmlDom::XmlElement& result, const unicode::ustring& name) {
  for (const XmlDom::XmlElement& hits : ChildElements(result, "hits")) {
    if (AttributeText(hits, "name") == name) return hits;
  }
  return {};
}

// A new "qel-search-results" document whose one "results" asks for the
// result count of one resource; answers that "results" element.
XmlDom::XmlElement NewResourceTemplate(const unicode::ustring& resourceId, XmlDom::XmlDocument& document) {
  // The new document is handed back through the parameter as well, because callers need it to
  // create further elements and to reach the root that GetResults takes.
  document = XmlDom::XmlDocument::CreateNew();
  if (document.IsNull()) ThrowResult(E_OUTOFMEMORY);
  XmlDom::XmlElement root = document.CreateElement("qel-search-results");
  document.AppendChild(root);
  XmlDom::XmlElement results = document.CreateElement("results");
  // The attribute's presence is the request; its empty value is a placeholder that FillTemplate
  // replaces with "0" before the search objects are asked.
  results.SetAttribute("count", "");
  SetAttributeText(results, "resource", resourceId);
  root.AppendChild(results);
  return results;
}

using KardoRes::reporter::DataItem;
using KardoRes::reporter::DataKind;

// The template's request for one data item, added to `result`.
void AddTemplateItem(XmlDom::XmlDocument& document, XmlDom::XmlElement& result, const DataItem& item) {
  switch (item.kind) {
    case DataKind::kArticle:
      result.SetAttribute("article", "");
      break;
    case DataKind::kScore:
      result.SetAttribute("score", "");
      break;
    case DataKind::kTitle:
    case DataKind::kReference: {
      XmlDom::XmlElement child = document.CreateElement(item.kind == DataKind::kTitle ? "title" : "reference");
      if (item.hasParameter) SetAttributeText(child, "type", item.parameter);
      result.AppendChild(child);
      break;
    }
    case DataKind::kHitCount: {
      XmlDom::XmlElement hits = document.CreateElement("hits");
      // This "hits" element carries no name, and ReadItemValue finds it again by its "hit-count"
      // attribute rather than by a name.
      hits.SetAttribute("hit-count", "");
      result.AppendChild(hits);
      break;
    }
    case DataKind::kHits:
    case DataKind::kTermIds: {
      XmlDom::XmlElement hits = document.CreateElement("hits");
      SetAttributeText(hits, "name", item.parameter);
      XmlDom::XmlElement hit = document.CreateElement("hit");
      hit.SetAttribute(item.kind == DataKind::kHits ? "pos" : "term-id", "");
      SetAttributeText(hit, "index", item.parameter);
      hits.AppendChild(hit);
      result.AppendChild(hits);
      break;
    }
    case DataKind::kNone:
      break;
  }
}

// The title's content in a span that keeps its language.
unicode::ustring TitleMarkup(const XmlDom::XmlElement& title) {
  // The language is an attribute value inside a quoted attribute:
  // whatever it holds must not end the attribute.
  unicode::ustring value;
  value = u"<span xml:lang='";
  value.append(EscapeXmlAttribute(AttributeText(title, "xml:lang")).view());
  value.append(u"'>");
  for (XmlDom::XmlNode node = title.GetFirstChild(); !node.IsNull(); node = node.GetNextSibling()) {
    // Child nodes are taken as serialized XML, not as text, so markup inside the title survives in
    // the span.
    const XmlDom::XmlString xml = node.GetXml();
    if (!xml.IsNull()) value.append(UTF8ToUString(xml.chars(), std::strlen(xml.chars())).view());
  }
  value.append(u"</span>");
  return value;
}

// The value of one data item in a filled result row; false for an item
// that names nothing.
bool ReadItemValue(const XmlDom::XmlElement& row, const DataItem& item, unicode::ustring& value) {
  switch (item.kind) {
    case DataKind::kArticle:
      value = AttributeText(row, "article");
      break;
    case DataKind::kScore:
      value = AttributeText(row, "score");
      break;
    case DataKind::kTitle: {
      const XmlDom::XmlElement title = TypedChild(row, "title", item);
      if (title.IsNull()) break;
      value = TitleMarkup(title);
      break;
    }
    case DataKind::kReference: {
      const XmlDom::XmlElement reference = TypedChild(row, "reference", item);
      if (reference.IsNull()) break;
      const XmlDom::XmlString text = reference.GetText();
      if (!text.IsNull()) value = UTF8ToUString(text.chars(), std::strlen(text.chars()));
      break;
    }
    case DataKind::kHitCount:
      // The row may also hold named "hits" elements from other items, so the first one that has
      // the attribute is used, not simply the first one.
      for (const XmlDom::XmlElement& hits : ChildElements(row, "hits")) {
        if (hits.HasAttribute("hit-count")) {
          value = AttributeText(hits, "hit-count");
          break;
        }
      }
      break;
    case DataKind::kHits:
    case DataKind::kTermIds: {
      const XmlDom::XmlElement hits = HitsNamed(row, item.parameter);
      if (hits.IsNull()) break;
      bool firstValue = true;
      for (const XmlDom::XmlElement& hit : ChildElements(hits, "hit")) {
        // The tab goes before each value but the first, so positions 4 and 9 become "4\t9" with
        // none trailing. A flag is used because testing `value` for emptiness would drop the
        // separator after an empty first entry.
        if (!firstValue) value.push_back(u'\t');
        value.append(AttributeText(hit, item.kind == DataKind::kHits ? "pos" : "term-id").view());
        firstValue = false;
      }
      break;
    }
    case DataKind::kNone:
      return false;
  }
  return true;
}

}  // namespace

// ---- GetResults ---------------------------------------------------------------

HRESULT CQelSearchAgent::GetResults(XmlDom::XmlElement* root) {
  return MethodFrame([&] {
    CheckArgument(root != nullptr && !root->IsNull());
    CheckArgument(root->GetTagName() == "qel-search-results");
    // Must come before FillTemplate, which takes resultCount_ and segments_ as they stand to cut
    // the windows.
    RefreshCounts();
    FillTemplate(*root);
  });
}

// Rewrites the agent-wide windows of the template into windows local to the search objects, noting
// which objects are touched, and then passes the one shared root to those objects in turn. `root`
// is a handle, so the changes land in the caller's document.
void CQelSearchAgent::FillTemplate(XmlDom::XmlElement root) {
  bool everyNeeded = false;
  std::vector<bool> needed;
  const std::uint64_t total = resultCount_;
  for (XmlDom::XmlElement request : ChildElements(root, "results", "terms")) {
    for (const char* count : {"count", "hit-count", "total-count"}) {
      if (request.HasAttribute(count)) {
        request.SetAttribute(count, "0");
        // A count covers the whole search, so one count request anywhere in the template makes all
        // search objects run, whatever windows are asked for.
        everyNeeded = true;
      }
    }
    if (request.HasAttribute("total-count-exact")) {
      request.SetAttribute("total-count-exact", "yes");
      everyNeeded = true;
    }
    for (XmlDom::XmlElement child : ChildElements(request, "result", "term")) {
      Window window = ReadWindow(child.GetAttribute("index"));
      std::uint64_t start = window.first;
      // The end is cut to the total. A start at or past the total gives an empty window instead:
      // with 25 results, "30-40" becomes [30, 30) and its element is removed below.
      std::uint64_t end = start >= total ? start : std::min(window.end, total);
      // A window over the whole result list needs all objects. This also holds for a total of 0,
      // where a window starting at 0 has length 0, so the objects are still asked although the
      // element is removed.
      if (start == 0 && end - start == total) everyNeeded = true;
      if (start >= end) {
        request.RemoveChild(child);
        continue;
      }
      // The first segment whose end lies past `start` closes the run.
      auto closing = std::upper_bound(segments_.begin(), segments_.end(), start,
                                      [](std::uint64_t at, const ResultSegment& s) { return at < s.end; });
      // The marks are set up at the first window that needs them. If everyNeeded was already set
      // they stay empty, and the tests on needed.empty() and needed.size() below allow for that.
      if (!everyNeeded && needed.empty()) needed.assign(searches_.size(), false);
      // Cuts the window at segment borders. With segment ends 0, 10 and 25, "8-12" is [8, 13): the
      // first piece is [8, 10), the second [10, 13). With localStart 0 for both they become "8-9"
      // and "0-2" in their own search objects.
      while (start < end && closing != segments_.end()) {
        // Relies on the table beginning with an entry whose end is 0. Since `start` is never below
        // 0, upper_bound then cannot answer begin(), and `closing - 1` is valid. An empty table
        // never enters the loop.
        const ResultSegment& opening = *(closing - 1);
        const std::uint64_t pieceEnd = std::min<std::uint64_t>(end, closing->end);
        const std::uint32_t index = closing->searchIndex;
        // A segment that names no search object gets no element, but `start` still moves past it
        // so that the rest of the window is served.
        if (index < searches_.size()) {
          if (!needed.empty()) needed[index] = true;
          // The distance into the segment, measured from the previous segment's end, plus the
          // segment's own starting row in its search object. The subtraction cannot go below 0,
          // because `start` is at least opening.end.
          const std::uint64_t localFirst = start - opening.end + closing->localStart;
          const std::string local = LocalWindowText(localFirst, pieceEnd - start);
          XmlDom::XmlElement copy(child.CloneNode(true));
          const SearchEntry& entry = searches_[index];
          // An entry without a resource id is addressed by "driver-index" alone; one with an id
          // needs the id beside its "resource-index".
          if (entry.resourceId.empty()) {
            copy.SetAttribute("driver-index", local.c_str());
          } else {
            SetAttributeText(copy, "resource", entry.resourceId);
            copy.SetAttribute("resource-index", local.c_str());
          }
          // Inserting before the original keeps the pieces in result order. The original serves as
          // both pattern and position mark, so it is removed after the last piece.
          request.InsertBefore(copy, child);
        }
        start = pieceEnd;
        ++closing;
      }
      request.RemoveChild(child);
    }
  }
  // Runs after the whole template is rewritten, since each object asked receives the complete
  // root. The first failure throws and leaves the remaining objects unasked.
  for (std::size_t i = 0; i < searches_.size(); ++i) {
    if (everyNeeded || (i < needed.size() && needed[i])) ThrowIfFailed(searches_[i].results->GetResults(&root));
  }
}

// The flags word stays in this signature for its callers; the search
// objects' GetResults takes none, so nothing is passed on.
HRESULT CQelSearchAgent::GetResults(XmlDom::XmlElement* root, std::uint32_t /*flags*/, XmlDom::XmlElement** filled) {
  return MethodFrame([&] {
    InitOutPointer(filled);
    CheckArgument(root != nullptr && !root->IsNull());
    CheckArgument(root->GetTagName() == "qel-search-results");
    // The caller's template stays as it was: a copy in a document of its
    // own is filled and handed out.
    XmlDom::XmlDocument document = XmlDom::XmlDocument::CreateNew();
    if (document.IsNull()) ThrowResult(E_OUTOFMEMORY);
    // A node belongs to its document, so it is imported, with its whole subtree, before it can be
    // appended to the new one.
    XmlDom::XmlElement copy(XmlDom::ImportNode(document, *root, true));
    document.AppendChild(copy);
    // Holds the element until the fill has succeeded. If GetResults fails, the handle frees it and
    // nothing is handed out; on success release() passes ownership to the caller.
    auto handle = std::make_unique<XmlDom::XmlElement>(copy);
    ThrowIfFailed(GetResults(handle.get()));
    *filled = handle.release();
  });
}

// ---- per-resource reads -----------------------------------------------------------

HRESULT CQelSearchAgent::GetResourceCounts(const char16_t* resourceId, std::uint32_t* resultCount,
                                           std::uint32_t* hitCount) {
  return MethodFrame([&] {
    InitOutValue(resultCount);
    InitOutValue(hitCount);
    CheckArgument(resourceId != nullptr && resourceId[0] != 0);
    const SearchEntry* entry = EntryFor(resourceId);
    // A resource the agent has no entry for is not an error: the call succeeds with the counts as
    // initialized above.
    if (entry == nullptr) return;
    if (auto* ex = InterfaceCast<IQelResourceSearchResultsEx>(entry->results)) {
      const HRESULT hr = ex->GetResourceCounts(resourceId, resultCount, hitCount);
      // E_NOTIMPL alone leads to the template route; any other failure is the caller's answer. The
      // counts are reset before that route because the refused call may have written to them.
      if (hr != E_NOTIMPL) {
        ThrowIfFailed(hr);
        return;
      }
      *resultCount = 0;
      *hitCount = 0;
    }
    XmlDom::XmlDocument document;
    XmlDom::XmlElement results = NewResourceTemplate(unicode::ustring(resourceId), document);
    results.SetAttribute("hit-count", "");
    XmlDom::XmlElement root = document.GetDocumentElement();
    // Goes through the agent's own GetResults, so the counts are refreshed first and, as "count"
    // is requested, all search objects are asked.
    ThrowIfFailed(GetResults(&root));
    const XmlDom::XmlElement filled(root.SelectSingleNode("results"));
    if (filled.IsNull()) return;
    *resultCount = ReadDecimal(filled.GetAttribute("count"));
    *hitCount = ReadDecimal(filled.GetAttribute("hit-count"));
  });
}

HRESULT CQelSearchAgent::GetResultData(const char16_t* resourceId, std::uint32_t nameCount,
                                       const char16_t* const* names, std::uint32_t first, std::uint32_t count,
                                       char16_t** values, std::uint32_t reserved) {
  return MethodFrame([&] {
    // Callers are meant to read per-resource data from the search objects;
    // the agent reports the call and still answers it.
    AssertionInfo report("0", __FILE__, __LINE__);
    ReportAssertion(report);
    // Null arrays are E_POINTER, while an empty resource id or a count of 0 is an argument error.
    // An unknown resource succeeds further down without `values` being touched.
    if (values == nullptr || names == nullptr) ThrowResult(E_POINTER);
    CheckArgument(resourceId != nullptr && resourceId[0] != 0 && count != 0);
    const SearchEntry* entry = EntryFor(resourceId);
    if (entry == nullptr) return;
    if (auto* ex = InterfaceCast<IQelResourceSearchResultsEx>(entry->results)) {
      const HRESULT hr = ex->GetResultData(resourceId, nameCount, names, first, count, values, reserved);
      if (hr != E_NOTIMPL) {
        ThrowIfFailed(hr);
        return;
      }
    }
    // Reached when the search object lacks the extended interface or answers E_NOTIMPL. `reserved`
    // is not passed on here.
    FillResultDataFromTemplate(*entry, unicode::ustring(resourceId), nameCount, names, first, count, values);
  });
}

void CQelSearchAgent::FillResultDataFromTemplate(const SearchEntry& /*entry*/, const unicode::ustring& resourceId,
                                                 std::uint32_t nameCount, const char16_t* const* names,
                                                 std::uint32_t first, std::uint32_t count, char16_t** values) {
  std::vector<DataItem> items;
  items.reserve(nameCount);
  for (std::uint32_t n = 0; n < nameCount; ++n) {
    // `items` keeps one entry per name, also for a null name, because item n is matched with
    // column n when the slots are computed.
    items.push_back(KardoRes::reporter::ParseDataName(names[n] != nullptr ? std::u16string_view(names[n])
                                                                          : std::u16string_view()));
  }
  XmlDom::XmlDocument document;
  XmlDom::XmlElement results = NewResourceTemplate(resourceId, document);
  XmlDom::XmlElement root = document.GetDocumentElement();
  XmlDom::XmlElement result = document.CreateElement("result");
  const std::string window = LocalWindowText(first, count);
  result.SetAttribute("index", window.c_str());
  results.AppendChild(result);
  for (const DataItem& item : items) AddTemplateItem(document, result, item);
  ThrowIfFailed(GetResults(&root));
  const XmlDom::XmlElement filled(root.SelectSingleNode("results"));
  CheckArgument(!filled.IsNull());
  const std::uint64_t available = ReadDecimal(filled.GetAttribute("count"));
  // Compares by subtraction after first < available is known, so a large `first + count` cannot
  // wrap. With 10 available, first 8 and count 2 pass, while count 3 is refused.
  CheckArgument(first < available && available - first >= count);

  std::vector<XmlDom::XmlElement> rows;
  for (const XmlDom::XmlElement& row : ChildElements(filled, "result")) {
    // Caps the rows at `count`, which keeps the slots within count * nameCount. If fewer rows come
    // back, the slots of the missing ones are left as the caller had them.
    if (rows.size() == count) break;
    rows.push_back(row);
  }
  // Everything is made before anything is handed out.
  WideStrResultBuilder made;
  std::vector<std::pair<std::size_t, char16_t*>> written;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const XmlDom::XmlElement& row = rows[r];
    for (std::uint32_t n = 0; n < nameCount; ++n) {
      const DataItem& item = items[n];
      unicode::ustring value;
      if (!ReadItemValue(row, item, value)) continue;
      // Slots run row by row: with 3 names, row 2 and name 1 go to slot 2 * 3 + 1 = 7. The slot is
      // stored with its text because skipped items leave gaps.
      written.emplace_back(r * nameCount + n, made.text(value.view()));
    }
  }
  // Nothing from here on builds a text, so a failure earlier leaves `values` untouched. The
  // builder gives up its texts last, once the caller's array refers to them.
  for (const auto& [slot, text] : written) values[slot] = text;
  made.handOut();
}

}  // namespace SearchAgent
