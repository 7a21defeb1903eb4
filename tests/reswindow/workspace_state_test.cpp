// A resource window's workspace dictionary, its restoring and its link
// command, and what it tells pages of its place; then the whole of it:
// the KJV and the WEB linked in set A, "Rom 8:28" typed into the KJV's
// reference box moves both to Romans 8:28.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "linked_windows.h"
#include "reswindow/resource_window_preferences.h"
#include "reswindow/reference_box_controls.h"

namespace workspace_state_test {
namespace {

using linked_windows_testing::LinkedWindows;
using reswindow::VResourceController;

TEST(LinkCommand, WithAndWithoutPosition) {
  LinkedWindows linked;
  auto window = linked.OpenKjv();
  ASSERT_TRUE(window->goToReference("bible.64.3.16", "", ""));
  // A missing position becomes an empty string, which fails the prefix check below with a message
  // instead of throwing.
  const std::string position = window->getPosition().value_or("");
  ASSERT_TRUE(position.starts_with("HVR-AOL:")) << position;
  // The command names the resource first and then the place, with the position string exactly as
  // getPosition gives it.
  EXPECT_EQ("jump|res=" + std::string(reswindow_testing::ControllerFixture::kResourceId) + "|pos=" + position,
            window->getLinkCommand());

  // A window whose file is not open has no position.
  VResourceController unopened(linked.Services(linked_windows_testing::kBibleMetadata));
  // This controller is built directly and given an id but no file. The command then leaves out the
  // whole "|pos=" part and does not write an empty one.
  unopened.setResourceID("VM:NOTHING");
  EXPECT_EQ("jump|res=VM:NOTHING", unopened.getLinkCommand());
}

TEST(LinkCommand, BookmarksAndFavouritesKeepItWithTheTitle) {
  LinkedWindows linked;
  std::vector<std::string> kept;
  // Must be set before OpenKjv, because it changes the services that the window's controller is
  // given. The callbacks hold `kept` by reference; the window is declared after it and so is
  // destroyed before it.
  linked.adjust = [&kept](reswindow::ResourceControllerServices& services) {
    services.setBookmark = [&kept](int tag, const std::string& title, const std::string& command) {
      kept.push_back(std::to_string(tag) + " " + title + " " + command);
    };
    services.addFavorite = [&kept](const std::string& title, const std::string& command) {
      kept.push_back(title + " " + command);
    };
  };
  auto window = linked.OpenKjv();
  ASSERT_TRUE(window->goToReference("bible.64.3.16", "", ""));
  window->setAsBookmark(3);
  window->addToFavorites();
  // Both calls hand over the descriptive title and the link command of the current place. The
  // bookmark's tag, 3, comes through unchanged in front.
  EXPECT_EQ((std::vector<std::string>{"3 John 3:16 (KJV) " + window->getLinkCommand(),
                                      "John 3:16 (KJV) " + window->getLinkCommand()}),
            kept);
}

TEST(WorkspaceProperties, TheDictionaryOfAWindow) {
  LinkedWindows linked;
  auto window = linked.OpenKjv();
  const reswindow::LinkSender setB = LinkedWindows::MenuItem("Set B");
  window->setLink(&setB);
  // Whole numbers are saved without a decimal point and 640.5 keeps its fraction, which the
  // expected strings below depend on.
  window->window()->setFrame({120, 80, 640.5, 480});
  const VResourceController::WorkspaceProperties properties = window->getWorkspaceProperties();
  // The whole dictionary is compared, so an extra key fails the test as surely as a missing one.
  EXPECT_EQ((VResourceController::WorkspaceProperties{
                {"Type", "resource"},
                {"LinkCommand", window->getLinkCommand()},
                {"OriginX", "120"},
                {"OriginY", "80"},
                {"Width", "640.5"},
                {"Height", "480"},
                {"Miniaturized", "no"},
                {"Zoomed", "no"},
                {"LinkSetKey", "B"},
                {"ActiveIndexSetKey", "bible"},
            }),
            properties)
      << "a numbered window saves no name";

  // Once the window has a key of its own, that key is saved as "Name".
  window->setWindowKey("Study");
  EXPECT_EQ("Study", window->getWorkspaceProperties().at("Name"));

  auto plain = linked.OpenKjvWithoutIndex();
  EXPECT_EQ(0u, plain->getWorkspaceProperties().count("ActiveIndexSetKey")) << "no active index, no key";
}

TEST(WorkspaceProperties, Restoring) {
  LinkedWindows linked;
  // The titles for the two data types that the metadata below declares.
  linked.dataTypes.titles = {{"bible", "Bible"}, {"topic+topics", "Topic"}};
  const std::string metadata =
      "<qel-resource><metadata><data-types><data-type name=\"bible\"/>"
      "<data-type name=\"topic+topics\" relation=\"see\"/></data-types><active-data-types>"
      "<active-data-type name=\"bible\"/><active-data-type name=\"topic+topics\"/></active-data-types>"
      "</metadata></qel-resource>";
  // Puts a window at John 3:16 into set B first, so the restored window joins a set that already
  // has a member.
  auto member = linked.OpenKjv(metadata);
  const reswindow::LinkSender setB = LinkedWindows::MenuItem("Set B");
  member->setLink(&setB);
  ASSERT_TRUE(member->goToReference("bible.64.3.16", "", ""));

  auto restored = linked.OpenKjv(metadata);
  // Read before restoring, because the properties below leave out "Height" and the window must
  // keep this value.
  const double openedHeight = restored->window()->frame().height;
  restored->setWorkspaceProperties({{"OriginX", "10"},
                                    {"OriginY", "20"},
                                    {"Width", "700"},
                                    {"LinkSetKey", "B"},
                                    {"ActiveIndexSetKey", "topic+topics"}});
  EXPECT_EQ((platform::ViewRect{10, 20, 700, openedHeight}), restored->window()->frame())
      << "a missing value keeps the window's own";
  // The link set is held as a full name while the dictionary has just its letter; both must follow
  // from "B".
  EXPECT_EQ("com.kardo.vestamar.res.linkSetBChange", restored->linkSet());
  EXPECT_EQ("B", restored->links().letter());
  EXPECT_EQ("topic+topics", restored->activeIndex().name());
  // The topic index is the second active data type in the metadata, hence item 1 of the menu.
  EXPECT_TRUE(restored->activeIndexMenu().items[1].checked);
  // With the topic index active, the reference box is the combo box and not the text field.
  EXPECT_TRUE(LinkedWindows::Shows(*restored, reswindow::ReferenceBoxControls::kComboBoxId));
  // Restoring also writes the active index to the window's preferences. A missing entry is
  // compared as an empty string, so that it fails without reading through null.
  const std::string* stored = restored->preferences()->file().objectForKey(reswindow::prefs::kActiveIndex);
  EXPECT_EQ("topic+topics", stored != nullptr ? *stored : std::string());

  auto unlinked = linked.OpenKjv(metadata);
  // An empty set key leaves the window unlinked, while the index is still restored.
  unlinked->setWorkspaceProperties({{"LinkSetKey", ""}, {"ActiveIndexSetKey", "bible"}});
  EXPECT_EQ("", unlinked->linkSet());
  EXPECT_EQ("bible", unlinked->activeIndex().name());

  // Without the key the active index is cleared and the box is the text
  // field again.
  restored->setWorkspaceProperties({{"LinkSetKey", "B"}});
  EXPECT_EQ("", restored->activeIndex().name());
  EXPECT_TRUE(LinkedWindows::Shows(*restored, reswindow::ReferenceBoxControls::kTextFieldId));
  EXPECT_FALSE(LinkedWindows::Shows(*restored, reswindow::ReferenceBoxControls::kComboBoxId));
}

// The state the window has, not what was once asked of it, is saved.
TEST(WorkspaceProperties, MiniaturizedAndZoomedAreSaved) {
  // Each list is put to the window in order, so {true, false} sets the state and takes it back;
  // "no" is then expected because the last state counts.
  const struct {
    std::vector<bool> miniaturized;  // asked of the window, in turn
    std::vector<bool> zoomed;
    const char* savedMiniaturized;
    const char* savedZoomed;
  } cases[] = {
      {{}, {}, "no", "no"},
      {{true}, {}, "yes", "no"},
      {{}, {true}, "no", "yes"},
      {{true}, {true}, "yes", "yes"},
      {{true, false}, {true, false}, "no", "no"},
  };
  LinkedWindows linked;
  for (const auto& c : cases) {
    // A new window for each case, so no state is left over from the one before.
    auto window = linked.OpenKjv();
    for (const bool miniaturized : c.miniaturized) window->window()->setMiniaturized(miniaturized);
    for (const bool zoomed : c.zoomed) window->window()->setZoomed(zoomed);
    const VResourceController::WorkspaceProperties properties = window->getWorkspaceProperties();
    EXPECT_EQ(c.savedMiniaturized, properties.at("Miniaturized")) << c.savedMiniaturized << "/" << c.savedZoomed;
    EXPECT_EQ(c.savedZoomed, properties.at("Zoomed")) << c.savedMiniaturized << "/" << c.savedZoomed;
  }
}

// "yes" miniaturises or zooms the window once its frame is set; "no", any
// other text and a missing key leave it as it is.
TEST(WorkspaceProperties, RestoringMiniaturizedAndZoomed) {
  // Null stands for a key that is not put in the dictionary at all, which is a different case from
  // the value "no".
  const char* const absent = nullptr;
  const struct {
    const char* miniaturized;
    const char* zoomed;
    std::vector<std::string> acts;
  } cases[] = {
      {"yes", "yes", {"frame", "miniaturize", "zoom"}},
      {"yes", "no", {"frame", "miniaturize"}},
      {"no", "yes", {"frame", "zoom"}},
      {"no", "no", {"frame"}},
      {absent, absent, {"frame"}},
      {"YES", "1", {"frame"}},
  };
  LinkedWindows linked;
  for (const auto& c : cases) {
    auto window = linked.OpenKjv();
    // The frame is the same in each case, so the expected acts begin with "frame" throughout. The
    // link set is there to show that restoring goes on after the window acts.
    VResourceController::WorkspaceProperties properties{
        {"OriginX", "10"}, {"OriginY", "20"}, {"Width", "700"}, {"Height", "500"}, {"LinkSetKey", "B"}};
    if (c.miniaturized != nullptr) properties["Miniaturized"] = c.miniaturized;
    if (c.zoomed != nullptr) properties["Zoomed"] = c.zoomed;
    // Opening the window leaves its own lines in the trace. Without clearing them, acts from
    // before the restore would be counted.
    linked.fixture.toolkit.clearTrace();
    window->setWorkspaceProperties(properties);

    // The space closes the identifier, so that "window1" does not also match the lines of
    // "window10".
    const std::string prefix = window->window()->identifier() + " ";
    std::vector<std::string> acts;
    for (const std::string& line : linked.fixture.toolkit.trace()) {
      if (!line.starts_with(prefix)) continue;
      // After the prefix the first word is the act and the rest its details. A line without
      // details has no further space, and substr then keeps it whole.
      std::string act = line.substr(prefix.size());
      act = act.substr(0, act.find(' '));
      // Matching by ending also catches an opposite such as "deminiaturize", so undoing a state
      // where nothing should happen makes the list differ from the expected one.
      if (act == "frame" || act.ends_with("miniaturize") || act.ends_with("zoom")) acts.push_back(act);
    }
    const std::string label = std::string(c.miniaturized != nullptr ? c.miniaturized : "(absent)") + "/" +
                              (c.zoomed != nullptr ? c.zoomed : "(absent)");
    EXPECT_EQ(c.acts, acts) << label;
    // The expected state is worked out from the expected acts, so the table has no second column
    // to keep in step.
    const bool miniaturized = std::find(c.acts.begin(), c.acts.end(), "miniaturize") != c.acts.end();
    const bool zoomed = std::find(c.acts.begin(), c.acts.end(), "zoom") != c.acts.end();
    EXPECT_EQ(miniaturized, window->window()->isMiniaturized()) << label;
    EXPECT_EQ(zoomed, window->window()->isZoomed()) << label;
    EXPECT_EQ("B", window->links().letter()) << label << ": the link set is restored after";
  }
}

TEST(QueryActionText, TheActiveReferenceAndDataType) {
  LinkedWindows linked;
  auto window = linked.OpenKjv();
  ASSERT_TRUE(window->goToReference("bible.1.2.4", "", ""));
  EXPECT_EQ("bible", window->queryActionText("ActiveDataType"));
  EXPECT_EQ("bible.1.2.4", window->queryActionText("ActiveReference"));
  // A name that is not known gives an empty string, the same answer as a known name with no value.
  EXPECT_EQ("", window->queryActionText("Other"));

  // Opened without an active index, so there is no data type to name.
  auto none = linked.OpenKjvWithoutIndex();
  EXPECT_EQ("", none->queryActionText("ActiveDataType")) << "no active index, no reference";
}

// The KJV and the WEB in link set A; "Rom 8:28" typed into the KJV's box.
TEST(LinkedBibles, TypingRomans828MovesTheKjvAndTheWeb) {
  LinkedWindows linked;
  auto kjv = linked.OpenKjv();
  auto web = linked.OpenWeb();
  ASSERT_TRUE(kjv->isOpen());
  ASSERT_TRUE(web->isOpen());
  const reswindow::LinkSender setA = LinkedWindows::MenuItem("Set A");
  kjv->setLink(&setA);
  // Both windows must be in the set before the reference is typed, or there is no one to follow
  // the move.
  web->setLink(&setA);
  // Low enough that the excerpt's Romans 8 fills them from verse 28 on: a
  // view never scrolls past the end of its text.
  for (auto* window : {kjv.get(), web.get()}) window->textView()->hostView().setFrame({0, 0, 600, 100});

  // Typed into the KJV alone; whatever the WEB shows below has reached it through the link set.
  LinkedWindows::TypeReference(*kjv, "Rom 8:28");
  EXPECT_EQ("bible.66.8.28", kjv->currentReference());
  EXPECT_EQ("bible.66.8.28", web->currentReference());
  EXPECT_EQ("Romans 8:28 (KJV)", kjv->getDescriptiveTitle());
  EXPECT_EQ("Romans 8:28 (WEB)", web->getDescriptiveTitle());
  // The follower's reference box is brought up to date too, not just its text.
  EXPECT_EQ("Romans 8:28", LinkedWindows::Control(*web, reswindow::ReferenceBoxControls::kTextFieldId).text());
  // One post for one typed reference, from the window that was typed into. The WEB follows without
  // posting in its turn; if it did, linked windows could go on answering each other.
  EXPECT_EQ((std::vector<std::string>{"A window1"}), linked.posts);
  LinkedWindows::ExpectView(*kjv, "linked_kjv_romans_8_28");
  LinkedWindows::ExpectView(*web, "linked_web_romans_8_28");
}

// The same over the sample library's KJV and WEB, imported whole as
// scripts/run imports them (entry reswindow_sample_tests, label "sample").
TEST(LinkedBibles, SampleKjvAndWebMoveTogether) {
  // Off unless the environment variable is set, to any value; a skip ends the test here.
  if (std::getenv("VESTAMAR_SAMPLE_TESTS") == nullptr) GTEST_SKIP() << "set by ./scripts/test --sample";
  LinkedWindows linked;
  std::vector<std::filesystem::path> files;
  for (const char* module : {"KJV", "WEB"}) {
    // The files go under the fixture's own home folder, named after the module.
    const std::filesystem::path file = linked.fixture.home.root() / "Resources" / (std::string(module) + ".qelhvr");
    std::ostringstream log;
    // A failed import skips the test with its reason and does not fail it, since the sample texts
    // are outside this code.
    try {
      vestamar::swordimport::ImportSample(*vestamar::swordimport::FindSampleModule(module), file, {}, log);
    } catch (const std::exception& error) {
      GTEST_SKIP() << module << " could not be imported: " << error.what();
    }
    // Kept in the order of the loop, so files[0] is the KJV and files[1] the WEB when they are
    // opened below.
    files.push_back(file);
  }
  auto kjv = linked.Open(files[0], reswindow_testing::ControllerFixture::kResourceId, "King James Version");
  auto web = linked.Open(files[1], linked_windows_testing::kWebResourceId, "World English Bible");
  ASSERT_TRUE(kjv->isOpen());
  ASSERT_TRUE(web->isOpen());
  const reswindow::LinkSender setA = LinkedWindows::MenuItem("Set A");
  kjv->setLink(&setA);
  web->setLink(&setA);

  LinkedWindows::TypeReference(*kjv, "Rom 8:28");
  // Asks through the page's query, which answers with the active reference of each window, so this
  // checks what pages are told as well as the move.
  EXPECT_EQ("bible.66.8.28", kjv->queryActionText("ActiveReference"));
  EXPECT_EQ("bible.66.8.28", web->queryActionText("ActiveReference"));
  EXPECT_EQ("Romans 8:28 (KJV)", kjv->getDescriptiveTitle());
  EXPECT_EQ("Romans 8:28 (WEB)", web->getDescriptiveTitle());
  // As with the excerpts, one typed reference makes one post, from the first window.
  EXPECT_EQ((std::vector<std::string>{"A window1"}), linked.posts);
}

}  // namespace
}  // namespace workspace_state_test
