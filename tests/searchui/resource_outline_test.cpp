// The library as a tree: resources grouped by author, listed by title,
// grouped under subject headings or all three at once, sorted by their sort
// strings and narrowed by a typed filter; the row to select, and the outline
// the windows show it in (icons, column width).
#include "searchui/library/resource_outline.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "environment/shipped_system_data.h"
#include "platform/property_list.h"
#include "platform/ui/fake/fake_control.h"
#include "platform/ui/fake/fake_outline_view.h"
#include "platform/ui/fake/fake_toolkit.h"
#include "platform/ui/fake/fake_window.h"
#include "platform/user_defaults.h"
#include "searchui/outline_records.h"

namespace resource_outline_test {
namespace {

using namespace searchui;
using outline_testing::OutlineCatalogue;
using outline_testing::OutlineCollections;
using outline_testing::OutlineRecord;
using Node = VResourceOutlineViewDataNode;
using NodeRef = Node::Ref;

// The whole tree, every group open, two spaces a level.
std::vector<std::string> Lines(const std::vector<NodeRef>& nodes, int level = 0) {
  // The walk is depth first: a node's line comes straight before those of its children, which is
  // the order of the rows in a fully opened outline. A node at level 2 is indented by four spaces.
  std::vector<std::string> lines;
  for (const NodeRef& node : nodes) {
    lines.push_back(std::string(static_cast<std::size_t>(level) * 2, ' ') + node->displayString());
    // A resource node has no child array, so the pointer is tested before it is followed; an array
    // that exists but is empty adds no lines.
    if (node->childNodes()) {
      for (std::string& line : Lines(*node->childNodes(), level + 1)) lines.push_back(std::move(line));
    }
  }
  return lines;
}

// Holds the catalogue, collections and defaults a tree is built from. Tests fill the catalogue
// first and build afterwards; a default changed later reaches an existing tree when
// generateDataSource is called again.
class OutlineTree : public ::testing::Test {
 protected:
  std::unique_ptr<VResourceOutlineViewDataSource> build(std::int32_t arrangement,
                                                        const std::string& collection = kAllKnownResources) {
    // Construction generates the tree and also fills the filtered items, so a caller may read
    // filteredRootItems without filtering first, as the collection test does.
    return std::make_unique<VResourceOutlineViewDataSource>(
        ResourceOutlineServices{catalogue, collections, defaults, "/icons"}, arrangement, collection);
  }
  // Gives back plain strings, so the tree can end with this function. With the empty filter the
  // filtered items are the full tree.
  std::vector<std::string> shown(std::int32_t arrangement, const std::string& filter = "") {
    auto tree = build(arrangement);
    tree->filterDataSource(filter);
    return Lines(tree->filteredRootItems());
  }
  void primaryTitlesOnly(bool on) { defaults.set(kPrimaryTitlesOnlyDefault, platform::PropertyValue(on)); }

  OutlineCatalogue catalogue;
  OutlineCollections collections;
  platform::UserDefaults defaults{std::filesystem::temp_directory_path() / "vestamar-outline-unread.plist"};
};

// The records differ in what they lack. R:kjv appears by title and in the combined tree but not by
// author or subject, while R:acts, with two authors and no subject, is listed under both names and
// under no heading.
TEST_F(OutlineTree, EachArrangementGroupsSortsAndLeavesOutWhatItLacks) {
  catalogue.add("R:comm", std::vector<std::string>{"Commentary on Romans"}, std::vector<std::string>{"Moo, Douglas"},
                std::vector<std::string>{"Bible. N.T. Romans--Commentaries"});
  catalogue.add("R:kjv", std::vector<std::string>{"King James Version"});  // no author, no subject
  catalogue.add("R:psalms", std::vector<std::string>{"Psalms, The"}, std::vector<std::string>{"David"},
                std::vector<std::string>{"Bible. O.T. Psalms"});
  catalogue.add("R:acts", std::vector<std::string>{"Acts"}, std::vector<std::string>{"Luke", "Moo, Douglas"});
  struct Case {
    std::int32_t arrangement;
    std::vector<std::string> lines;
  } cases[] = {
      {kByAuthor, {"David", "  Psalms, The", "Luke", "  Acts", "Moo, Douglas", "  Acts", "  Commentary on Romans"}},
      // "Psalms, The" sorts as "psalms," among the P titles.
      {kByTitle, {"Acts", "Commentary on Romans", "King James Version", "Psalms, The"}},
      {kBySubject,
       {"Bible. N.T. Romans.", "  Commentaries.", "    Commentary on Romans", "Bible. O.T. Psalms.", "  Psalms, The"}},
      // Authors, titles and subject groups sorted together.
      {kByAll,
       {"Acts", "Bible. N.T. Romans.", "  Commentaries.", "    Commentary on Romans", "Bible. O.T. Psalms.",
        "  Psalms, The", "Commentary on Romans", "David", "  Psalms, The", "King James Version", "Luke", "  Acts",
        "Moo, Douglas", "  Acts", "  Commentary on Romans", "Psalms, The"}},
      {7, {}},  // no such arrangement
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arrangement);
    EXPECT_EQ(shown(c.arrangement), c.lines);
  }
  auto all = build(kByAll);
  // The kinds at the top of the combined tree, in row order: 0 is an author, 1 a resource, 2 a
  // subject. Acts gives the first 1, the two Bible headings the 2s and David the first 0.
  std::vector<std::int32_t> types;
  for (const NodeRef& node : all->rootItems()) types.push_back(node->nodeType());
  EXPECT_EQ(types, (std::vector<std::int32_t>{1, 2, 2, 1, 0, 1, 0, 0, 1}));
}

TEST_F(OutlineTree, AResourceWithTwoAuthorsIsOneNodeUnderBoth) {
  const auto record = catalogue.add("R:1", std::vector<std::string>{"Joint Work"},
                                    std::vector<std::string>{"Smith, Ann", "Jones, Bob"});
  for (const std::int32_t arrangement : {kByAuthor, kByAll}) {
    SCOPED_TRACE(arrangement);
    auto tree = build(arrangement);
    std::vector<const Node*> placed;
    for (const NodeRef& node : tree->rootItems()) {
      // The combined tree also has the title "Joint Work" at the top. It is a resource node
      // without children and would fail the count below, so it is passed over.
      if (node->nodeType() != Node::kAuthorNode) continue;
      ASSERT_EQ(node->numberOfChildren(), 1);
      placed.push_back(node->childAtIndex(0).get());
    }
    // Stops the test here if a group is missing, since the lines below index both entries.
    ASSERT_EQ(placed.size(), 2u);
    // Compares addresses, not names: the two groups must hold the very same node, not two nodes
    // with equal text.
    EXPECT_EQ(placed[0], placed[1]);
    EXPECT_EQ(placed[0]->resourceReference(), record);
    // A node without a child array answers -1, which tells a resource apart from a group that is
    // merely empty and answers 0.
    EXPECT_EQ(placed[0]->numberOfChildren(), -1);
  }
}

// Each level gets a closing point unless it has one: "Theology" becomes "Theology.", "Bible. N.T."
// stays. "A----B" splits into "A", an empty level and "B", while "A-- B." splits into "A" and "
// B." with its space kept. Both share the group "A.", where " B." comes before "." because a space
// sorts lower than a point.
TEST_F(OutlineTree, SubjectHeadingsSplitAtDoubleDashesIntoOneHierarchy) {
  struct Case {
    std::vector<std::string> subjects;
    std::vector<std::string> lines;
  } cases[] = {
      {{"Bible. N.T.--Commentaries", "Bible. N.T.--History"},
       {"Bible. N.T.", "  Commentaries.", "    Work", "  History.", "    Work"}},
      {{"Theology"}, {"Theology.", "  Work"}},
      // An empty level keeps its place as a lone point; nothing is trimmed.
      {{"A----B", "A-- B."}, {"A.", "   B.", "    Work", "  .", "    B.", "      Work"}},
      {{"Ends--", "--Starts"}, {".", "  Starts.", "    Work", "Ends.", "  .", "    Work"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.subjects.front());
    // Every case adds its record under the same ID, so the previous one has to go first.
    catalogue.clear();
    catalogue.add("R:1", std::vector<std::string>{"Work"}, std::vector<std::string>{}, c.subjects);
    EXPECT_EQ(shown(kBySubject), c.lines);
  }
  EXPECT_EQ(SubjectHeadingLevels("Bible. N.T.--Commentaries"),
            (std::vector<std::string>{"Bible. N.T.", "Commentaries."}));
}

// Three top nodes begin with "Luther": the book R:1, the author of R:2 and the heading of R:1. The
// author's name has no closing point and the heading has one, so these two names differ and make
// two groups.
TEST_F(OutlineTree, AGroupIsFoundByNameAmongGroupsOnly) {
  // A title equal to an author's name or a heading stays a book: the author
  // and the subject get groups of their own.
  catalogue.add("R:1", std::vector<std::string>{"Luther, Martin"}, std::vector<std::string>{"Someone"},
                std::vector<std::string>{"Luther, Martin."});
  catalogue.add("R:2", std::vector<std::string>{"Table Talk"}, std::vector<std::string>{"Luther, Martin"});
  auto tree = build(kByAll);
  std::vector<std::string> kinds;
  // Each entry is the node's kind, a colon and its child count: "1:-1" is the book without a child
  // array, "0:1" the author holding Table Talk, "2:1" the subject holding the book.
  for (const NodeRef& node : tree->rootItems()) {
    if (node->displayString().starts_with("Luther"))
      kinds.push_back(std::to_string(node->nodeType()) + ":" + std::to_string(node->numberOfChildren()));
  }
  EXPECT_EQ(kinds, (std::vector<std::string>{"1:-1", "0:1", "2:1"}));
  // An author and a subject of the same name are one group, as listed.
  auto top = OutlineTopLevel();
  // Here both names carry the closing point and so are equal. Adding a name that is already a
  // group returns the existing node, whichever of the two functions is asked.
  const NodeRef author =
      VResourceOutlineViewDataSource::addAuthorHierarchy(shell::VResource::normalizeString("Augustine."), top);
  EXPECT_EQ(VResourceOutlineViewDataSource::addSubjectHierarchy(shell::VResource::normalizeString("Augustine."), top),
            author);
  EXPECT_EQ(VResourceOutlineViewDataSource::addAuthorHierarchy(shell::VResource::normalizeString("Augustine."), top),
            author);
  // Three additions leave a single node, so a repeated name never leaves an empty second group
  // behind.
  EXPECT_EQ(top.nodes().size(), 1u);
}

// With the default on, a resource is listed under its first title and "Authorized Version" is left
// out; with it off, each title gets a row in the title list.
TEST_F(OutlineTree, PrimaryTitlesOnlyIsReadAtEachBuild) {
  catalogue.add("R:kjv", std::vector<std::string>{"King James Version", "Authorized Version"},
                std::vector<std::string>{"Church of England"});
  primaryTitlesOnly(true);
  auto tree = build(kByTitle);
  EXPECT_TRUE(tree->primaryTitlesOnly());
  EXPECT_EQ(Lines(tree->rootItems()), (std::vector<std::string>{"King James Version"}));
  primaryTitlesOnly(false);
  // Rebuilds the same object after the default has changed. The root items are new at once, but
  // the filtered items need the filter call further down, so a caller that regenerates has to
  // filter again before showing the tree.
  tree->generateDataSource(kByTitle, kAllKnownResources);
  EXPECT_FALSE(tree->primaryTitlesOnly());
  EXPECT_EQ(Lines(tree->rootItems()), (std::vector<std::string>{"Authorized Version", "King James Version"}));
  // The filtered items stay as they were until the next filter.
  EXPECT_EQ(Lines(tree->filteredRootItems()), (std::vector<std::string>{"King James Version"}));
  tree->filterDataSource("");
  EXPECT_EQ(tree->filteredRootItems().size(), 2u);
  // The author's group holds the resource once, whatever the titles.
  EXPECT_EQ(shown(kByAuthor), (std::vector<std::string>{"Church of England", "  King James Version"}));
}

// A collection is looked up by its exact name: "mine" does not find "Mine". An unknown name gives
// an empty tree, not an error.
TEST_F(OutlineTree, CollectionsAndTheirMissingNames) {
  const auto kjv = catalogue.add("R:kjv", std::vector<std::string>{"King James Version"});
  catalogue.add("R:web", std::vector<std::string>{"World English Bible"});
  collections.stored["Mine"] = {kjv};
  EXPECT_EQ(Lines(build(kByTitle, "Mine")->filteredRootItems()), (std::vector<std::string>{"King James Version"}));
  for (const char* missing : {"Nobody's", "", "mine", kAllOpenResources}) {
    SCOPED_TRACE(missing);
    auto tree = build(kByAll, missing);
    EXPECT_TRUE(tree->rootItems().empty());
    // With the empty filter the index is 0 even though there is no row 0. A caller must check that
    // the row exists before selecting it.
    EXPECT_EQ(tree->matchingNodeIndex(), 0);
    tree->filterDataSource("k");
    // A filter that is not empty and finds nothing gives -1, so the two empty trees can be told
    // apart by their index.
    EXPECT_EQ(tree->matchingNodeIndex(), -1);
  }
}

// Regeneration is read first and, under its author, shows first; Genesis is
// still the row to select, as the only title that begins with the text.
class OutlineFilter : public OutlineTree {
 protected:
  // Derived fixtures call this before their own setup, and tests add further records after it. The
  // accented names and the ß are there for the folding cases, the two books by Moses for a group
  // that is only partly kept.
  void SetUp() override {
    catalogue.add("R:regen", std::vector<std::string>{"Regeneration"}, std::vector<std::string>{"Abbott, Lyman"});
    catalogue.add("R:gen", std::vector<std::string>{"Genesis"}, std::vector<std::string>{"Moses"});
    catalogue.add("R:lev", std::vector<std::string>{"Lévitique"}, std::vector<std::string>{"Segond, Louis"});
    catalogue.add("R:ex", std::vector<std::string>{"Exodus"}, std::vector<std::string>{"Moses"});
    catalogue.add("R:sst", std::vector<std::string>{"Straße und Stadt"}, std::vector<std::string>{"Stöckl, Kurt"});
  }
};

// Two rules are at work. A row is kept if the text occurs anywhere in its name, but the row to
// select must begin with it. For "gen" by author the rows are Abbott 0, Regeneration 1, Moses 2
// and Genesis 3, so the index is 3. "sis" keeps Genesis, yet nothing begins with it, hence -1.
TEST_F(OutlineFilter, KeepsMatchesAndTheGroupsLeadingToThem) {
  struct Case {
    std::int32_t arrangement;
    std::string filter;
    std::vector<std::string> lines;
    std::int32_t matching;
  } cases[] = {
      {kByTitle, "gen", {"Genesis", "Regeneration"}, 0},
      {kByAuthor, "gen", {"Abbott, Lyman", "  Regeneration", "Moses", "  Genesis"}, 3},
      {kByTitle, "GENESIS", {"Genesis"}, 0},
      {kByTitle, "Gen", {"Genesis", "Regeneration"}, 0},
      // Case folds beyond ASCII, and ß to ss; an accent still counts.
      {kByTitle, "LÉVI", {"Lévitique"}, 0},
      {kByTitle, "levi", {}, -1},
      {kByTitle, "génesis", {}, -1},
      {kByTitle, "STRASSE", {"Straße und Stadt"}, 0},
      // A group whose own name matches stays whole and closed.
      {kByAuthor, "mos", {"Moses", "  Exodus", "  Genesis"}, 0},
      {kByAuthor, "sis", {"Moses", "  Genesis"}, -1},
      {kByAuthor,
       "",
       {"Abbott, Lyman", "  Regeneration", "Moses", "  Exodus", "  Genesis", "Segond, Louis", "  Lévitique",
        "Stöckl, Kurt", "  Straße und Stadt"},
       0},
      {kByAll, "zzz", {}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.arrangement) + " " + c.filter);
    auto tree = build(c.arrangement);
    tree->filterDataSource(c.filter);
    // The filter is kept as typed, "GENESIS" and not its folded form, so it can be compared with
    // the text the user entered.
    EXPECT_EQ(tree->currentFilter(), c.filter);
    EXPECT_EQ(Lines(tree->filteredRootItems()), c.lines);
    EXPECT_EQ(tree->matchingNodeIndex(), c.matching);
  }
}

// A group kept only for a match below it has to lose its other children and be marked for opening.
// That is done on a copy, since changing the node itself would damage the full tree for the next
// filter.
TEST_F(OutlineFilter, CopiesOnlyTheGroupsKeptForAMatchBelowThem) {
  auto tree = build(kByAuthor);
  // Segond matches itself; Abbott only below; Moses and Stöckl not at all.
  tree->filterDataSource("on");
  ASSERT_EQ(Lines(tree->filteredRootItems()),
            (std::vector<std::string>{"Abbott, Lyman", "  Regeneration", "Segond, Louis", "  Lévitique"}));
  const NodeRef& abbott = tree->filteredRootItems()[0];
  const NodeRef& segond = tree->filteredRootItems()[1];
  // The filtered Abbott group is a different node from the one in the full tree, which is what
  // lets it carry the expansion mark.
  EXPECT_NE(abbott, tree->rootItems()[0]);
  EXPECT_TRUE(abbott->needsExpansion());
  // Only the group is copied; the resource below it is the same node in both trees.
  EXPECT_EQ(abbott->childAtIndex(0), tree->rootItems()[0]->childAtIndex(0));
  EXPECT_FALSE(abbott->childAtIndex(0)->needsExpansion());
  // Segond is at index 2 of the full tree and index 1 of the filtered one. Its own name contains
  // "on", so the node is used as it is, stays closed and keeps Lévitique, which does not match.
  EXPECT_EQ(segond, tree->rootItems()[2]);
  EXPECT_FALSE(segond->needsExpansion());
  // The mark on the copy must not reach the original, or the group would still be marked once the
  // filter is cleared.
  EXPECT_FALSE(tree->rootItems()[0]->needsExpansion());
  // The empty filter shows the full tree itself.
  tree->filterDataSource("");
  // Compares the node references, so this holds only if the very same nodes are shown and none was
  // copied.
  EXPECT_EQ(tree->filteredRootItems(), tree->rootItems());
}

// The row counted for the match is the row the window selects after opening
// the marked groups.
TEST_F(OutlineFilter, TheMatchingIndexIsTheRowTheWindowShows) {
  // Adds headings two levels deep, so that marked groups occur inside groups. For "comm" by
  // subject, row 0 is a Bible heading opened for its child and row 1 is "Commentaries.", which
  // begins with the text, so the index is 1.
  catalogue.add("R:comm", std::vector<std::string>{"Genesis Commentary"}, std::vector<std::string>{"Moses"},
                std::vector<std::string>{"Bible. O.T. Genesis--Commentaries", "Bible. O.T.--Commentaries"});
  platform::ui::FakeToolkit toolkit;
  auto window = toolkit.makeWindow({"lib", "My Library", {0, 0, 300, 400}});
  window->setContent(platform::ui::Layout::outline("outlineView"));
  platform::ui::FakeOutlineView& outline = *toolkit.window("lib").fakeControl("outlineView").fakeOutline();
  // The title list is left out because it has no groups to open.
  for (const std::int32_t arrangement : {kByAuthor, kBySubject, kByAll}) {
    for (const char* filter : {"gen", "comm", "ex", "t", "LÉVI", "o.t.", "none"}) {
      SCOPED_TRACE(std::to_string(arrangement) + " " + filter);
      auto tree = build(arrangement);
      tree->filterDataSource(filter);
      outline.setDataSource(tree.get());
      outline.reloadData();
      // The row count is read again on every turn, because opening a group inserts its children
      // right below. The loop then reaches them and opens marked groups at deeper levels too.
      for (int row = 0; row < outline.numberOfRows(); ++row) {
        const Node& node = VResourceOutlineViewDataSource::nodeOf(outline.itemAtRow(row));
        if (node.needsExpansion()) outline.expandItem(outline.itemAtRow(row));
      }
      int first = -1;
      // Finds the expected row independently of the tree's own count: the first visible row whose
      // folded name begins with the folded filter, or -1 if there is none, as for "none".
      for (int row = 0; row < outline.numberOfRows() && first < 0; ++row) {
        const Node& node = VResourceOutlineViewDataSource::nodeOf(outline.itemAtRow(row));
        if (node.foldedFilterString().starts_with(FoldForFilter(filter))) first = row;
      }
      EXPECT_EQ(tree->matchingNodeIndex(), first);
      // The outline lives longer than the tree built in this turn, so it has to let go of the tree
      // before that is destroyed.
      outline.setDataSource(nullptr);
    }
  }
}

// Builds nodes by hand, without a data source. The three strings are the name shown, the string
// sorted by and the folded string the filter looks at.
TEST(OutlineNode, ChildArraysSortingAndResourceIDs) {
  auto record = std::make_shared<OutlineRecord>("R:x", std::vector<std::string>{"X"});
  auto leaf = std::make_shared<Node>("Leaf", "leaf", "leaf", record, Node::kResourceNode);
  EXPECT_EQ(leaf->numberOfChildren(), -1);
  // Asking a node without an array for a child gives null and is not an error.
  EXPECT_EQ(leaf->childAtIndex(0), nullptr);
  EXPECT_EQ(leaf->resourceIDsOfAllChildNodes(), (std::vector<std::string>{"R:x"}));
  auto empty = std::make_shared<Node>(VResourceNormalizedStrings{"", "Empty", "empty", "empty"}, Node::kAuthorNode);
  // A group has no record of its own, so without children it contributes no IDs, whereas the
  // resource above returns its own.
  EXPECT_TRUE(empty->resourceIDsOfAllChildNodes().empty());
  empty->setChildNodes(std::make_shared<std::vector<NodeRef>>());
  EXPECT_EQ(empty->numberOfChildren(), 0);

  // Code-unit order: capitals before small letters, "é" after "z".
  auto group = std::make_shared<Node>("G", "g", "g", nullptr, Node::kSubjectNode);
  for (const char* sort : {"é", "b", "a", "Z"}) group->addChild(std::make_shared<Node>(sort, sort, sort, record, 1));
  auto inner = std::make_shared<Node>("Inner", "m", "inner", nullptr, Node::kSubjectNode);
  inner->addChild(std::make_shared<Node>("2", "2", "2", record, 1));
  inner->addChild(leaf);
  group->addChild(inner);
  group->sortChildNodes();
  EXPECT_EQ(Lines(*group->childNodes()), (std::vector<std::string>{"Z", "a", "b", "Inner", "  2", "  Leaf", "é"}));
  EXPECT_LT(group->childAtIndex(0)->compare(*group->childAtIndex(1)), 0);
  // Six resources: four directly in the group and two in the inner one. They share one record, so
  // the same ID is counted six times; the groups add nothing.
  EXPECT_EQ(group->resourceIDsOfAllChildNodes().size(), 6u);

  // A node given another's array shares it.
  auto twin = std::make_shared<Node>("Twin", "twin", "twin", nullptr, Node::kSubjectNode);
  // From here on there is one array with two owners. Adding a third child to the inner group shows
  // in the twin as well, and adding the same leaf twice is not refused.
  twin->setChildNodes(inner->childNodes());
  inner->addChild(leaf);
  EXPECT_EQ(twin->numberOfChildren(), 3);
}

// The IDs are collected depth first, and a resource counts once for each heading it stands under:
// R:comm from "Commentaries.", then R:comm and R:hist from "History.". A caller that needs each
// resource once has to drop the repeats.
TEST_F(OutlineTree, AResourceUnderTwoChildHeadingsIsListedTwice) {
  catalogue.add("R:comm", std::vector<std::string>{"Commentary"}, std::vector<std::string>{},
                std::vector<std::string>{"Bible. N.T.--Commentaries", "Bible. N.T.--History"});
  catalogue.add("R:hist", std::vector<std::string>{"History"}, std::vector<std::string>{},
                std::vector<std::string>{"Bible. N.T.--History"});
  auto tree = build(kBySubject);
  ASSERT_EQ(tree->rootItems().size(), 1u);
  EXPECT_EQ(tree->rootItems()[0]->resourceIDsOfAllChildNodes(),
            (std::vector<std::string>{"R:comm", "R:comm", "R:hist"}));
}

TEST_F(OutlineTree, AHeadingOfTenThousandLevelsIsCutToAFixedDepth) {
  std::string subject = "L0";
  // Gives "L0--L1--" and so on up to "L9999", ten thousand levels in one heading.
  for (int level = 1; level < 10000; ++level) subject += "--L" + std::to_string(level);
  catalogue.add("R:deep", std::vector<std::string>{"Deep"}, std::vector<std::string>{},
                std::vector<std::string>{subject});
  catalogue.add("R:flat", std::vector<std::string>{"Flat"}, std::vector<std::string>{},
                std::vector<std::string>{"L0--L1"});
  auto tree = build(kByAll);
  int depth = 0;
  NodeRef node = tree->rootItems()[0];
  ASSERT_EQ(node->displayString(), "Deep");
  node = tree->rootItems()[2];
  ASSERT_EQ(node->displayString(), "L0.");
  // Follows the last child each time. Under "L1." the book Flat sorts before "L2.", so the last
  // child is the one that leads on down. The walk ends at the resource, whose child count is -1.
  while (node->numberOfChildren() > 0) {
    node = node->childAtIndex(node->numberOfChildren() - 1);
    ++depth;
  }
  EXPECT_EQ(depth, static_cast<int>(kMaxHeadingLevels));  // 64 heading levels, then the resource
  tree->filterDataSource("l9999.");
  // The text past the cut is still part of the last level's name, so a filter on it finds the
  // group and keeps the chain above it.
  ASSERT_EQ(tree->filteredRootItems().size(), 1u);
  EXPECT_EQ(tree->matchingNodeIndex(), -1);  // the last level begins "l63--"
  tree->filterDataSource("l63--l64");
  // "L0." is row 0 and each level below adds one row, so the 64th level is row 63. Flat would push
  // it down by one, but the filter has removed it.
  EXPECT_EQ(tree->matchingNodeIndex(), 63);
  EXPECT_EQ(tree->rootItems()[2]->resourceIDsOfAllChildNodes(), (std::vector<std::string>{"R:flat", "R:deep"}));
  const std::vector<std::string> levels = SubjectHeadingLevels(subject);
  // The levels past the limit are not dropped: the last entry holds the rest of the heading with
  // its dashes and a single closing point.
  ASSERT_EQ(levels.size(), kMaxHeadingLevels);
  EXPECT_TRUE(levels.back().starts_with("L63--L64--")) << levels.back().substr(0, 20);
  EXPECT_TRUE(levels.back().ends_with("--L9999.")) << levels.back();
}

// --- In the outline view ---

class OutlineInView : public OutlineFilter {
 protected:
  // The records come from the base fixture, whose setup must run too. The window has to exist with
  // its content before the toolkit can be asked for the outline inside it.
  void SetUp() override {
    OutlineFilter::SetUp();
    window = toolkit.makeWindow({"lib", "My Library", {0, 0, 300, 400}});
    window->setContent(platform::ui::Layout::outline("outlineView"));
    outline = toolkit.window("lib").fakeControl("outlineView").fakeOutline();
  }
  // The outline is given the address of the tree and keeps asking it for rows, so the tree must
  // live as long as the outline is in use.
  void show(VResourceOutlineViewDataSource& tree) {
    outline->setDataSource(&tree);
    outline->reloadData();
  }

  platform::ui::FakeToolkit toolkit;
  std::unique_ptr<platform::ui::Window> window;
  // Borrowed from the window's content and not owned here.
  platform::ui::FakeOutlineView* outline = nullptr;
};

TEST_F(OutlineInView, RowsExpandabilityAndIcons) {
  catalogue.add("R:comm", std::vector<std::string>{"Commentary"}, std::vector<std::string>{},
                std::vector<std::string>{"Bible--Commentaries"});
  auto tree = build(kByAll);
  show(*tree);
  ASSERT_EQ(outline->textAtRow(0), "Abbott, Lyman");
  outline->expandItem(outline->itemAtRow(0));
  EXPECT_EQ(outline->textAtRow(1), "Regeneration");
  EXPECT_FALSE(tree->isItemExpandable(outline->itemAtRow(1)));
  EXPECT_TRUE(tree->isItemExpandable(outline->itemAtRow(0)));
  // The null item stands for the invisible root, which has to count as expandable for the top rows
  // to appear.
  EXPECT_TRUE(tree->isItemExpandable(nullptr));
  // The node itself answers -1, but the outline needs a real count, so the data source turns it
  // into 0.
  EXPECT_EQ(tree->numberOfChildren(outline->itemAtRow(1)), 0);
  EXPECT_EQ(outline->iconAtRow(0), std::filesystem::path("/icons/MyLibraryAuthor.png"));
  EXPECT_EQ(outline->iconAtRow(1), std::filesystem::path("/icons/MyLibraryBook.png"));
  // Opening the first author has moved the heading from row 1 to row 2, so its row is looked up by
  // node. This works because the unfiltered outline shows the root nodes themselves.
  const int bible = outline->rowForItem(tree->rootItems()[1].get());
  EXPECT_EQ(outline->textAtRow(bible), "Bible.");
  EXPECT_EQ(outline->iconAtRow(bible), std::filesystem::path("/icons/MyLibraryFolder.png"));
}

// The outline keeps bare node addresses between reloads. A filter and a rebuild in a row both
// replace what the tree holds, so it must keep the nodes last shown until the outline has read the
// new ones.
TEST_F(OutlineInView, ARebuildKeepsTheShownNodesAliveUntilTheOutlineReloads) {
  auto tree = build(kByAuthor);
  show(*tree);
  outline->expandItem(outline->itemAtRow(0));
  tree->filterDataSource("gen");
  tree->generateDataSource(kByTitle, kAllKnownResources);
  // The outline still holds the first tree's items; reading them is safe.
  EXPECT_EQ(outline->textAtRow(1), "Regeneration");
  EXPECT_EQ(tree->objectValue(outline->itemAtRow(1)), "Regeneration");
  EXPECT_EQ(tree->numberOfChildren(outline->itemAtRow(0)), 1);
  // The rebuild left the filtered items alone. They are refreshed first and the outline reloads
  // second, or it would read the old list again.
  tree->filterDataSource("");
  outline->reloadData();
  EXPECT_EQ(outline->shownRows().front(), "Exodus");
}

// Fixed metrics: 0.6 em of 13 points a character, 20 for the icon, 16 a level.
TEST_F(OutlineInView, TheColumnWidensToItsWidestRow) {
  auto tree = build(kByAuthor);
  show(*tree);
  struct Case {
    double frame;
    bool open;  // the first author's group
    double width;
  } cases[] = {
      {200, false, 197},                // every row fits the frame
      {100, false, 13 * 7.8 + 20},      // "Abbott, Lyman" / "Segond, Louis" / "Stöckl, Kurt"
      {100, true, 12 * 7.8 + 20 + 16},  // "Regeneration" one level down
      {10, true, 12 * 7.8 + 20 + 16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frame);
    // Frame width and open groups are set before resize, which measures the rows as they stand.
    // The outline is reused from case to case, so the column also has to shrink, from 197 to
    // 121.4.
    outline->setEnclosingWidth(c.frame);
    if (c.open) {
      outline->expandItem(outline->itemAtRow(0));
    } else {
      outline->collapseItem(outline->itemAtRow(0));
    }
    tree->resize(*outline);
    EXPECT_DOUBLE_EQ(outline->firstColumnWidth(), c.width);
  }
}

TEST(ShippedOutlineIcons, AreSixteenPixelSquarePngs) {
  for (const char* name : {"MyLibraryAuthor.png", "MyLibraryFolder.png", "MyLibraryBook.png"}) {
    SCOPED_TRACE(name);
    std::ifstream file(vestamar::test::ShippedSystemData() / "MyLibrary" / name, std::ios::binary);
    // A PNG starts with an 8-byte signature, with "PNG" at offset 1, followed by the IHDR chunk,
    // whose width and height are at offsets 16 and 20. The first 24 bytes are therefore enough.
    std::string header(24, '\0');
    ASSERT_TRUE(file.read(header.data(), 24));
    EXPECT_EQ(header.substr(1, 3), "PNG");
    // Both numbers are four bytes, high byte first, and 0x10 is 16. The length 8 must be given,
    // because a string made from the literal alone would end at its first zero byte.
    EXPECT_EQ(header.substr(16, 8), std::string("\0\0\0\x10\0\0\0\x10", 8));
  }
}

}  // namespace
}  // namespace resource_outline_test
