// Search-hit highlighting: the hits of every search window with results,
// asked in the shape of a template naming this window's resource, coloured
// by their terms, sorted, without duplicates, and handed to the window,
// which is refreshed only when the hits' places changed.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "display_fixture.h"
#include "search_windows_fake.h"
#include "support/captured_log.h"
#include "support/log_lines.h"

namespace display_hits_test {
namespace {

using reswindow_testing::FakeAppController;
using reswindow_testing::FakeDisplayResource;
using reswindow_testing::FakeHit;
using reswindow_testing::HostedDisplay;
using reswindow_testing::U;
using namespace std::chrono_literals;

// A highlight reduced to what the tests compare. The defaulted equality includes the colour, so a
// right place in a wrong colour still fails.
struct Range {
  std::int32_t offset;
  std::int32_t length;
  std::uint32_t colour;
  friend bool operator==(const Range&, const Range&) = default;
};

class DisplayHitsTest : public ::testing::Test {
 protected:
  DisplayHitsTest() : title(reswindow_testing::ThreeArticles()), resource(title.title()) {}

  void SetUp() override {
    ASSERT_TRUE(title.opened);
    hosted = std::make_unique<HostedDisplay>(title.title(), resource);
    // Article 1 becomes the one on show; the refresh tests below rely on that. Advancing the clock
    // lets the display's delayed work run, and the commands it caused are thrown away.
    hosted->display->GoToPosition(U("HVR-AOL:1.0.0"), {});
    hosted->loop.advance(20ms);
    hosted->TakeCommands();
  }

  std::vector<Range> HighlightsOf(std::uint32_t article) {
    std::vector<Range> ranges;
    const auto& map = hosted->window->GetHighlights();
    const auto found = map.find(article);
    // An article without an entry gives an empty list, so callers need no separate check.
    if (found == map.end()) return ranges;
    for (const auto& r : found->second) ranges.push_back({r.offset, r.length, static_cast<std::uint32_t>(r.color)});
    return ranges;
  }

  // Runs the highlighting; whether the window was refreshed.
  bool Highlight() {
    // Cleared first, so the answer tells of this run alone and not of a redraw still pending from
    // before.
    hosted->view.clearNeedsDisplay();
    EXPECT_EQ(0, hosted->display->HighlightSearchResults());
    return hosted->view.needsDisplay();
  }

  text_range_testing::RangeTitle title;
  FakeDisplayResource resource;
  std::unique_ptr<HostedDisplay> hosted;
  // Built with the fixture, so it is registered before SetUp creates the display.
  FakeAppController app;
  frontend::Registration<shell::AppController> registered{app};
};

TEST_F(DisplayHitsTest, HitsOfEverySearchAreSortedWithoutDuplicatesAndColouredByTerm) {
  auto& first = app.AddSearchWindow();
  // Offset 9 is given ahead of offset 3, so the expected order can only come from sorting.
  first.hits = {{"HVR-AOL:1", ".9.2", "t1"}, {"HVR-AOL:1", ".3.4", "t1"}, {"HVR-AOL:2", ".1.1", "t2"}};
  first.colours = {{"t1", "#112233"}, {"t2", "#FF0000"}};
  auto& second = app.AddSearchWindow();
  // The same place as a hit of the first search, in another colour; and one
  // at the same offset, longer.
  second.hits = {{"HVR-AOL:1", ".3.4", "u"}, {"HVR-AOL:1", ".3.6", "u"}};
  // The shared place 3 to 4 must keep the first search's colour, so this green may show only on
  // the longer hit.
  second.colours = {{"u", "#00ff00"}};
  auto& idle = app.AddSearchWindow();
  // The count says no results although a hit is listed; if the search were asked all the same,
  // that hit would turn up in article 1.
  idle.count = 0;
  idle.hits = {{"HVR-AOL:1", ".0.1", "t"}};

  EXPECT_TRUE(Highlight());
  // "#112233" becomes 0x332211, since the window's colours have red in the lowest byte. At equal
  // offsets the shorter hit comes first, and a different length makes it a separate hit, not a
  // duplicate.
  EXPECT_EQ((std::vector<Range>{{3, 4, 0x332211}, {3, 6, 0x00FF00}, {9, 2, 0x332211}}), HighlightsOf(1));
  EXPECT_EQ((std::vector<Range>{{1, 1, 0x0000FF}}), HighlightsOf(2)) << "articles not shown keep their hits too";
  EXPECT_EQ(1, first.asked);
  EXPECT_EQ(0, idle.asked) << "a search without results is not asked";
}

TEST_F(DisplayHitsTest, OnlyAChangeOfPlaceRefreshesTheWindow) {
  auto& search = app.AddSearchWindow();
  search.hits = {{"HVR-AOL:1", ".3.4", "t"}};
  search.colours = {{"t", "#112233"}};
  EXPECT_TRUE(Highlight());
  EXPECT_FALSE(Highlight()) << "the same hits again";

  search.colours = {{"t", "#445566"}};
  // The redraw depends on offsets and lengths only, yet the highlights are handed over each time,
  // as the next check shows.
  EXPECT_FALSE(Highlight()) << "a colour-only change";
  EXPECT_EQ((std::vector<Range>{{3, 4, 0x665544}}), HighlightsOf(1)) << "the window still takes the new colour";

  // The offset stays 3 and the length grows from 4 to 5: the length counts as part of the place.
  search.hits = {{"HVR-AOL:1", ".3.5", "t"}};
  EXPECT_TRUE(Highlight()) << "a longer hit";
  search.hits.push_back({"HVR-AOL:2", ".0.2", "t"});
  EXPECT_FALSE(Highlight()) << "a hit in an article the window does not show";
  search.hits.clear();
  // Both hits go, but it is the loss of the one in article 1, the article on show, that calls for
  // the redraw.
  EXPECT_TRUE(Highlight()) << "hits gone";
  EXPECT_TRUE(hosted->window->GetHighlights().empty());
}

TEST_F(DisplayHitsTest, TheTemplateNamesTheResourceWhateverItHolds) {
  // A double quote, an ampersand and an apostrophe would each upset markup if pasted in raw. The
  // ID must come out of the template exactly as it went in.
  hosted->controller.id = "VM:Q\"uote&amp'";
  auto& search = app.AddSearchWindow();
  search.resource = hosted->controller.id;
  search.hits = {{"HVR-AOL:1", ".3.4", "t"}};
  EXPECT_TRUE(Highlight());
  EXPECT_EQ(hosted->controller.id, search.askedResource);
  EXPECT_EQ(1u, HighlightsOf(1).size());
}

TEST_F(DisplayHitsTest, AHitThatDoesNotParseIsSkippedAndLogged) {
  auto& search = app.AddSearchWindow();
  // The bad position stands between two good ones, so the hit at offset 8 shows that the loop
  // carries on after skipping it.
  search.hits = {{"HVR-AOL:1", ".3.4", "t"}, {"nonsense", "", "t"}, {"HVR-AOL:1", ".8.1", "t"}};
  search.colours = {{"t", "#112233"}};
  // Starts capturing before the highlighting runs, as the warning is written during it. The
  // comparison below also proves that the good hits log nothing.
  vestamar::test::CapturedLog log(1);
  EXPECT_TRUE(Highlight());
  EXPECT_EQ((std::vector<Range>{{3, 4, 0x332211}, {8, 1, 0x332211}}), HighlightsOf(1));
  EXPECT_EQ(std::vector<std::string>{"WARNING ResourceDisplay: Search hit position 'nonsense' does not parse; skipped"},
            vestamar::test::logLines(log));
}

TEST_F(DisplayHitsTest, TermColoursThatAreNoColourTakeTheHitColour) {
  auto& search = app.AddSearchWindow();
  search.hits = {{"HVR-AOL:1", ".1.1", "a"}, {"HVR-AOL:1", ".2.1", "b"}, {"HVR-AOL:1", ".3.1", "c"}};
  // The first lacks its "#" and the second ends in a letter that is no hex digit; both fall back
  // to the shared search-hit colour, 0xFF0000 in the fake's table. The third shows that mixed case
  // is accepted.
  search.colours = {{"a", "112233"}, {"b", "#11223G"}, {"c", "#aBcDeF"}};
  Highlight();
  EXPECT_EQ((std::vector<Range>{{1, 1, 0xFF0000}, {2, 1, 0xFF0000}, {3, 1, 0xEFCDAB}}), HighlightsOf(1));
}

}  // namespace
}  // namespace display_hits_test
