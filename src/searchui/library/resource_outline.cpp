#include "searchui/library/resource_outline.h"

#include <unicode/locid.h>
#include <unicode/stringpiece.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <utility>

#include "frontend/shell.h"
#include "platform/user_defaults.h"

namespace searchui {

namespace {

using Node = VResourceOutlineViewDataNode;

bool IsAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

}  // namespace

std::string FoldForFilter(std::string_view text) {
  if (IsAscii(text)) {
    std::string folded(text);
    for (char& c : folded) {
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return folded;
  }
  icu::UnicodeString units =
      icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size())));
  units.foldCase(U_FOLD_CASE_DEFAULT);
  std::string folded;
  units.toUTF8String(folded);
  return folded;
}

// --- Nodes ---

VResourceOutlineViewDataNode::VResourceOutlineViewDataNode(const VResourceNormalizedStrings& strings,
                                                           shell::ResourceRef resource)
    : VResourceOutlineViewDataNode(strings.displayString, strings.sortString, strings.filterString, std::move(resource),
                                   kResourceNode) {}

VResourceOutlineViewDataNode::VResourceOutlineViewDataNode(const VResourceNormalizedStrings& strings, std::int32_t type)
    : VResourceOutlineViewDataNode(strings.displayString, strings.sortString, strings.filterString, nullptr, type) {}

VResourceOutlineViewDataNode::VResourceOutlineViewDataNode(std::string displayString, std::string sortString,
                                                           std::string filterString, shell::ResourceRef resource,
                                                           std::int32_t type)
    : displayString_(std::move(displayString)),
      sortString_(std::move(sortString)),
      filterString_(std::move(filterString)),
      resourceReference_(std::move(resource)),
      nodeType_(type) {}

void VResourceOutlineViewDataNode::addChild(Ref child) {
  if (!childNodes_) childNodes_ = std::make_shared<std::vector<Ref>>();
  childNodes_->push_back(std::move(child));
}

int VResourceOutlineViewDataNode::numberOfChildren() const {
  return childNodes_ ? static_cast<int>(childNodes_->size()) : -1;
}

VResourceOutlineViewDataNode::Ref VResourceOutlineViewDataNode::childAtIndex(int index) const {
  if (!childNodes_ || index < 0 || static_cast<std::size_t>(index) >= childNodes_->size()) return nullptr;
  return (*childNodes_)[static_cast<std::size_t>(index)];
}

int VResourceOutlineViewDataNode::compare(const VResourceOutlineViewDataNode& other) const {
  return sortString_.compare(other.sortString_);
}

namespace {

void SortNodes(std::vector<Node::Ref>& nodes) {
  std::stable_sort(nodes.begin(), nodes.end(),
                   [](const Node::Ref& a, const Node::Ref& b) { return a->compare(*b) < 0; });
}

}  // namespace

// Without recursion: a tree built through setChildNodes may be as deep as
// its maker likes.
void VResourceOutlineViewDataNode::sortChildNodes() {
  std::vector<Node*> pending{this};
  while (!pending.empty()) {
    Node* node = pending.back();
    pending.pop_back();
    if (!node->childNodes_) continue;
    SortNodes(*node->childNodes_);
    for (const Ref& child : *node->childNodes_) {
      if (child->childNodes_ && !child->childNodes_->empty()) pending.push_back(child.get());
    }
  }
}

std::vector<std::string> VResourceOutlineViewDataNode::resourceIDsOfAllChildNodes() const {
  std::vector<std::string> ids;
  std::vector<const Node*> pending{this};
  while (!pending.empty()) {
    const Node* node = pending.back();
    pending.pop_back();
    if (node->childNodes_) {
      // Reversed onto the stack, so the children come off in their order.
      for (auto child = node->childNodes_->rbegin(); child != node->childNodes_->rend(); ++child)
        pending.push_back(child->get());
    } else if (node->resourceReference_) {
      ids.push_back(node->resourceReference_->resourceID());
    }
  }
  return ids;
}

const std::string& VResourceOutlineViewDataNode::foldedFilterString() const {
  if (!isFolded_) {
    folded_ = FoldForFilter(filterString_);
    isFolded_ = true;
  }
  return folded_;
}

// --- Building ---

OutlineTopLevel::OutlineTopLevel() {
  // Room for a typical library without regrowing.
  nodes_.reserve(1000);
  groups_.reserve(1000);
}

void OutlineTopLevel::append(VResourceOutlineViewDataNode::Ref node) {
  if (node->nodeType() != Node::kResourceNode) groups_.try_emplace(node->displayString(), node);
  nodes_.push_back(std::move(node));
}

VResourceOutlineViewDataNode::Ref OutlineTopLevel::groupNamed(const std::string& displayString) const {
  const auto found = groups_.find(displayString);
  return found == groups_.end() ? nullptr : found->second;
}

std::vector<std::string> SubjectHeadingLevels(const std::string& subject) {
  std::vector<std::string> levels;
  std::size_t start = 0;
  while (true) {
    const std::size_t dash = subject.find("--", start);
    if (dash == std::string::npos || levels.size() + 1 == kMaxHeadingLevels) {
      levels.push_back(subject.substr(start));
      break;
    }
    levels.push_back(subject.substr(start, dash - start));
    start = dash + 2;
  }
  for (std::string& level : levels) {
    if (level.empty() || level.back() != '.') level += '.';
  }
  return levels;
}

namespace {

std::string LowerCase(const std::string& text) {
  icu::UnicodeString units =
      icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size())));
  units.toLower(icu::Locale::getRoot());
  std::string lower;
  units.toUTF8String(lower);
  return lower;
}

Node::Ref SubjectGroup(const std::string& level) {
  return std::make_shared<Node>(level, LowerCase(level), level, nullptr, Node::kSubjectNode);
}

}  // namespace

// Group look-ups pass over resource nodes: a title equal to an author's name
// or a heading must not turn a book into a folder of other books.
VResourceOutlineViewDataSource::NodeRef VResourceOutlineViewDataSource::addAuthorHierarchy(
    const VResourceNormalizedStrings& author, OutlineTopLevel& topLevel) {
  return topLevel.group(author.displayString, [&] { return std::make_shared<Node>(author, Node::kAuthorNode); });
}

VResourceOutlineViewDataSource::NodeRef VResourceOutlineViewDataSource::addSubjectHierarchy(
    const VResourceNormalizedStrings& subject, OutlineTopLevel& topLevel) {
  const std::vector<std::string> levels = SubjectHeadingLevels(subject.displayString);
  NodeRef current = topLevel.group(levels.front(), [&] { return SubjectGroup(levels.front()); });
  for (std::size_t i = 1; i < levels.size(); ++i) {
    NodeRef next;
    if (const Node::Children& children = current->childNodes()) {
      for (const NodeRef& child : *children) {
        if (child->nodeType() != Node::kResourceNode && child->displayString() == levels[i]) {
          next = child;
          break;
        }
      }
    }
    if (!next) {
      next = SubjectGroup(levels[i]);
      current->addChild(next);
    }
    current = std::move(next);
  }
  return current;
}

VResourceOutlineViewDataSource::VResourceOutlineViewDataSource(ResourceOutlineServices services,
                                                               std::int32_t arrangement,
                                                               const std::string& collectionName)
    : services_(std::move(services)),
      authorIcon_(services_.iconFolder / "MyLibraryAuthor.png"),
      folderIcon_(services_.iconFolder / "MyLibraryFolder.png"),
      bookIcon_(services_.iconFolder / "MyLibraryBook.png") {
  generateDataSource(arrangement, collectionName);
  filterDataSource("");
}

void VResourceOutlineViewDataSource::generateDataSource(std::int32_t arrangement, const std::string& collectionName) {
  primaryTitlesOnly_ = services_.defaults.boolValue(kPrimaryTitlesOnlyDefault, true);
  const std::vector<shell::ResourceRef> resources = collectionName == kAllKnownResources
                                                        ? services_.catalogue.installedResources()
                                                        : services_.collections.resourcesInCollection(collectionName);
  const bool byAuthor = arrangement == kByAuthor || arrangement == kByAll;
  const bool byTitle = arrangement == kByTitle || arrangement == kByAll;
  const bool bySubject = arrangement == kBySubject || arrangement == kByAll;
  OutlineTopLevel topLevel;
  for (const shell::ResourceRef& resource : resources) {
    if (!resource) continue;
    auto node = std::make_shared<Node>(resource->bestNormalizedTitle(), resource);
    if (byAuthor) {
      for (const VResourceNormalizedStrings& author : resource->normalizedAuthors())
        addAuthorHierarchy(author, topLevel)->addChild(node);
    }
    if (byTitle) {
      if (primaryTitlesOnly_) {
        topLevel.append(node);
      } else {
        for (const VResourceNormalizedStrings& title : resource->normalizedTitles())
          topLevel.append(std::make_shared<Node>(title, resource));
      }
    }
    if (bySubject) {
      for (const VResourceNormalizedStrings& subject : resource->normalizedSubjects())
        addSubjectHierarchy(subject, topLevel)->addChild(node);
    }
  }
  std::vector<NodeRef>& nodes = topLevel.nodes();
  SortNodes(nodes);
  for (const NodeRef& node : nodes) node->sortChildNodes();
  setRootItems(std::move(nodes));
}

void VResourceOutlineViewDataSource::setRootItems(std::vector<NodeRef> items) {
  previousRootItems_ = std::exchange(rootItems_, std::move(items));
}

void VResourceOutlineViewDataSource::clearMatchingNodeIndex() {
  matchingNodeIndex_ = -1;
  currentNodeIndex_ = -1;
}

// --- Filtering ---

void VResourceOutlineViewDataSource::filterDataSource(const std::string& filter) {
  clearMatchingNodeIndex();
  previousFilteredRootItems_ = std::move(filteredRootItems_);
  filteredRootItems_.clear();
  currentFilter_ = filter;
  if (filter.empty()) {
    filteredRootItems_ = rootItems_;
    matchingNodeIndex_ = 0;
    return;
  }
  const std::string folded = FoldForFilter(filter);
  for (const NodeRef& node : rootItems_) {
    if (NodeRef kept = filterFolded(node, folded)) filteredRootItems_.push_back(std::move(kept));
  }
}

VResourceOutlineViewDataSource::NodeRef VResourceOutlineViewDataSource::filterNodeAndChildren(
    const NodeRef& node, const std::string& filter) {
  return filterFolded(node, FoldForFilter(filter));
}

// Recursion as deep as the tree: built trees hold at most kMaxHeadingLevels
// heading levels above a resource.
VResourceOutlineViewDataSource::NodeRef VResourceOutlineViewDataSource::filterFolded(const NodeRef& node,
                                                                                     const std::string& folded) {
  const std::size_t position = node->foldedFilterString().find(folded);
  if (position != std::string::npos) {
    ++currentNodeIndex_;
    if (matchingNodeIndex_ == -1 && position == 0) matchingNodeIndex_ = currentNodeIndex_;
    return node;
  }
  const Node::Children& children = node->childNodes();
  if (!children || children->empty()) return nullptr;
  ++currentNodeIndex_;
  auto kept = std::make_shared<std::vector<NodeRef>>();
  for (const NodeRef& child : *children) {
    if (NodeRef narrowed = filterFolded(child, folded)) kept->push_back(std::move(narrowed));
  }
  if (kept->empty()) {
    --currentNodeIndex_;
    return nullptr;
  }
  auto copy = std::make_shared<Node>(node->displayString(), node->sortString(), node->filterString(),
                                     node->resourceReference(), node->nodeType());
  copy->setChildNodes(std::move(kept));
  copy->setNeedsExpansion(true);
  return copy;
}

// --- The outline ---

void VResourceOutlineViewDataSource::resize(platform::ui::OutlineView& outline) const {
  double width = outline.enclosingWidth() - 3;
  const double indentation = outline.indentationPerLevel();
  const int rows = outline.numberOfRows();
  for (int row = 0; row < rows; ++row) {
    const platform::ui::OutlineItem item = outline.itemAtRow(row);
    if (item == nullptr) continue;
    width = std::max(width,
                     outline.cellWidthForText(nodeOf(item).displayString()) + outline.levelForRow(row) * indentation);
  }
  outline.setFirstColumnWidth(width);
}

int VResourceOutlineViewDataSource::numberOfChildren(platform::ui::OutlineItem item) {
  if (item == nullptr) return static_cast<int>(filteredRootItems_.size());
  return std::max(0, nodeOf(item).numberOfChildren());
}

bool VResourceOutlineViewDataSource::isItemExpandable(platform::ui::OutlineItem item) {
  return item == nullptr || nodeOf(item).numberOfChildren() != -1;
}

platform::ui::OutlineItem VResourceOutlineViewDataSource::child(int index, platform::ui::OutlineItem item) {
  if (item == nullptr) {
    return index >= 0 && static_cast<std::size_t>(index) < filteredRootItems_.size()
               ? filteredRootItems_[static_cast<std::size_t>(index)].get()
               : nullptr;
  }
  return nodeOf(item).childAtIndex(index).get();
}

std::string VResourceOutlineViewDataSource::objectValue(platform::ui::OutlineItem item) {
  return item == nullptr ? std::string() : nodeOf(item).displayString();
}

std::filesystem::path VResourceOutlineViewDataSource::iconForItem(platform::ui::OutlineItem item) {
  if (item == nullptr) return {};
  switch (nodeOf(item).nodeType()) {
    case Node::kAuthorNode:
      return authorIcon_;
    case Node::kSubjectNode:
      return folderIcon_;
    case Node::kResourceNode:
      return bookIcon_;
    default:
      return {};
  }
}

}  // namespace searchui
