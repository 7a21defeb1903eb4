/*
 * Walks the range element of a query and gathers the resources to search. ParseLevel descends
 * through nested references, keeping their lists on a stack, and calls the virtual AddResource for
 * each resource at the innermost level. The default AddResource merges repeated identifiers into
 * one entry, so entries keep the order of first mention. Entries build up over several readings
 * until ClearResources is called.
 */
#include "search/range/search_range_parser.h"

#include <cstring>
#include <string_view>

#include "core/log/log.h"
#include "core/unicode/utf8.h"

namespace KardoRes {
namespace {

unicode::ustring FromUtf8(const XmlDom::XmlString& text) {
  if (text.IsNull()) return unicode::ustring();
  return UTF8ToUString(text.chars(), std::strlen(text.chars()));
}

// The non-empty pieces between spaces.
ReferenceList SplitReferences(const unicode::ustring& text) {
  ReferenceList list;
  const std::u16string_view units = text.view();
  std::size_t start = 0;
  // For "a  b" the pieces start at 0, 2 and 3; the one at 2 is empty and dropped. A start past the
  // end stops the loop.
  while (start <= units.size()) {
    std::size_t end = units.find(u' ', start);
    if (end == std::u16string_view::npos) end = units.size();
    if (end > start) list.emplace_back(units.data() + start, static_cast<unicode::ustring::size_type>(end - start));
    start = end + 1;
  }
  return list;
}

}  // namespace

void CSearchRangeParserImpl::ParseRange(const XmlDom::XmlElement& query) {
  // Only the count starts anew; entries from an earlier reading stay.
  mentionCount_ = 0;
  if (query.IsNull()) return;
  const XmlDom::XmlElement range = query.FindChildElement("range");
  if (range.IsNull()) return;
  const XmlDom::XmlString applyTo = range.GetAttribute("apply-to");
  applyToResults_ = !applyTo.IsNull() && std::string_view(applyTo.chars()) == "result";
  ReferenceStack stack;
  ParseLevel(range, stack, 0);
}

void CSearchRangeParserImpl::ParseRangeElement(const XmlDom::XmlElement* element, ReferenceStack* stack) {
  if (element == nullptr || stack == nullptr || element->IsNull()) return;
  ParseLevel(*element, *stack, 0);
}

void CSearchRangeParserImpl::ParseLevel(const XmlDom::XmlElement& element, ReferenceStack& stack, std::size_t depth) {
  const XmlDom::XmlElement reference = element.FindChildElement("reference");
  if (reference.IsNull()) {
    XmlDom::XmlNodeList ids = element.SelectNodes("resource/@resource-id[. != '']");
    for (unsigned i = 0; i < ids.GetLength(); ++i) {
      const unicode::ustring identifier = FromUtf8(XmlDom::XmlAttr(ids.GetItem(i)).GetValue());
      // Counts each mention, repeated ones too, whatever AddResource answers.
      ++mentionCount_;
      AddResource(identifier.c_str(), &stack);
    }
    return;
  }
  // The outermost level has depth 0, so 64 nested references are followed; a 65th is skipped with
  // the resources below it.
  if (depth >= kMaxDepth) {
    LogMessage(kLogWarning, "KardoRes", "range references nest deeper than %zu levels; the deeper ones are skipped",
               kMaxDepth);
    return;
  }
  ReferenceList list = SplitReferences(FromUtf8(reference.GetAttribute("ref")));
  // Noted before the move empties the list. A reference without usable text pushes nothing, so its
  // resources don't count as narrowed, and the pop below must match.
  const bool pushed = !list.empty();
  if (pushed) stack.push_back(std::move(list));
  ParseLevel(reference, stack, depth + 1);
  if (pushed) stack.pop_back();
}

bool CSearchRangeParserImpl::AddResource(const char16_t* identifier, const ReferenceStack* stack) {
  if (identifier == nullptr || *identifier == 0) return false;
  unicode::ustring id(identifier);
  const bool whole = stack == nullptr || stack->empty();
  if (seen_.insert(id).second) {
    RangeEntry entry{std::move(id), {}, applyToResults_ ? 1u : 0u};
    if (!whole) entry.referenceLists = *stack;
    resources_.push_back(std::move(entry));
    return true;
  }
  for (RangeEntry& entry : resources_) {
    if (entry.identifier != id) continue;
    // The whole resource wins over any narrowing, whichever mention comes first: empty lists stay
    // empty. Otherwise the new lists join the old ones, so mentions under "Gen.1" and then
    // "Exod.2" leave two lists.
    if (entry.referenceLists.empty() || whole) {
      entry.referenceLists.clear();
    } else {
      entry.referenceLists.insert(entry.referenceLists.end(), stack->begin(), stack->end());
    }
    break;
  }
  return false;
}

void CSearchRangeParserImpl::ClearResources() {
  resources_.clear();
  // Must be emptied along with the entries; an identifier still in the set would take the merge
  // path, find no entry and be lost.
  seen_.clear();
}

}  // namespace KardoRes
