// The contents outline and the interlinear sheet on GTK under a real X
// server: the KJV excerpt's window with its contents pane, found by a
// screen reader by the outline's accessible id, the selected row read after
// a jump; the outline's store keeping expansion and selection across
// reloads; the cell font resolved through fontconfig; a sheet that blocks
// its window's input. Screenshots are kept for review.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "gui/gui_helpers.h"
#include "gui/kjv_window_gui_fixture.h"
#include "platform/ui/gtk/gtk_toolkit.h"
#include "platform/ui/gtk/gtk_widgets.h"
#include "platform/ui/sheet.h"
#include "platform/view/gtk/gtk_host_view.h"
#include "reswindow/contents_outline_widget.h"
#include "reswindow/controller_fixture.h"
#include "reswindow/resource_window_preferences.h"

namespace resource_contents_gui_test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using platform::ui::Layout;

using vestamar::gui::FindById;

using ResourceContentsGuiTest = vestamar::gui::KjvWindowGuiTest;

TEST_F(ResourceContentsGuiTest, KjvWindowShowsTheChapterOfAJumpToAScreenReader) {
  reswindow::ResourceControllerServices services = ServicesAt({100, 300, 640, 420});
  // Must be set before OpenKjv, which receives the services; it puts the real toolkit outline in
  // the window.
  services.makeContentsPane = reswindow::MakeToolkitContentsPane;
  auto controller = OpenKjv(services);
  controller->setupResource();
  ASSERT_TRUE(controller->isOpen());
  controller->preferences()->performToggleTocSync();  // AutoSync on; the pane shows
  ASSERT_TRUE(controller->contentsShowing());

  platform::ui::Control* toc = controller->window()->control(reswindow::VResourceController::kTocViewId);
  ASSERT_NE(toc, nullptr);
  // A control has an outline view only if it is an outline, so this also proves the kind of
  // control behind the id.
  ASSERT_NE(toc->outlineView(), nullptr);
  platform::GtkHostView* view = ShowJohn316(*controller);
  ASSERT_NE(view, nullptr);
  // Draws the jump's result at once; the loop then gets time to bring the selection and its
  // accessible state up to date before another process reads them.
  view->updateNow();
  toolkit_->loop().runFor(200ms);
  platform::ui::OutlineView& outline = *toc->outlineView();
  // No selection is reported as -1. Levels count from 0 at the books, so level 1 means a chapter
  // is selected and not the book John.
  ASSERT_GE(outline.selectedRow(), 0);
  EXPECT_EQ(outline.levelForRow(outline.selectedRow()), 1);

  std::string role;
  // Reads through a separate process, as a screen reader would. The raw output keeps its line end,
  // hence the "\n" in the expected texts.
  ASSERT_TRUE(vestamar::gui::RunHelperProcess({"find", std::to_string(getpid()), "tocView"}, role));
  EXPECT_EQ(role, "tree table\n");
  std::string selected;
  ASSERT_TRUE(vestamar::gui::RunHelperProcess({"selected", std::to_string(getpid()), "tocView"}, selected));
  EXPECT_EQ(selected, "John 3\n");
  // Its labels read left to right.
  GtkWidget* tree = FindById(gtk_widget_get_toplevel(view->drawingArea()), "tocView");
  ASSERT_NE(tree, nullptr);
  EXPECT_EQ(gtk_widget_get_direction(tree), GTK_TEXT_DIR_LTR);
  vestamar::gui::SaveWindow(view->drawingArea(), vestamar::gui::Artifacts() / "contents-outline-john3.png");

  // The outline with the keyboard, then a move of the window: the text
  // takes the keyboard back.
  toc->grabFocus();
  // Proves that the outline really had the keyboard; otherwise its absence after the jump would
  // show nothing.
  ASSERT_TRUE(outline.hasFocus());
  ASSERT_TRUE(controller->goToReference("bible.2.20.1", "", "bible-verse"));
  toolkit_->loop().runFor(50ms);
  EXPECT_FALSE(outline.hasFocus());
  // Asks for the focus widget within its own toplevel, which does not depend on the window being
  // the active one on the X server.
  EXPECT_TRUE(gtk_widget_is_focus(view->drawingArea()));

  controller->window()->performClose();
  toolkit_->loop().runFor(50ms);
}

// A two-level tree: three books of three chapters.
class Books final : public platform::ui::OutlineDataSource {
 public:
  // Books take labels 0 to 2 and chapters 3 to 11, at 3 + book * 3 + chapter counted from zero.
  // Chapter 2:2 is book 1, chapter 1, so 3 + 3 + 1 = 7.
  Books() {
    for (int book = 0; book < 3; ++book) {
      labels[book] = "Book " + std::to_string(book + 1);
      for (int chapter = 0; chapter < 3; ++chapter)
        labels[3 + book * 3 + chapter] = "A rather long chapter title " + std::to_string(book + 1) + ":" +
                                         std::to_string(chapter + 1);
    }
  }
  // An item is the address of an entry in ids, and its distance from the start is its index. It
  // must never be given null or a pointer from elsewhere.
  static int indexOf(platform::ui::OutlineItem item) { return static_cast<int>(static_cast<const int*>(item) - ids); }
  // Null stands for the root above the books. It is tested first, since indexOf has no meaning for
  // it. The root and each book have three children, a chapter none.
  int numberOfChildren(platform::ui::OutlineItem item) override { return item == nullptr || indexOf(item) < 3 ? 3 : 0; }
  bool isItemExpandable(platform::ui::OutlineItem item) override { return indexOf(item) < 3; }
  // Uses the same numbering as the labels: child 1 of the second book is &ids[3 + 1 * 3 + 1], that
  // is &ids[7].
  platform::ui::OutlineItem child(int index, platform::ui::OutlineItem item) override {
    return item == nullptr ? &ids[index] : &ids[3 + indexOf(item) * 3 + index];
  }
  std::string objectValue(platform::ui::OutlineItem item) override { return labels[indexOf(item)]; }
  platform::ui::CellFont cellFont() override { return {"Lucida Grande", 12}; }
  // Counts the reports so that the test can tell one caused by a selection from one wrongly caused
  // by a reload.
  void selectionDidChange() override { ++changes; }

  // Only the addresses count as identities; the values are never read. Being static, they stay the
  // same whatever happens to a Books object or its labels.
  static const int ids[12];
  std::string labels[12];
  int changes = 0;
};
const int Books::ids[12] = {};

TEST_F(ResourceContentsGuiTest, OutlineStoreKeepsExpansionAndSelectionAcrossReloads) {
  auto window = toolkit_->makeWindow({"outlineWindow", "Outline", {100, 300, 220, 300}});
  window->setContent(Layout::box("content", true, {Layout::outline("books")}));
  platform::ui::OutlineView& outline = *window->control("books")->outlineView();
  Books books;
  outline.setDataSource(&books);
  outline.reloadData();
  window->makeKeyAndOrderFront();
  ASSERT_TRUE(RunUntil([&] { return window->isVisible(); }));
  toolkit_->loop().runFor(100ms);

  // Everything starts collapsed, so only the three books have rows, and a chapter inside a closed
  // book is reported at row -1.
  EXPECT_EQ(outline.numberOfRows(), 3);
  const platform::ui::OutlineItem book2 = &Books::ids[1];
  const platform::ui::OutlineItem chapter22 = &Books::ids[3 + 3 + 1];
  EXPECT_EQ(outline.rowForItem(chapter22), -1);
  outline.expandItem(book2);
  // The rows are now Book 1, Book 2, 2:1, 2:2, 2:3, Book 3. Chapter 2:2 is therefore row 3 of six.
  ASSERT_EQ(outline.rowForItem(chapter22), 3);
  EXPECT_EQ(outline.numberOfRows(), 6);
  outline.selectRow(3);
  EXPECT_EQ(books.changes, 1);

  // Changes a label but no item address. Expansion and selection must survive the reload because
  // they follow the item, not its text or a rebuilt row.
  books.labels[1] = "Second book";
  outline.reloadData();
  EXPECT_TRUE(outline.isItemExpanded(book2));
  EXPECT_EQ(outline.selectedRow(), 3);
  EXPECT_EQ(outline.itemAtRow(3), chapter22);
  EXPECT_EQ(books.changes, 1);  // a reload reports nothing
  EXPECT_EQ(outline.levelForRow(3), 1);

  // The long chapter titles are cut off in this narrow column; the books
  // are not.
  toolkit_->loop().runFor(100ms);
  EXPECT_EQ(outline.toolTipForRow(0), "");
  EXPECT_EQ(outline.toolTipForRow(3), "A rather long chapter title 2:2");

  outline.collapseItem(book2);
  // The selected chapter loses its row with the collapse. The selection is dropped and does not
  // move up to the book.
  EXPECT_EQ(outline.selectedRow(), -1);
  EXPECT_FALSE(outline.isItemExpanded(book2));
  window->close();
  toolkit_->loop().runFor(50ms);
}

TEST_F(ResourceContentsGuiTest, CellFontIsTheSystemSansWhereTheFamilyIsMissing) {
  // The tests' fonts: DejaVu Sans is the sans font, Liberation Serif is
  // installed.
  const std::string sans = platform::ui::gtkSystemFamily("sans-serif");
  // Pins the test machine's own sans font first, so the comparisons below rest on a known name.
  EXPECT_EQ(sans, "DejaVu Sans");
  // A family that is not installed must come back as the sans font, and not as some other near
  // match of fontconfig's.
  EXPECT_EQ(platform::ui::gtkSystemFamily("Lucida Grande"), sans);
  EXPECT_EQ(platform::ui::gtkSystemFamily("No Such Family Here"), sans);
  // The counterpart: an installed family keeps its name, so the function does not simply answer
  // sans every time.
  EXPECT_EQ(platform::ui::gtkSystemFamily("Liberation Serif"), "Liberation Serif");
}

TEST_F(ResourceContentsGuiTest, SheetBlocksItsWindowUntilItEnds) {
  auto parent = toolkit_->makeWindow({"sheetParent", "Parent", {100, 300, 400, 300}});
  parent->setContent(Layout::box("content", true, {Layout::button("press", "Press me")}));
  int presses = 0;
  // Counts at the window, so a press counts when the window's input handling lets it through,
  // whatever the button does with it.
  parent->onMouseDown = [&](platform::ViewPoint) { ++presses; };
  parent->makeKeyAndOrderFront();
  platform::ui::Sheet sheet(*toolkit_, {"lineSheet", "Lines", {0, 0, 200, 100}});
  sheet.window().setContent(Layout::button("ok", "OK"));
  int sheetPresses = 0;
  sheet.window().onMouseDown = [&](platform::ViewPoint) { ++sheetPresses; };
  std::vector<int> codes;
  // Collects the codes in a list, so a second end report would show as well as a wrong code.
  sheet.onEnded = [&](int code) { codes.push_back(code); };
  ASSERT_TRUE(RunUntil([&] { return parent->isVisible(); }));
  toolkit_->loop().runFor(100ms);

  // A press on a window's button, through GDK's queue as the X server's
  // would come.
  auto press = [&](platform::ui::Window& window, const char* id) {
    GtkWidget* button = nullptr;
    GtkWidget* top = nullptr;
    // The caller owns the returned list but not the windows in it, so g_list_free below releases
    // the list alone and `top` stays a borrowed pointer.
    GList* tops = gtk_window_list_toplevels();
    for (GList* at = tops; at != nullptr && button == nullptr; at = at->next) {
      AtkObject* accessible = gtk_widget_get_accessible(GTK_WIDGET(at->data));
      const char* name = accessible != nullptr ? atk_object_get_accessible_id(accessible) : nullptr;
      if (name != nullptr && window.identifier() == name) {
        top = GTK_WIDGET(at->data);
        button = FindById(top, id);
      }
    }
    g_list_free(tops);
    // A failed ASSERT leaves only this lambda; the test itself goes on, and the press counts then
    // differ.
    ASSERT_NE(button, nullptr) << id;
    // Until it is mapped a button may have no settled position, and the coordinates below would be
    // wrong.
    ASSERT_TRUE(RunUntil([&] { return gtk_widget_get_mapped(button) != FALSE; }));
    int x = 0;
    int y = 0;
    // Takes a point 4 pixels inside the button's corner and converts it to the toplevel's
    // coordinates, because the event is addressed to the toplevel's GdkWindow.
    gtk_widget_translate_coordinates(button, top, 4, 4, &x, &y);
    GdkWindow* target = gtk_widget_get_window(top);
    GdkDisplay* display = gdk_window_get_display(target);
    // The release completes the click, so no button is left held down for the next press.
    for (GdkEventType type : {GDK_BUTTON_PRESS, GDK_BUTTON_RELEASE}) {
      GdkEvent* event = gdk_event_new(type);
      // gdk_event_free drops a reference to the event's window, so the event must be given one of
      // its own.
      event->button.window = GDK_WINDOW(g_object_ref(target));
      event->button.x = x;
      event->button.y = y;
      event->button.button = 1;
      event->button.time = GDK_CURRENT_TIME;
      gdk_event_set_device(event, gdk_seat_get_pointer(gdk_display_get_default_seat(display)));
      // GDK queues a copy, so the original is freed here, and nothing is delivered until the loop
      // runs below.
      gdk_display_put_event(display, event);
      gdk_event_free(event);
    }
    toolkit_->loop().runFor(100ms);
  };
  // Shows that a made-up press arrives at all; without it, the unchanged count under the sheet
  // would prove nothing.
  press(*parent, "press");
  ASSERT_EQ(presses, 1);

  sheet.begin(*parent);
  ASSERT_TRUE(RunUntil([&] { return sheet.window().isVisible(); }));
  toolkit_->loop().runFor(100ms);
  EXPECT_TRUE(parent->isBlocked());
  press(*parent, "press");
  EXPECT_EQ(presses, 1);
  // The block covers the parent only: the sheet's own window still takes input.
  press(sheet.window(), "ok");
  EXPECT_EQ(sheetPresses, 1);
  sheet.end(platform::ui::kModalStopped);
  // Read without turning the loop: end reports its code once, unblocks the parent and hides the
  // sheet before it returns.
  EXPECT_EQ(codes, (std::vector<int>{platform::ui::kModalStopped}));
  EXPECT_FALSE(parent->isBlocked());
  EXPECT_FALSE(sheet.window().isVisible());
  press(*parent, "press");
  EXPECT_EQ(presses, 2);
  parent->close();
  toolkit_->loop().runFor(50ms);
}

}  // namespace
}  // namespace resource_contents_gui_test
