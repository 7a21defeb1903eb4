// The Bible tools over fixture Index.xml files and catalogues held in memory:
// what the configuration gives, which resources count as carrying Strong's
// numbers and as grammars, visualizations and critical apparatuses, their
// order, and that the lists are the library as it was at their first use.
#include "bridge/bible_tools.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "bridge/memory_catalogue.h"
#include "support/captured_log.h"
#include "support/files.h"
#include "support/log_lines.h"
#include "support/temp_home.h"

namespace bible_tools_test {
namespace {

namespace fs = std::filesystem;
using bridge::VBibleTools;
using Range = bridge::BibleTools::BibleRange;
using Strings = std::vector<std::string>;

constexpr const char* kBibleType = "text.monograph.bible";

// Both forms are well formed and differ only in the option's name, so a Bible made with false is
// turned down for lacking inline-strongs and not for the shape of its metadata.
std::string Metadata(bool inlineStrongs) {
  return std::string("<qel-resource><metadata><controls><control name=\"display\"><options>") +
         (inlineStrongs ? "<option name=\"inline-strongs\"/>" : "<option name=\"bible-text-only\"/>") +
         "</options></control></controls></metadata></qel-resource>";
}

// A temporary home with an optional Index.xml, and a catalogue that a test fills as it goes. The
// tools made here call back into this object for the catalogue, so the fixture must outlive them
// and stay where it is.
struct Tools {
  explicit Tools(const std::string& index) {
    // An empty index writes nothing, not an empty file; the missing-file case and the folder case
    // below both need the path to be free.
    if (!index.empty()) vestamar::test::writeFile(folder() / "BibleTools" / "Index.xml", index);
  }
  fs::path folder() const { return home.root() / "system"; }
  // The lambda hands out the live catalogue, not a copy, so resources added later are there for
  // whoever asks later. Calling this again gives tools that remember nothing of the earlier ones,
  // over the same folder and catalogue, which is how a restart is played.
  VBibleTools make() {
    return VBibleTools(folder(), [this]() -> const shell::ResourceManager* { return &catalogue; });
  }

  vestamar::test::TempHome home;
  vestamar::test::MemoryCatalogue catalogue;
};

TEST(BibleTools, ReadsPagesAndRangesFromTheConfiguration) {
  // Each entry tries one irregularity: a path that is missing or empty, a type that is missing, a
  // type given twice, and ranges with no text, with an element before the text, with blanks around
  // it and with no reference.
  Tools fixture(R"(<qel-user-interface><data>
    <data-type-ui type="af-morph" path="Morph/af.html"/>
    <data-type-ui type="no-path"/>
    <data-type-ui type="empty-path" path=""/>
    <data-type-ui path="Morph/typeless.html"/>
    <data-type-ui type="hvr-morph+el" path="Morph/first.html"/>
    <data-type-ui type="hvr-morph+el" path="Morph/second.html"/>
    <agreement-ui type="af-morph" path="Morph/af-agreement.html"/>
    <agreement-ui type="qmorph"/>
    <bible-ranges>
      <range ref="Matthew-John">Gospels</range>
      <range ref="Acts"/>
      <range ref="Romans"><b>Bold</b> title</range>
      <range> Untrimmed </range>
      <!-- not a range -->
      <range ref="Revelation">Revelation</range>
    </bible-ranges>
  </data></qel-user-interface>)");
  // The log has to be captured before make(), because the configuration is read, and its
  // complaints are written, while the tools are constructed.
  vestamar::test::CapturedLog log(1, vestamar::test::CapturedLog::StandardError::kSwallow);
  const VBibleTools tools = fixture.make();
  const std::string folder = fixture.folder().string();
  // Of the six data-type-ui entries, the three lacking a type or a usable path are dropped, and
  // the two for hvr-morph+el become one, where the later path wins. Paths come out joined to the
  // system folder, not as written in the file.
  EXPECT_EQ(tools.morphDataTypeToUIMap(), (std::map<std::string, std::string>{
                                               {"af-morph", folder + "/Morph/af.html"},
                                               {"hvr-morph+el", folder + "/Morph/second.html"},
                                           }));
  // The agreement pages are a map of their own: af-morph stands in both with different pages, and
  // qmorph is dropped for want of a path.
  EXPECT_EQ(tools.morphDataTypeToAgreementUIMap(),
            (std::map<std::string, std::string>{{"af-morph", folder + "/Morph/af-agreement.html"}}));
  // A range without text of its own is skipped and logged; the text is
  // taken as written, and a missing reference is empty.
  EXPECT_EQ(tools.bibleRanges(), (std::vector<Range>{{"Gospels", "Matthew-John"},
                                                     {" Untrimmed ", ""},
                                                     {"Revelation", "Revelation"}}));
  const std::vector<std::string> lines = vestamar::test::logLines(log);
  // The two are Acts, which is empty, and Romans, which opens with an element, so the words after
  // it do not count as a title. The XML comment among the ranges is passed over without a warning.
  EXPECT_EQ(std::count(lines.begin(), lines.end(),
                       "WARNING BibleTools: BibleTools/Index.xml: a Bible range without a title is skipped."),
            2)
      << log.text();
}

TEST(BibleTools, StrongsResourcesAreTheListedInstalledOnesAndTheBiblesThatSaySo) {
  // Besides one installed and one missing resource, the list holds an empty ID and an entry with
  // no ID at all; neither may turn up in the results or make the empty ID count as a resource with
  // numbers.
  Tools fixture(R"(<qel-user-interface><data><strongs-resources>
      <res id="LISTED:LEXICON"/><res id="LISTED:MISSING"/><res id=""/><res/>
    </strongs-resources></data></qel-user-interface>)");
  auto& catalogue = fixture.catalogue;
  catalogue.add("LISTED:LEXICON", "Listed lexicon", {"text.monograph.lexicon"}, Metadata(false));
  // A type that continues below text.monograph.bible still makes a Bible, and the lower-case title
  // is there for the sorting check.
  catalogue.add("BIBLE:WITH", "bible with numbers", {"text.monograph.bible.x-kjv"}, Metadata(true));
  // The Bible type comes second here, so a check of the first type alone would miss this resource.
  catalogue.add("BIBLE:SECOND", "Another Bible", {"text", kBibleType}, Metadata(true));
  catalogue.add("BIBLE:WITHOUT", "Bible without", {kBibleType}, Metadata(false));
  // Metadata that breaks off, like the empty metadata of the next resource, counts as not saying
  // so; the Bible is left out and the others are still found.
  catalogue.add("BIBLE:BROKEN", "Broken", {kBibleType}, "<qel-resource><metadata>");
  catalogue.add("BIBLE:EMPTY", "Empty", {kBibleType}, "");
  catalogue.add("LEXICON:WITH", "Lexicon saying so", {"text.monograph.lexicon"}, Metadata(true));
  VBibleTools tools = fixture.make();
  // Sorted by sort title, whatever the case.
  EXPECT_EQ(tools.strongsResources(), (Strings{"BIBLE:SECOND", "BIBLE:WITH", "LISTED:LEXICON"}));
  // The question about a single ID must agree with the list above, also for IDs that are not
  // installed.
  const struct {
    const char* id;
    bool has;
  } cases[] = {
      {"LISTED:LEXICON", true},  // listed: its metadata is not asked
      {"LISTED:MISSING", false},
      {"BIBLE:WITH", true},
      {"BIBLE:WITHOUT", false},
      {"BIBLE:BROKEN", false},
      {"BIBLE:EMPTY", false},
      {"LEXICON:WITH", false},  // only Bibles are asked
      {"", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(tools.resourceHasStrongsNumbers(c.id), c.has);
  }
}

TEST(BibleTools, GrammarsVisualizationsAndApparatusesByTypeAndList) {
  Tools fixture(R"(<qel-user-interface><data><grammar-resources>
      <res id="LISTED:GRAMMAR"/><res id="LISTED:MISSING"/>
    </grammar-resources></data></qel-user-interface>)");
  {
    // These tools have a block to themselves because their answers stay as first given; the
    // catalogue is filled afterwards and needs new tools to be seen.
    VBibleTools tools = fixture.make();
    EXPECT_FALSE(tools.hasGrammarResources()) << "a listed grammar that is not installed";
    EXPECT_FALSE(tools.hasVisualizationResources());
    EXPECT_FALSE(tools.hasCriticalApparatusResources());
  }
  auto& catalogue = fixture.catalogue;
  // Its type is not a grammar type, so only the configuration's list can bring it in.
  catalogue.add("LISTED:GRAMMAR", "zeta", {"text.monograph"});
  catalogue.add("GRAMMAR", "Alpha", {"text", "text.monograph.grammar.greek"});
  catalogue.add("VISUAL", "Visual", {"text.visualization.bible"});
  catalogue.add("APPARATUS", "Apparatus", {"text.monograph.critical-apparatus.bible.nt"});
  catalogue.add("APPARATUS:OTHER", "Other apparatus", {"text.monograph.critical-apparatus"});
  VBibleTools tools = fixture.make();
  EXPECT_EQ(tools.grammarResources(), (Strings{"GRAMMAR", "LISTED:GRAMMAR"}));
  EXPECT_EQ(tools.visualizationResources(), Strings{"VISUAL"});
  // APPARATUS:OTHER is left out because its type stops at critical-apparatus; the type has to go
  // on with bible, and may go on further, as .nt does.
  EXPECT_EQ(tools.criticalApparatusResources(), Strings{"APPARATUS"});
  EXPECT_TRUE(tools.hasGrammarResources());
  EXPECT_TRUE(tools.hasVisualizationResources());
  EXPECT_TRUE(tools.hasCriticalApparatusResources());
}

// The answers are the library at their first use, until the next start.
TEST(BibleTools, AResourceInstalledAfterTheFirstUseChangesNothing) {
  // The configuration lists nothing, so whatever is found in this test is found by type and
  // metadata alone.
  Tools fixture("<qel-user-interface/>");
  fixture.catalogue.add("BIBLE:FIRST", "First", {kBibleType}, Metadata(true));
  VBibleTools tools = fixture.make();
  // All four kinds are asked about before anything more is added, since it is the first use that
  // fixes an answer. An empty answer is kept just as a filled one is.
  EXPECT_EQ(tools.strongsResources(), Strings{"BIBLE:FIRST"});
  EXPECT_FALSE(tools.hasGrammarResources());
  EXPECT_FALSE(tools.hasVisualizationResources());
  EXPECT_FALSE(tools.hasCriticalApparatusResources());

  fixture.catalogue.add("BIBLE:LATER", "Later", {kBibleType}, Metadata(true));
  fixture.catalogue.add("GRAMMAR", "Grammar", {"text.monograph.grammar"});
  fixture.catalogue.add("VISUAL", "Visual", {"text.visualization.bible"});
  fixture.catalogue.add("APPARATUS", "Apparatus", {"text.monograph.critical-apparatus.bible"});
  // This Bible's metadata does say inline-strongs, so a false here can only come from the
  // remembered answer.
  EXPECT_FALSE(tools.resourceHasStrongsNumbers("BIBLE:LATER"));
  EXPECT_EQ(tools.strongsResources(), Strings{"BIBLE:FIRST"});
  EXPECT_FALSE(tools.hasGrammarResources());
  EXPECT_FALSE(tools.hasVisualizationResources());
  EXPECT_FALSE(tools.hasCriticalApparatusResources());

  // New tools over the same folder and catalogue stand for the next start, and they find what the
  // earlier ones went on denying.
  VBibleTools restarted = fixture.make();
  EXPECT_TRUE(restarted.resourceHasStrongsNumbers("BIBLE:LATER"));
  EXPECT_TRUE(restarted.hasGrammarResources());
}

TEST(BibleTools, AConfigurationThatCannotBeReadLeavesEverythingEmpty) {
  // The listing would fill every answer checked below, so an empty answer in the loop comes from
  // the failed read and not from a file with nothing to say.
  const std::string listing = R"(<qel-user-interface><data>
      <data-type-ui type="af-morph" path="a.html"/><agreement-ui type="af-morph" path="b.html"/>
      <strongs-resources><res id="LISTED"/></strongs-resources>
      <grammar-resources><res id="LISTED"/></grammar-resources>
      <bible-ranges><range ref="Acts">Acts</range></bible-ranges>
    </data></qel-user-interface>)";
  struct Case {
    const char* name;
    std::string index;  // empty: no file
    bool folderInstead;
    const char* line;
  };
  // Each way of failing has its own message. The last case cuts ten characters, "interface>", so
  // the text ends in "</qel-user-" and the root element is never closed.
  const Case cases[] = {
      {"missing", "", false, "BibleTools/Index.xml could not be located in main bundle."},
      {"a folder", "", true, "BibleTools/Index.xml could not be loaded."},
      {"not XML", listing.substr(0, listing.size() - 10), false, "BibleTools/Index.xml could not be parsed."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Tools fixture(c.index);
    // The path then exists but is no file, which must be told apart from a path that is not there.
    if (c.folderInstead) fs::create_directories(fixture.folder() / "BibleTools" / "Index.xml");
    // The resource is installed in each case, so the false answers below cannot be put down to a
    // missing resource. Its type gives it no claim of its own either.
    fixture.catalogue.add("LISTED", "Listed", {"text.monograph"});
    vestamar::test::CapturedLog log(1, vestamar::test::CapturedLog::StandardError::kSwallow);
    VBibleTools tools = fixture.make();
    // The lines are taken straight after make(), before any question is put: the error belongs to
    // construction, and it is expected exactly once.
    const std::vector<std::string> lines = vestamar::test::logLines(log);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), std::string("ERROR BibleTools: ") + c.line), 1) << log.text();
    EXPECT_TRUE(tools.morphDataTypeToUIMap().empty());
    EXPECT_TRUE(tools.morphDataTypeToAgreementUIMap().empty());
    EXPECT_TRUE(tools.bibleRanges().empty());
    EXPECT_FALSE(tools.resourceHasStrongsNumbers("LISTED"));
    EXPECT_FALSE(tools.hasGrammarResources());
  }
  // The same file whole is read.
  Tools whole(listing);
  // The counterpart to the loop, with the same listing and the same resource; without it, a
  // mistake in the listing would let the cases above pass for the wrong reason.
  whole.catalogue.add("LISTED", "Listed", {"text.monograph"});
  VBibleTools tools = whole.make();
  EXPECT_TRUE(tools.resourceHasStrongsNumbers("LISTED"));
  EXPECT_TRUE(tools.hasGrammarResources());
  EXPECT_EQ(tools.bibleRanges().size(), 1u);
}

TEST(BibleTools, NoCatalogueMeansNothingInstalled) {
  Tools fixture("<qel-user-interface><data><strongs-resources><res id=\"A\"/></strongs-resources></data>"
                "</qel-user-interface>");
  // The callback may answer null, and the tools must take that as an empty library: the listed ID
  // "A" is then not installed.
  VBibleTools tools(fixture.folder(), [] { return nullptr; });
  EXPECT_TRUE(tools.strongsResources().empty());
  EXPECT_FALSE(tools.hasGrammarResources());
}

TEST(BibleTools, SortTitlesOrderCaseBlindAndUnknownIdsCompareEqual) {
  vestamar::test::MemoryCatalogue catalogue;
  catalogue.add("A", "alpha", {});
  catalogue.add("B", "Beta", {});
  catalogue.add("C", "GAMMA", {});
  catalogue.add("D", "delta", {});
  // The titles are GAMMA, Beta, alpha, delta, giving alpha, Beta, delta, GAMMA. An order that
  // minded case would put both capitalised titles first and give B, C, A, D.
  EXPECT_EQ(VBibleTools::sortedBySortTitle({"C", "B", "A", "D"}, catalogue), (Strings{"A", "B", "D", "C"}));
  EXPECT_EQ(VBibleTools::sortedBySortTitle({}, catalogue), Strings{});
  // An unknown ID stays where it is, and nothing passes it.
  EXPECT_EQ(VBibleTools::sortedBySortTitle({"B", "A", "UNKNOWN", "C", "D"}, catalogue),
            (Strings{"A", "B", "UNKNOWN", "D", "C"}));
  // Two unknown IDs keep the order they came in; they are not sorted by the IDs themselves, which
  // would put OTHER first.
  EXPECT_EQ(VBibleTools::sortedBySortTitle({"UNKNOWN", "OTHER"}, catalogue), (Strings{"UNKNOWN", "OTHER"}));
}

}  // namespace
}  // namespace bible_tools_test
