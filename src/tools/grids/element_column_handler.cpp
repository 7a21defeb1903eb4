/*
 * Fills the columns that list a hit's elements by data type. Init turns each matching request into
 * an entry with its own type names and registers those names with the context. ProcessHit then
 * collects the matching element texts per entry, and GetValueCount and FillRow spread them over
 * rows as a cross product. Both must derive an entry's size in the same way, or rows would be
 * missed or repeated.
 */
#include <algorithm>
#include <memory>
#include <string_view>

#include "core/interfaces/utility.h"
#include "core/unicode/wide_text.h"
#include "tools/grids/column_handlers.h"
#include "tools/grids/resource_metadata.h"

namespace LibraryTools {
namespace {

// The names of a ";" list, empty pieces skipped.
std::vector<unicode::ustring> SplitNames(std::u16string_view list) {
  std::vector<unicode::ustring> names;
  std::size_t at = 0;
  while (at <= list.size()) {
    const std::size_t end = std::min(list.find(u';', at), list.size());
    if (end > at) names.emplace_back().append(list.substr(at, end - at));
    // Stepping past the separator ends the loop even for an empty list: "a;;b" gives "a" at 0,
    // nothing at 2 and "b" at 3.
    at = end + 1;
  }
  return names;
}

// Whether an element text is of the data type: the name and a point.
bool IsOfType(std::u16string_view element, std::u16string_view type) {
  // The strict size test keeps the index of the point in range. Type "a" matches "a.1" but not
  // "ab.1".
  return element.size() > type.size() && element.substr(0, type.size()) == type && element[type.size()] == u'.';
}

}  // namespace

bool ElementColumnHandler::Init(ColumnHandlerContext& context) {
  ColumnHandler::Init(context);
  // Walks all requests instead of using Claim, so a name requested twice gets two entries.
  for (std::size_t i = 0; i < context.GetNameCount(); ++i) {
    if (context.IsClaimed(i)) continue;
    const std::u16string_view name = context.GetName(i).view();
    if (name.substr(0, 7) != u"Element") continue;
    const std::u16string_view rest = name.substr(7);
    Entry entry;
    std::u16string_view types;
    if (rest.substr(0, 1) == u":") {
      types = rest.substr(1);
    } else if (rest.substr(0, 2) == u"s:") {
      entry.several = true;
      types = rest.substr(2);
    } else {
      continue;
    }
    entry.dataTypes = SplitNames(types);
    for (const unicode::ustring& type : entry.dataTypes) context.AddElementDataType(type);
    ClaimAt(context, i, ColumnKind::Reference, entry.slot);
    entries_.push_back(std::move(entry));
  }
  // Slot addresses are taken only now, since growing entries_ could move the entries and leave the
  // pointers dangling.
  slots_.clear();
  for (Entry& entry : entries_) slots_.push_back(&entry.slot);
  return !entries_.empty();
}

void ElementColumnHandler::ProcessHit(const HitInfo& hit) {
  for (Entry& entry : entries_) {
    entry.slot.values.clear();
    for (std::uint32_t e = 0; e < hit.elementCount && hit.elements != nullptr; ++e) {
      const std::u16string_view text = WideStrView(hit.elements[e].text);
      if (text.empty()) continue;
      for (const unicode::ustring& type : entry.dataTypes) {
        if (!IsOfType(text, type.view())) continue;
        entry.slot.Add(hit.elements[e].text);
        // With types "a;a.b" the element "a.b.1" matches both: a single entry adds it once, a
        // several entry twice.
        if (!entry.several) break;
      }
    }
    // An entry without a match still holds one empty value, so the other entries keep their rows.
    if (entry.slot.values.empty()) entry.slot.Add(u"");
  }
}

std::size_t ElementColumnHandler::GetValueCount() const {
  std::size_t count = 1;
  for (const Entry& entry : entries_) count *= std::max<std::size_t>(1, entry.slot.values.size());
  return count;
}

void ElementColumnHandler::FillRow(std::size_t valueIndex, DataGridCell* row) const {
  // Mixed radix: the first entry varies fastest.
  for (const Entry& entry : entries_) {
    // With sizes 2 and 3, row 5 takes value 5 % 2 = 1 of the first entry, then 5 / 2 = 2 gives
    // value 2 of the second.
    const std::size_t n = std::max<std::size_t>(1, entry.slot.values.size());
    row[entry.slot.index] = entry.slot.ValueAt(valueIndex % n);
    valueIndex /= n;
  }
}

bool ElementColumnHandler::AcceptsResource(IQelHasMetadata* metadata) {
  const std::unique_ptr<XmlDom::XmlElement> element = ReadResourceMetadata(metadata);
  if (element == nullptr) return false;
  // Each entry needs at least one of its types listed by the resource; an entry without types
  // therefore turns the resource down.
  for (const Entry& entry : entries_) {
    bool listed = false;
    for (const unicode::ustring& type : entry.dataTypes) {
      if (SelectsNode(*element, NamedXPath(u"linked-data-types/linked-data-type[@name = ", type).view())) {
        listed = true;
        break;
      }
    }
    if (!listed) return false;
  }
  return true;
}

}  // namespace LibraryTools
