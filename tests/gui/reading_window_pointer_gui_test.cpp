// The reading window under a real pointer (AT-SPI's synthesized mouse on
// Xvfb): a click after a jump places the caret and selects nothing, a double
// click selects the word under it; in the contents pane a book's expander
// only opens the book (text and reference box stay), a chapter's row moves
// the text, stays selected and the reference box names the chapter's first
// verse shown.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "frontend/registry.h"
#include "gui/gui_helpers.h"
#include "gui/kjv_window_gui_fixture.h"
#include "layout/article/para_list.h"
#include "layout/display/fedit.h"
#include "platform/ui/menu_model.h"
#include "platform/ui/menu_validator.h"
#include "platform/ui/window.h"
#include "platform/view/gtk/gtk_host_view.h"
#include "reswindow/contents_outline_widget.h"
#include "reswindow/controller_fixture.h"
#include "reswindow/kjv_navigation_window.h"
#include "reswindow/resource_view.h"
#include "reswindow/resource_window_preferences.h"
#include "swordimport/sample_import.h"
#include "swordimport/sample_metadata.h"
#include "swordimport/sample_modules.h"
#include "text/lstring/lstring.h"

namespace {

using namespace std::chrono_literals;

struct ScreenPoint {
  int x = 0;
  int y = 0;
  std::string text() const { return std::to_string(x) + "," + std::to_string(y); }
};

// Where a point of the widget is on the screen.
ScreenPoint OnScreen(GtkWidget* widget, int x, int y) {
  GtkWidget* top = gtk_widget_get_toplevel(widget);
  int inTopX = 0;
  int inTopY = 0;
  gtk_widget_translate_coordinates(widget, top, x, y, &inTopX, &inTopY);
  int originX = 0;
  int originY = 0;
  gdk_window_get_origin(gtk_widget_get_window(top), &originX, &originY);
  return {originX + inTopX, originY + inTopY};
}

// The middle of the first `word` of the text shown, on the screen; found as
// the window's own word search finds it, then the selection is put back.
std::optional<ScreenPoint> WordOnScreen(platform::GtkHostView& view, CFEdit& edit, const std::u16string& word) {
  const std::int32_t start = edit.GetSelStart();
  const std::int32_t end = edit.GetSelEnd();
  if (!edit.SelectOccurrence(CLString(0, word.c_str()), 1, nullptr)) return std::nullopt;
  const std::int32_t from = edit.GetSelStart();
  const std::int32_t to = edit.GetSelEnd();
  edit.SetSelection(start, end, true);
  CParaList* body = edit.GetBodyList();
  std::int32_t height = 0;
  const CPoint left = body->PointFromPosition(edit.GetDC(), edit.GetTopPara(), from, &height, false);
  const CPoint right = body->PointFromPosition(edit.GetDC(), edit.GetTopPara(), to, &height, true);
  const CRect& text = edit.GetTextRect();
  const int x = (left.x + right.x) / 2 + text.left - edit.GetHOffset();
  const int y = left.y + height / 2 + text.top - edit.GetTopOffset();
  if (y < text.top || y >= text.bottom) return std::nullopt;
  return OnScreen(view.drawingArea(), x, y);
}

using vestamar::gui::FindById;

// The label of the first row whose label begins with `start`; empty when none.
std::string RowLabelStarting(GtkTreeView* tree, const std::string& start) {
  std::string found;
  struct Search {
    const std::string& start;
    std::string& found;
  } search{start, found};
  gtk_tree_model_foreach(
      gtk_tree_view_get_model(tree),
      [](GtkTreeModel* m, GtkTreePath*, GtkTreeIter* iter, gpointer data) -> gboolean {
        auto& s = *static_cast<Search*>(data);
        gchar* text = nullptr;
        gtk_tree_model_get(m, iter, 1, &text, -1);
        if (text != nullptr && std::string(text).starts_with(s.start)) s.found = text;
        g_free(text);
        return !s.found.empty();
      },
      &search);
  return found;
}

// The path of the shown row labelled `label`; null when none.
GtkTreePath* RowLabelled(GtkTreeView* tree, const std::string& label) {
  GtkTreeModel* model = gtk_tree_view_get_model(tree);
  GtkTreePath* found = nullptr;
  struct Search {
    const std::string& label;
    GtkTreePath** found;
  } search{label, &found};
  gtk_tree_model_foreach(
      model,
      [](GtkTreeModel* m, GtkTreePath* path, GtkTreeIter* iter, gpointer data) -> gboolean {
        auto& s = *static_cast<Search*>(data);
        gchar* text = nullptr;
        gtk_tree_model_get(m, iter, 1, &text, -1);
        const bool match = text != nullptr && s.label == text;
        g_free(text);
        if (match) *s.found = gtk_tree_path_copy(path);
        return match;
      },
      &search);
  return found;
}

// A point of a row on the screen: on its expander (left of the cell) or on
// its text.
std::optional<ScreenPoint> RowPoint(GtkTreeView* tree, const std::string& label, bool expander) {
  GtkTreePath* path = RowLabelled(tree, label);
  if (path == nullptr) return std::nullopt;
  GdkRectangle cell;
  gtk_tree_view_get_cell_area(tree, path, gtk_tree_view_get_column(tree, 0), &cell);
  gtk_tree_path_free(path);
  int x = 0;
  int y = 0;
  gtk_tree_view_convert_bin_window_to_widget_coords(tree, expander ? cell.x - 8 : cell.x + 12,
                                                    cell.y + cell.height / 2, &x, &y);
  return OnScreen(GTK_WIDGET(tree), x, y);
}

class ReadingWindowPointerGuiTest : public vestamar::gui::KjvWindowGuiTest {
 protected:
  bool Mouse(const std::vector<std::string>& steps) {
    std::vector<std::string> arguments{"mouse"};
    arguments.insert(arguments.end(), steps.begin(), steps.end());
    std::string output;
    const bool done = vestamar::gui::RunHelperProcess(arguments, output) && output == "done\n";
    toolkit_->loop().runFor(150ms);
    return done;
  }
  // Edit > Copy as the menu bar validates it while the window is in front.
  static bool CopyEnabled(reswindow::VResourceController& controller) {
    platform::ui::MenuEntry copy = platform::ui::MenuEntry::item("Copy", "Copy", "copy:", "c");
    return controller.menuTarget()->validateMenuEntry(copy);
  }
  std::string ReferenceBoxText(reswindow::VResourceController& controller) {
    GtkWidget* field = FindById(gtk_widget_get_toplevel(MappedTextView(controller)->drawingArea()), "passageText1");
    return field != nullptr && GTK_IS_ENTRY(field) ? gtk_entry_get_text(GTK_ENTRY(field)) : "-";
  }

  // Bible references are the window's active index, rendered by the
  // library's Bible data type.
  kjv_navigation_testing::BibleDataTypes dataTypes_;
  frontend::Registration<bridge::DataTypeManager> dataTypesRegistered_{dataTypes_};
};

TEST_F(ReadingWindowPointerGuiTest, AClickAfterAJumpPlacesTheCaretAndADoubleClickSelectsTheWord) {
  auto controller = OpenKjv(ServicesAt({100, 200, 520, 600}));
  platform::GtkHostView* view = MappedTextView(*controller);
  ASSERT_NE(view, nullptr);
  CFEdit* edit = controller->textView()->edit();
  ASSERT_NE(edit, nullptr);
  toolkit_->loop().runFor(100ms);
  ASSERT_TRUE(controller->goToReference("bible.64.3.16", "", "bible-verse"));
  view->updateNow();
  toolkit_->loop().runFor(100ms);
  const std::optional<ScreenPoint> condemn = WordOnScreen(*view, *edit, u"condemn");  // in 3:17
  const std::optional<ScreenPoint> loved = WordOnScreen(*view, *edit, u"loved");      // in 3:16
  ASSERT_TRUE(condemn && loved);

  // A plain click further down.
  ASSERT_TRUE(Mouse({condemn->text(), "b1c"}));
  EXPECT_FALSE(controller->textView()->hasSelection())
      << edit->GetSelStart() << ".." << edit->GetSelEnd() << ": \"" << controller->textView()->selectedText() << "\"";
  EXPECT_FALSE(CopyEnabled(*controller));

  ASSERT_TRUE(Mouse({loved->text(), "b1d"}));
  EXPECT_EQ(controller->textView()->selectedText(), "loved");
  EXPECT_TRUE(CopyEnabled(*controller));
  // The selection takes the theme's colour, not one of our own.
  GdkRGBA theme;
  ASSERT_TRUE(gtk_style_context_lookup_color(gtk_widget_get_style_context(view->drawingArea()),
                                             "theme_selected_bg_color", &theme));
  EXPECT_DOUBLE_EQ(view->selectionColor().red, theme.red);
  EXPECT_DOUBLE_EQ(view->selectionColor().green, theme.green);
  EXPECT_DOUBLE_EQ(view->selectionColor().blue, theme.blue);
  vestamar::gui::SaveWindow(view->drawingArea(), vestamar::gui::Artifacts() / "reading-window-double-click.png");

  // A new jump drops the word; the verse jumped to is what stays marked.
  ASSERT_TRUE(controller->goToReference("bible.64.3.17", "", "bible-verse"));
  toolkit_->loop().runFor(100ms);
  EXPECT_TRUE(controller->textView()->selectedText().starts_with("For God sent not his Son"))
      << controller->textView()->selectedText();

  controller->window()->performClose();
  toolkit_->loop().runFor(50ms);
}

TEST_F(ReadingWindowPointerGuiTest, TheContentsPaneOpensABookInPlaceAndAChapterRowMovesTheText) {
  reswindow::ResourceControllerServices services = ServicesAt({100, 300, 640, 420});
  services.makeContentsPane = reswindow::MakeToolkitContentsPane;
  fixture_->metadata =
      "<qel-resource><metadata><active-data-types><active-data-type name=\"bible\" default=\"yes\"/>"
      "</active-data-types></metadata></qel-resource>";
  auto controller = OpenKjv(services);
  controller->setupResource();
  controller->preferences()->performToggleTocSync();  // AutoSync on; the pane shows
  ASSERT_TRUE(controller->contentsShowing());
  platform::GtkHostView* view = ShowJohn316(*controller);
  ASSERT_NE(view, nullptr);
  view->updateNow();
  toolkit_->loop().runFor(200ms);
  const std::string before = ReferenceBoxText(*controller);
  EXPECT_EQ(before, "John 3:16");
  const std::optional<std::string> position = controller->getPosition();

  auto* tree = GTK_TREE_VIEW(FindById(gtk_widget_get_toplevel(view->drawingArea()), "tocView"));
  ASSERT_NE(tree, nullptr);
  const std::optional<ScreenPoint> romans = RowPoint(tree, "Romans", true);
  ASSERT_TRUE(romans);
  ASSERT_TRUE(Mouse({romans->text(), "b1c"}));
  EXPECT_EQ(controller->getPosition(), position);
  EXPECT_EQ(ReferenceBoxText(*controller), before);

  const std::optional<ScreenPoint> chapter = RowPoint(tree, "Rom 8", false);
  ASSERT_TRUE(chapter) << "Romans did not open";
  ASSERT_TRUE(Mouse({chapter->text(), "b1c"}));
  EXPECT_NE(controller->getPosition(), position);
  // The pane keeps the row of the place the text went to.
  std::string selected;
  ASSERT_TRUE(vestamar::gui::RunHelperProcess({"selected", std::to_string(getpid()), "tocView"}, selected));
  EXPECT_EQ(selected, "Rom 8\n");
  // The chapter's heading has no reference: the box names the first verse
  // below it (the excerpt's Romans 8 begins at verse 26).
  EXPECT_EQ(ReferenceBoxText(*controller), "Romans 8:26");
  vestamar::gui::SaveWindow(view->drawingArea(), vestamar::gui::Artifacts() / "reading-window-contents-romans.png");

  controller->window()->performClose();
  toolkit_->loop().runFor(50ms);
}

// A dictionary's entry picked in the pane stays the pane's row: the text
// moved there, and the pane, following the text, keeps that entry.
TEST_F(ReadingWindowPointerGuiTest, ADictionaryEntryPickedInThePaneStaysPicked) {
  using namespace vestamar::swordimport;
  const SampleModule& greek = *FindSampleModule("StrongsGreek");
  const std::filesystem::path file = fixture_->home.root() / "StrongsGreek.qelhvr";
  SampleImportOptions options;
  options.exportFile = std::filesystem::path(VESTAMAR_TEST_DATA_DIR) / "sword" / "strongs_greek_excerpt.imp";
  std::ostringstream log;
  ASSERT_EQ(ImportSample(greek, file, options, log), ImportOutcome::kImported) << log.str();
  fixture_->metadata = SampleMetadataXml(greek, "en");
  reswindow::ResourceControllerServices services = ServicesAt({100, 300, 640, 420});
  services.makeContentsPane = reswindow::MakeToolkitContentsPane;
  services.isBibleResource = [](const std::string&) { return false; };
  auto controller = std::make_shared<reswindow::VResourceController>(services);
  controller->setResourceType(4);
  controller->setResourceID(greek.resourceId);
  controller->loadUI();
  controller->showWindow();
  controller->setResourceFilePath(file.string());
  controller->setResourceTitle(greek.title);
  controller->setupResource();
  controller->preferences()->performToggleTocSync();  // AutoSync on; the pane shows
  platform::GtkHostView* view = MappedTextView(*controller);
  ASSERT_NE(view, nullptr);
  toolkit_->loop().runFor(200ms);

  auto* tree = GTK_TREE_VIEW(FindById(gtk_widget_get_toplevel(view->drawingArea()), "tocView"));
  ASSERT_NE(tree, nullptr);
  const std::string entry = RowLabelStarting(tree, "G0026");
  ASSERT_FALSE(entry.empty());
  const std::optional<ScreenPoint> row = RowPoint(tree, entry, false);
  ASSERT_TRUE(row);
  ASSERT_TRUE(Mouse({row->text(), "b1c"}));
  toolkit_->loop().runFor(300ms);
  GtkTreeModel* model = nullptr;
  GtkTreeIter picked;
  ASSERT_TRUE(gtk_tree_selection_get_selected(gtk_tree_view_get_selection(tree), &model, &picked));
  gchar* label = nullptr;
  gtk_tree_model_get(model, &picked, 1, &label, -1);
  EXPECT_STREQ(label, entry.c_str());
  g_free(label);

  controller->window()->performClose();
  toolkit_->loop().runFor(50ms);
}

}  // namespace
