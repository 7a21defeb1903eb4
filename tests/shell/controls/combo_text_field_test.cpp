/*
 * Drives a combo text field through fake windows: text typed into the field asks a data source for
 * values to fill a suggestion list, while the arrow button opens a second list of passages. A test
 * builds a Dialog, which wires a field, a window and a source together, acts on the fake controls
 * and reads the panels back. Picks are also counted through the notification center, so the tests
 * see what reached an observer as well as what the field holds.
 */
#include "shell/controls/combo_text_field.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/ui/fake/fake_control.h"
#include "platform/ui/fake/fake_toolkit.h"
#include "platform/ui/fake/fake_window.h"

namespace {

using platform::ui::FakeControl;
using platform::ui::FakeToolkit;
using platform::ui::FakeWindow;
using platform::ui::Layout;
using shell::VComboTextField;

// Book names by what they start with; titles are the values spelled out.
class Books final : public shell::ComboTextDataSource {
 public:
  // A value matches when the text is its prefix. The map keeps its keys sorted, so "G" gives Gal
  // before Gen. The empty text is a prefix of any string and has to be ruled out by hand, or
  // clearing the field would list the whole table.
  std::vector<std::string> valuesForObject(const std::string& text) override {
    ++asked;
    std::vector<std::string> found;
    for (const auto& [value, title] : books_) {
      if (!text.empty() && value.rfind(text, 0) == 0) found.push_back(value);
    }
    return found;
  }
  // Built from valuesForObject in the same order, so a row number means the same book in both
  // lists: for "G", row 1 is "Gen" here and "Genesis" there.
  std::vector<std::string> suggestionsForObject(const std::string& text) override {
    std::vector<std::string> titles;
    for (const std::string& value : valuesForObject(text)) titles.push_back(books_.at(value));
    return titles;
  }
  std::vector<std::string> openPassages() override { return passages; }

  std::vector<std::string> passages;
  int asked = 0;

 private:
  std::map<std::string, std::string> books_{{"Gen", "Genesis"}, {"Gal", "Galatians"}, {"Exo", "Exodus"}};
};

// Members are built in the order declared: the toolkit must exist before it makes the window, and
// the window and center are there before the combo that is given them.
struct Dialog {
  FakeToolkit toolkit;
  platform::NotificationCenter center;
  std::unique_ptr<platform::ui::Window> window = toolkit.makeWindow({"goTo", "Go To", {100, 500, 300, 80}});
  std::unique_ptr<VComboTextField> combo;
  Books books;
  int posted = 0;
  // The object "reference" is the name the combo is built with. The callback holds this, so a
  // Dialog must stay where it was made.
  platform::NotificationToken token = center.addObserver(
      shell::kComboTextSuggestionDidSelectNotification, std::string("reference"),
      platform::NotificationDelivery::PostingThread, [this](const platform::Notification&) { ++posted; });

  explicit Dialog(bool withSource = true) {
    // The layout and the field have to share the name "reference"; field() and button() look the
    // controls up as that name with Field or Button added.
    window->setContent(Layout::box("root", true, {VComboTextField::layout("reference", {200, 24})}));
    window->makeKeyAndOrderFront();
    combo = std::make_unique<VComboTextField>(shell::ComboTextFieldServices{toolkit, center, *window}, "reference");
    if (withSource) combo->setDataSource(&books);
  }
  // The cast to a reference throws std::bad_cast if the window is not a fake, so a wrong toolkit
  // fails loudly here.
  FakeControl& field() { return dynamic_cast<FakeWindow&>(*window).fakeControl("referenceField"); }
  FakeControl& button() { return dynamic_cast<FakeWindow&>(*window).fakeControl("referenceButton"); }
  FakeControl& suggestions() { return dynamic_cast<FakeControl&>(combo->suggestionPanel().list()); }
  FakeControl& passages() { return dynamic_cast<FakeControl&>(combo->openPassagePanel().list()); }
};

TEST(ComboTextField, TypingShowsOneRowPerValueOrHidesTheList) {
  struct Case {
    const char* typed;
    std::vector<std::string> rows;  // empty: the list hidden
  };
  const std::vector<Case> cases = {{"G", {"Gal", "Gen"}}, {"Ge", {"Gen"}}, {"Gx", {}}, {"E", {"Exo"}}, {"", {}}};
  Dialog d;
  // One Dialog serves all the cases, so the order counts: "Gx" has to hide the list "Ge" left
  // open, and "E" has to bring it back. Typing replaces the text, since "Ge" added to "G" would
  // match nothing.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    d.field().type(c.typed);
    EXPECT_EQ(d.combo->suggestionPanel().isShown(), !c.rows.empty());
    if (!c.rows.empty()) {
      EXPECT_EQ(d.suggestions().rows(), c.rows);
      EXPECT_EQ(d.combo->suggestionPanel().window().parent(), d.window.get());
    }
  }
  EXPECT_FALSE(d.combo->suggestionPanel().window().isKey());
  EXPECT_TRUE(d.window->isKey());  // typing stays in the field
}

TEST(ComboTextField, EscapeClosesTheListAndKeepsTheText) {
  Dialog d;
  d.field().type("Ge");
  ASSERT_TRUE(d.combo->suggestionPanel().isShown());
  EXPECT_TRUE(d.field().command("cancelOperation"));
  EXPECT_FALSE(d.combo->suggestionPanel().isShown());
  EXPECT_EQ(d.combo->stringValue(), "Ge");
  // With the list closed the field does not take Return, and false leaves the key to others.
  EXPECT_FALSE(d.field().command("insertNewline"));
}

TEST(ComboTextField, APickPutsTheValueNotTheTitleAndPostsOnce) {
  Dialog d;
  d.field().type("G");
  // Row 1 of Gal, Gen. The single post counted below covers both this selection and the click, so
  // selecting alone must not post.
  d.suggestions().selectRow(1);
  EXPECT_EQ(d.combo->titleOfSelectedSuggestion(), "Genesis");
  EXPECT_EQ(d.combo->indexOfSelectedSuggestion(), 1);
  d.suggestions().clickRow(1);
  EXPECT_EQ(d.combo->stringValue(), "Gen");
  EXPECT_FALSE(d.combo->suggestionPanel().isShown());
  EXPECT_EQ(d.posted, 1);
  // A click beside the rows picks nothing.
  d.field().type("G");
  d.suggestions().clickRow(-1);
  EXPECT_EQ(d.posted, 1);
  EXPECT_EQ(d.combo->titleOfSelectedSuggestion(), std::nullopt);
}

// The expected frame follows from the window at 100, 500 with y upwards: 100 plus 180 gives the
// left edge 280, and 400 plus the height 100 puts the top at 500.
TEST(ComboTextField, TheArrowOpensPassagesOnlyWhenThereAreAny) {
  Dialog d;
  EXPECT_TRUE(d.button().menuArrowDimmed());  // the arrow in grey
  d.button().click({10, 10});
  EXPECT_FALSE(d.combo->openPassagePanel().isShown());

  d.books.passages = {"John 3:16", "Ps 23"};
  // The passages were changed in the source without the field being told; the reload makes it ask
  // again and lights the arrow.
  d.combo->reloadData();
  EXPECT_FALSE(d.button().menuArrowDimmed());
  d.button().click({10, 10});
  ASSERT_TRUE(d.combo->openPassagePanel().isShown());
  EXPECT_EQ(d.passages().rows(), d.books.passages);
  // Left edge at the button's, top at the control's bottom.
  EXPECT_EQ(d.combo->openPassagePanel().window().frame(), (platform::ViewRect{280, 400, 100, 100}));
  d.passages().clickRow(1);
  EXPECT_FALSE(d.combo->openPassagePanel().isShown());
  EXPECT_EQ(d.combo->titleOfSelectedPassage(), "Ps 23");
}

TEST(ComboTextField, WithoutADataSourceTheListsAreEmptyAndTheStateIsOne) {
  Dialog d(false);
  EXPECT_EQ(d.combo->state(), 1);
  d.field().type("Ge");
  EXPECT_FALSE(d.combo->suggestionPanel().isShown());
  d.combo->reloadData();
  EXPECT_TRUE(d.suggestions().rows().empty());
  EXPECT_TRUE(d.passages().rows().empty());
  d.button().click({10, 10});
  EXPECT_FALSE(d.combo->openPassagePanel().isShown());
  EXPECT_EQ(d.combo->titleOfSelectedSuggestion(), std::nullopt);
  d.combo->setDataSource(&d.books);
  EXPECT_EQ(d.combo->state(), 0);
  d.combo->setDataSource(nullptr);
  EXPECT_EQ(d.combo->state(), 1);
}

TEST(ComboTextField, TheListsCloseWhenTheWindowIsLeft) {
  Dialog d;
  bool ownHandler = false;
  d.books.passages = {"John 3:16"};
  d.field().type("G");
  d.button().click({10, 10});
  // Both lists must be open here, or the checks that they closed would pass without testing
  // anything.
  ASSERT_TRUE(d.combo->suggestionPanel().isShown());
  ASSERT_TRUE(d.combo->openPassagePanel().isShown());
  auto other = d.toolkit.makeWindow({"other", "Other", {0, 0, 100, 100}});
  other->makeKeyAndOrderFront();
  EXPECT_FALSE(d.combo->suggestionPanel().isShown());
  EXPECT_FALSE(d.combo->openPassagePanel().isShown());
  // The field hands the window's own handlers back when it goes.
  d.window->onClosed = [&] { ownHandler = true; };
  // The handler above was set while the field was alive, so the field's end must leave that one in
  // place for the close that follows.
  d.combo.reset();
  d.window->close();
  EXPECT_TRUE(ownHandler);
}

}  // namespace
