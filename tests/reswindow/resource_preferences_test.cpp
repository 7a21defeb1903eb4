/*
 * Checks how a resource window's settings are read from one property list per resource ID, applied
 * to the window and written back. Each test works in its own temporary folder: it may plant a
 * file, opens preferences over a fake window, which runs their set-up, and then calls them as the
 * window would. The outcome is compared on two sides, in what the fake window recorded and in the
 * file read again from disk, because a change has to reach both at once. A file must be stored
 * before the preferences are opened, since set-up is what reads it.
 */
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/log/log.h"
#include "platform/property_list.h"
#include "reswindow/resource_preferences.h"
#include "reswindow/resource_window_preferences.h"
#include "support/captured_log.h"
#include "support/files.h"
#include "support/temp_home.h"

namespace {

namespace fs = std::filesystem;
using reswindow::ResourcePreferences;
using reswindow::ResourceWindowPreferences;
using reswindow::ZoomFocus;
namespace prefs = reswindow::prefs;

// The values of a preference file as written on disk.
std::map<std::string, std::string> fileValues(const fs::path& file) {
  std::map<std::string, std::string> values;
  const platform::PropertyValue root = platform::readPropertyList(vestamar::test::readFileText(file));
  // Both results are dereferenced directly, so the file must hold a dictionary whose values are
  // all strings. That is also how numbers and flags are stored: a zoom of 125 is the text "125".
  for (const auto& [key, value] : *root.get<platform::PropertyDictionary>()) values[key] = *value.get<std::string>();
  return values;
}

// A window that records what the preferences do to it.
class FakeWindow final : public reswindow::PreferencesWindow {
 public:
  ZoomFocus zoomFocus() const override { return focus; }
  int defaultZoom() const override { return defaultZoomValue; }
  void setViewScale(int percent) override { scale = percent; }
  void setContentsRowHeight(double height) override { rowHeight = height; }
  double windowWidth() const override { return width; }
  void showContentsPane(bool shown) override { paneShown = shown; }
  // Moves the fake's focus as well, so that a zoom after this call acts on the resource view.
  void makeResourceViewFirstResponder() override { focus = ZoomFocus::kResourceView; }
  void redisplayResourceView() override { ++redisplays; }
  // Appends instead of overwriting, so that tests can check the order of the options and see one
  // that is applied twice.
  void setOption(const std::string& name, const std::string& value) override { options.emplace_back(name, value); }
  bool resourceIsBible() const override { return bible; }
  bool resourceIsInterlinear() const override { return interlinear; }
  std::optional<std::string> defaultInterlinearOption() const override { return interlinearDefault; }
  // A null argument means that nothing is stored, and the current index stays. The index in force
  // is returned in both cases, and the preferences store what they get back: with "bible" as the
  // default and "strongs" stored, the answer is "strongs".
  std::optional<std::string> applyActiveIndex(const std::string* stored) override {
    if (stored != nullptr) activeIndex = *stored;
    return activeIndex;
  }

  ZoomFocus focus = ZoomFocus::kResourceView;
  int defaultZoomValue = 100;
  // Starts at 0, which is no valid zoom, so a set-up that forgot to set the scale would be
  // noticed.
  int scale = 0;
  double rowHeight = 0;
  double width = 800;
  bool paneShown = false;
  int redisplays = 0;
  std::vector<std::pair<std::string, std::string>> options;
  bool bible = false;
  bool interlinear = false;
  std::optional<std::string> interlinearDefault;
  std::optional<std::string> activeIndex;
};

// A folder of preference files and one window over it.
struct PrefsHome {
  fs::path folder() const { return home.root() / "Resources"; }
  fs::path fileOf(const std::string& id) const { return folder() / reswindow::PreferenceFileName(id); }
  // Each call makes new preferences over the same folder and the same fake window, as if the
  // window were opened again. What the window recorded earlier stays unless the test clears it.
  // The returned object works on that window, so it must not outlive this struct.
  std::unique_ptr<ResourceWindowPreferences> open(const std::string& id = "TEST:BOOK") {
    auto preferences = std::make_unique<ResourceWindowPreferences>(window, folder());
    preferences->setup(id);
    return preferences;
  }
  // Replaces the whole file with just the given keys, so a test can also start from a file that
  // lacks most of them.
  void store(const std::string& id, const std::map<std::string, std::string>& values) {
    platform::PropertyDictionary dictionary;
    for (const auto& [key, value] : values) dictionary.emplace(key, platform::PropertyValue(value));
    vestamar::test::writeFile(fileOf(id), platform::writePropertyList(platform::PropertyValue(dictionary)));
  }

  vestamar::test::TempHome home;
  FakeWindow window;
};

TEST(ResourcePreferences, FixColonReplacesTheFirstColonOnly) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"HVR:46.20.10", "HVR_46.20.10"}, {"a:b:c", "a_b:c"}, {"NoColon", "NoColon"}, {":", "_"}, {"", ""}};
  for (const auto& [text, fixed] : cases) EXPECT_EQ(reswindow::FixColon(text), fixed) << text;
}

TEST(ResourcePreferences, FileNamesKeepOrdinaryIDsAndStayInTheFolder) {
  // The first colon becomes "_"; slashes, backslashes, NUL, a leading dot and "%" become "%" with
  // two hexadecimal digits. In "../../etc/passwd" the first dot turns into %2E and the second
  // stays, as it no longer leads. With no separator left, the name is a single path component.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"HVR:46.20.10", "HVR_46.20.10"},
      {"a:b:c", "a_b:c"},
      {"NoColon", "NoColon"},
      {":x", "_x"},
      {"a/b", "a%2Fb"},
      {"../../etc/passwd", "%2E.%2F..%2Fetc%2Fpasswd"},
      {"a\\b", "a%5Cb"},
      {std::string("a\0b", 3), "a%00b"},
      {".hidden", "%2Ehidden"},
      {"x.y", "x.y"},
      // The escape character itself, so that no two IDs share a file.
      {"a%2Fb", "a%252Fb"},
  };
  for (const auto& [id, name] : cases) EXPECT_EQ(reswindow::PreferenceFileName(id), name) << id;

  PrefsHome home;
  for (const std::string id : {"../../outside", "/etc/absolute", ".."}) {
    ResourcePreferences file(home.folder());
    file.load(id);
    // The parent must be exactly the folder, which also rules out subfolders. The ID ".." becomes
    // the ordinary file "%2E." and not the folder above.
    EXPECT_EQ(file.file().parent_path(), home.folder()) << id;
    EXPECT_TRUE(fs::is_regular_file(file.file())) << id;
  }
  EXPECT_FALSE(fs::exists(home.home.root() / "outside"));
}

TEST(ResourcePreferences, NewFileHoldsTheSevenKeysAllZero) {
  PrefsHome home;
  auto preferences = home.open("HVR:46.20.10");
  ASSERT_TRUE(fs::exists(home.folder() / "HVR_46.20.10"));
  // The whole map is compared, so an eighth key would fail too. The split's share and frames, the
  // interlinear choice and the active index stay out of the file until there is something to
  // store.
  const std::map<std::string, std::string> expected = {
      {prefs::kInlineStrongs, "0"}, {prefs::kBibleTextOnly, "0"}, {prefs::kLocatorVisible, "0"},
      {prefs::kAutoSync, "0"},      {prefs::kContentsVisible, "0"}, {prefs::kZoom, "0"},
      {prefs::kContentsZoom, "0"},
  };
  EXPECT_EQ(fileValues(home.fileOf("HVR:46.20.10")), expected);
  // A zoom of 0 is the application's default.
  EXPECT_EQ(home.window.scale, 100);
  // The row height is the zoom divided by 10, times 1.231; for 100 that is 10 * 1.231 = 12.31.
  EXPECT_DOUBLE_EQ(home.window.rowHeight, 12.31);
}

TEST(ResourcePreferences, NumbersAndFlagsReadLikeTheirText) {
  // Reading skips leading spaces, takes one sign and the digits after it, and stops at the first
  // other character: "12abc" is 12, while "- 5" is 0 because a space follows the sign. Numbers too
  // large for an int stop at its limits instead of wrapping.
  const std::vector<std::pair<std::string, int>> numbers = {
      {"42", 42}, {"  -7", -7}, {"+3", 3}, {"12abc", 12}, {"abc", 0}, {"", 0}, {"- 5", 0},
      {"99999999999", INT_MAX}, {"-99999999999", INT_MIN},
  };
  for (const auto& [text, value] : numbers) EXPECT_EQ(reswindow::PreferenceIntValue(text), value) << text;

  PrefsHome home;
  ResourcePreferences file(home.folder());
  file.load("FLAGS");
  // A flag is the low byte of the number: 256 is 0x100, whose low byte is 0, so it reads as false,
  // and 257 reads as true. "yes" has no digits and reads as 0.
  const std::vector<std::pair<std::string, bool>> flags = {{"1", true}, {"0", false}, {"yes", false},
                                                           {"2", true}, {"256", false}, {"257", true}};
  for (const auto& [text, flag] : flags) {
    file.setObject(prefs::kAutoSync, text);
    EXPECT_EQ(file.boolValueForKey(prefs::kAutoSync), flag) << text;
  }
}

TEST(ResourcePreferences, ZoomStepsFollowThePopUp) {
  struct Case {
    int tag;
    int base;
    int zoom;
  };
  // Zooming in adds 25 below 200, 50 from 200 and 100 from 300, up to 400. Zooming out takes off
  // 25 up to 200, 50 up to 300 and 100 above that, down to 50. The limits belong to different
  // steps: 200 goes up by 50 but down by 25, so both directions visit the same items. The rows
  // with INT_MIN and INT_MAX need the end of the range to be tested without an overflowing sum.
  const Case cases[] = {
      {-1, 300, 400}, {-1, 350, 400}, {-1, 200, 250}, {-1, 299, 349}, {-1, 199, 224}, {-1, 100, 125},
      {-2, 301, 201}, {-2, 400, 300}, {-2, 300, 250}, {-2, 201, 151}, {-2, 200, 175}, {-2, 51, 50},
      {-2, 60, 50},   {-2, 50, 50},   {-2, 10, 50},   {-2, INT_MIN, 50}, {-1, INT_MAX, 400},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ResourceWindowPreferences::steppedZoom(c.tag, c.base), c.zoom) << c.tag << " from " << c.base;

  // From 100 the steps walk the pop-up's items and stop at its ends.
  std::vector<int> in{100}, out{400};
  // The loops run one step longer than needed: 400 is reached with the seventh step in and 50 with
  // the ninth step out, and the extra step must stay there.
  for (int i = 0; i < 8; ++i) in.push_back(ResourceWindowPreferences::steppedZoom(-1, in.back()));
  for (int i = 0; i < 10; ++i) out.push_back(ResourceWindowPreferences::steppedZoom(-2, out.back()));
  EXPECT_EQ(in, (std::vector<int>{100, 125, 150, 175, 200, 250, 300, 400, 400}));
  EXPECT_EQ(out, (std::vector<int>{400, 300, 250, 200, 175, 150, 125, 100, 75, 50, 50}));
}

TEST(ResourcePreferences, ZoomActsOnTheFocusedViewAndIsStoredAtOnce) {
  PrefsHome home;
  auto preferences = home.open();
  // The stored zoom is still 0, so the step starts from the window's default: 100 + 25 = 125.
  preferences->performSetScale(ResourceWindowPreferences::kZoomInTag);
  EXPECT_EQ(home.window.scale, 125);
  EXPECT_EQ(preferences->selectedZoomTag(), 125);
  EXPECT_EQ(fileValues(home.fileOf("TEST:BOOK")).at(prefs::kZoom), "125");

  home.window.focus = ZoomFocus::kContentsOutline;
  home.window.defaultZoomValue = 200;
  preferences->performSetScale(ResourceWindowPreferences::kZoomOutTag);  // from the default, 200
  EXPECT_EQ(fileValues(home.fileOf("TEST:BOOK")).at(prefs::kContentsZoom), "175");
  // The contents pane has no scale of its own; its zoom shows as the row height, here 17.5 *
  // 1.231. The resource view keeps its 125.
  EXPECT_DOUBLE_EQ(home.window.rowHeight, 175 / 10.0 * 1.231);
  EXPECT_EQ(home.window.scale, 125);
  // The selected tag follows the focused view when the window updates, so it changes from the
  // resource's 125 to the pane's 175.
  preferences->windowUpdated();
  EXPECT_EQ(preferences->selectedZoomTag(), 175);

  // With the focus in neither view there is nothing to zoom, and the 300 must reach neither of the
  // two keys.
  home.window.focus = ZoomFocus::kOther;
  preferences->performSetScale(300);
  EXPECT_EQ(fileValues(home.fileOf("TEST:BOOK")).at(prefs::kZoom), "125");
  EXPECT_EQ(fileValues(home.fileOf("TEST:BOOK")).at(prefs::kContentsZoom), "175");
}

TEST(ResourcePreferences, OnlyAZoomOfZeroFollowsTheDefault) {
  struct Case {
    const char* stored;
    int scaleAfterDefaultChange;
    const char* storedAfterSetUp;
  };
  // 130 is replaced by "0" in the file during set-up, before the default changes. From then on the
  // window behaves like the first row and goes to 150, while 200 holds.
  const Case cases[] = {
      {"0", 150, "0"},
      {"200", 200, "200"},
      // Not an item of the pop-up: set-up selects none, so the zoom is automatic.
      {"130", 150, "0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    PrefsHome home;
    home.store("TEST:BOOK", {{prefs::kZoom, c.stored}});
    auto preferences = home.open();
    EXPECT_EQ(fileValues(home.fileOf("TEST:BOOK")).at(prefs::kZoom), c.storedAfterSetUp);
    // Changed after opening, so that a scale of 150 can come from zoomSettingsChanged alone and
    // not from set-up.
    home.window.defaultZoomValue = 150;
    preferences->zoomSettingsChanged();
    EXPECT_EQ(home.window.scale, c.scaleAfterDefaultChange);
  }
}

TEST(ResourcePreferences, DividerWritesTheShapeAndShareAtOnce) {
  PrefsHome home;
  auto preferences = home.open();
  preferences->splitViewResized({0, 0, 150, 500}, {151, 0, 450, 500});
  const auto values = fileValues(home.fileOf("TEST:BOOK"));
  // The share is the contents width in percent of both panes together: 150 of 150 + 450 is 25. The
  // gap for the divider at 150 is not counted.
  EXPECT_EQ(values.at(prefs::kContentsRatio), "25");
  EXPECT_EQ(values.at(prefs::kContentsTOCRect), "{{0, 0}, {150, 500}}");
  EXPECT_EQ(values.at(prefs::kContentsRsrcRect), "{{151, 0}, {450, 500}}");
  EXPECT_EQ(home.window.redisplays, 1);
  // The share is truncated, never rounded; two empty panes store none.
  preferences->splitViewResized({0, 0, 100, 10}, {0, 0, 201, 10});
  // 100 of 301 is 33.2 percent, stored as the whole number 33.
  EXPECT_EQ(fileValues(home.fileOf("TEST:BOOK")).at(prefs::kContentsRatio), "33");
  // Both widths are 0, so there is no total to divide by, and the 33 from before has to remain.
  preferences->splitViewResized({0, 0, 0, 10}, {0, 0, 0, 10});
  EXPECT_EQ(fileValues(home.fileOf("TEST:BOOK")).at(prefs::kContentsRatio), "33");
}

TEST(ResourcePreferences, ContentsPaneReopensWithItsShape) {
  PrefsHome home;
  {
    auto preferences = home.open();
    preferences->toggleContentPane();
    EXPECT_TRUE(home.window.paneShown);
    // The frames are stored while the pane is open. Hiding it afterwards changes the visible flag
    // but must not lose them, since the pane comes back with the same shape.
    preferences->splitViewResized({0, 0, 200, 400}, {201, 0, 599, 400});
    preferences->toggleContentPane();
    EXPECT_FALSE(home.window.paneShown);
    EXPECT_EQ(fileValues(home.fileOf("TEST:BOOK")).at(prefs::kContentsVisible), "0");
    preferences->toggleContentPane();
  }
  // A new fake window, so that whatever it shows next was read from the file.
  home.window = FakeWindow{};
  // The width differs from the 800 at which the frames were stored. The stored share of 25 percent
  // would now give a contents pane of 250, so the 200 expected below can only come from the
  // frames.
  home.window.width = 1000;
  auto preferences = home.open();
  EXPECT_TRUE(home.window.paneShown);
  EXPECT_TRUE(preferences->contentsShowing());
  // The stored frames win over the share when the pane is shown.
  EXPECT_EQ(preferences->split().contents, (platform::ViewRect{0, 0, 200, 400}));
  EXPECT_EQ(preferences->split().resource, (platform::ViewRect{201, 0, 599, 400}));

  // Turning synchronisation on shows a hidden pane.
  preferences->toggleContentPane();
  preferences->performToggleTocSync();
  EXPECT_TRUE(home.window.paneShown);
  const auto values = fileValues(home.fileOf("TEST:BOOK"));
  EXPECT_EQ(values.at(prefs::kAutoSync), "1");
  EXPECT_EQ(values.at(prefs::kContentsVisible), "1");
}

TEST(ResourcePreferences, ShareOfAHiddenPaneSizesItAtSetUp) {
  PrefsHome home;
  // Just a share, with no frames and no visible flag: set-up divides the window's width by it, 300
  // and 700 of 1000, and leaves the pane hidden.
  home.store("TEST:BOOK", {{prefs::kContentsRatio, "30"}});
  home.window.width = 1000;
  auto preferences = home.open();
  EXPECT_DOUBLE_EQ(preferences->split().contents.width, 300);
  EXPECT_DOUBLE_EQ(preferences->split().resource.width, 700);
  EXPECT_FALSE(home.window.paneShown);

  // 250 percent of the width would leave the resource view with -1500; its width has to stop at 0.
  home.store("TEST:BOOK", {{prefs::kContentsRatio, "250"}});
  preferences = home.open();
  EXPECT_DOUBLE_EQ(preferences->split().resource.width, 0);
}

TEST(ResourcePreferences, RectanglesReadBackWhatIsWritten) {
  // The rectangles include a negative origin, fractions and a value of a million, where a short
  // number format could change the digits or switch to an exponent. All of them must come back
  // equal.
  for (const platform::ViewRect rect : {platform::ViewRect{0, 0, 0, 0}, platform::ViewRect{-5.5, 12.25, 300, 480},
                                        platform::ViewRect{1e6, 2, 3e5, 4}}) {
    auto back = ResourceWindowPreferences::parseRect(ResourceWindowPreferences::rectText(rect));
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, rect);
  }
  // A text is refused when a number is missing, is not a number or is nan, or when a size is
  // negative. A negative origin is allowed, as the -5.5 above shows.
  for (const char* bad : {"", "{{1, 2}, {3}}", "{{a, b}, {c, d}}", "{{0, 0}, {-4, 5}}", "{{nan, 0}, {1, 1}}"})
    EXPECT_FALSE(ResourceWindowPreferences::parseRect(bad)) << bad;
}

TEST(ResourcePreferences, BibleOptionsAreAppliedAndToggled) {
  PrefsHome home;
  // Set before opening, because set-up asks the window whether the resource is a Bible to decide
  // which options to apply.
  home.window.bible = true;
  auto preferences = home.open();
  // Nothing stored yet beyond the new file's "0".
  EXPECT_EQ(home.window.options, (std::vector<std::pair<std::string, std::string>>{{"inline-strongs", "0"},
                                                                                   {"bible-text-only", "0"}}));
  home.window.options.clear();
  preferences->toggleInlineStrongs();
  preferences->toggleBibleTextOnly();
  preferences->toggleBibleTextOnly();
  // Each toggle is applied at once and in order, with the new state as "1" or "0". The second
  // toggle of bible-text-only takes back the first.
  EXPECT_EQ(home.window.options, (std::vector<std::pair<std::string, std::string>>{
                                     {"inline-strongs", "1"}, {"bible-text-only", "1"}, {"bible-text-only", "0"}}));
  EXPECT_TRUE(preferences->displayStrongs());
  EXPECT_FALSE(preferences->bibleTextOnly());
  const auto values = fileValues(home.fileOf("TEST:BOOK"));
  EXPECT_EQ(values.at(prefs::kInlineStrongs), "1");
  EXPECT_EQ(values.at(prefs::kBibleTextOnly), "0");
}

TEST(ResourcePreferences, InterlinearDefaultIsWrittenOnlyWhenTheSheetCompletes) {
  PrefsHome home;
  home.window.interlinear = true;
  // The text has two parts around "||"; the sheet's option is the second, so "Greek,English||1,0"
  // gives "1,0".
  home.window.interlinearDefault = "Greek,English||1,0";
  // Opened twice because the first start could store the default without any visible effect. The
  // key must still be missing after each round, so that the resource's default keeps applying
  // until the user has chosen.
  for (int start = 0; start < 2; ++start) {
    home.window.options.clear();
    auto preferences = home.open();
    EXPECT_EQ(home.window.options,
              (std::vector<std::pair<std::string, std::string>>{{"interlinear", "Greek,English||1,0"}}));
    EXPECT_FALSE(fileValues(home.fileOf("TEST:BOOK")).count(prefs::kInterlinear));
    EXPECT_EQ(preferences->interlinearSheetOption(), "1,0");
  }
  auto preferences = home.open();
  home.window.options.clear();
  // The two arguments are joined with "||", stored and applied in one call.
  preferences->updateInterlinearPrefs("Greek,English", "0,1");
  EXPECT_EQ(fileValues(home.fileOf("TEST:BOOK")).at(prefs::kInterlinear), "Greek,English||0,1");
  EXPECT_EQ(home.window.options,
            (std::vector<std::pair<std::string, std::string>>{{"interlinear", "Greek,English||0,1"}}));
  EXPECT_EQ(preferences->interlinearSheetOption(), "0,1");
  home.window.options.clear();
  // Set-up does all that is needed here, so the result is dropped at once. The stored choice "0,1"
  // must now win over the resource's default "1,0", which the window still offers.
  home.open();
  EXPECT_EQ(home.window.options,
            (std::vector<std::pair<std::string, std::string>>{{"interlinear", "Greek,English||0,1"}}));
}

TEST(ResourcePreferences, ActiveIndexIsReappliedAndStored) {
  PrefsHome home;
  // Nothing is stored yet, so the window keeps this index, and set-up writes it to the file.
  home.window.activeIndex = "bible";  // the resource's default index
  home.open();
  EXPECT_EQ(fileValues(home.fileOf("TEST:BOOK")).at(prefs::kActiveIndex), "bible");
  // The window still has "bible" in force from the first opening, so "strongs" afterwards shows
  // that the stored index was applied.
  home.store("TEST:BOOK", {{prefs::kActiveIndex, "strongs"}});
  home.open();
  EXPECT_EQ(home.window.activeIndex, "strongs");
  EXPECT_EQ(fileValues(home.fileOf("TEST:BOOK")).at(prefs::kActiveIndex), "strongs");
}

TEST(ResourcePreferences, CorruptFileIsMovedAsideAndLaterChangesAreSaved) {
  // Four ways for a file to be unusable. The third is a well-formed property list, but its root is
  // a string, so parsing without an error is not enough.
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"not XML", "zoom=150"},
      {"cut off", "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>a</key>"},
      {"not a dictionary", "<?xml version=\"1.0\"?><plist version=\"1.0\"><string>x</string></plist>"},
      {"empty", ""},
  };
  for (const auto& [name, text] : cases) {
    SCOPED_TRACE(name);
    PrefsHome home;
    vestamar::test::writeFile(home.fileOf("TEST:BOOK"), std::string_view(text));
    // Capturing starts before the preferences are opened, since set-up reads the file and reports
    // the failure.
    vestamar::test::CapturedLog log(kLogError, vestamar::test::CapturedLog::StandardError::kSwallow);
    auto preferences = home.open();
    EXPECT_EQ(home.window.scale, 100);
    // The unreadable text is kept unchanged under the same name with ".bad", and a new file with
    // the seven starting keys takes its place. A later zoom is then saved under the usual name.
    EXPECT_EQ(vestamar::test::readFileText(home.folder() / "TEST_BOOK.bad"), text);
    EXPECT_NE(log.text().find("could not be read"), std::string::npos);
    EXPECT_EQ(fileValues(home.fileOf("TEST:BOOK")).size(), 7u);
    preferences->performSetScale(150);
    EXPECT_EQ(fileValues(home.fileOf("TEST:BOOK")).at(prefs::kZoom), "150");
  }
}

TEST(ResourcePreferences, NoIDAndAFolderInTheWayTouchNothingOnDisk) {
  PrefsHome home;
  vestamar::test::writeFile(home.folder() / "keep.qelhvr", std::string_view("a resource"));
  // A folder sits exactly where the preference file of TEST:BOOK belongs. It and its content have
  // to stay, unlike an unreadable file, which is moved aside.
  vestamar::test::writeFile(home.folder() / "TEST_BOOK" / "inside", std::string_view("kept"));
  vestamar::test::CapturedLog log(kLogError, vestamar::test::CapturedLog::StandardError::kSwallow);
  // An empty ID gives no file name, and joined to the folder it would mean the folder itself.
  // Moving that aside as unreadable would take each resource in it along, which is why the end of
  // the test looks for "Resources.bad".
  for (const std::string id : {"", "TEST:BOOK"}) {
    SCOPED_TRACE(id);
    auto preferences = home.open(id);
    preferences->performSetScale(150);
    EXPECT_EQ(home.window.scale, 150);
    // The preferences still work without a file: the zoom reaches the window and is held in
    // memory.
    EXPECT_EQ(preferences->file().intValueForKey(prefs::kZoom), 150);
  }
  EXPECT_EQ(vestamar::test::readFileText(home.folder() / "keep.qelhvr"), "a resource");
  EXPECT_EQ(vestamar::test::readFileText(home.folder() / "TEST_BOOK" / "inside"), "kept");
  EXPECT_FALSE(fs::exists(home.home.root() / "Resources.bad"));
}

TEST(ResourcePreferences, FailedWriteIsLoggedAndKeepsTheValues) {
  PrefsHome home;
  // A file where the folder should be.
  vestamar::test::writeFile(home.folder(), std::string_view("in the way"));
  vestamar::test::CapturedLog log(kLogError, vestamar::test::CapturedLog::StandardError::kSwallow);
  auto preferences = home.open();
  preferences->performSetScale(200);
  EXPECT_EQ(home.window.scale, 200);
  EXPECT_EQ(preferences->file().intValueForKey(prefs::kZoom), 200);
  // The message has to name the full path of the file that could not be written, while the zoom of
  // 200 stays in force for the open window.
  EXPECT_NE(log.text().find("Could not write resource preferences to " + home.fileOf("TEST:BOOK").string()),
            std::string::npos);
}

}  // namespace
