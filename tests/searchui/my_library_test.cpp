// My Library over the recording toolkit, a fixture catalogue, the collections
// store and a recording executor and menu: the tree for each collection and
// arrangement, its saved state, the filter field, the actions on resource
// and group rows, Copy Citation and the citation conversions, and the
// window's workspace entry.
#include "searchui/library/my_library.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "core/log/log.h"
#include "library_windows_fixture.h"
#include "platform/property_list.h"
#include "platform/view/clipboard.h"
#include "platform/view/device.h"
#include "searchui/library/resource_outline.h"
#include "support/captured_log.h"

namespace my_library_test {
namespace {

using library_testing::Lines;
using searchui::VMyLibraryController;

class MyLibraryTest : public ::testing::Test, public library_testing::LibraryWindowsFixture {
 public:  // the cases' steps act through it
  VMyLibraryController& library() {
    if (!library_) library_ = std::make_unique<VMyLibraryController>(services());
    return *library_;
  }
  platform::ui::FakeWindow& window() {
    library();
    return toolkit.window("myLibraryWindow");
  }
  platform::ui::FakeControl& control(const char* id) { return window().fakeControl(id); }
  platform::ui::FakeOutlineView& outline() { return *control("outlineView").fakeOutline(); }
  Lines rows() { return outline().shownRows(); }
  int rowOf(const std::string& text) {
    const Lines shown = rows();
    for (std::size_t i = 0; i < shown.size(); ++i) {
      if (shown[i].find_first_not_of(' ') != std::string::npos &&
          shown[i].substr(shown[i].find_first_not_of(' ')) == text)
        return static_cast<int>(i);
    }
    ADD_FAILURE() << "no row " << text;
    return -1;
  }
  void arrange(int index) { control("arrangeByPopup").clickRow(index); }
  std::string clipboardText(std::string_view type) {
    const std::vector<std::byte>* data = platform::currentDevice().clipboard().data(type);
    if (data == nullptr) return "<none>";
    std::string text;
    for (std::byte b : *data) text += static_cast<char>(b);
    return text;
  }

  std::unique_ptr<VMyLibraryController> library_;
};

TEST_F(MyLibraryTest, ShowsEveryResourceInEachArrangementAndKeepsTheChoice) {
  struct Case {
    int arrangement;
    Lines rows;
  };
  const Case cases[] = {
      {searchui::kByAuthor, {"Abbott, Lyman", "Luke"}},
      {searchui::kByTitle,
       {"Acts", "Christianity and Social Problems", "King James Version", "Regeneration", "World English Bible"}},
      {searchui::kBySubject, {"Bible.", "Bible. N.T.", "Theology."}},
  };
  EXPECT_EQ(control("collectionPopup").rows(), Lines{"All Known Resources"});
  EXPECT_EQ(control("arrangeByPopup").rows(), (Lines{"By Author", "By Title", "By Subject", "All"}));
  // The title arrangement at first, its first row chosen and the Open button on.
  EXPECT_EQ(rows(), cases[1].rows);
  EXPECT_EQ(outline().selectedRow(), 0);
  EXPECT_TRUE(control("openResourceButton").isEnabled());
  EXPECT_TRUE(control("openResourceButton").isDefaultButton());
  EXPECT_EQ(outline().iconAtRow(0), std::filesystem::path("/icons/MyLibraryBook.png"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arrangement);
    arrange(c.arrangement);
    EXPECT_EQ(rows(), c.rows);
    const platform::PropertyDictionary saved = defaults.dictionaryValue(searchui::kMyLibraryDefault);
    EXPECT_EQ(*saved.at("ArrangeBy").get<std::string>(), control("arrangeByPopup").rows()[c.arrangement]);
    EXPECT_EQ(*saved.at("Collection").get<std::string>(), "All Known Resources");
    EXPECT_EQ(*saved.at("KeepOpen").get<std::string>(), "NO");
  }
}

TEST_F(MyLibraryTest, SavedStateIsRestoredAndAMissingTitleFallsBackToTheFirstItem) {
  store().addCollection("Bibles", {kjv, web});
  struct Case {
    const char* collection;
    const char* arrangeBy;
    const char* keepOpen;
    const char* shownCollection;
    int shownArrangement;
    bool checked;
    Lines rows;
  };
  const Case cases[] = {
      {"Bibles", "By Author", "YES", "Bibles", 0, true, {}},  // the Bibles have no author
      {"Bibles", "By Title", "NO", "Bibles", 1, false, {"King James Version", "World English Bible"}},
      {"Gone",
       "Sideways",
       "maybe",
       "All Known Resources",
       1,
       false,
       {"Acts", "Christianity and Social Problems", "King James Version", "Regeneration", "World English Bible"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.collection + std::string(" ") + c.arrangeBy);
    platform::PropertyDictionary state;
    state["Collection"] = platform::PropertyValue(std::string(c.collection));
    state["ArrangeBy"] = platform::PropertyValue(std::string(c.arrangeBy));
    state["KeepOpen"] = platform::PropertyValue(std::string(c.keepOpen));
    defaults.set(searchui::kMyLibraryDefault, platform::PropertyValue(state));
    library_.reset();
    EXPECT_EQ(control("collectionPopup").rows(), (Lines{"All Known Resources", "", "Bibles"}));
    EXPECT_EQ(control("collectionPopup").text(), c.shownCollection);
    EXPECT_EQ(control("arrangeByPopup").selectedRow(), c.shownArrangement);
    EXPECT_EQ(control("keepOpenCheck").isChecked(), c.checked);
    EXPECT_EQ(rows(), c.rows);
  }
}

TEST_F(MyLibraryTest, CollectionsFollowTheStoreAndADeletedOneFallsBackToAllResources) {
  store();
  EXPECT_EQ(control("collectionPopup").rows(), Lines{"All Known Resources"});
  store().addCollection("Bibles", {kjv, web});
  EXPECT_EQ(control("collectionPopup").rows(), (Lines{"All Known Resources", "", "Bibles"}));
  control("collectionPopup").clickRow(2);
  EXPECT_EQ(rows(), (Lines{"King James Version", "World English Bible"}));
  // Another collection keeps the choice.
  store().addCollection("Abbott", {regeneration});
  EXPECT_EQ(control("collectionPopup").text(), "Bibles");
  EXPECT_EQ(rows(), (Lines{"King James Version", "World English Bible"}));

  store().removeCollection("Bibles");
  EXPECT_EQ(control("collectionPopup").rows(), (Lines{"All Known Resources", "", "Abbott"}));
  EXPECT_EQ(control("collectionPopup").selectedRow(), 0);
  EXPECT_EQ(rows().size(), 5u);
  EXPECT_EQ(*defaults.dictionaryValue(searchui::kMyLibraryDefault).at("Collection").get<std::string>(),
            "All Known Resources");
}

TEST_F(MyLibraryTest, DoubleClickingAGroupTogglesItAndLeavesTheWindowOpen) {
  library().displayWindow();
  arrange(searchui::kByAuthor);
  struct Step {
    Lines rows;
  };
  const Lines open = {"Abbott, Lyman", "  Christianity and Social Problems", "  Regeneration", "Luke"};
  const Lines closed = {"Abbott, Lyman", "Luke"};
  for (const Lines& expected : {open, closed, open}) {
    outline().doubleClick(0);
    EXPECT_EQ(rows(), expected);
    EXPECT_TRUE(window().isVisible());
  }
  EXPECT_EQ(executor.commands, Lines{});
}

TEST_F(MyLibraryTest, OpeningAResourceClosesTheWindowUnlessKeptOpen) {
  struct Case {
    const char* name;
    bool keepOpen;
    std::function<void(MyLibraryTest&)> open;
    const char* command;
    bool visible;
  };
  const auto menuItem = [](const char* id) {
    return [id](MyLibraryTest& t) {
      t.outline().rightClick(t.rowOf("Acts"));
      ASSERT_TRUE(t.outline().chooseMenuItem(id));
    };
  };
  const Case cases[] = {
      {"double click, closing", false, [](MyLibraryTest& t) { t.outline().doubleClick(t.rowOf("Acts")); },
       "jump|res=R:acts", false},
      {"double click, kept open", true, [](MyLibraryTest& t) { t.outline().doubleClick(t.rowOf("Acts")); },
       "jump|res=R:acts", true},
      {"Open button", false,
       [](MyLibraryTest& t) {
         t.outline().click(t.rowOf("Acts"));
         t.control("openResourceButton").click({1, 1});
       },
       "jump|res=R:acts", false},
      {"new window, kept open", true, menuItem("openResourceInNewWindowItem"), "jump|res=R:acts|target=*new*", true},
      {"new window, closing", false, menuItem("openResourceInNewWindowItem"), "jump|res=R:acts|target=*new*", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    executor.commands.clear();
    library().displayWindow();
    if (control("keepOpenCheck").isChecked() != c.keepOpen) {
      control("keepOpenCheck").toggle();
      EXPECT_EQ(*defaults.dictionaryValue(searchui::kMyLibraryDefault).at("KeepOpen").get<std::string>(),
                c.keepOpen ? "YES" : "NO");
    }
    c.open(*this);
    EXPECT_EQ(executor.commands, Lines{c.command});
    EXPECT_EQ(window().isVisible(), c.visible);
  }
}

// The user's close hides the window, to come back as it was; shown beside
// another window that ends nothing, but as the last window shown it ends the
// application as any last window does.
TEST_F(MyLibraryTest, ClosingItAsTheLastWindowShownEndsTheApplication) {
  std::unique_ptr<platform::ui::Window> reading = toolkit.makeWindow({"readingWindow", "KJV", {0, 0, 300, 300}});
  reading->show();
  library().displayWindow();
  outline().click(rowOf("Acts"));

  window().performClose();
  EXPECT_FALSE(window().isVisible());
  EXPECT_FALSE(toolkit.fakeApplication().quitRequested()) << "the reading window is still shown";

  library().displayWindow();
  EXPECT_FALSE(window().isClosed());
  EXPECT_EQ(outline().textAtRow(outline().selectedRow()), "Acts");
  reading->close();
  EXPECT_FALSE(toolkit.fakeApplication().quitRequested()) << "My Library is still shown";

  window().performClose();
  EXPECT_TRUE(toolkit.fakeApplication().quitRequested());
}

TEST_F(MyLibraryTest, EachRowActionOnResourcesAndGroups) {
  arrange(searchui::kByAll);
  outline().doubleClick(rowOf("Bible. N.T."));  // its headings, each holding Acts
  const auto platformClipboard = [] { return platform::currentDevice().clipboard().types(); };
  struct Case {
    const char* row;
    const char* item;
    Lines menu;
    Lines commands;
    Lines searches;
    bool logged;
  };
  const Lines resourceMenu = {"Open", "Open in New Window", "Search This Resource", "About This Resource",
                              "Copy Citation"};
  const Lines groupMenu = {"Search All These Resources"};
  const Case cases[] = {
      {"Regeneration", "searchThisResourceItem", resourceMenu, {}, {"search R:regen"}, false},
      {"Regeneration", "aboutThisResourceItem", resourceMenu, {"report|name=AboutResource|res=R:regen"}, {}, false},
      {"Abbott, Lyman", "searchAllTheseResourcesItem", groupMenu, {}, {"group Abbott, Lyman: R:christ R:regen"}, false},
      // Acts sits under both headings: it is searched once.
      {"Bible. N.T.", "searchAllTheseResourcesItem", groupMenu, {}, {"group Bible. N.T.: R:acts"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.row) + " " + c.item);
    executor.commands.clear();
    menu.calls.clear();
    control("keepOpenCheck").setChecked(true);
    EXPECT_EQ(outline().rightClick(rowOf(c.row)), c.menu);
    ASSERT_TRUE(outline().chooseMenuItem(c.item));
    EXPECT_EQ(executor.commands, c.commands);
    EXPECT_EQ(menu.calls, c.searches);
  }

  // The actions reached on the wrong kind of row (the menus never offer
  // them) log or do nothing; with no row selected nothing happens at all.
  struct Misuse {
    const char* row;  // null: no row selected
    void (VMyLibraryController::*action)();
    bool logged;
  };
  const Misuse misuses[] = {
      {"Abbott, Lyman", &VMyLibraryController::searchThisResource, true},
      {"Regeneration", &VMyLibraryController::searchAllTheseResources, true},
      {"Abbott, Lyman", &VMyLibraryController::aboutThisResource, false},
      {"Abbott, Lyman", &VMyLibraryController::copyCitationToClipboard, false},
      {nullptr, &VMyLibraryController::searchThisResource, false},
      {nullptr, &VMyLibraryController::openResource, false},
      {nullptr, &VMyLibraryController::copyCitationToClipboard, false},
  };
  platform::currentDevice().clipboard().clear();
  for (const Misuse& m : misuses) {
    SCOPED_TRACE(m.row != nullptr ? m.row : "no row");
    executor.commands.clear();
    menu.calls.clear();
    if (m.row != nullptr)
      outline().click(rowOf(m.row));
    else
      outline().selectRow(-1);
    const vestamar::test::CapturedLog log(kLogError, vestamar::test::CapturedLog::StandardError::kSwallow);
    (library().*m.action)();
    EXPECT_EQ(log.text().find("Invalid menu selection in My Library") != std::string::npos, m.logged) << log.text();
    EXPECT_EQ(executor.commands, Lines{});
    EXPECT_EQ(menu.calls, Lines{});
    EXPECT_EQ(platformClipboard(), Lines{});
  }
  EXPECT_FALSE(control("openResourceButton").isEnabled());
}

TEST_F(MyLibraryTest, CopyCitationPutsHtmlRtfAndPlainText) {
  struct Case {
    const char* citation;  // null: the resource has no citation format
    const char* html;
    const char* rtfBody;
    const char* text;
  };
  const Case cases[] = {
      {"Abbott, Lyman. <i>Regeneration</i>. New York: Dodd &amp; Mead, 1897.",
       "<div>Abbott, Lyman. <i>Regeneration</i>. New York: Dodd &amp; Mead, 1897.</div>",
       "Abbott, Lyman. \\i Regeneration\\i0 . New York: Dodd & Mead, 1897.",
       "Abbott, Lyman. Regeneration. New York: Dodd & Mead, 1897."},
      {nullptr, "<div></div>", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.html);
    searchui::LibraryWindowServices withCitation = services();
    std::vector<std::string> asked;
    withCitation.citation = [&](const std::string& id) -> std::optional<std::string> {
      asked.push_back(id);
      if (c.citation == nullptr) return std::nullopt;
      return std::string(c.citation);
    };
    library_ = std::make_unique<VMyLibraryController>(withCitation);
    outline().rightClick(rowOf("Regeneration"));
    ASSERT_TRUE(outline().chooseMenuItem("copyCitationItem"));
    EXPECT_EQ(asked, Lines{"R:regen"});
    EXPECT_EQ(platform::currentDevice().clipboard().types(),
              (Lines{"text/html", "text/rtf", "text/plain;charset=utf-8"}));
    EXPECT_EQ(clipboardText(platform::kClipboardHtml), c.html);
    const std::string rtf = clipboardText(platform::kClipboardRtf);
    EXPECT_EQ(rtf.rfind("{\\rtf1", 0), 0u) << rtf;
    EXPECT_NE(rtf.find(c.rtfBody), std::string::npos) << rtf;
    EXPECT_EQ(clipboardText(platform::kClipboardPlainText), c.text);
  }
}

TEST(CitationConversion, KeepsParagraphsEmphasisAndLinkTextAndEscapesTheRest) {
  struct Case {
    const char* html;
    const char* rtfBody;  // between the head and the closing brace
    const char* text;
  };
  const Case cases[] = {
      {"<div><p>One</p><p>Two</p></div>", "One\\par\nTwo", "One\nTwo"},
      {"<div>A<br>B</div>", "A\\par\nB", "A\nB"},
      {"<b>Bold <i>both</i></b> plain", "\\b Bold \\i both\\i0 \\b0  plain", "Bold both plain"},
      // Nested marks: the inner close leaves the outer one on.
      {"<i>a<em>b</em>c</i>d", "\\i abc\\i0 d", "abcd"},
      {"<a href=\"http://x.org/{a}\">Site</a>", "Site", "Site"},
      {"{braces} and \\back", "\\{braces\\} and \\\\back", "{braces} and \\back"},
      {"caf\xC3\xA9 \xE2\x80\x94 \xF0\x9D\x90\x80", "caf\\u233  \\emdash  \\u55349 \\u56320 ",
       "caf\xC3\xA9 \xE2\x80\x94 \xF0\x9D\x90\x80"},
      {"&#233;&#x2014;&lt;&gt;&quot;&unknown;&#xD800;", "\\u233 \\emdash <>\"&unknown;&#xD800;",
       "\xC3\xA9\xE2\x80\x94<>\"&unknown;&#xD800;"},
      {"tab\there\x01", "tab\\u9 here\\u1 ", "tab\there\x01"},
      {"a < b", "a < b", "a < b"},
      {"</i></b>closing first", "closing first", "closing first"},
      {"bad \xFF byte", "bad \\u65533  byte", "bad \xEF\xBF\xBD byte"},
  };
  const std::string head = searchui::CitationRtf("");
  ASSERT_EQ(head.back(), '}');
  const std::string prefix = head.substr(0, head.size() - 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.html);
    EXPECT_EQ(searchui::CitationRtf(c.html), prefix + c.rtfBody + "}");
    EXPECT_EQ(searchui::CitationPlainText(c.html), c.text);
  }
  // A NUL from metadata would end the pasted text wherever text is read as a
  // C string: the plain text drops it, as the program's own text does.
  const std::string withNul("Dodd, Mead \0& Co.", 17);
  EXPECT_EQ(searchui::CitationPlainText(withNul), "Dodd, Mead & Co.");
}

TEST_F(MyLibraryTest, TheFilterFieldKeepsOneLineAndNarrowsTheTree) {
  struct Case {
    const char* typed;
    const char* kept;
    Lines rows;
    int selected;
  };
  const Case cases[] = {
      {"Reg\tener\nation\r\nmore", "Regener", {"Regeneration"}, 0},
      {"\nall gone",
       "",
       {"Acts", "Christianity and Social Problems", "King James Version", "Regeneration", "World English Bible"},
       0},
      {"bible", "bible", {"World English Bible"}, -1},  // held, but no title begins with it
      {"nothing", "nothing", {}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    control("searchField").type(c.typed);
    EXPECT_EQ(control("searchField").text(), c.kept);
    EXPECT_EQ(rows(), c.rows);
    EXPECT_EQ(outline().selectedRow(), c.selected);
    EXPECT_EQ(control("openResourceButton").isEnabled(), c.selected >= 0);
  }
  // Groups leading to a match open by themselves.
  arrange(searchui::kByAuthor);
  control("searchField").type("regen");
  EXPECT_EQ(rows(), (Lines{"Abbott, Lyman", "  Regeneration"}));
  EXPECT_EQ(outline().selectedRow(), 1);
}

TEST_F(MyLibraryTest, ArrowKeysInTheFieldMoveTheTreesSelection) {
  struct Case {
    int from;
    const char* command;
    int to;
  };
  const Case cases[] = {
      {0, "moveDown", 1}, {3, "moveDown", 4}, {4, "moveDown", 4},   // the last row stays
      {2, "moveUp", 1},   {0, "moveUp", 0},   {-1, "moveDown", 0},  // none chosen: the first
      {-1, "moveUp", -1},
  };
  window().setFocusedControl("searchField");
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + " " + c.command);
    outline().selectRow(c.from);
    EXPECT_TRUE(control("searchField").command(c.command));
    EXPECT_EQ(outline().selectedRow(), c.to);
    EXPECT_EQ(window().focusedControl(), "searchField");
  }
  EXPECT_FALSE(control("searchField").command("moveLeft"));
}

TEST_F(MyLibraryTest, OnlyAChangeOfPrimaryTitlesOnlyRebuildsTheTree) {
  catalogue.add("R:asv", Strings{"American Standard Version", "ASV"});
  const Lines primary = {
      "Acts",         "American Standard Version", "Christianity and Social Problems", "King James Version",
      "Regeneration", "World English Bible"};
  const Lines every = {
      "Acts",         "American Standard Version", "ASV", "Christianity and Social Problems", "King James Version",
      "Regeneration", "World English Bible"};
  struct Case {
    const char* key;
    bool value;
    Lines rows;
    bool rebuilt;
  };
  const Case cases[] = {
      {"SomethingElse", false, primary, false},
      {searchui::kPrimaryTitlesOnlyDefault, false, every, true},
      {searchui::kPrimaryTitlesOnlyDefault, false, every, false},  // no change
      {searchui::kPrimaryTitlesOnlyDefault, true, primary, true},
  };
  EXPECT_EQ(rows(), primary);
  // As the program has them: the defaults tell of their own changes.
  defaults.postChangesTo(&center);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + (c.value ? " on" : " off"));
    const int reloads = outline().reloads();
    defaults.set(c.key, platform::PropertyValue(c.value));
    EXPECT_EQ(rows(), c.rows);
    EXPECT_EQ(outline().reloads() > reloads, c.rebuilt);
  }
}

TEST_F(MyLibraryTest, ACatalogueChangeRebuildsTheTree) {
  library();
  catalogue.add("R:new", Strings{"Zephaniah"});
  center.post({.name = "VResourcesHaveChangedNotification"});
  EXPECT_EQ(rows().back(), "Zephaniah");
}

TEST_F(MyLibraryTest, AToolTipShowsWhereTheColumnCutsTheTitleOff) {
  arrange(searchui::kByAuthor);
  outline().doubleClick(0);
  struct Case {
    int row;
    double spare;  // the column's width beyond what the row needs
    bool tip;
  };
  const Case cases[] = {{0, 0, false}, {0, -1, true}, {1, 0, false}, {1, -1, true}, {2, 50, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.row) + " " + std::to_string(c.spare));
    const std::string text = outline().textAtRow(c.row);
    const double needed =
        outline().cellWidthForText(text) + 10 + outline().levelForRow(c.row) * outline().indentationPerLevel();
    outline().setColumnWidth(needed + c.spare);
    EXPECT_EQ(outline().toolTipForRow(c.row), c.tip ? text : "");
  }
}

TEST_F(MyLibraryTest, AWorkspaceEntryRestoresTheFrame) {
  library().displayWindow();
  window().setFrame({120, 80, 300.5, 410});
  const frontend::WorkspaceProperties saved = library().getWorkspaceProperties();
  EXPECT_EQ(saved, (frontend::WorkspaceProperties{{"Type", "MyLibrary"},
                                                  {"LinkCommand", "dialog-bar|name=GoToResource"},
                                                  {"OriginX", "120"},
                                                  {"OriginY", "80"},
                                                  {"Width", "300.5"},
                                                  {"Height", "410"}}));
  struct Case {
    const char* name;
    frontend::WorkspaceProperties entry;
    platform::ViewRect frame;
  };
  frontend::WorkspaceProperties damaged = saved;
  damaged["Width"] = "wide";
  frontend::WorkspaceProperties empty = saved;
  empty["Height"] = "0";
  const Case cases[] = {
      {"saved", saved, {120, 80, 300.5, 410}},
      {"damaged", damaged, {10, 10, 200, 200}},
      {"no height", empty, {10, 10, 200, 200}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    window().setFrame({10, 10, 200, 200});
    library().setWorkspaceProperties(c.entry);
    EXPECT_EQ(window().frame(), c.frame);
  }
}

TEST_F(MyLibraryTest, HelpOpensItsAnchor) {
  control("helpButton").click({1, 1});
  EXPECT_EQ(help.anchors, Lines{"MyLibrary"});
}

}  // namespace
}  // namespace my_library_test
