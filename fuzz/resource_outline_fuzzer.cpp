// Builds the library tree from resource metadata made of arbitrary bytes and
// filters it, in every arrangement, with and without primary titles only.
//
// Input: lines. The first holds filter texts separated by "|"; each further
// line is one resource (at most 8): titles, authors and subjects separated by
// TAB, the texts of each separated by ";", each normalized as the catalogue
// does. A line that starts with "!" gives its texts as they are for all three
// strings (display, sort and filter), as no catalogue would.
//
// A crash is a finding, and so is a filtered tree in which a kept node does
// not contain the filter (ignoring case) and leads to nothing that does, a
// level that is out of order, an ID that is no resource's, or a row to
// select other than the first shown row that begins with the filter.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "entry_points.h"
#include "platform/property_list.h"
#include "platform/user_defaults.h"
#include "searchui/library/resource_outline.h"
#include "searchui/outline_records.h"

namespace resource_outline_fuzz {

using searchui::VResourceNormalizedStrings;
using searchui::VResourceOutlineViewDataSource;
using Node = searchui::VResourceOutlineViewDataNode;

std::vector<std::string> Split(std::string_view text, char separator) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find(separator, start);
    parts.emplace_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) return parts;
    start = end + 1;
  }
}

std::vector<VResourceNormalizedStrings> Strings(const std::string& field, bool raw) {
  std::vector<VResourceNormalizedStrings> strings;
  if (field.empty()) return strings;
  for (const std::string& text : Split(field, ';')) {
    strings.push_back(raw ? VResourceNormalizedStrings{"", text, text, text} : shell::VResource::normalizeString(text));
  }
  return strings;
}

[[noreturn]] void Finding() { __builtin_trap(); }

// Checks one level of the filtered tree and what is below it; counts rows as
// the window shows them (copies open, the rest closed) and notes the first
// whose filter string begins with the filter.
void CheckKept(const std::vector<Node::Ref>& nodes, const std::string& folded, int& row, int& firstMatch) {
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    const Node& node = *nodes[i];
    if (i > 0 && nodes[i - 1]->compare(node) > 0) Finding();
    const std::size_t at = node.foldedFilterString().find(folded);
    ++row;
    if (at == 0 && firstMatch < 0) firstMatch = row;
    if (at != std::string::npos) continue;
    // Kept only for what is below it.
    if (!node.needsExpansion() || node.numberOfChildren() <= 0) Finding();
    CheckKept(*node.childNodes(), folded, row, firstMatch);
  }
}

void CheckSorted(const std::vector<Node::Ref>& nodes) {
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    if (i > 0 && nodes[i - 1]->compare(*nodes[i]) > 0) Finding();
    if (nodes[i]->childNodes()) CheckSorted(*nodes[i]->childNodes());
  }
}

}  // namespace resource_outline_fuzz

extern "C" int VESTAMAR_FUZZ_ENTRY_POINT(resource_outline)(const std::uint8_t* data, std::size_t size) {
  using namespace resource_outline_fuzz;
  if (size > 64 * 1024) return 0;
  const std::vector<std::string> lines = Split(std::string_view(reinterpret_cast<const char*>(data), size), '\n');
  std::vector<std::string> filters = Split(lines.front(), '|');
  if (filters.size() > 4) filters.resize(4);

  outline_testing::OutlineCatalogue catalogue;
  std::set<std::string> ids;
  for (std::size_t i = 1; i < lines.size() && i <= 8; ++i) {
    const bool raw = !lines[i].empty() && lines[i].front() == '!';
    std::vector<std::string> fields = Split(raw ? std::string_view(lines[i]).substr(1) : lines[i], '\t');
    fields.resize(3);
    const std::string id = "R:" + std::to_string(i);
    ids.insert(id);
    catalogue.add(std::make_shared<outline_testing::OutlineRecord>(id, Strings(fields[0], raw), Strings(fields[1], raw),
                                                                   Strings(fields[2], raw)));
  }
  outline_testing::OutlineCollections collections;
  platform::UserDefaults defaults(std::filesystem::path("/nonexistent/vestamar-fuzz.plist"));
  for (const bool primary : {true, false}) {
    defaults.set(searchui::kPrimaryTitlesOnlyDefault, platform::PropertyValue(primary));
    for (std::int32_t arrangement = 0; arrangement < 4; ++arrangement) {
      VResourceOutlineViewDataSource tree({catalogue, collections, defaults, "/icons"}, arrangement,
                                          searchui::kAllKnownResources);
      CheckSorted(tree.rootItems());
      for (const Node::Ref& node : tree.rootItems()) {
        for (const std::string& id : node->resourceIDsOfAllChildNodes()) {
          if (!ids.contains(id)) Finding();
        }
      }
      for (const std::string& filter : filters) {
        tree.filterDataSource(filter);
        if (filter.empty()) {
          if (tree.filteredRootItems() != tree.rootItems() || tree.matchingNodeIndex() != 0) Finding();
          continue;
        }
        int row = -1;
        int firstMatch = -1;
        CheckKept(tree.filteredRootItems(), searchui::FoldForFilter(filter), row, firstMatch);
        if (tree.matchingNodeIndex() != firstMatch) Finding();
      }
    }
  }
  return 0;
}
