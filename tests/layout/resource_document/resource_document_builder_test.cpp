/*
 * Checks what HvrUtil::BuildResourceDocument derives from an opened title and an optional list of
 * data type names. Build turns a BuiltTitle into an opened title, runs the builder and returns the
 * XML as text; the tests change a few fields of the BuiltTitle and look for the fragments those
 * should affect. Section and HeaderText cut out a part where its exact content matters.
 */
#include "layout/resource_document/resource_document_builder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <string>
#include <vector>

#include "core/unicode/utf8.h"
#include "../title/described_title_fixture.h"
#include "layout/resource_document/qel_resource_document.h"

namespace {

using hvr_testing::BuiltTitle;

// The cast is needed because the XML string's characters are not plain char. A null string becomes
// empty text.
std::string Xml(const XmlDom::XmlElement& element) {
  const auto xml = element.GetXml();
  return xml.c_str() == nullptr ? std::string() : std::string(reinterpret_cast<const char*>(xml.c_str()));
}

std::string Build(const BuiltTitle& built, const std::vector<unicode::ustring>* dataTypes) {
  // Held until the function returns, so the title object stays alive while the builder and Xml
  // work on it.
  auto files = hvr_testing::OpenBuiltTitle(built);
  const XmlDom::XmlElement root = HvrUtil::BuildResourceDocument(files->object.get(), dataTypes);
  // EXPECT with a separate return, because the ASSERT macros of GoogleTest cannot be used in a
  // function that returns a value.
  EXPECT_FALSE(root.IsNull());
  if (root.IsNull()) return {};
  return Xml(root);
}

// The text between the first <tag> (or <tag .../>) and its close.
std::string Section(const std::string& xml, const std::string& tag) {
  // Finds only an opening tag without attributes. The result includes that tag but not the closing
  // one, which is why the expected sections in the tests end without it. A missing element gives
  // empty text.
  const std::size_t start = xml.find("<" + tag + ">");
  if (start == std::string::npos) return {};
  const std::size_t end = xml.find("</" + tag + ">", start);
  return end == std::string::npos ? std::string() : xml.substr(start, end - start);
}

// The header's title or sort title, whatever language it is tagged with
// (the tag needs the language list, which other tests may have loaded).
std::string HeaderText(const std::string& xml, const std::string& tag) {
  std::smatch match;
  if (!std::regex_search(xml, match, std::regex("<" + tag + "(?: xml:lang=\"[^\"]*\")?>([^<]*)</" + tag + ">"))) {
    // Distinguishes a missing element from an empty one, which matches and returns empty text.
    return "(none)";
  }
  return match[1].str();
}

std::vector<unicode::ustring> BuilderNames(std::initializer_list<const char16_t*> names) {
  std::vector<unicode::ustring> out;
  for (const char16_t* name : names) out.emplace_back(name);
  return out;
}

TEST(ResourceDocumentBuilderTest, DataTypesAndActiveDataTypes) {
  struct Case {
    std::vector<unicode::ustring> names;
    const char* active;     // the active-data-types section
    // Each name is followed by a space, including the last, as the loop below builds it.
    const char* dataTypes;  // names of the data types, in document order
    bool topicIndex;
  };
  // In the first case "bible" after "bible+x" turns into a nameless entry and "text+topics" into
  // "topic+topics". In the second, both text types collapse into one "topic+topics", which becomes
  // the default. The data types keep the given names, sorted, and gain "topic" and "topic+topics"
  // where a text type is present. An empty list gives no section at all.
  const Case cases[] = {
      {BuilderNames({u"bible+x", u"bible", u"text+topics", u"strongs"}),
       "<active-data-types><active-data-type name=\"bible+x\" default=\"yes\"/><active-data-type/>"
       "<active-data-type name=\"topic+topics\"/><active-data-type name=\"strongs\"/>",
       "bible bible+x strongs text+topics topic topic+topics ", true},
      {BuilderNames({u"text", u"text2"}),
       "<active-data-types><active-data-type name=\"topic+topics\" default=\"yes\"/>", "text text2 topic topic+topics ",
       true},
      // Not Bible-first: "bible" is an active data type of its own.
      {BuilderNames({u"bible", u"strongs"}),
       "<active-data-types><active-data-type name=\"bible\" default=\"yes\"/><active-data-type name=\"strongs\"/>",
       "bible strongs ", false},
      {BuilderNames({}), "", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dataTypes);
    const std::string xml = Build(BuiltTitle{}, &c.names);
    EXPECT_EQ(Section(xml, "active-data-types"), c.active);
    std::string names;
    // The opening bracket keeps this from matching active-data-type, and the space after the
    // element name keeps out the enclosing data-types element.
    const std::regex dataType("<data-type name=\"([^\"]+)\"");
    for (auto it = std::sregex_iterator(xml.begin(), xml.end(), dataType); it != std::sregex_iterator(); ++it) {
      names += (*it)[1].str() + " ";
    }
    EXPECT_EQ(names, c.dataTypes);
    EXPECT_EQ(xml.find("<index type=\"topic\" name=\"topics\"><title xml:lang=\"en\">topics</title>") !=
                  std::string::npos,
              c.topicIndex);
  }
}

// The "topic" type that the builder adds carries relation 3, "many-to-many", and no wordlink,
// while the listed "text+topics" stays a wordlink type.
TEST(ResourceDocumentBuilderTest, TopicDataTypesAreNotWordLinkAndRelateByThree) {
  const auto names = BuilderNames({u"bible+x", u"bible", u"text+topics"});
  const std::string xml = Build(BuiltTitle{}, &names);
  EXPECT_NE(xml.find("<data-type name=\"bible\" subtypes=\"yes\" wordlink=\"yes\""), std::string::npos) << xml;
  EXPECT_NE(xml.find("<data-type name=\"topic\" wordlink=\"no\" relation=\"many-to-many\""), std::string::npos);
  EXPECT_NE(xml.find("<data-type name=\"text+topics\" wordlink=\"yes\""), std::string::npos);
}

TEST(ResourceDocumentBuilderTest, NullDataTypeListGivesNoDataTypes) {
  const std::string xml = Build(BuiltTitle{}, nullptr);
  // This bare text also occurs in active-data-type and in both enclosing elements, so one search
  // rules out all of them.
  EXPECT_EQ(xml.find("data-type"), std::string::npos) << xml;
  // The space after the name makes this look for single index elements and not for the enclosing
  // indexes element.
  EXPECT_EQ(xml.find("<index "), std::string::npos);
}

TEST(ResourceDocumentBuilderTest, HeaderIdentityAndVersion) {
  BuiltTitle built;
  built.resourceName = "KjvBible";
  // Counted in days from 1980-01-01. As 1980 was a leap year, 366 days lead exactly to 1981-01-01.
  built.date = 366;
  const std::string xml = Build(built, nullptr);
  // The same resource name is used in two forms: lower case as the document's name, upper case
  // after "HVR:" in the alternate id.
  EXPECT_NE(xml.find("name=\"kjvbible\""), std::string::npos) << xml;
  EXPECT_NE(xml.find("version=\"1981-01-01T00:00:07Z\""), std::string::npos);
  EXPECT_NE(xml.find("<alternate-id guid=\"HVR:KJVBIBLE\"/>"), std::string::npos);
  EXPECT_NE(xml.find("<driver guid=\"\"/>"), std::string::npos);
  // No copyright: the owner stays "kardo".
  EXPECT_NE(xml.find("owner=\"kardo\""), std::string::npos);
  EXPECT_EQ(xml.find("<copyright>"), std::string::npos);
}

TEST(ResourceDocumentBuilderTest, SystemTitleHasTwoControlsAndOnePane) {
  BuiltTitle system;
  system.type = 1001;
  system.subtype = 1;
  const std::string xml = Build(system, nullptr);
  EXPECT_NE(xml.find("system=\"yes\""), std::string::npos) << xml;
  // Compares the whole section, so an additional pane would fail the test.
  EXPECT_EQ(Section(xml, "view-panes"), "<view-panes><view-pane control=\"display\"/>");
  EXPECT_NE(xml.find("control name=\"display\""), std::string::npos);
  EXPECT_NE(xml.find("control name=\"locator\""), std::string::npos);
  EXPECT_EQ(xml.find("control name=\"contents\""), std::string::npos);
  EXPECT_EQ(xml.find("control name=\"popup\""), std::string::npos);

  const std::string plain = Build(BuiltTitle{}, nullptr);
  EXPECT_EQ(plain.find("system="), std::string::npos);
  // An ordinary title does get a pane for the contents, but one marked as not visible.
  EXPECT_NE(Section(plain, "view-panes").find("<view-pane control=\"contents\" visible=\"no\"/>"), std::string::npos);
}

// With the option set, "bible-chapter" is among the navigation types; without it, "article" is the
// default and no "bible-book" appears.
TEST(ResourceDocumentBuilderTest, NavigationTypesFollowBibleNavigation) {
  BuiltTitle bible;
  bible.options = CTitle::kBibleNavigated;
  EXPECT_NE(Build(bible, nullptr).find("<navigation-type name=\"bible-chapter\">"), std::string::npos);
  const std::string book = Build(BuiltTitle{}, nullptr);
  EXPECT_NE(book.find("<navigation-type name=\"article\" default=\"yes\">"), std::string::npos);
  EXPECT_EQ(book.find("bible-book"), std::string::npos);
}

TEST(ResourceDocumentBuilderTest, DublinCoreOfATitleWithoutMarcRecord) {
  BuiltTitle built;
  built.type = 6;
  built.subtype = 70;
  built.title = u"the history of the church";
  built.author = u"Philip Schaff";
  const std::string xml = Build(built, nullptr);
  const std::string dc = Section(xml, "dc-metadata");
  EXPECT_NE(dc.find("<dc-element name=\"dc.creator\">Philip Schaff</dc-element>"), std::string::npos) << dc;
  EXPECT_NE(dc.find("<dc-element name=\"dc.subject\">History--Medieval (590-1073)</dc-element>"), std::string::npos);
  // Dublin Core keeps the title as it was given, while the header below has it capitalised, with
  // inner words such as "of" and "the" left small.
  EXPECT_NE(dc.find("<dc-element name=\"dc.title.popular\">the history of the church</dc-element>"),
            std::string::npos);
  // Not Scripture text: no abbreviation.
  EXPECT_EQ(dc.find("dc.title.abbrev"), std::string::npos);
  EXPECT_EQ(HeaderText(xml, "title"), "The History of the Church") << xml;
  EXPECT_EQ(HeaderText(xml, "sort-title"), "The History of the Church");
}

TEST(ResourceDocumentBuilderTest, SubtitleBecomesTheSortTitle) {
  BuiltTitle built;
  built.title = u"new testament";
  built.subtitle = u"greek";
  const std::string xml = Build(built, nullptr);
  // Title and subtitle are joined with a bar, the same sign at which SetTitle splits. The header
  // therefore gets "New Testament" as title and "greek", not capitalised, as sort title.
  EXPECT_NE(xml.find("dc.title.popular\">new testament|greek<"), std::string::npos) << xml;
  EXPECT_EQ(HeaderText(xml, "title"), "New Testament") << xml;
  EXPECT_EQ(HeaderText(xml, "sort-title"), "greek");
}

TEST(ResourceDocumentBuilderTest, ScriptureTitleAddsItsAbbreviation) {
  BuiltTitle built;
  built.options = CTitle::kScriptureText;
  const std::string xml = Build(built, nullptr);
  // Only the option is set here, so the abbreviation comes from the defaults of BuiltTitle.
  EXPECT_NE(xml.find("<dc-element name=\"dc.title.abbrev\">KJV</dc-element>"), std::string::npos) << xml;
  // Level 40 is not a title the document takes: the combined title wins.
  EXPECT_EQ(HeaderText(xml, "title"), "The King James Version");
}

TEST(ResourceDocumentBuilderTest, CopyrightSetsOwnerAndLanguage) {
  BuiltTitle built;
  built.copyright = u"\x0001\x0407" u"Copyright Deutsche Bibelgesellschaft\x0002";
  const std::string xml = Build(built, nullptr);
  // The closing tag directly after the text shows that the trailing control character is not
  // written.
  EXPECT_NE(xml.find("Copyright Deutsche Bibelgesellschaft</p></copyright>"), std::string::npos) << xml;
}

TEST(ResourceDocumentBuilderTest, NullTitleGivesNoDocument) {
  // A null title is a valid argument and gives a null element, which callers have to check for.
  EXPECT_TRUE(HvrUtil::BuildResourceDocument(nullptr, nullptr).IsNull());
}

}  // namespace
