// The exegetical guide window over the fake toolkit and its fake web view,
// with fresh page preferences and a recording page that answers the
// resource lists: what the properties sheet shows, which parents a choice
// switches on, what OK writes and tells the page, the count fields'
// refusals, and pages with odd lists.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/log/log.h"
#include "reports/exegetical_guide/exegetical_guide_fixture.h"
#include "support/captured_log.h"

namespace exegetical_guide_test {

using Guide = reports::VExegeticalGuideController;
using World = vestamar::test::ExegeticalGuideWorld;
using platform::ui::FakeControl;

// The table's order of the boxes, as a string a case compares.
//                                       grammars, word by word, verse text, common filter, POS filter,
//                                       verb, noun, adjective, pronoun, conjunction, root words,
//                                       density, WordLink, 4 lemma options, 2 Strong's options
constexpr const char* kNewUser = "1110111000111111111";

TEST(ExegeticalGuideSheet, ShowsStoresAndTellsThePageAsTheUserChooses) {
  struct Case {
    const char* name;
    std::function<void(World&)> before;  // preferences and page, before the sheet opens
    std::function<void(World&)> act;     // what the user does in the open sheet
    const char* boxes;                   // the boxes once the user acted
    std::vector<std::string> written;    // what OK left stored, in table order
    const char* told;                    // the page's actions, one a line
  };
  auto none = [](World&) {};
  auto ok = [](World& w) { w.control(Guide::kOKId).click({1, 1}); };
  const std::vector<Case> cases = {
      {"a new user's defaults; opening and OK without changes writes and tells nothing", none, ok, kNewUser, {}, ""},
      {"pronoun switches on the part-of-speech filter and word by word",
       [](World& w) {
         w.store("ExWordByWord", "Enabled", "false");
         w.store("ExWordByWord", "POSFilter", "false");
       },
       [&](World& w) {
         w.control("includePronounCheck").toggle();
         ok(w);
       },
       "1110111010111111111",
       {"Enabled=true", "POSFilter=true", "pronoun=true"},
       "PropertiesUpdated"},
      {"a WordLink limit of 7 switches on its check, root word analysis and word by word",
       [](World& w) {
         w.store("ExWordByWord", "Enabled", "false");
         w.store("ExWordByWord/WordByWord/ExLemma", "Enabled", "false");
         w.store("ExWordByWord/WordByWord/ExLemma", "DoWordLink", "false");
       },
       [&](World& w) {
         w.control(Guide::kLimitFieldId).type("7");
         ok(w);
       },
       kNewUser,
       {"Enabled=true", "Enabled=true", "DoWordLink=true", "DoWordLink.Value=7"},
       "PropertiesUpdated"},
      {"a common-lemma count switches its filter on; switching a box off writes false",
       none,
       [&](World& w) {
         w.control(Guide::kFilterFieldId).type("120");
         w.control("grammarsCheck").toggle();
         ok(w);
       },
       "0111111000111111111",
       {"Enabled=false", "CommonLemmaFilter=true", "CommonLemmaFilter.Value=120"},
       "PropertiesUpdated"},
      {"switching a parent off leaves its children as they are",
       none,
       [&](World& w) {
         w.control("wordByWordCheck").toggle();
         w.control("rootWordAnalysisCheck").toggle();
         ok(w);
       },
       "1010111000011111111",
       {"Enabled=false", "Enabled=false"},
       "PropertiesUpdated"},
      {"another resource refills the morphology pop-up; OK tells the choice first",
       none,
       [&](World& w) {
         w.control(Guide::kResourcePopUpId).clickRow(1);
         w.control(Guide::kMorphPopUpId).clickRow(1);
         w.control("includeAdjectiveCheck").toggle();
         ok(w);
       },
       "1110111100111111111",
       {"adjective=true"},
       "ResourceUpdated:SAMPLE:GNT;mr-morph+el\nPropertiesUpdated"},
      {"a stored choice is read again at the next opening, and the resource is the page's",
       [](World& w) {
         w.store("ExGrammarSearch", "Enabled", "false");
         w.store("ExWordByWord", "CommonLemmaFilter.Value", "300");
         w.page("active = 'SAMPLE:GNT'");
       },
       ok,
       "0110111000111111111",
       {"Enabled=false", "CommonLemmaFilter.Value=300"},
       ""},
      {"Return in a count field accepts",
       none,
       [](World& w) {
         w.control(Guide::kFilterFieldId).type("49");
         EXPECT_TRUE(w.control(Guide::kFilterFieldId).command("insertNewline"));
       },
       "1111111000111111111",
       {"CommonLemmaFilter=true", "CommonLemmaFilter.Value=49"},
       "PropertiesUpdated"},
      {"Escape in a count field cancels",
       none,
       [](World& w) {
         w.control(Guide::kLimitFieldId).type("9");
         w.control("includeVerbCheck").toggle();
         EXPECT_TRUE(w.control(Guide::kLimitFieldId).command("cancelOperation"));
       },
       "1110101000111111111",
       {},
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World world;
    c.before(world);
    world.window->openPropertiesSheet();
    ASSERT_TRUE(world.window->isSheetOpen());
    c.act(world);
    EXPECT_FALSE(world.window->isSheetOpen());
    EXPECT_EQ(world.boxes(), c.boxes);
    EXPECT_EQ(world.storedValues(), c.written);
    EXPECT_EQ(world.actions(), c.told);
  }
}

TEST(ExegeticalGuideSheet, ANewUserSeesTheDefaultsAndThePagesResources) {
  World world;
  world.window->openPropertiesSheet();
  EXPECT_EQ(world.boxes(), kNewUser);
  EXPECT_EQ(world.control(Guide::kFilterFieldId).text(), "50");
  EXPECT_EQ(world.control(Guide::kLimitFieldId).text(), "5");
  EXPECT_EQ(world.control(Guide::kResourcePopUpId).rows(), (std::vector<std::string>{"KJV", "Tagged Greek NT"}));
  EXPECT_EQ(world.control(Guide::kResourcePopUpId).selectedRow(), 0);
  // The KJV has no morphology.
  EXPECT_TRUE(world.control(Guide::kMorphPopUpId).rows().empty());
  EXPECT_FALSE(world.control(Guide::kMorphPopUpId).isEnabled());
  EXPECT_TRUE(world.control(Guide::kOKId).isDefaultButton());

  world.control(Guide::kResourcePopUpId).clickRow(1);
  EXPECT_EQ(world.control(Guide::kMorphPopUpId).rows(),
            (std::vector<std::string>{"Friberg Greek Morphology", "Robinson Greek Morphology"}));
  EXPECT_TRUE(world.control(Guide::kMorphPopUpId).isEnabled());
  EXPECT_EQ(world.window->morphDataTypes(), (std::vector<std::string>{"fr-morph+el", "mr-morph+el"}));
  world.control(Guide::kCancelId).click({1, 1});
  EXPECT_EQ(world.window->lastSheetCode(), Guide::kCancel);
  EXPECT_EQ(world.actions(), "");

  // The lists are the page's of the first opening; the morphology is asked
  // again at each.
  world.page("lists.VersionTitles = ['Other']; lists.VersionIDs = ['X']; asked = []");
  world.window->openPropertiesSheet();
  EXPECT_EQ(world.control(Guide::kResourcePopUpId).rows(), (std::vector<std::string>{"KJV", "Tagged Greek NT"}));
  EXPECT_EQ(world.control(Guide::kResourcePopUpId).selectedRow(), 0);
  EXPECT_EQ(world.page("asked.join(' ')"), "MorphDataTypes:SAMPLE:KJV");
  world.control(Guide::kOKId).click({1, 1});
  EXPECT_EQ(world.window->lastSheetCode(), Guide::kOK);
  EXPECT_EQ(world.actions(), "") << "the page's own resource again is no change";
}

// What a count field takes while the user types: digits within its range;
// a refusal beeps and leaves the text. An empty field turns OK off until a
// count field holds text again.
TEST(ExegeticalGuideSheet, CountFieldsRefuseWhatIsNoCountInRange) {
  struct Case {
    const char* field;
    const char* typed;
    bool taken;
  };
  const Case cases[] = {
      {Guide::kFilterFieldId, "1", true},    {Guide::kFilterFieldId, "9999", true},
      {Guide::kFilterFieldId, "0", false},   {Guide::kFilterFieldId, "10000", false},
      {Guide::kFilterFieldId, "5a", false},  {Guide::kFilterFieldId, "-5", false},
      {Guide::kLimitFieldId, "999", true},   {Guide::kLimitFieldId, "0", false},
      {Guide::kLimitFieldId, "1000", false}, {Guide::kLimitFieldId, "x", false},
      {Guide::kLimitFieldId, " 7", false},   {Guide::kLimitFieldId, "", true},
  };
  World world;
  world.window->openPropertiesSheet();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " '" + c.typed + "'");
    FakeControl& field = world.control(c.field);
    field.setText("12");
    const std::size_t beeps = world.beeps();
    field.type(c.typed);
    EXPECT_EQ(field.text(), c.taken ? c.typed : "12");
    EXPECT_EQ(world.beeps(), beeps + (c.taken ? 0 : 1));
  }

  FakeControl& filter = world.control(Guide::kFilterFieldId);
  FakeControl& limit = world.control(Guide::kLimitFieldId);
  FakeControl& ok = world.control(Guide::kOKId);
  filter.type("3");
  limit.type("");
  EXPECT_FALSE(ok.isEnabled());
  EXPECT_TRUE(limit.command("insertNewline")) << "Return is OK, and OK is off";
  EXPECT_TRUE(world.window->isSheetOpen());
  filter.type("31");
  EXPECT_TRUE(ok.isEnabled());
  // Backspace edits a count like typing: down to empty, which turns OK off.
  limit.setText("10");
  limit.command("deleteBackward");
  EXPECT_EQ(limit.text(), "1");
  EXPECT_TRUE(ok.isEnabled());
  limit.command("deleteBackward");
  EXPECT_EQ(limit.text(), "");
  EXPECT_FALSE(ok.isEnabled());

  // OK comes back with text in the other field; the empty count is not
  // stored.
  filter.type("7");
  EXPECT_TRUE(ok.isEnabled());
  ok.click({1, 1});
  EXPECT_EQ(world.storedValues(), (std::vector<std::string>{"CommonLemmaFilter=true", "CommonLemmaFilter.Value=7"}));
  world.window->openPropertiesSheet();
  EXPECT_EQ(limit.text(), "5");

  // Cancel turns OK on again for the next opening.
  limit.type("");
  world.control(Guide::kCancelId).click({1, 1});
  world.window->openPropertiesSheet();
  EXPECT_TRUE(ok.isEnabled());
  EXPECT_EQ(limit.text(), "5");
}

// Pages that answer odd lists.
TEST(ExegeticalGuideSheet, PagesWithOddListsLeaveThePopUpsSound) {
  struct Case {
    const char* name;
    const char* page;       // run before the sheet opens
    const char* resources;  // the pop-up's rows, joined by "|"
    bool morphologyEnabled;
    bool logsIndex;
    const char* toldOnOK;
  };
  const Case cases[] = {
      {"no lists", "lists = {}", "", false, true, ""},
      {"an active resource not among the IDs", "active = 'SAMPLE:Gone'", "KJV|Tagged Greek NT", false, true,
       "ResourceUpdated:SAMPLE:KJV;"},
      {"no active resource", "active = undefined", "KJV|Tagged Greek NT", false, true, "ResourceUpdated:SAMPLE:KJV;"},
      {"titles end at the first element that is no text",
       "lists.VersionTitles = ['KJV', 7, 'Tagged Greek NT']; lists.VersionIDs = ['SAMPLE:KJV', null]", "KJV", false,
       false, ""},
      {"morphology names that are no text", "lists['MorphDataTypes:SAMPLE:KJV'] = [{}, 'fr-morph+el']",
       "KJV|Tagged Greek NT", false, false, ""},
      {"a morphology name without a title shows as itself", "lists['MorphDataTypes:SAMPLE:KJV'] = ['x-morph']",
       "KJV|Tagged Greek NT", true, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World world;
    world.page(c.page);
    std::string logged;
    {
      vestamar::test::CapturedLog log(kLogError, vestamar::test::CapturedLog::StandardError::kSwallow);
      world.window->openPropertiesSheet();
      logged = log.text();
    }
    std::string rows;
    for (const std::string& row : world.control(Guide::kResourcePopUpId).rows())
      rows += (rows.empty() ? "" : "|") + row;
    EXPECT_EQ(rows, c.resources);
    EXPECT_EQ(world.control(Guide::kMorphPopUpId).isEnabled(), c.morphologyEnabled);
    EXPECT_EQ(logged.find("Impossible resource index in Exegetical Guide properties: 2147483647") != std::string::npos,
              c.logsIndex)
        << logged;
    if (c.morphologyEnabled) {
      EXPECT_EQ(world.control(Guide::kMorphPopUpId).rows(), (std::vector<std::string>{"x-morph"}));
    }
    // The user picks the first resource where the page named none.
    if (c.logsIndex && !world.control(Guide::kResourcePopUpId).rows().empty() &&
        world.control(Guide::kResourcePopUpId).selectedRow() < 0)
      world.control(Guide::kResourcePopUpId).clickRow(0);
    world.control(Guide::kOKId).click({1, 1});
    EXPECT_EQ(world.actions(), c.toldOnOK);
  }
}

}  // namespace exegetical_guide_test
