// The recording backend's outline, table and sheet: rows read from their
// data sources, expansion and selection kept by item across reloads, tool
// tips only for cut-off cells, check boxes that select their row first, and
// sheets that block their window until they end with their code.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/fake/fake_control.h"
#include "platform/ui/fake/fake_outline_view.h"
#include "platform/ui/fake/fake_table_view.h"
#include "platform/ui/fake/fake_toolkit.h"
#include "platform/ui/fake/fake_window.h"
#include "platform/ui/sheet.h"

namespace outline_table_sheet_test {
namespace {

using namespace platform::ui;

// A two-level tree whose nodes are the items; labels can change between
// reloads, nodes can be dropped.
struct Node {
  std::string label;
  // Nodes sit behind unique_ptr so that their addresses stay the same when a vector grows or loses
  // a neighbour; the address is the item the outline knows a row by.
  std::vector<std::unique_ptr<Node>> children;
};

// Serves the tree to the outline and writes down what it is asked, so the tests can check the
// calls as well as the rows. A null item stands for the invisible root.
class TreeSource final : public OutlineDataSource {
 public:
  TreeSource() {
    for (const char* book : {"Genesis", "Exodus", "John"}) {
      auto node = std::make_unique<Node>(Node{book, {}});
      for (int chapter = 1; chapter <= 3; ++chapter)
        node->children.push_back(std::make_unique<Node>(Node{std::string(book) + " " + std::to_string(chapter), {}}));
      root.children.push_back(std::move(node));
    }
    // John 3 is the one chapter that gets children, which gives the tree its third level. With
    // John and John 3 open there are 3 + 3 + 2 = 8 rows.
    Node& john3 = *root.children[2]->children[2];
    for (const char* verse : {"John 3:16", "John 3:17"})
      john3.children.push_back(std::make_unique<Node>(Node{verse, {}}));
  }
  // The casts in both directions rest on items being the Node addresses handed out by child().
  // Methods that read a label through this need a non-null item; parentOf() takes care of null.
  static const Node* nodeOf(OutlineItem item) { return static_cast<const Node*>(item); }
  const Node& parentOf(OutlineItem item) const { return item == nullptr ? root : *nodeOf(item); }
  int numberOfChildren(OutlineItem item) override { return static_cast<int>(parentOf(item).children.size()); }
  // Expandability follows from the children present now, so a node that loses its last child stops
  // being expandable without any flag to update.
  bool isItemExpandable(OutlineItem item) override { return !parentOf(item).children.empty(); }
  // An index outside the children gives null instead of reading past the vector.
  OutlineItem child(int index, OutlineItem item) override {
    const Node& parent = parentOf(item);
    return index >= 0 && index < static_cast<int>(parent.children.size())
               ? parent.children[static_cast<std::size_t>(index)].get()
               : nullptr;
  }
  std::string objectValue(OutlineItem item) override { return nodeOf(item)->label; }
  CellFont cellFont() override { return font; }
  void selectionDidChange() override { ++selectionChanges; }
  bool isItemEditable(OutlineItem) override { return editable; }
  // Records "old label=new text" and leaves the label alone, so after a rename the node still
  // reads as before.
  void setObjectValue(OutlineItem item, const std::string& text) override {
    renamed.push_back(nodeOf(item)->label + "=" + text);
  }
  // The list is cleared first, so it holds the last drag alone. It is filled even when the drag is
  // then turned down through takesDrags.
  bool writeItems(const std::vector<OutlineItem>& items) override {
    dragged.clear();
    for (OutlineItem item : items) dragged.push_back(nodeOf(item)->label);
    return takesDrags;
  }
  // Drops onto a row are refused.
  bool validateDrop(const OutlineDrop& drop) override {
    // Recorded before the answer is given, so a refused drop still shows up here and an empty list
    // proves that the outline did not ask.
    proposed.push_back(drop);
    return drop.childIndex >= 0;
  }
  bool acceptDrop(const OutlineDrop& drop) override {
    accepted.push_back(drop);
    return true;
  }

  Node root;
  bool editable = false;
  std::vector<std::string> renamed;
  bool takesDrags = true;
  std::vector<std::string> dragged;
  std::vector<OutlineDrop> proposed;
  std::vector<OutlineDrop> accepted;
  CellFont font{"Lucida Grande", 10};
  int selectionChanges = 0;
};

// A window with the tree outline and a button to move the focus to. Members are destroyed in
// reverse order, so the window goes before the source it reads from and before the toolkit that
// made it.
struct OutlineWindow {
  OutlineWindow() {
    window = toolkit.makeWindow({"win", "Outline", {0, 0, 300, 400}});
    window->setContent(Layout::box("content", true, {Layout::outline("tocView"), Layout::button("other", "B")}));
    // The control can be looked up only once the content is set. The pointer is borrowed, not
    // owned by this struct.
    outline = fakeWindow().fakeControl("tocView").fakeOutline();
    outline->setDataSource(&source);
    outline->reloadData();
  }
  FakeWindow& fakeWindow() { return toolkit.window("win"); }
  // Counts in the data, not in shown rows: after the first book is erased from the source, book(0)
  // is Exodus.
  const Node* book(int i) { return source.root.children[static_cast<std::size_t>(i)].get(); }

  FakeToolkit toolkit;
  TreeSource source;
  std::unique_ptr<Window> window;
  FakeOutlineView* outline = nullptr;
};

TEST(FakeOutline, ReloadKeepsExpansionAndSelectionByItem) {
  OutlineWindow w;
  ASSERT_NE(w.outline, nullptr);
  EXPECT_EQ(w.window->control("tocView")->outlineView(), w.outline);
  EXPECT_EQ(w.outline->shownRows(), (std::vector<std::string>{"Genesis", "Exodus", "John"}));

  const Node* john = w.book(2);
  const Node* john3 = john->children[2].get();
  EXPECT_EQ(w.outline->rowForItem(john3), -1);  // under a collapsed parent
  w.outline->expandItem(john);
  // The books take rows 0 to 2 and John's chapters follow their parent, so John 3 is at 2 + 3 = 5,
  // one level down.
  ASSERT_EQ(w.outline->rowForItem(john3), 5);
  EXPECT_EQ(w.outline->levelForRow(5), 1);
  w.outline->selectRow(5);
  EXPECT_EQ(w.source.selectionChanges, 1);
  w.outline->selectRow(5);  // no change, no report
  EXPECT_EQ(w.source.selectionChanges, 1);

  // New labels, same items: the tree comes back as it was, unreported.
  w.source.root.children[2]->label = "Gospel of John";
  // Only the label changed and the node kept its address, which is why the expansion and the
  // selection can be matched again.
  w.outline->reloadData();
  EXPECT_EQ(w.outline->shownRows(),
            (std::vector<std::string>{"Genesis", "Exodus", "Gospel of John", "  John 1", "  John 2", "  John 3"}));
  EXPECT_TRUE(w.outline->isItemExpanded(john));
  EXPECT_EQ(w.outline->selectedRow(), 5);
  EXPECT_EQ(w.outline->itemAtRow(5), john3);
  EXPECT_EQ(w.source.selectionChanges, 1);
  EXPECT_EQ(w.outline->font().family, "Lucida Grande");

  // An item that goes away takes its selection with it, silently.
  w.source.root.children[2]->children.pop_back();
  // The removed chapter is destroyed by now, so john3 dangles from here on and must not be used
  // again in this test.
  w.outline->reloadData();
  EXPECT_EQ(w.outline->selectedRow(), -1);
  EXPECT_EQ(w.source.selectionChanges, 1);

  // Collapsing hides the children; -1 clears the selection and reports it.
  w.outline->selectRow(3);
  // The selected row 3 is John 1, which collapsing hides. The selection is dropped, not moved up
  // to John.
  w.outline->collapseItem(john);
  EXPECT_EQ(w.outline->numberOfRows(), 3);
  EXPECT_EQ(w.outline->selectedRow(), -1);
  w.outline->selectRow(0);
  // Taken after row 0 is selected, so that the difference below counts the clearing alone,
  // whatever the collapse reported.
  const int before = w.source.selectionChanges;
  w.outline->selectRow(-1);
  EXPECT_EQ(w.source.selectionChanges, before + 1);
  EXPECT_EQ(w.outline->itemAtRow(99), nullptr);
}

TEST(FakeOutline, OnlyShownRowsOpenAndRowsBelowCloseWithTheirParent) {
  OutlineWindow w;
  const Node* john = w.book(2);
  const Node* john3 = john->children[2].get();
  w.outline->expandItem(john3);  // hidden under John: stays closed
  EXPECT_FALSE(w.outline->isItemExpanded(john3));
  w.outline->expandItem(john);
  // The same call that did nothing above works now, because John is open and John 3 has a row.
  w.outline->expandItem(john3);
  EXPECT_EQ(w.outline->numberOfRows(), 8);
  // Row 6 is John 3:16: three books, then three chapters from row 3, then the first verse below
  // John 3 at row 5.
  EXPECT_EQ(w.outline->levelForRow(6), 2);
  w.outline->collapseItem(john);
  w.outline->expandItem(john);
  // Closing John also forgot that John 3 was open, so opening John again shows 3 + 3 = 6 rows and
  // no verses.
  EXPECT_FALSE(w.outline->isItemExpanded(john3));
  EXPECT_EQ(w.outline->numberOfRows(), 6);
}

TEST(FakeOutline, ToolTipsOnlyForCutOffCells) {
  // Text width + 10 against the column less the indentation of the level.
  struct Case {
    double text, column;
    int level;
    bool truncated;
  } cases[] = {{100, 200, 0, false}, {190, 200, 0, false}, {191, 200, 0, true},
               {170, 200, 1, false}, {175, 200, 1, true},  {0, 5, 0, true}};
  for (const Case& c : cases) {
    // With 16 of indentation a level, 190 + 10 just fits 200 and 191 + 10 does not. At level 1
    // only 184 are left: 170 + 10 fits, 175 + 10 does not. Even an empty text needs its 10, which
    // is more than a column of 5.
    EXPECT_EQ(CellIsTruncated(c.text, c.column, c.level, 16), c.truncated)
        << c.text << " " << c.column << " " << c.level;
  }

  OutlineWindow w;
  // Set here although the source starts with the same size, because the widths worked out below
  // depend on it.
  w.source.font.points = 10;  // 6 units a character
  w.outline->reloadData();
  w.outline->expandItem(w.book(0));
  w.outline->setColumnWidth(70);
  // "Genesis" is 42 wide: whole at level 0 (52 <= 70); "Genesis 1" at
  // level 1 is 54: 64 > 70 - 16.
  EXPECT_EQ(w.outline->toolTipForRow(0), "");
  EXPECT_EQ(w.outline->toolTipForRow(1), "Genesis 1");
  // A row that does not exist has an empty tip, just like a cell that fits.
  EXPECT_EQ(w.outline->toolTipForRow(42), "");
  w.outline->setColumnWidth(400);
  // The same cell needs 64 and now has 400 - 16 = 384, so widening the column takes the tip away
  // without a reload.
  EXPECT_EQ(w.outline->toolTipForRow(1), "");
}

TEST(FakeOutline, AClickFocusesTheOutlineUnlessItsWindowIsBlocked) {
  OutlineWindow w;
  int presses = 0;
  w.outline->onMouseDown = [&] { ++presses; };
  EXPECT_FALSE(w.outline->hasFocus());
  w.outline->click(1);
  EXPECT_TRUE(w.outline->hasFocus());
  EXPECT_EQ(presses, 1);
  EXPECT_EQ(w.outline->selectedRow(), 1);
  // Moves the focus to the button, to show that the outline gives it up when another control takes
  // it.
  w.window->control("other")->grabFocus();
  EXPECT_FALSE(w.outline->hasFocus());

  w.window->setBlocked(true);
  w.outline->click(2);
  // Blocking stops the expansion triangle as well as the click, so Genesis stays closed below.
  w.outline->toggle(0);
  EXPECT_EQ(presses, 1);
  EXPECT_EQ(w.outline->selectedRow(), 1);
  EXPECT_FALSE(w.outline->isItemExpanded(w.book(0)));
}

TEST(FakeOutline, DoubleAndRightClicksSelectTheirRowFirst) {
  OutlineWindow w;
  std::vector<std::string> heard;
  // Writes down the selected row at the moment of the call; that is what proves the row was
  // selected before the action ran, not after it.
  w.outline->onDoubleAction = [&](int row) {
    heard.push_back("double " + std::to_string(row) + " selected " + std::to_string(w.outline->selectedRow()));
  };
  w.outline->menuForRow = [&](int row) -> std::vector<MenuItem> {
    if (row == 0) return {};  // no menu on this row
    // The row is captured by value because the action runs when the item is chosen, long after
    // menuForRow has returned.
    return {{"open", "Open", [&heard, row] { heard.push_back("open " + std::to_string(row)); }},
            {"", "", nullptr, true, true},
            {"info", "About", [&heard] { heard.push_back("info"); }, false}};
  };
  w.outline->doubleClick(2);
  EXPECT_EQ(w.outline->rightClick(1), (std::vector<std::string>{"Open", "-", "About"}));
  EXPECT_EQ(w.outline->selectedRow(), 1);
  EXPECT_TRUE(w.outline->hasFocus());
  EXPECT_FALSE(w.outline->chooseMenuItem("info"));  // disabled
  // Opens the menu afresh, so the next choice does not depend on what the refused one did to the
  // menu.
  EXPECT_EQ(w.outline->rightClick(1).size(), 3u);
  EXPECT_TRUE(w.outline->chooseMenuItem("open"));
  EXPECT_FALSE(w.outline->chooseMenuItem("open"));  // the menu closed with the choice
  EXPECT_TRUE(w.outline->rightClick(0).empty());
  // Row 0 has no menu, yet the right click still selected it.
  EXPECT_EQ(w.outline->selectedRow(), 0);
  EXPECT_TRUE(w.outline->rightClick(42).empty());
  EXPECT_EQ(heard, (std::vector<std::string>{"double 2 selected 2", "open 1"}));

  w.window->setBlocked(true);
  w.outline->doubleClick(1);
  EXPECT_TRUE(w.outline->rightClick(1).empty());
  EXPECT_EQ(heard.size(), 2u);
}

// Two parallel vectors hold the rows. The row count comes from the titles alone, so both must be
// resized together or reading a check box would run past the end.
class ChecklistSource final : public TableDataSource {
 public:
  int numberOfRows() override { return static_cast<int>(titles.size()); }
  TableCell objectValue(const std::string& column, int row) override {
    const auto at = static_cast<std::size_t>(row);
    // The last field says whether the box can be clicked. With lockedRow at -1 no row matches and
    // all boxes are enabled.
    if (column == "check") return {"", on[at] ? 1 : 0, row != lockedRow};
    if (column == "title") return {titles[at], 0, true};
    return {};
  }
  std::vector<std::string> titles{"Text", "Lemma", "Morph"};
  std::vector<bool> on{true, false, true};
  int lockedRow = -1;
};

// Genesis, Exodus, John open (John 1, John 2, John 3 open: 3:16, 3:17).
TEST(FakeOutline, ADropAtARowNamesItsParentAndPlace) {
  OutlineWindow w;
  w.outline->toggle(2);
  // Row 5 is John 3 only because John was opened on the line before, so the two calls cannot
  // change places.
  w.outline->toggle(5);
  const Node* john = w.book(2);
  const Node* john3 = john->children[2].get();
  struct Case {
    int row;
    DropPosition position;
    OutlineDrop drop;
  };
  const Case cases[] = {
      {1, DropPosition::kBefore, {nullptr, 1}},
      {1, DropPosition::kAfter, {nullptr, 2}},
      {1, DropPosition::kOnto, {w.book(1), -1}},
      {2, DropPosition::kAfter, {john, 0}},  // after an open row: first inside it
      {4, DropPosition::kBefore, {john, 1}},
      {5, DropPosition::kAfter, {john3, 0}},
      {7, DropPosition::kAfter, {john3, 2}},
      {-1, DropPosition::kAfter, {nullptr, -1}},  // below the rows: onto nothing
      {99, DropPosition::kBefore, {nullptr, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    // A drop is a parent and a place among its children, with null for the top level. Before row
    // 4, John 2, is place 1 in John; after row 7, the verse at place 1, is place 2 in John 3. Onto
    // a row gives that row as the parent and -1 as the place.
    EXPECT_EQ(DropAtRow(*w.outline, w.source, c.row, c.position), c.drop);
  }
}

TEST(FakeOutline, ControlClicksAddAndTakeRowsOnlyWhereSeveralMayBeSelected) {
  OutlineWindow w;
  w.outline->click(0);
  w.outline->controlClick(1);
  EXPECT_EQ(w.outline->selectedRows(), std::vector<int>{1}) << "one row alone by default";
  w.outline->setAllowsMultipleSelection(true);
  w.outline->toggle(2);  // John 1, 2, 3 at rows 3 to 5
  // Starts the count anew, so the 3 expected below is one report for each of the three control
  // clicks.
  w.source.selectionChanges = 0;
  w.outline->controlClick(4);
  w.outline->controlClick(0);
  EXPECT_EQ(w.outline->selectedRows(), (std::vector<int>{0, 1, 4}));
  EXPECT_EQ(w.outline->selectedRow(), 0);
  w.outline->controlClick(1);
  EXPECT_EQ(w.outline->selectedRows(), (std::vector<int>{0, 4}));
  EXPECT_EQ(w.source.selectionChanges, 3);
  // Rows outside the outline are left out; the same rows again report
  // nothing.
  w.outline->selectRows({5, 3, 3, 99});
  // The list before it comes down to rows 3 and 5, since the duplicate and row 99 fall away. This
  // is the same selection, so the count rises only from 3 to 4.
  w.outline->selectRows({3, 5});
  EXPECT_EQ(w.outline->selectedRows(), (std::vector<int>{3, 5}));
  EXPECT_EQ(w.source.selectionChanges, 4);
  // Kept by item across a reload that moves them; hidden ones leave.
  w.source.root.children.erase(w.source.root.children.begin());
  // Genesis is gone, so every row moves up by one and the selected chapters at 3 and 5 are found
  // again at 2 and 4.
  w.outline->reloadData();
  EXPECT_EQ(w.outline->selectedRows(), (std::vector<int>{2, 4}));
  w.outline->selectRows({0, 2});
  // Row 1 is John now. Closing it hides John 1 at row 2, which leaves the selection while Exodus
  // at row 0 stays.
  w.outline->toggle(1);
  EXPECT_EQ(w.outline->selectedRows(), std::vector<int>{0});
  // A plain click takes the row alone again.
  w.outline->controlClick(1);
  w.outline->click(1);
  EXPECT_EQ(w.outline->selectedRows(), std::vector<int>{1});
}

TEST(FakeOutline, RenamingInPlaceHandsTheTextToTheDataSourceOnReturnOnly) {
  OutlineWindow w;
  EXPECT_FALSE(w.outline->rename(1, "Exit")) << "not editable";
  EXPECT_FALSE(w.outline->editRow(1));
  w.source.editable = true;
  // The focus is put elsewhere first, so that finding it on the outline afterwards shows that
  // editing brought it there.
  w.fakeWindow().setFocusedControl("other");
  EXPECT_TRUE(w.outline->rename(1, "Exit"));
  // The call still returns true because the edit did open; only the text is thrown away, so
  // nothing is added to renamed.
  EXPECT_TRUE(w.outline->rename(2, "Gospel", false));  // Escape
  EXPECT_EQ(w.source.renamed, std::vector<std::string>{"Exodus=Exit"});
  EXPECT_TRUE(w.outline->hasFocus());
  EXPECT_EQ(w.outline->selectedRow(), 2);
  // An edit left open ends when its row is read again.
  ASSERT_TRUE(w.outline->editRow(0));
  EXPECT_TRUE(w.outline->isEditing());
  EXPECT_EQ(w.outline->editorText(), "Genesis");
  w.outline->reloadData();
  EXPECT_FALSE(w.outline->isEditing());
  // The reload ended the open edit without handing its text over, so the earlier rename is still
  // the only one.
  EXPECT_EQ(w.source.renamed.size(), 1u);
}

TEST(FakeOutline, ADragTakesTheSelectedRowsAndAsksTheDataSourceWhereTheyLand) {
  OutlineWindow w;
  w.outline->setAllowsMultipleSelection(true);
  EXPECT_FALSE(w.outline->drag(1, 0, DropPosition::kBefore)) << "no drag type: no drags";
  EXPECT_TRUE(w.source.dragged.empty());
  w.outline->setDragType("TestRows");
  // An unselected row is dragged alone, selected first.
  w.outline->click(0);
  // Dropping onto a row proposes -1 as the place, which validateDrop refuses. The source was asked
  // for the items all the same, so dragged is filled while accepted stays empty.
  EXPECT_FALSE(w.outline->drag(1, 0, DropPosition::kOnto));
  EXPECT_EQ(w.outline->selectedRows(), std::vector<int>{1});
  EXPECT_EQ(w.source.dragged, std::vector<std::string>{"Exodus"});
  EXPECT_TRUE(w.source.accepted.empty());
  // A selected row takes the others with it.
  w.outline->controlClick(2);
  EXPECT_TRUE(w.outline->drag(2, 0, DropPosition::kBefore));
  EXPECT_EQ(w.source.dragged, (std::vector<std::string>{"Exodus", "John"}));
  EXPECT_EQ(w.source.accepted, (std::vector<OutlineDrop>{OutlineDrop{nullptr, 0}}));
  // A refused drag asks nothing more.
  w.source.takesDrags = false;
  // The earlier drags left their proposals here; without clearing them the emptiness checks below
  // would say nothing about the new drag.
  w.source.proposed.clear();
  EXPECT_FALSE(w.outline->drag(0, 2, DropPosition::kAfter));
  EXPECT_TRUE(w.source.proposed.empty());
  // Nothing while the window is blocked.
  w.source.takesDrags = true;
  w.fakeWindow().setBlocked(true);
  EXPECT_FALSE(w.outline->drag(0, 2, DropPosition::kAfter));
  EXPECT_TRUE(w.source.proposed.empty());
}

TEST(FakeTable, RowsCheckBoxesAndTheSelection) {
  FakeToolkit toolkit;
  auto window = toolkit.makeWindow({"win", "Table", {0, 0, 300, 200}});
  window->setContent(Layout::table("lines", {{"check", "Show", true}, {"title", "Line", false}}));
  FakeTableView* table = toolkit.window("win").fakeControl("lines").fakeTable();
  ASSERT_NE(table, nullptr);
  ChecklistSource source;
  table->setDataSource(&source);
  table->reloadData();
  EXPECT_EQ(table->shownRows(), (std::vector<std::string>{"[x] Text", "[ ] Lemma", "[x] Morph"}));

  std::vector<std::string> seen;
  table->onSelectionChanged = [&] { seen.push_back("selected " + std::to_string(table->selectedRow())); };
  // The table does not flip the box by itself. The handler changes the source and reloads, and
  // that is how the new state reaches the cell.
  table->onCheckBoxClicked = [&](const std::string& column, int row) {
    seen.push_back(column + " " + std::to_string(row));
    source.on[static_cast<std::size_t>(row)] = !source.on[static_cast<std::size_t>(row)];
    table->reloadData();
  };
  // A check box's click selects its row first.
  table->clickCheckBox("check", 1);
  EXPECT_EQ(seen, (std::vector<std::string>{"selected 1", "check 1"}));
  // Lemma started at 0; the handler's flip and reload made it 1.
  EXPECT_EQ(table->cell("check", 1).state, 1);
  EXPECT_EQ(table->cell("title", 1).text, "Lemma");

  // A disabled check box takes no click; the selection survives a reload
  // while its row exists.
  source.lockedRow = 2;
  // The lock is a change in the source, so the table is reloaded to take it in before the click.
  table->reloadData();
  seen.clear();
  table->clickCheckBox("check", 2);
  EXPECT_TRUE(seen.empty());
  // The click on the locked box did not even select its row: row 1 is still selected from before.
  EXPECT_EQ(table->selectedRow(), 1);
  source.titles.resize(1);
  source.on.resize(1);
  table->reloadData();
  // Only row 0 is left, so the selected row 1 no longer exists. The selection is cleared without a
  // call to onSelectionChanged.
  EXPECT_EQ(table->selectedRow(), -1);
  EXPECT_TRUE(seen.empty());
}

TEST(FakeSheet, BlocksItsWindowUntilItEndsWithItsCode) {
  FakeToolkit toolkit;
  auto parent = toolkit.makeWindow({"doc", "Document", {100, 100, 600, 400}});
  parent->setContent(Layout::box("content", true, {Layout::button("press", "Press"), Layout::list("rows")}));
  int presses = 0;
  parent->control("press")->onClick = [&] { ++presses; };
  std::vector<int> mouseDowns;
  parent->onMouseDown = [&](platform::ViewPoint) { mouseDowns.push_back(1); };

  Sheet sheet(toolkit, {"sheet", "Lines", {0, 0, 300, 200}});
  sheet.window().setContent(Layout::button("ok", "OK"));
  sheet.window().control("ok")->onClick = [&] { sheet.end(kModalStopped); };
  std::vector<int> codes;
  sheet.onEnded = [&](int code) { codes.push_back(code); };

  EXPECT_EQ(toolkit.window("sheet").style(), WindowStyle::kSheet);
  // The expected frame follows from the parent's: x is 100 + (600 - 300) / 2 = 250, and y is 100 +
  // 400 - 200 = 300, as y grows upwards and the top edges meet.
  sheet.begin(*parent);
  ASSERT_TRUE(sheet.isShown());
  // At the top of its window, centred, above it and key.
  EXPECT_EQ(sheet.window().frame(), (platform::ViewRect{250, 300, 300, 200}));
  EXPECT_EQ(sheet.window().parent(), parent.get());
  EXPECT_TRUE(sheet.window().isKey());
  EXPECT_TRUE(parent->isBlocked());
  sheet.begin(*parent);  // once only

  // The blocked window takes no clicks; the sheet does.
  toolkit.window("doc").fakeControl("press").click({1, 1});
  toolkit.window("doc").userMouseDown({5, 5});
  toolkit.window("doc").fakeControl("rows").clickRow(0);
  EXPECT_EQ(presses, 0);
  EXPECT_TRUE(mouseDowns.empty());
  // Its handler calls sheet.end(), so the sheet is ended from inside a click on its own button.
  toolkit.window("sheet").fakeControl("ok").click({1, 1});
  EXPECT_EQ(codes, (std::vector<int>{kModalStopped}));
  EXPECT_FALSE(sheet.isShown());
  EXPECT_FALSE(sheet.window().isVisible());
  EXPECT_FALSE(parent->isBlocked());
  EXPECT_TRUE(parent->isKey());
  toolkit.window("doc").fakeControl("press").click({1, 1});
  EXPECT_EQ(presses, 1);
  sheet.end(kModalStopped);  // not shown: nothing
  EXPECT_EQ(codes.size(), 1u);

  // The window manager's close is a cancel; the sheet can show again.
  sheet.begin(*parent);
  sheet.window().performClose();
  EXPECT_EQ(codes, (std::vector<int>{kModalStopped, kModalAborted}));
  // Closing only hid the sheet and reported kModalAborted. Its window is still there, which is
  // what lets a sheet be shown again.
  EXPECT_FALSE(sheet.window().isClosed());
  EXPECT_FALSE(parent->isBlocked());

  // A sheet that goes while shown gives its window back.
  {
    // Leaves the scope without end() being called, so unblocking the parent is left to the
    // destructor.
    Sheet passing(toolkit, {"passing", "Passing", {0, 0, 100, 100}});
    passing.begin(*parent);
    EXPECT_TRUE(parent->isBlocked());
  }
  EXPECT_FALSE(parent->isBlocked());
}

}  // namespace
}  // namespace outline_table_sheet_test
