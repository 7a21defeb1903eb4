// The Organize Favorites dialog on GTK under a real X server, acted on as a
// user does through AT-SPI's synthesized mouse and keyboard: a favourite
// dragged onto a folder, the folder opened with "+", the favourite renamed
// in place (Return opens its text, the new title typed, Return keeps it
// and leaves the keyboard with the outline), then Undo twice takes back
// the title and the move, and Finished writes the file. Two rows selected
// with Control held are deleted together. A screenshot is kept for review.
#include <unistd.h>

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "gui/gtk_toolkit_fixture.h"
#include "gui/gui_helpers.h"
#include "platform/ui/menu_model.h"
#include "platform/ui/window.h"
#include "shell/favourites/favourite_controller.h"
#include "shell/favourites/organize_favourites_dialog.h"
#include "shell/menus/main_menu_model.h"
#include "support/temp_home.h"

namespace organize_favourites_gui_test {
namespace {

using namespace std::chrono_literals;
using shell::FavouriteEntry;

std::string shape(const shell::FavouriteList& list, int depth = 0) {
  std::string out;
  for (const shell::FavouriteRef& entry : list) {
    out += std::string(static_cast<std::size_t>(depth) * 2, ' ') + entry->title + "\n";
    if (entry->items) out += shape(*entry->items, depth + 1);
  }
  return out;
}

class OrganizeFavouritesGuiTest : public vestamar::gui::GtkToolkitTest {
 protected:
  void SetUp() override {
    GtkToolkitTest::SetUp();
    if (HasFatalFailure()) return;
    home_.setVariable("VESTAMAR_USER_DATA", (home_.root() / "data").string());
    shell::buildMainMenuModel(model_, {});
    favourites_ = std::make_unique<shell::VFavouriteController>(model_, [](const std::string&) {});
    favourites_->tree().root() = {
        FavouriteEntry::folder("Gospels", {FavouriteEntry::favourite("John 1:1", "jump|j11")}),
        FavouriteEntry::folder("Psalms"), FavouriteEntry::favourite("Romans 8:28", "jump|r828"),
        FavouriteEntry::favourite("Acts 2:1", "jump|a21")};
    dialog_ = std::make_unique<shell::OrganizeFavouritesDialog>(*toolkit_, *favourites_);
  }
  void TearDown() override {
    dialog_.reset();
    favourites_.reset();
  }
  // Runs the dialog; the steps run inside its modal run and end it.
  void run(std::function<void()> steps) {
    toolkit_->loop().after(300ms, std::move(steps));
    ASSERT_TRUE(dialog_->openOrganizeFavoritesDialog());
  }
  std::string ask(const std::vector<std::string>& request) {
    std::vector<std::string> full = request;
    if (full.size() >= 2 && full[1] == "PID") full[1] = std::to_string(getpid());
    return vestamar::gui::AskHelper(full);
  }
  std::string cells() { return ask({"cells-in", "PID", "Organize Favorites", "organizeOutline"}); }
  bool waitCells(const std::string& expected) {
    return RunUntil([&] { return cells() == expected; });
  }
  // A screen point "x,y" moved `down` points lower.
  static std::string moved(const std::string& point, int down) {
    int x = 0, y = 0;
    std::sscanf(point.c_str(), "%d,%d", &x, &y);
    return std::to_string(x) + "," + std::to_string(y + down);
  }
  // The middle of a row's cell on the screen, `down` points lower.
  std::string middle(int row, int down = 0) {
    const std::string box = ask({"cell-box", "PID", "Organize Favorites", "organizeOutline", std::to_string(row)});
    int x = 0, y = 0, width = 0, height = 0;
    EXPECT_EQ(std::sscanf(box.c_str(), "%d,%d %dx%d", &x, &y, &width, &height), 4) << box;
    return std::to_string(x + width / 2) + "," + std::to_string(y + height / 2 + down);
  }
  std::string state(const char* id) { return ask({"state", "PID", "Organize Favorites", id}); }
  std::string file() {
    std::string text;
    if (GError* error = nullptr; true) {
      gchar* contents = nullptr;
      if (g_file_get_contents((home_.root() / "data/Favorites/Favorites.xml").c_str(), &contents, nullptr, &error))
        text = contents;
      g_free(contents);
      g_clear_error(&error);
    }
    return text;
  }

  vestamar::test::TempHome home_;
  platform::ui::MenuModel model_;
  std::unique_ptr<shell::VFavouriteController> favourites_;
  std::unique_ptr<shell::OrganizeFavouritesDialog> dialog_;
};

TEST_F(OrganizeFavouritesGuiTest, AFavouriteDraggedOntoAFolderRenamedInPlaceAndUndone) {
  std::string during;
  run([&] {
    const std::string top = "Gospels\nPsalms\nRomans 8:28\nActs 2:1";
    EXPECT_TRUE(waitCells(top)) << cells();
    EXPECT_EQ(state("undoButton"), "disabled");
    EXPECT_EQ(state("deleteButton"), "disabled");
    // Pressed on Romans 8:28, moved up a few points at a time, let go over
    // the middle of Psalms.
    const std::string from = middle(2);
    const std::string onto = middle(1);
    std::vector<std::string> drag = {"mouse", from, "b1p"};
    for (int step = 4; step <= 24; step += 4) drag.push_back(moved(from, -step));
    drag.insert(drag.end(), {onto, onto, "b1r"});
    EXPECT_EQ(ask(drag), "done");
    EXPECT_TRUE(waitCells("Gospels\nPsalms\nActs 2:1")) << cells();
    EXPECT_EQ(shape(favourites_->tree().root()), "Gospels\n  John 1:1\nPsalms\n  Romans 8:28\nActs 2:1\n");
    EXPECT_EQ(state("undoButton"), "enabled");

    EXPECT_EQ(ask({"mouse", middle(1), "b1c"}), "done");
    EXPECT_EQ(ask({"keys", "PID", "Organize Favorites", "organizeOutline", "plus"}), "done");
    EXPECT_TRUE(waitCells("Gospels\nPsalms\nRomans 8:28\nActs 2:1")) << cells();
    EXPECT_EQ(ask({"mouse", middle(2), "b1c"}), "done");
    EXPECT_EQ(ask({"keys", "PID", "Organize Favorites", "organizeOutline", "Return"}), "done");
    toolkit_->loop().runFor(300ms);
    EXPECT_EQ(ask({"type", "Romans 8:28 (KJV)", "Return"}), "done");
    EXPECT_TRUE(waitCells("Gospels\nPsalms\nRomans 8:28 (KJV)\nActs 2:1")) << cells();
    EXPECT_EQ(ask({"focused", "PID", "Organize Favorites", "organizeOutline"}), "focused");
    toolkit_->loop().runFor(300ms);
    if (dialog_->window() != nullptr) {
      const std::string frame = ask({"frame", "PID", "Organize Favorites"});
      int x = 0, y = 0, width = 0, height = 0;
      if (std::sscanf(frame.c_str(), "%d,%d %dx%d", &x, &y, &width, &height) == 4) {
        if (GdkPixbuf* shot = gdk_pixbuf_get_from_window(gdk_get_default_root_window(), x, y, width, height)) {
          EXPECT_TRUE(gdk_pixbuf_save(shot, (vestamar::gui::Artifacts() / "organize-favourites-dialog.png").c_str(),
                                      "png", nullptr, nullptr));
          g_object_unref(shot);
        }
      }
    }

    EXPECT_EQ(ask({"click", "PID", "Organize Favorites", "undoButton"}), "done");
    EXPECT_TRUE(waitCells("Gospels\nPsalms\nRomans 8:28\nActs 2:1")) << cells();
    EXPECT_EQ(ask({"click", "PID", "Organize Favorites", "undoButton"}), "done");
    EXPECT_TRUE(RunUntil([&] { return state("undoButton") == "disabled"; }));
    EXPECT_EQ(shape(favourites_->tree().root()), "Gospels\n  John 1:1\nPsalms\nRomans 8:28\nActs 2:1\n");
    EXPECT_EQ(state("redoButton"), "enabled");
    during = file();
    EXPECT_EQ(ask({"click", "PID", "Organize Favorites", "finishedButton"}), "done");
  });
  EXPECT_EQ(during, "") << "written only when the dialog ends";
  EXPECT_NE(file().find("<title>Romans 8:28</title>"), std::string::npos) << file();
}

TEST_F(OrganizeFavouritesGuiTest, TwoRowsSelectedWithControlAreDeletedTogether) {
  run([&] {
    EXPECT_TRUE(waitCells("Gospels\nPsalms\nRomans 8:28\nActs 2:1")) << cells();
    EXPECT_EQ(ask({"mouse", middle(1), "b1c"}), "done");
    // Control held through AT-SPI while the second row is clicked.
    EXPECT_EQ(ask({"mouse", middle(3), "C+", "b1c", "C-"}), "done");
    EXPECT_EQ(ask({"selected-in", "PID", "Organize Favorites", "organizeOutline"}), "Psalms\nActs 2:1");
    EXPECT_EQ(state("deleteButton"), "enabled");
    EXPECT_EQ(ask({"click", "PID", "Organize Favorites", "deleteButton"}), "done");
    EXPECT_TRUE(waitCells("Gospels\nRomans 8:28")) << cells();
    EXPECT_EQ(ask({"click", "PID", "Organize Favorites", "undoButton"}), "done");
    EXPECT_TRUE(waitCells("Gospels\nPsalms\nRomans 8:28\nActs 2:1")) << cells();
    EXPECT_EQ(ask({"click", "PID", "Organize Favorites", "finishedButton"}), "done");
  });
  EXPECT_EQ(shape(favourites_->tree().root()), "Gospels\n  John 1:1\nPsalms\nRomans 8:28\nActs 2:1\n");
}

}  // namespace
}  // namespace organize_favourites_gui_test
