// The display's moves and options over a three-article title: going to a
// position, by a step, to a search hit and to a reference; the navigation
// cue 0.01 s after a move; the resource's display options; the display
// settings reaching the shared colours and the title's fonts.
#include "reswindow/resource_display.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "display_fixture.h"
#include "reswindow/display_settings.h"
#include "core/util/runtime_error.h"
#include "platform/user_defaults.h"

namespace resource_display_test {
namespace {

using reswindow_testing::FakeDisplayResource;
using reswindow_testing::HostedDisplay;
using reswindow_testing::U;
using namespace std::chrono_literals;

// The members depend on each other in declaration order: the resource is built from the title, and
// the hosted display from both. Since C++ destroys members in reverse, the display goes first,
// while the title and resource it was given still exist. A new member that the display uses has to
// be declared above hosted.
class ResourceDisplayTest : public ::testing::Test {
 protected:
  ResourceDisplayTest() : title(reswindow_testing::ThreeArticles()), resource(title.title()) {}

  void SetUp() override {
    // A fatal failure in SetUp makes gtest skip the test body, so no test reaches display() while
    // hosted is still null.
    ASSERT_TRUE(title.opened);
    hosted = std::make_unique<HostedDisplay>(title.title(), resource);
  }

  ResourceDisplay& display() { return *hosted->display; }

  // Moves to (article, offset) and lets the cue of that move run.
  void StandAt(std::uint32_t article, std::uint32_t offset) {
    // StandAt(1, 5) builds "HVR-AOL:1.5.0": the article, the offset, and a last number that stays
    // 0 here.
    const std::string position = "HVR-AOL:" + std::to_string(article) + "." + std::to_string(offset) + ".0";
    display().GoToPosition(U(position), {});
    // 20 ms is well past the 10 ms delay of a cue, so the cue of this preparing move has run
    // before its commands are taken. Without both steps it would be counted among the cues of the
    // move under test.
    hosted->loop.advance(20ms);
    hosted->TakeCommands();
    // ASSERT in a helper returns from the helper alone and the calling test goes on, so a bad
    // start shows up as a failure here followed by failures in the caller.
    ASSERT_EQ(article, display().GetArticle());
    ASSERT_EQ(offset, display().GetOffset());
  }

  // The cue command of the window's current caret, as the shell gets it.
  std::string CueHere() {
    // The caret point is in window coordinates, while the cue carries screen coordinates, hence
    // the conversion. The caret is read at the time of the call, so this has to be called after
    // the move whose cue is compared.
    CPoint point = hosted->window->GetCaretPoint();
    hosted->window->ClientToScreen(&point);
    return "cue|type=navigation|x=" + std::to_string(point.x) + "|y=" + std::to_string(point.y);
  }

  text_range_testing::RangeTitle title;
  FakeDisplayResource resource;
  std::unique_ptr<HostedDisplay> hosted;
};

TEST_F(ResourceDisplayTest, MovesAndTheirCues) {
  // The position text "Second:para" stands for article 1, offset 0, anchor "para". Its offset is
  // the same as the start of the case that uses it, so the anchor alone makes that case a move.
  resource.anchored["Second:para"] = {1, 0, U("para")};
  // A reference needs a score of at least 2. The scores of 5 pass and the score of 1 fails, so
  // bible.1.1.2 needs no position. bible.1.1.3 passes and converts, but to article 7 of a title
  // whose articles are 0 to 2, which tests the refusal after the conversion.
  resource.scores["bible.1.1.1"] = 5;
  resource.scores["bible.1.1.2"] = 1;
  resource.referencePositions["bible.1.1.1"] = "HVR-AOL:0.4.0";
  resource.scores["bible.1.1.3"] = 5;
  resource.referencePositions["bible.1.1.3"] = "HVR-AOL:7.0.0";
  // A result of 0 means the display moved and 1 that it did not. The article and offset are those
  // expected afterwards, so for a refusal they repeat the start. The cue count is separate because
  // a result of 1 covers two outcomes: already at the position, with one cue, and nowhere to go,
  // with none.
  struct Case {
    const char* name;
    std::uint32_t startArticle;
    std::uint32_t startOffset;
    std::function<int(ResourceDisplay&)> move;
    int result;
    std::uint32_t article;
    std::uint32_t offset;
    std::size_t cues;
  };
  // Each row names its own start because the outcome depends on it: bible.1.1.1 converts to 0.4,
  // which is a move from 1.5 but not from 0.4. The search row passes the article and the hit as
  // two pieces, "HVR-AOL:0" and ".2.0", and ends at article 0, offset 2.
  const Case cases[] = {
      {"the current position shows the cue and does not move", 1, 5,
       [](auto& d) { return d.GoToPosition(U("HVR-AOL:1.5.0"), {}); }, 1, 1, 5, 1},
      {"another position moves", 1, 5, [](auto& d) { return d.GoToPosition(U("HVR-AOL:2.3.0"), {}); }, 0, 2, 3, 1},
      {"offset 0 with an anchor moves", 1, 0, [](auto& d) { return d.GoToPosition(U("Second:para"), {}); }, 0, 1, 0,
       1},
      {"offset 0 without an anchor is the current position", 1, 0,
       [](auto& d) { return d.GoToPosition(U("HVR-AOL:1.0.0"), {}); }, 1, 1, 0, 1},
      {"an empty position goes nowhere", 1, 5, [](auto& d) { return d.GoToPosition({}, {}); }, 1, 1, 5, 0},
      {"an article past the title goes nowhere", 1, 5, [](auto& d) { return d.GoToPosition(U("HVR-AOL:7.0.0"), {}); },
       1, 1, 5, 0},
      {"no position in the direction: 1 and no cue", 2, 0,
       [](auto& d) { return d.GoToRelative(ResourceDisplay::kNext, U("bible-chapter")); }, 1, 2, 0, 0},
      {"a step moves with a cue", 1, 5,
       [](auto& d) { return d.GoToRelative(ResourceDisplay::kNext, U("bible-chapter")); }, 0, 2, 0, 1},
      {"a reference with a position goes there", 1, 5,
       [](auto& d) { return d.GoToReference(U("bible.9.9.9"), U("HVR-AOL:2.3.0"), {}, 0); }, 0, 2, 3, 1},
      {"a reference is converted without a position", 1, 5,
       [](auto& d) { return d.GoToReference(U("bible.1.1.1"), {}, {}, 0); }, 0, 0, 4, 1},
      {"a reference at the current position does not move: 1, one cue", 0, 4,
       [](auto& d) { return d.GoToReference(U("bible.1.1.1"), {}, {}, 0); }, 1, 0, 4, 1},
      {"a reference converted past the title goes nowhere: 1, no cue", 1, 5,
       [](auto& d) { return d.GoToReference(U("bible.1.1.3"), {}, {}, 0); }, 1, 1, 5, 0},
      {"a reference scoring below 2 goes nowhere", 1, 5,
       [](auto& d) { return d.GoToReference(U("bible.1.1.2"), {}, {}, 0); }, 1, 1, 5, 0},
      {"a search article and hit", 1, 5,
       [](auto& d) { return d.GoToSearchArticle(U("HVR-AOL:0"), U(".2.0"), {}); }, 0, 0, 2, 1},
      {"a search article the resource cannot place", 1, 5,
       [](auto& d) { return d.GoToSearchArticle({}, U(".2.0"), {}); }, 1, 1, 5, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Going back to the row's start makes the rows independent of each other, so they can be
    // reordered or run alone.
    StandAt(c.startArticle, c.startOffset);
    resource.calls.clear();
    EXPECT_EQ(c.result, c.move(display()));
    EXPECT_EQ(c.article, display().GetArticle());
    EXPECT_EQ(c.offset, display().GetOffset());
    // After a move the window itself must show the article, not just the numbers the display
    // keeps.
    if (c.result == 0) {
      EXPECT_EQ(c.article, hosted->window->GetCurrentArticle());
    }
    // The cue runs 0.01 s later, at the screen point of the position.
    hosted->loop.advance(9ms);
    // The delay is checked from both sides: nothing after 9 ms, the cue once the tenth has passed.
    // A cue sent at once or later than 10 ms fails.
    EXPECT_TRUE(hosted->executor.commands.empty());
    hosted->loop.advance(1ms);
    const std::vector<std::string> commands = hosted->TakeCommands();
    EXPECT_EQ(c.cues, commands.size());
    // CueHere reads the caret after the move, so a cue that carried the point of the old position
    // would differ. With no cues expected the loop has nothing to compare.
    for (const std::string& command : commands) EXPECT_EQ(CueHere(), command);
  }
}

TEST_F(ResourceDisplayTest, AReferenceWithAPositionIsNeitherScoredNorConverted) {
  StandAt(1, 5);
  // Cleared after StandAt, so that the empty list below speaks for the GoToReference call alone.
  // bible.9.9.9 has no score in the resource either, so the move can succeed by its position only.
  resource.calls.clear();
  EXPECT_EQ(0, display().GoToReference(U("bible.9.9.9"), U("HVR-AOL:2.3.0"), {}, 0));
  EXPECT_TRUE(resource.calls.empty());
  // A position that does not convert is "cannot", whatever the reference.
  resource.scores["bible.1.1.1"] = 5;
  // The reference alone would do, as the next line shows with the same reference and an empty
  // position. A position that is given therefore decides the answer, and a bad one does not fall
  // back to the reference.
  EXPECT_TRUE(display().CannotGoToReference(U("bible.1.1.1"), U("not a position")));
  EXPECT_FALSE(display().CannotGoToReference(U("bible.1.1.1"), {}));
  EXPECT_TRUE(display().CannotGoToReference(U("bible.unknown"), {})) << "a failed score call";
}

TEST_F(ResourceDisplayTest, PositionQuestions) {
  // The question and the move differ for an empty position: it is not refused here, yet
  // GoToPosition returns 1 for it and stays where it is.
  EXPECT_FALSE(display().CannotGoToPosition({})) << "an empty position is not refused";
  // Articles count from 0, so 3 is the first past the end of this title and 2 is the last one.
  EXPECT_TRUE(display().CannotGoToPosition(U("HVR-AOL:3.0.0")));
  EXPECT_FALSE(display().CannotGoToPosition(U("HVR-AOL:2.0.0")));
  StandAt(2, 3);
  EXPECT_EQ("HVR-AOL:2.3.0", reswindow_testing::N(display().GetPosition()));
  EXPECT_FALSE(display().GetDescription());
  resource.descriptions["HVR-AOL:2.3.0"] = "Third, near its start";
  EXPECT_EQ("Third, near its start", reswindow_testing::N(display().GetDescription().value()));
  // In the last article there is no further verse to step to, but there is one before it.
  EXPECT_TRUE(display().CannotGoRelative(ResourceDisplay::kNext, U("bible-verse")));
  EXPECT_FALSE(display().CannotGoRelative(ResourceDisplay::kPrevious, U("bible-verse")));
}

TEST_F(ResourceDisplayTest, ScrollingByTheUserUpdatesThePositionButNotDuringAMove) {
  StandAt(1, 0);
  // The counter is set to zero after StandAt, so that it counts the report below and nothing from
  // the preparation.
  hosted->controller.positionChanges = 0;
  bool handled = false;
  display().OnTitlePosChanged(0x8800, 0, 0, handled);
  EXPECT_TRUE(handled);
  EXPECT_EQ(1, hosted->controller.positionChanges);
  EXPECT_EQ(1u, display().GetArticle());
  // The window reports its moves through the bridge; those the display
  // makes itself are ignored and the controller hears nothing of them.
  hosted->controller.positionChanges = 0;
  display().GoToPosition(U("HVR-AOL:2.0.0"), {});
  // The move to article 2 must not count as the user's scrolling, or the controller would be told
  // of a change that the display itself made.
  EXPECT_EQ(0, hosted->controller.positionChanges);
  EXPECT_EQ(0u, display().GetOffset());
  // A report of the user's scrolling: the display takes the window's
  // position (the top of the text, after the header line).
  hosted->window->NotifyParent(CFEdit::kMsgTitlePosChanged, 0, 0);
  EXPECT_EQ(1, hosted->controller.positionChanges);
  std::uint32_t article = 0;
  std::int32_t offset = 0;
  hosted->window->GetTopArticlePosition(&article, &offset);
  EXPECT_EQ(2u, display().GetArticle());
  // The move left the display at offset 0, so the 6 below shows that it read the window's top
  // position on the report and did not keep the one it had moved to.
  EXPECT_EQ(6, offset);
  EXPECT_EQ(static_cast<std::uint32_t>(offset), display().GetOffset());
}

TEST_F(ResourceDisplayTest, DisplayOptions) {
  // Options count when they stand under the control named 'display'. "interlinear" is listed under
  // another control, so the display lacks it.
  resource.SetMetadata(
      "<qel-resource><controls><control name='display'><options>"
      "<option name='inline-strongs'/><option name='say \"hi\"'/>"
      "</options></control><control name='other'><options><option name='interlinear'/></options></control>"
      "</controls></qel-resource>");
  struct Case {
    const char* name;
    std::uint32_t titleFlags;
    bool lacks;
  };
  // "bible-text-only" is not in the metadata and becomes available through title flags of 8. The
  // last two names hold quotes and must be compared as plain text: pasted between single quotes
  // into an XPath query, the last one would close the literal and select the inline-strongs option
  // as well.
  const Case cases[] = {
      {"inline-strongs", 0, false}, {"interlinear", 0, true},     {"bible-text-only", 0, true},
      {"bible-text-only", 8, false}, {"inline-strongs", 8, false}, {"say \"hi\"", 0, false},
      {"x'] | //*[@name='inline-strongs", 0, true},
  };
  for (const Case& c : cases) {
    // The title outlives each row, so the flags are set every time; otherwise the 8 of one row
    // would carry over into the next.
    title.title().SetTitleFlags(c.titleFlags);
    EXPECT_EQ(c.lacks, display().LacksDisplayOption(c.name)) << c.name << " flags " << c.titleFlags;
  }
  const XmlDom::XmlElement option = display().GetDisplayOption("inline-strongs");
  ASSERT_FALSE(option.IsNull());
  EXPECT_STREQ("inline-strongs", option.GetAttribute("name").chars());
}

TEST(ResourceDisplayInit, ChecksItsResource) {
  text_range_testing::RangeTitle title(reswindow_testing::ThreeArticles());
  FakeDisplayResource resource(title.title());
  reswindow_testing::RecordingExecutor executor;
  ResourceDisplay display(reswindow::DisplayServices{});
  // The refused call must leave the display as it was, since the same object is initialised
  // successfully on the next line.
  EXPECT_THROW(display.Init(nullptr, false), util::RuntimeError);
  display.Init(&resource, false);
  EXPECT_TRUE(display.IsInitialised());
  EXPECT_EQ("HVR-AOL:0.0.0", reswindow_testing::N(display.GetPosition())) << "no position yet counts as 0";
  EXPECT_EQ(ResourceDisplay::kLeftMargin, display.GetWindow()->GetLeftMargin());
  // The rule is one Init for each display: even the same resource is refused the second time.
  EXPECT_THROW(display.Init(&resource, false), util::RuntimeError) << "a second resource";
}

TEST(ResourceDisplaySettings, ColoursAndFontsReachTheirPlaces) {
  using Colour = reswindow::SharedDisplayColours::Colour;
  text_range_testing::RangeTitle title(reswindow_testing::ThreeArticles());
  FakeDisplayResource resource(title.title());
  // The settings are keyed by number. The colours are the shared values expected afterwards, the
  // fonts are the calls made on the title's fonts in order, and colourSets counts the writes to
  // the shared colours.
  struct Case {
    const char* name;
    std::map<int, std::string> settings;
    std::map<Colour, std::uint32_t> colours;
    std::vector<std::string> fonts;
    int colourSets;
  };
  // Colours are numbers with red in the lowest byte, so "#112233" becomes 0x332211 and 255 is pure
  // red. "99999999999" does not fit in 32 bits and gives the default, like a text that is no
  // colour. Setting 4 leaves an entry among the font calls when it is "auto", namely "reset",
  // while a script set to "auto" leaves none.
  const Case cases[] = {
      {"nothing set changes nothing", {}, {{Colour::kWordsOfChrist, 255}, {Colour::kHot, 255}, {Colour::kSearchHit, 0xFF0000}}, {}, 0},
      {"auto gives the defaults, set only where they differ",
       {{0, "auto"}, {1, "auto"}, {2, "auto"}, {4, "auto"}},
       {{Colour::kWordsOfChrist, 255}, {Colour::kHot, 255}, {Colour::kSearchHit, 0xFF0000}},
       {"reset"},
       0},
      {"a colour name, a number and a hexadecimal colour",
       {{0, "green"}, {1, "4210752"}, {2, "#112233"}},
       {{Colour::kWordsOfChrist, 0x008000}, {Colour::kHot, 4210752}, {Colour::kSearchHit, 0x332211}},
       {},
       3},
      {"a text that is no colour is the default",
       {{0, "not a colour"}, {1, "99999999999"}},
       {{Colour::kWordsOfChrist, 255}, {Colour::kHot, 255}, {Colour::kSearchHit, 0xFF0000}},
       {},
       0},
      {"script fonts; auto keeps the title's",
       {{4, "Gentium"}, {6, "SBL Greek"}, {7, "auto"}, {8, "Estrangelo Edessa"}},
       {{Colour::kWordsOfChrist, 255}, {Colour::kHot, 255}, {Colour::kSearchHit, 0xFF0000}},
       {"el=SBL Greek", "syr=Estrangelo Edessa"},
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The shared colours start where an earlier window may have left them.
    reswindow_testing::FakeColours colours;
    colours.values = {{Colour::kWordsOfChrist, 255}, {Colour::kHot, 255}, {Colour::kSearchHit, 0xFF0000}};
    // The settings and the colours go in through the callback, because they must be in place by
    // the time construction ends: the checks follow with no further call to apply them.
    HostedDisplay hosted(title.title(), resource, [&](HostedDisplay& h) {
      h.settings.values = c.settings;
      h.services.colours = &colours;
    });
    EXPECT_EQ(c.colours, colours.values);
    // Writing a colour that is already there would leave the values equal, so the number of writes
    // is checked too. In the "auto" row the defaults match the starting colours, which gives 0.
    EXPECT_EQ(c.colourSets, colours.sets);
    EXPECT_EQ(c.fonts, hosted.fonts.calls);
  }
}

TEST(DisplaySettingsTable, ReadsTheUserDefaultsDictionary) {
  platform::UserDefaults defaults("/nonexistent/defaults.plist");
  // Three kinds of entry: a text, an integer, which comes back as the text "120", and an empty
  // text, which counts as not set.
  defaults.set("DisplaySettings",
               platform::PropertyDictionary{{"HotColor", "navy"}, {"Zoom", std::int64_t{120}}, {"ScriptFont:greek", ""}});
  reswindow::UserDefaultsDisplaySettings table(defaults);
  EXPECT_EQ("navy", reswindow_testing::N(table.GetDisplaySetting(1).value()));
  EXPECT_EQ("120", reswindow_testing::N(table.GetDisplaySetting(5).value()));
  EXPECT_FALSE(table.GetDisplaySetting(6)) << "an empty entry";
  EXPECT_FALSE(table.GetDisplaySetting(0)) << "an absent entry";
  // Numbers without a setting give no value, and that includes a negative one.
  EXPECT_FALSE(table.GetDisplaySetting(16));
  EXPECT_FALSE(table.GetDisplaySetting(-1));

  // The shared colours are what the drawing layer reads.
  reswindow::UserDefaultsDisplayColours colours(defaults);
  // Nothing is stored under this colour's key yet, so the default comes back. After setColour the
  // value is in the user defaults themselves, as an integer.
  EXPECT_EQ(0xFF0000u, colours.colour(reswindow::SharedDisplayColours::Colour::kSearchHit));
  colours.setColour(reswindow::SharedDisplayColours::Colour::kSearchHit, 0x332211);
  EXPECT_EQ(0x332211, defaults.integerValue("SearchHitHighlightColor", 0));
}

}  // namespace
}  // namespace resource_display_test
