// The active index and the reference box: the menu read from the
// metadata (a table of metadata fixtures), the box's two forms, and what
// typing into it does in a KJV window: a reference goes there, one already
// listed records history only, one the resource lacks and text that is no
// reference leave the window where it is, show its place again and beep.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/xml/xml_dom.h"
#include "linked_windows.h"
#include "reswindow/resource_window_preferences.h"
#include "platform/ui/fake/fake_combo_box.h"
#include "reswindow/active_index.h"
#include "reswindow/reference_box_controls.h"

namespace active_index_test {
namespace {

using linked_windows_testing::LinkedWindows;
using reswindow::ActiveIndex;
using reswindow::MenuEntries;
using reswindow::MenuEntry;
using reswindow::ReferenceBoxControls;
using reswindow::VResourceController;

XmlDom::XmlDocument Parse(std::string xml) {
  return XmlDom::ParseXmlMemory(xml.data(), static_cast<int>(xml.size()), 1);
}

std::string Metadata(const std::string& declared, const std::string& offered) {
  return "<qel-resource><metadata><data-types>" + declared + "</data-types><active-data-types>" + offered +
         "</active-data-types></metadata></qel-resource>";
}

// Titles as the library's data types give them; "nameless" has none in
// English.
std::string TitleOf(const std::string& name) {
  if (name == "bible") return "Bible";
  if (name == "page") return "Page Number";
  if (name == "topic+topics") return "Topic";
  if (name == "dayofyear") return "Day of Year";
  return {};
}

TEST(ActiveIndexMenu, ReadFromTheMetadata) {
  const std::string declared =
      "<data-type name=\"bible\"/><data-type name=\"page\"/><data-type name=\"topic+topics\" relation=\"see\"/>"
      "<data-type name=\"nameless\"/>";
  struct Case {
    const char* what;
    std::string metadata;
    std::optional<std::string> chosen;
    MenuEntries menu;
  };
  const Case cases[] = {
      {"no default: the first offered",
       Metadata(declared, "<active-data-type name=\"page\"/><active-data-type name=\"bible\"/>"),
       "page",
       {{"Page Number", 1, true}, {"Bible", 0, false}}},
      {"the third marked default",
       Metadata(declared,
                "<active-data-type name=\"bible\"/><active-data-type name=\"page\"/>"
                "<active-data-type name=\"topic+topics\" default=\"yes\"/>"),
       "topic+topics",
       {{"Bible", 0, false}, {"Page Number", 1, false}, {"Topic", 2, true}}},
      // Nor made active: the first element of the list was the one to be.
      {"a title not found in English is not offered",
       Metadata(declared, "<active-data-type name=\"nameless\" default=\"yes\"/><active-data-type name=\"bible\"/>"),
       std::nullopt,
       {{"Bible", 0, false}}},
      {"an empty name is skipped",
       Metadata(declared, "<active-data-type name=\"\"/><active-data-type name=\"page\"/>"),
       std::nullopt,
       {{"Page Number", 1, false}}},
      {"an undeclared data type is tagged past the copies",
       Metadata("<data-type name=\"bible\"/>", "<active-data-type name=\"dayofyear\"/>"),
       "dayofyear",
       {{"Day of Year", 9000, true}}},
      {"no metadata element: nothing", "<qel-resource><manifest/></qel-resource>", std::nullopt, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ActiveIndex index;
    EXPECT_EQ(c.chosen, index.populate(Parse(c.metadata), TitleOf));
    EXPECT_EQ(c.menu, index.menu());
  }
}

TEST(ActiveIndexMenu, ChoosingAndMarking) {
  ActiveIndex index;
  index.populate(Parse(Metadata("<data-type name=\"bible\"/><data-type name=\"topic+topics\" relation=\"see\"/>",
                                "<active-data-type name=\"bible\"/><active-data-type name=\"topic+topics\"/>")),
                 TitleOf);
  EXPECT_FALSE(index.setName("bible")) << "no relation: the text field";
  EXPECT_TRUE(index.setName("topic+topics")) << "a relation: the combo box";

  EXPECT_EQ("topic+topics", index.choose(1, "Topic"));
  EXPECT_EQ((MenuEntries{{"Bible", 0, false}, {"Topic", 1, true}}), index.menu());
  // A copy in the toolbar's text-only submenu: by its title's label.
  EXPECT_EQ("bible", index.choose(9000, "Bible"));
  EXPECT_TRUE(index.menu()[0].on);
  EXPECT_EQ("", index.choose(9001, "Unknown"));

  // Only a data type with a fixed label and an item of that label is marked.
  EXPECT_TRUE(index.markLabelOf("topic+topics"));
  EXPECT_FALSE(index.markLabelOf("page")) << "a label, but no item";
  EXPECT_FALSE(index.markLabelOf("strongs")) << "no label";
  for (const MenuEntry& item : index.menu()) EXPECT_FALSE(item.on) << item.title;
}

TEST(ActiveIndexLabels, BothWays) {
  EXPECT_EQ("Volume/Page", reswindow::ActiveIndexLabel("vp"));
  EXPECT_EQ("Book of Concord", reswindow::ActiveIndexLabel("trig"));
  EXPECT_EQ("", reswindow::ActiveIndexLabel("strongs"));
  EXPECT_EQ("bible+bhs", reswindow::ActiveIndexForLabel("Bible (BHS)").value_or(""));
  EXPECT_FALSE(reswindow::ActiveIndexForLabel("Strong's").has_value());
}

// --- In a KJV window ---

// The KJV offering Bible references and topics; topics have a relation,
// which wants the combo box.
const std::string kTwoIndexes = Metadata(
    "<data-type name=\"bible\"/><data-type name=\"topic+topics\" relation=\"see\"/>",
    "<active-data-type name=\"bible\" default=\"yes\"/><active-data-type name=\"topic+topics\"/>");
// Bible references with a relation: the combo box lists them.
const std::string kComboBible =
    Metadata("<data-type name=\"bible\" relation=\"parallel\"/>", "<active-data-type name=\"bible\"/>");

class KjvBoxTest : public ::testing::Test {
 protected:
  KjvBoxTest() {
    linked_.dataTypes.titles = {{"bible", "Bible"}, {"topic+topics", "Topic"}};
    window_ = linked_.OpenKjv(kTwoIndexes);
  }
  platform::ui::FakeControl& Control(const char* id) { return LinkedWindows::Control(*window_, id); }
  std::vector<std::string> BackTitles() {
    std::vector<std::string> titles;
    for (const auto& item : window_->backMenu().items) titles.push_back(item.title);
    return titles;
  }

  LinkedWindows linked_;
  std::shared_ptr<VResourceController> window_;
};

TEST_F(KjvBoxTest, ARelationShowsTheComboBoxAndTheLocationsButton) {
  EXPECT_EQ("bible", window_->activeIndex().name());
  EXPECT_FALSE(Control(ReferenceBoxControls::kTextFieldId).isHidden());
  EXPECT_TRUE(Control(ReferenceBoxControls::kComboBoxId).isHidden());
  EXPECT_TRUE(Control(ReferenceBoxControls::kLocationsId).isHidden());
  EXPECT_EQ("Genesis 1:1", Control(ReferenceBoxControls::kTextFieldId).text());

  const VResourceController::ActiveIndexSender topicItem{1, "Topic", true};
  window_->performSetActiveIndex(&topicItem);
  EXPECT_EQ("topic+topics", window_->activeIndex().name());
  EXPECT_TRUE(Control(ReferenceBoxControls::kTextFieldId).isHidden());
  EXPECT_FALSE(Control(ReferenceBoxControls::kComboBoxId).isHidden());
  EXPECT_FALSE(Control(ReferenceBoxControls::kLocationsId).isHidden());
  ASSERT_EQ(2u, window_->activeIndexMenu().items.size());
  EXPECT_TRUE(window_->activeIndexMenu().items[1].checked);
  EXPECT_FALSE(window_->activeIndexMenu().items[0].checked);
  const std::string* stored = window_->preferences()->file().objectForKey(reswindow::prefs::kActiveIndex);
  EXPECT_EQ("topic+topics", stored != nullptr ? *stored : std::string());

  const VResourceController::ActiveIndexSender bibleItem{0, "Bible", true};
  window_->performSetActiveIndex(&bibleItem);
  EXPECT_FALSE(Control(ReferenceBoxControls::kTextFieldId).isHidden());
  EXPECT_TRUE(Control(ReferenceBoxControls::kComboBoxId).isHidden());
  EXPECT_TRUE(Control(ReferenceBoxControls::kLocationsId).isHidden());
}

TEST_F(KjvBoxTest, TypingAReferenceGoesThereAndRecordsTheStep) {
  LinkedWindows::TypeReference(*window_, "John 3:16");
  EXPECT_EQ("bible.64.3.16", window_->currentReference());
  EXPECT_EQ("John 3:16", Control(ReferenceBoxControls::kTextFieldId).text());
  EXPECT_EQ((std::vector<std::string>{"Genesis 1:1 (KJV)"}), BackTitles());
  EXPECT_EQ(0, linked_.Beeps());
  // The Go button does the same with what the box holds.
  Control(ReferenceBoxControls::kTextFieldId).type("Gen 2:4");
  window_->performGo();
  EXPECT_EQ("bible.1.2.4", window_->currentReference());
}

TEST_F(KjvBoxTest, WhatCannotBeShownLeavesTheWindowAndBeeps) {
  ASSERT_TRUE(window_->goToReference("bible.64.3.16", "", ""));
  const std::vector<std::string> history = BackTitles();
  struct Case {
    const char* what;
    const char* typed;
  };
  const Case cases[] = {
      {"a reference the excerpt lacks", "Rom 9:1"},
      {"text that is no reference", "xyzzy plugh"},
      {"a reference read only in part", "John 3:16 and more"},
  };
  int beeps = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LinkedWindows::TypeReference(*window_, c.typed);
    EXPECT_EQ("bible.64.3.16", window_->currentReference());
    EXPECT_EQ("John 3:16", Control(ReferenceBoxControls::kTextFieldId).text()) << "the box shows the place again";
    EXPECT_EQ(++beeps, linked_.Beeps());
    EXPECT_EQ(history, BackTitles()) << "nothing recorded";
  }
  // An empty box does nothing at all.
  LinkedWindows::TypeReference(*window_, "");
  EXPECT_EQ(beeps, linked_.Beeps());
}

TEST(KjvComboBox, AReferenceAlreadyListedRecordsHistoryOnly) {
  LinkedWindows linked;
  auto window = linked.OpenKjv(kComboBible);
  ASSERT_TRUE(window->activeIndex().usesComboBox());
  ASSERT_TRUE(window->goToReference("bible.64.3.16", "", ""));
  auto& combo = dynamic_cast<platform::ui::FakeComboBox&>(
      LinkedWindows::Control(*window, ReferenceBoxControls::kComboBoxId));
  EXPECT_EQ("John 3:16", combo.text());
  EXPECT_EQ((std::vector<std::string>{"John 3:16"}), combo.rows());
  EXPECT_EQ(1, combo.visibleRowCount());
  const std::size_t entries = window->history().size();

  combo.type("John 3:16");
  EXPECT_TRUE(combo.command("insertNewline"));
  EXPECT_EQ("bible.64.3.16", window->currentReference());
  EXPECT_EQ(entries + 1, window->history().size()) << "the step is recorded";
  EXPECT_EQ(0, linked.Beeps());

  combo.type("Gen 2:4");
  EXPECT_TRUE(combo.command("insertNewline"));
  EXPECT_EQ("bible.1.2.4", window->currentReference());
  EXPECT_EQ("Genesis 2:4", combo.text());

  // An emptied box goes to the first listed reference; a pick from the list
  // goes to the one picked.
  ASSERT_TRUE(window->goToReference("bible.64.3.16", "", ""));
  combo.type("");
  EXPECT_TRUE(combo.command("insertNewline"));
  EXPECT_EQ("bible.64.3.16", window->currentReference());
  EXPECT_EQ("John 3:16", combo.text());
  combo.chooseItem(0);
  EXPECT_EQ("bible.64.3.16", window->currentReference());
  EXPECT_EQ(0, linked.Beeps());
}

TEST_F(KjvBoxTest, FocusGoesToTheFormInUse) {
  linked_.fixture.toolkit.clearTrace();
  window_->focusReferenceBox();
  const auto& trace = linked_.fixture.toolkit.trace();
  EXPECT_NE(std::find(trace.begin(), trace.end(), "resourceWindow passageText1 focused"), trace.end())
      << ::testing::PrintToString(trace);
}

// The stored index is applied again at set-up; its item is marked only when
// it has a fixed label and an item with that label.
TEST(KjvStoredIndex, IsAppliedAgainAtSetUp) {
  LinkedWindows linked;
  linked.dataTypes.titles = {{"bible", "Bible"}, {"topic+topics", "Topic"}};
  auto first = linked.OpenKjv(kTwoIndexes);
  const VResourceController::ActiveIndexSender topicItem{1, "Topic", true};
  first->performSetActiveIndex(&topicItem);
  auto second = linked.OpenKjv(kTwoIndexes);
  EXPECT_EQ("topic+topics", second->activeIndex().name());
  EXPECT_TRUE(second->activeIndexMenu().items[1].checked);
  EXPECT_FALSE(second->activeIndexMenu().items[0].checked);
  EXPECT_FALSE(LinkedWindows::Control(*second, ReferenceBoxControls::kComboBoxId).isHidden());

  // A copy of an item for a data type the menu does not offer: stored,
  // but no item has its label when the window opens again.
  const VResourceController::ActiveIndexSender pageCopy{9005, "Page Number", true};
  second->performSetActiveIndex(&pageCopy);
  auto third = linked.OpenKjv(kTwoIndexes);
  EXPECT_EQ("page", third->activeIndex().name());
  for (const auto& item : third->activeIndexMenu().items) EXPECT_FALSE(item.checked) << item.title;
  EXPECT_FALSE(LinkedWindows::Control(*third, ReferenceBoxControls::kTextFieldId).isHidden());
}

}  // namespace
}  // namespace active_index_test
