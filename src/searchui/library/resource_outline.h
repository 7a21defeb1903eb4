// The library as a tree for My Library and the define collections window:
// every known resource, or one collection's, grouped under their authors,
// listed by their titles, grouped under subject headings split at "--", or
// all three at once; sorted by normalized sort strings and narrowed by a
// typed filter that keeps the groups leading to matches. Main thread only.
//
//   VResourceOutlineViewDataSource tree({catalogue, collections, defaults, icons}, kByTitle,
//                                       kAllKnownResources);
//   outline.setDataSource(&tree);
//   tree.filterDataSource("gen");  // Genesis and Regeneration are left
//   outline.reloadData();
//   outline.selectRow(tree.matchingNodeIndex());  // Genesis
//
// The texts come from the catalogue's normalized strings of each resource
// (display, sort and filter forms). Sorting compares sort strings by code
// unit (case-sensitive, not locale-aware); the filter ignores case by
// Unicode case folding, while accents still count.
//
// Subject headings come from resource metadata: a heading holds at most
// kMaxHeadingLevels levels (the rest is joined into the last), so the tree's
// depth, and the recursion of filtering, stay bounded.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "frontend/searchui.h"
#include "frontend/shell.h"
#include "platform/ui/outline_view.h"

namespace platform {
class UserDefaults;
}

namespace searchui {

// The index of the windows' arrangement pop-up.
enum ResourceArrangement : std::int32_t { kByAuthor = 0, kByTitle = 1, kBySubject = 2, kByAll = 3 };

inline constexpr const char* kPrimaryTitlesOnlyDefault = "PrimaryTitlesOnly";
inline constexpr std::size_t kMaxHeadingLevels = 64;

// One row of the tree. A resource node may sit under several groups at once
// (a resource with two authors is the same node under both).
class VResourceOutlineViewDataNode {
 public:
  enum NodeType : std::int32_t { kAuthorNode = 0, kResourceNode = 1, kSubjectNode = 2 };
  using Ref = std::shared_ptr<VResourceOutlineViewDataNode>;
  using Children = std::shared_ptr<std::vector<Ref>>;

  // A resource node with the strings' display, sort and filter texts.
  VResourceOutlineViewDataNode(const VResourceNormalizedStrings& strings, shell::ResourceRef resource);
  // A group node of `type`, without a resource.
  VResourceOutlineViewDataNode(const VResourceNormalizedStrings& strings, std::int32_t type);
  VResourceOutlineViewDataNode(std::string displayString, std::string sortString, std::string filterString,
                               shell::ResourceRef resource, std::int32_t type);

  // Appends, making the child array on first use.
  void addChild(Ref child);
  // -1 when the node has no child array (it cannot be expanded).
  int numberOfChildren() const;
  // Null without a child array or outside it.
  Ref childAtIndex(int index) const;
  const Children& childNodes() const { return childNodes_; }
  // Takes the array itself: nodes given the same array share it.
  void setChildNodes(Children children) { childNodes_ = std::move(children); }

  bool needsExpansion() const { return needsExpansion_; }
  void setNeedsExpansion(bool needs) { needsExpansion_ = needs; }
  std::int32_t nodeType() const { return nodeType_; }
  const std::string& displayString() const { return displayString_; }
  const std::string& sortString() const { return sortString_; }
  const std::string& filterString() const { return filterString_; }
  const shell::ResourceRef& resourceReference() const { return resourceReference_; }

  // Code-unit order of the sort strings: <0, 0 or >0.
  int compare(const VResourceOutlineViewDataNode& other) const;
  // Sorts the children with compare, and theirs below them (stable).
  void sortChildNodes();
  // For a node with a child array, its children's IDs in child order (a
  // resource under two child groups comes twice); else its resource's ID,
  // or nothing.
  std::vector<std::string> resourceIDsOfAllChildNodes() const;

  // The filter string case-folded, made on first use.
  const std::string& foldedFilterString() const;

 private:
  std::string displayString_;
  std::string sortString_;
  std::string filterString_;
  shell::ResourceRef resourceReference_;
  std::int32_t nodeType_;
  Children childNodes_;
  bool needsExpansion_ = false;
  mutable std::string folded_;
  mutable bool isFolded_ = false;
};

// Text folded for case-blind matching (Unicode full case folding); invalid
// UTF-8 folds to replacement characters.
std::string FoldForFilter(std::string_view text);

// The top level while a tree is built, with the groups found by their display
// strings without scanning it.
class OutlineTopLevel {
 public:
  OutlineTopLevel();
  void append(VResourceOutlineViewDataNode::Ref node);
  // The first group node (author or subject) with that display string; null
  // when there is none.
  VResourceOutlineViewDataNode::Ref groupNamed(const std::string& displayString) const;
  // The group named `displayString`; when there is none, `make()`'s node,
  // appended.
  template <class Make>
  VResourceOutlineViewDataNode::Ref group(const std::string& displayString, Make make) {
    auto [slot, added] = groups_.try_emplace(displayString);
    if (added) {
      slot->second = make();
      nodes_.push_back(slot->second);
    }
    return slot->second;
  }
  std::vector<VResourceOutlineViewDataNode::Ref>& nodes() { return nodes_; }

 private:
  std::vector<VResourceOutlineViewDataNode::Ref> nodes_;
  std::unordered_map<std::string, VResourceOutlineViewDataNode::Ref> groups_;
};

// The heading levels of a subject: split at each "--", a level not ending in
// "." given one; levels past kMaxHeadingLevels are joined into the last.
std::vector<std::string> SubjectHeadingLevels(const std::string& subject);

struct ResourceOutlineServices {
  const shell::ResourceManager& catalogue;
  const Collections& collections;
  const platform::UserDefaults& defaults;
  // Holds MyLibraryAuthor.png, MyLibraryFolder.png and MyLibraryBook.png.
  std::filesystem::path iconFolder;
};

class VResourceOutlineViewDataSource final : public platform::ui::OutlineDataSource {
 public:
  using Node = VResourceOutlineViewDataNode;
  using NodeRef = Node::Ref;

  // Builds the tree (generateDataSource) and applies the empty filter.
  VResourceOutlineViewDataSource(ResourceOutlineServices services, std::int32_t arrangement,
                                 const std::string& collectionName);
  VResourceOutlineViewDataSource(const VResourceOutlineViewDataSource&) = delete;
  VResourceOutlineViewDataSource& operator=(const VResourceOutlineViewDataSource&) = delete;

  // Rebuilds rootItems from "All Known Resources" (the catalogue) or a
  // collection of the store (one it does not hold: an empty tree), reading
  // "PrimaryTitlesOnly" anew. The filtered items stay until the next filter.
  void generateDataSource(std::int32_t arrangement, const std::string& collectionName);
  // Rebuilds filteredRootItems and matchingNodeIndex for `filter`: the empty
  // text shows rootItems with row 0 to select.
  void filterDataSource(const std::string& filter);
  // The node itself when its filter string holds `filter` (ignoring case),
  // a copy narrowed to the matches below it (marked needsExpansion), or
  // null. Counts the rows as the window shows them in currentNodeIndex.
  NodeRef filterNodeAndChildren(const NodeRef& node, const std::string& filter);
  // The author's group, made and appended when missing.
  static NodeRef addAuthorHierarchy(const VResourceNormalizedStrings& author, OutlineTopLevel& topLevel);
  // The group of the subject's last heading level, made as needed.
  static NodeRef addSubjectHierarchy(const VResourceNormalizedStrings& subject, OutlineTopLevel& topLevel);

  void setRootItems(std::vector<NodeRef> items);
  const std::vector<NodeRef>& rootItems() const { return rootItems_; }
  const std::vector<NodeRef>& filteredRootItems() const { return filteredRootItems_; }
  const std::string& currentFilter() const { return currentFilter_; }
  bool primaryTitlesOnly() const { return primaryTitlesOnly_; }
  // The row of the first shown node whose filter string begins with the
  // filter; -1 when none.
  std::int32_t matchingNodeIndex() const { return matchingNodeIndex_; }
  std::int32_t currentNodeIndex() const { return currentNodeIndex_; }
  void clearMatchingNodeIndex();

  // Widens the outline's first column to its widest shown row (text, icon
  // and indentation), never below its frame's width less 3.
  void resize(platform::ui::OutlineView& outline) const;

  // The node an outline item stands for.
  static const Node& nodeOf(platform::ui::OutlineItem item) { return *static_cast<const Node*>(item); }

  // --- The outline's data source ---
  int numberOfChildren(platform::ui::OutlineItem item) override;
  bool isItemExpandable(platform::ui::OutlineItem item) override;
  platform::ui::OutlineItem child(int index, platform::ui::OutlineItem item) override;
  std::string objectValue(platform::ui::OutlineItem item) override;
  std::filesystem::path iconForItem(platform::ui::OutlineItem item) override;

 private:
  // filterNodeAndChildren over a folded filter.
  NodeRef filterFolded(const NodeRef& node, const std::string& folded);

  ResourceOutlineServices services_;
  // Made once: every shown row asks for its icon at each reload.
  std::filesystem::path authorIcon_, folderIcon_, bookIcon_;
  std::vector<NodeRef> rootItems_;
  std::vector<NodeRef> filteredRootItems_;
  // The trees shown before the last rebuild: an outline still holds their
  // nodes until it reloads.
  std::vector<NodeRef> previousRootItems_;
  std::vector<NodeRef> previousFilteredRootItems_;
  std::int32_t matchingNodeIndex_ = -1;
  std::int32_t currentNodeIndex_ = -1;
  std::string currentFilter_;
  bool primaryTitlesOnly_ = true;
};

}  // namespace searchui
