// The morphology service over catalogues held in memory: the table of
// morphology data types, the records of the examined resources (Bible,
// parallel, lemma, language, linked data types in order) and that they are
// the library at the first question.
#include "bridge/morph_util.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "bridge/memory_catalogue.h"
#include "support/captured_log.h"

namespace morph_util_test {
namespace {

using bridge::VMorphUtil;
using Strings = std::vector<std::string>;

// Checks VMorphUtil from two sides: its static parsing of a metadata document into a record, and
// its answers about a whole catalogue. Metadata builds the XML text, which goes either straight to
// recordFromMetadata or into a MemoryCatalogue that the service gets through a callback. The
// catalogue's own type list and the types inside the metadata are set separately, so a test can
// make them disagree. Records must be added before the first question about resources, because the
// service keeps what it read then.
constexpr const char* kMorphology = "text.analysis.morphology";

// A metadata document with the given dc types, languages, fields and linked
// data types.
struct Metadata {
  Strings types;
  Strings languages;
  Strings fields;
  Strings linked;
  Strings laterLinked;  // a second linked-data-types block

  // Values are inserted without escaping, so they must not contain markup characters. Empty lists
  // still leave their enclosing elements in place, which gives a well-formed document even for a
  // default Metadata.
  std::string xml() const {
    std::string text = "<qel-resource><metadata><dc-metadata>";
    for (const auto& type : types) text += "<dc-element name=\"dc.type:qel-types\">" + type + "</dc-element>";
    for (const auto& language : languages)
      text += "<dc-element name=\"dc.language:iso639\">" + language + "</dc-element>";
    text += "</dc-metadata><fields>";
    for (const auto& field : fields) text += "<field name=\"" + field + "\"/>";
    text += "</fields><linked-data-types>";
    for (const auto& name : linked) text += "<linked-data-type name=\"" + name + "\"/>";
    text += "</linked-data-types>";
    // Written when asked for and not as an empty element, so the other documents have exactly one
    // block of links.
    if (!laterLinked.empty()) {
      text += "<linked-data-types>";
      for (const auto& name : laterLinked) text += "<linked-data-type name=\"" + name + "\"/>";
      text += "</linked-data-types>";
    }
    return text + "</metadata></qel-resource>";
  }
};

std::optional<std::string> LanguageOf(const Metadata& metadata) {
  return VMorphUtil::recordFromMetadata(metadata.xml()).language;
}

TEST(MorphUtil, TheTableOfDataTypesAndLanguages) {
  // A null catalogue is enough here, since these questions are answered from the fixed table.
  VMorphUtil util([] { return nullptr; });
  EXPECT_EQ(util.getDataTypes("x-arc"), (Strings{"af-morph+x-arc", "cal-morph+x-arc", "hvr-morph+x-arc",
                                                 "wivu-morph+x-arc", "sesb-morph+x-arc", "in-morph+x-arc"}));
  EXPECT_EQ(util.getDataTypes("syr"), Strings{"s3morph"});
  EXPECT_EQ(util.getDataTypes("el"),
            (Strings{"wyq-morph+el", "hvr-morph+el", "fr-morph+el", "mr-morph+el", "js-morph+el"}));
  // Together with the lists above this accounts for the whole table: 6 for x-arc, 1 for syr, 5 for
  // el and 8 for he make the 20 checked below.
  EXPECT_EQ(util.getDataTypes("he").size(), 8u) << "in-morph+se is Hebrew";
  EXPECT_EQ(util.getDataTypes("en"), Strings{});
  const Strings all = util.getDataTypes("");
  // Stops the test on a wrong size, because front and back on an empty vector are undefined.
  ASSERT_EQ(all.size(), 20u);
  EXPECT_EQ(all.front(), "wyq-morph+el");
  EXPECT_EQ(all.back(), "qmorph");
  EXPECT_EQ(VMorphUtil::dataTypesOfLanguage(std::nullopt), all);
  // The last three rows give an empty language: a name outside the table, a known name in the
  // wrong case, and no name at all.
  for (const auto& [name, language] : std::vector<std::pair<std::string, std::string>>{
           {"af-morph", "he"}, {"in-morph+se", "he"}, {"s3morph", "syr"}, {"hvr-morph+el", "el"},
           {"strongs+g", ""}, {"HVR-MORPH+EL", ""}, {"", ""}}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(util.getLanguageForDataType(name), language);
  }
}

TEST(MorphUtil, TheLanguageOfAResource) {
  // A lone language is taken as it is, even English. Among several, the first that is not English
  // wins, so {"en", "he", "el"} gives "he", while {"en", "en"} leaves nothing to choose.
  // Surrounding spaces are trimmed.
  const struct {
    Strings languages;
    const char* language;
  } cases[] = {
      {{"en", "el"}, "el"},
      {{"el", "en"}, "el"},
      {{"en"}, "en"},
      {{"en", "en"}, ""},
      {{"en", "he", "el"}, "he"},
      {{}, ""},
      {{"  he "}, "he"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    // The language is optional, and an empty optional does not equal "". The rows expecting ""
    // therefore demand a language that is present but empty.
    EXPECT_EQ(LanguageOf({.types = {kMorphology}, .languages = c.languages}), c.language);
  }
  EXPECT_EQ(VMorphUtil::getLanguageFromResourceMetadataXML(XmlDom::XmlNode()), "");
}

TEST(MorphUtil, RecordsOfTheExaminedResources) {
  vestamar::test::MemoryCatalogue catalogue;
  // A tagged Bible of both testaments: Hebrew first, names outside the
  // table left out, the second block of links ignored.
  catalogue.add("TAGGED:BIBLE", "Tagged Bible", {"text.monograph.bible", kMorphology},
                Metadata{.types = {"text.monograph.bible.x-tagged", "text.analysis.morphology"},
                         .languages = {"en", "el"},
                         .linked = {"hvr-morph+el", "strongs+g", "wivu-morph", "hvr-morph+he"},
                         .laterLinked = {"qmorph"}}
                    .xml());
  // Links the same two hvr-morph names as the tagged Bible, Greek first, to show that the
  // Hebrew-first order is not applied to a parallel resource.
  catalogue.add("PARALLEL", "Parallel", {"text.analysis.morphology.parallel"},
                Metadata{.types = {"text.analysis.morphology.parallel"}, .linked = {"hvr-morph+el", "hvr-morph+he"}}
                    .xml());
  catalogue.add("LEMMAS", "Lemmas", {"text.analysis.lexeme"},
                Metadata{.types = {"text.analysis.lemma.greek"}, .languages = {"el"}, .linked = {"fr-morph+el"}}.xml());
  catalogue.add("FIELDS", "Fields", {kMorphology}, Metadata{.types = {"text"}, .fields = {"base"}}.xml());
  // The metadata is cut off, but the catalogue's type is enough for the resource to be examined,
  // so it still appears among the morphology resources below.
  catalogue.add("BROKEN", "Broken", {kMorphology}, "<qel-resource><metadata>");
  // Its link to hvr-morph+el must not show up in any answer: the catalogue gives it no analysis
  // type, so its metadata is never considered.
  catalogue.add("PLAIN:BIBLE", "Plain Bible", {"text.monograph.bible"},
                Metadata{.types = {"text.monograph.bible"}, .linked = {"hvr-morph+el"}}.xml());
  // The metadata type begins with the same letters as the Bible type but continues without a dot,
  // which must not make it a Bible.
  catalogue.add("BIBLICAL", "Not a Bible type", {kMorphology},
                Metadata{.types = {"text.monograph.biblestudy"}, .linked = {"qmorph"}}.xml());
  // The callback returns a pointer to the local catalogue, which therefore has to outlive the
  // service; declaring it first ensures that.
  VMorphUtil util([&catalogue] { return &catalogue; });

  // Of the four names in the first block strongs+g drops out, hvr-morph+he moves to the front, and
  // the other two keep their document order.
  EXPECT_EQ(util.getDataTypesForResource("TAGGED:BIBLE"), (Strings{"hvr-morph+he", "hvr-morph+el", "wivu-morph"}))
      << "the names ending in +he first; wivu-morph is Hebrew by the table but not by its name";
  EXPECT_EQ(util.getDataTypesForResource("PARALLEL"), (Strings{"hvr-morph+el", "hvr-morph+he"}));
  // A resource without links yields no list at all, which is distinct from an empty list.
  EXPECT_EQ(util.getDataTypesForResource("FIELDS"), std::nullopt);
  EXPECT_EQ(util.getDataTypesForResource("PLAIN:BIBLE"), std::nullopt) << "not examined";

  const auto record = [](const Metadata& metadata) { return VMorphUtil::recordFromMetadata(metadata.xml()); };
  EXPECT_TRUE(record({.types = {"text.analysis.lemma"}}).hasLemma);
  EXPECT_TRUE(record({.fields = {"lemma"}}).hasLemma);
  EXPECT_TRUE(record({.fields = {"base"}}).hasLemma);
  // Field names must match whole: "lemma" and "base" count, "lemmas" does not.
  EXPECT_FALSE(record({.fields = {"lemmas"}}).hasLemma);
  EXPECT_TRUE(record({.types = {"text.monograph.bible"}}).isBible);
  EXPECT_FALSE(record({.types = {"text.monograph.biblestudy"}}).isBible);
  EXPECT_TRUE(record({.types = {"text.analysis.morphology.parallel.x"}}).isParallelMorph);
  EXPECT_FALSE(VMorphUtil::recordFromMetadata("not xml").isBible);

  EXPECT_TRUE(util.isMorphBibleResource("TAGGED:BIBLE"));
  EXPECT_FALSE(util.isMorphBibleResource("BIBLICAL"));
  EXPECT_FALSE(util.isMorphBibleResource("PLAIN:BIBLE"));
  EXPECT_FALSE(util.isMorphBibleResource("NONE"));

  // Takes its list by value and sorts the copy, so the checks fix which IDs or names come back
  // without depending on their order.
  const auto sorted = [](Strings list) {
    std::sort(list.begin(), list.end());
    return list;
  };
  EXPECT_EQ(sorted(util.getResourcesOfDataType("hvr-morph+el")), (Strings{"PARALLEL", "TAGGED:BIBLE"}));
  // TAGGED:BIBLE names qmorph too, but in its second block, so it is missing here.
  EXPECT_EQ(util.getResourcesOfDataType("qmorph"), Strings{"BIBLICAL"});
  EXPECT_EQ(util.getResourcesOfDataType("strongs+g"), Strings{});
  EXPECT_EQ(util.getBibleResources(), Strings{"TAGGED:BIBLE"});
  // Six of the seven added resources; having no links, or unreadable metadata, does not exclude
  // one.
  EXPECT_EQ(sorted(util.getMorphResources()),
            (Strings{"BIBLICAL", "BROKEN", "FIELDS", "LEMMAS", "PARALLEL", "TAGGED:BIBLE"}));
  // Each name comes back once, although hvr-morph+el is linked by both PARALLEL and TAGGED:BIBLE.
  EXPECT_EQ(sorted(util.getDataTypesInUse()),
            (Strings{"fr-morph+el", "hvr-morph+el", "hvr-morph+he", "qmorph", "wivu-morph"}));
}

TEST(MorphUtil, TheRecordsAreTheLibraryAtTheFirstQuestion) {
  vestamar::test::MemoryCatalogue catalogue;
  int asked = 0;
  VMorphUtil util([&] {
    ++asked;
    return &catalogue;
  });
  EXPECT_EQ(asked, 0) << "nothing is read before the first question";
  catalogue.add("FIRST", "First", {kMorphology}, Metadata{.linked = {"qmorph"}}.xml());
  EXPECT_EQ(util.getResourcesOfDataType("qmorph"), Strings{"FIRST"});
  // Added after the records were read, so the answers below must still name FIRST alone.
  catalogue.add("LATER", "Later", {kMorphology}, Metadata{.linked = {"qmorph"}}.xml());
  EXPECT_EQ(util.getResourcesOfDataType("qmorph"), Strings{"FIRST"});
  EXPECT_EQ(util.getMorphResources(), Strings{"FIRST"});
  // Three questions were put, but the callback ran once; a second call would mean the records had
  // been read again.
  EXPECT_EQ(asked, 1);
}

TEST(MorphUtil, XPathStringsOfTexts) {
  // XPath 1.0 string literals have no escape for their own quote. A text with a double quote is
  // therefore split around it and joined by concat, with the quote itself in single quotes. An
  // apostrophe needs no split, since the literal is in double quotes.
  EXPECT_EQ(VMorphUtil::createXPathString("a\"b"), R"(concat("a", '"', "b"))");
  EXPECT_EQ(VMorphUtil::createXPathString("hvr-morph+el"), R"("hvr-morph+el")");
  EXPECT_EQ(VMorphUtil::createXPathString("it's"), R"("it's")");
}

}  // namespace
}  // namespace morph_util_test
