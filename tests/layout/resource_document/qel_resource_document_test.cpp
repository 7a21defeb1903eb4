/*
 * Checks the XML that a CQelResourceDocument produces from the values put into it. A typical test
 * fills a new document, reads it back through XmlOf, MetadataOf or AfterMarc, which return ever
 * smaller parts of the tree, and compares the exact text, so attribute order, element order and
 * omissions are fixed too. A written document is kept between reads until a setter is called.
 * Filling the sub-control map directly does not count as such a call, so it has to happen before
 * the read that should show it.
 */
#include "layout/resource_document/qel_resource_document.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/xml/xml_lang.h"
#include "platform/property_list.h"

namespace {

using QelUtil::CQelResourceDocument;
using QelUtil::CQelResourceDocumentDataTypeInfo;

// The opening tag alone, for tests that append their own header and metadata. The six attributes
// are written even when they are empty.
constexpr char kEmptyRoot[] = R"(<qel-resource category="Resources" name="" guid="" version="" creator="" owner="">)";
// What remains when nothing is set: driver, dc-metadata and marc-record stay as empty elements,
// while parts such as fields or controls are absent until something is added.
constexpr char kEmptyDocument[] =
    R"(<qel-resource category="Resources" name="" guid="" version="" creator="" owner="">)"
    R"(<header/><metadata><driver guid=""/><dc-metadata/><marc-record/></metadata></qel-resource>)";

// A null XML string becomes empty text, so a document without a root shows up as a failed
// comparison.
std::string XmlOf(CQelResourceDocument& document) {
  const XmlDom::XmlString xml = document.GetRootElement().GetXml();
  return xml.IsNull() ? std::string() : std::string(xml.chars());
}

// The document's "metadata" element as text.
std::string MetadataOf(CQelResourceDocument& document) {
  const XmlDom::XmlString xml = document.GetMetadataElement().GetXml();
  return xml.IsNull() ? std::string() : std::string(xml.chars());
}

// What "metadata" holds between the always-written "marc-record" and its end.
std::string AfterMarc(CQelResourceDocument& document) {
  // Works only while the MARC record is unset, because a filled marc-record element no longer
  // matches the search text. The message returned then carries the metadata, so the failed
  // comparison shows what was written.
  const std::string metadata = MetadataOf(document);
  const std::string marc = "<marc-record/>";
  const std::size_t at = metadata.find(marc);
  if (at == std::string::npos) return "no empty marc-record in " + metadata;
  // The length drops everything up to the end of marc-record and the closing metadata tag. If
  // nothing follows marc-record, the count is zero and the result is empty.
  return metadata.substr(at + marc.size(), metadata.size() - at - marc.size() - std::string("</metadata>").size());
}

// The array position is the number the setters take, so 2 means "contents" for a control and
// "many-to-one" for a relation. Numbers outside 0 to 3 give null; further down, relation 7 and
// control kind 9 accordingly leave nothing named in the XML.
TEST(ResourceDocumentNamesTest, ControlKindsAndRelationsHaveNamesForZeroToThree) {
  const char* const controls[] = {"display", "popup", "contents", "locator"};
  const char* const relations[] = {"one-to-one", "one-to-many", "many-to-one", "many-to-many"};
  for (int i = 0; i < 4; ++i) {
    EXPECT_STREQ(QelUtil::ControlKindName(i), controls[i]);
    EXPECT_STREQ(QelUtil::RelationName(i), relations[i]);
  }
  for (const int outside : {-1, 4, 1000}) {
    EXPECT_EQ(QelUtil::ControlKindName(outside), nullptr);
    EXPECT_EQ(QelUtil::RelationName(outside), nullptr);
  }
}

TEST(ResourceDocumentTest, NothingSetWritesTheBareSkeleton) {
  CQelResourceDocument document;
  EXPECT_EQ(XmlOf(document), kEmptyDocument);
  EXPECT_EQ(std::string(document.GetMetadataElement().GetTagName().chars()), "metadata");
}

TEST(ResourceDocumentTest, RootAttributesCarryTheIdentity) {
  CQelResourceDocument document;
  document.SetName(u"kjv");
  document.SetGuid(u"HVR:KJV");
  document.SetVersion(u"1980-01-01T00:00:07Z");
  document.SetCreator(u"vestamar");
  document.SetOwner(u"owner & <co>");
  // The driver is the one value here that does not land on the root: it becomes the guid of the
  // driver element inside metadata.
  document.SetDriver(u"{driver}");
  EXPECT_EQ(XmlOf(document),
            R"(<qel-resource category="Resources" name="kjv" guid="HVR:KJV" version="1980-01-01T00:00:07Z" )"
            R"(creator="vestamar" owner="owner &amp; &lt;co&gt;"><header/><metadata><driver guid="{driver}"/>)"
            R"(<dc-metadata/><marc-record/></metadata></qel-resource>)");
  // Texts go in as UTF-8 and read back unchanged.
  document.SetCreator(u"Ünï €");
  // The creator was already set and read above, so this also shows that a later call replaces the
  // value and that the next read sees it.
  EXPECT_EQ(std::string(document.GetRootElement().GetAttribute("creator").chars()), "Ünï €");
}

// Titles and sort titles form two groups, each ordered by language and not by call: the untagged
// one first, then de, en, fr, it. A text without a bar serves as both title and sort title.
TEST(ResourceDocumentTest, TitlesSplitAtTheFirstBarIntoTitleAndSortTitle) {
  CQelResourceDocument document;
  document.SetTitle(u"A|B, C", u"en");
  document.SetTitle(u"Plain", u"de");
  // Only the first bar splits: "x" is the title and "y|z", with its bar, the sort title.
  document.SetTitle(u"x|y|z", u"fr");
  // With nothing before the bar no title element is written for "it", only the sort title.
  document.SetTitle(u"|Sort only", u"it");
  document.SetTitle(u"No language", u"");
  EXPECT_EQ(XmlOf(document), std::string(kEmptyRoot) +
                                 R"(<header><title>No language</title><title xml:lang="de">Plain</title>)"
                                 R"(<title xml:lang="en">A</title><title xml:lang="fr">x</title>)"
                                 R"(<sort-title>No language</sort-title><sort-title xml:lang="de">Plain</sort-title>)"
                                 R"(<sort-title xml:lang="en">B, C</sort-title><sort-title xml:lang="fr">y|z</sort-title>)"
                                 R"(<sort-title xml:lang="it">Sort only</sort-title></header>)"
                                 R"(<metadata><driver guid=""/><dc-metadata/><marc-record/></metadata></qel-resource>)");
  // Readers find the language in the XML namespace, as in a parsed document.
  const XmlDom::XmlElement english = document.GetRootElement().SelectSingleNode("header/title[@xml:lang='en']");
  // The text comparison cannot tell a namespaced attribute from one merely spelled xml:lang. The
  // XPath test matches by namespace, so it would miss the latter.
  ASSERT_FALSE(english.IsNull());
  EXPECT_EQ(GetXmlLang(english), unicode::ustring(u"en"));
}

// The name and wordlink are written in every case. Ratings and score need wordlink to be "yes",
// while subtypes, range and relation do not depend on it. The attribute order is part of the
// expected text.
TEST(ResourceDocumentTest, DataTypesWriteOnlyWhatTheirFlagsSet) {
  using Info = CQelResourceDocumentDataTypeInfo;
  struct Case {
    const char* label;
    // Runs on the info that AddDataType returned, before the document is first read.
    std::function<void(Info&)> set;
    // The data-type element alone; the loop puts the data-types element around it.
    const char* want;
  };
  const Case cases[] = {
      {"defaults", [](Info&) {}, R"(<data-type name="t" wordlink="no"/>)"},
      {"no wordlink, relation kept",
       [](Info& i) { i.SetBreadth(90)->SetDepth(80)->SetEase(70)->SetRelation(3); },
       R"(<data-type name="t" wordlink="no" relation="many-to-many"/>)"},
      {"ratings", [](Info& i) { i.SetWordLink(true)->SetBreadth(90)->SetDepth(-80)->SetEase(70); },
       R"(<data-type name="t" wordlink="yes" breadth="90" depth="-80" ease="70"/>)"},
      {"wordlink without ratings", [](Info& i) { i.SetWordLink(true); }, R"(<data-type name="t" wordlink="yes"/>)"},
      {"subtypes and relation 0", [](Info& i) { i.SetSubtypes(true)->SetRelation(0); },
       R"(<data-type name="t" subtypes="yes" wordlink="no" relation="one-to-one"/>)"},
      {"relation without a name", [](Info& i) { i.SetRelation(7); }, R"(<data-type name="t" wordlink="no"/>)"},
      {"score range 0-100",
       [](Info& i) {
         // The two bounds keep their defaults here, and a range with those writes no score
         // attribute at all.
         i.SetWordLink(true);
         i.flags |= Info::kScore | Info::kScoreIsRange;
       },
       R"(<data-type name="t" wordlink="yes"/>)"},
      {"score range 5-90",
       [](Info& i) {
         i.SetWordLink(true);
         i.flags |= Info::kScore | Info::kScoreIsRange;
         // Both bounds differ from the defaults, so they are joined with a hyphen: 5 and 90 give
         // "5-90".
         i.scoreLow = 5;
         i.scoreHigh = 90;
       },
       R"(<data-type name="t" wordlink="yes" score="5-90"/>)"},
      {"score -7",
       [](Info& i) {
         i.SetWordLink(true);
         // Without kScoreIsRange the score is a single number taken from scoreHigh, and a negative
         // one keeps its sign.
         i.flags |= Info::kScore;
         i.scoreHigh = -7;
       },
       R"(<data-type name="t" wordlink="yes" score="-7"/>)"},
      {"score without wordlink",
       [](Info& i) {
         // The score is set and flagged, but wordlink is still off, which is enough to suppress
         // it.
         i.flags |= Info::kScore;
         i.scoreHigh = 40;
       },
       R"(<data-type name="t" wordlink="no"/>)"},
      {"range",
       [](Info& i) {
         // A range needs both the flag and a text; the two cases after this one take away one of
         // them each and write no range. Wordlink plays no part.
         i.flags |= Info::kRange;
         i.range = u"1-3";
       },
       R"(<data-type name="t" range="1-3" wordlink="no"/>)"},
      {"range flag without text", [](Info& i) { i.flags |= Info::kRange; }, R"(<data-type name="t" wordlink="no"/>)"},
      {"range text without flag", [](Info& i) { i.range = u"1-3"; }, R"(<data-type name="t" wordlink="no"/>)"},
  };
  for (const Case& c : cases) {
    CQelResourceDocument document;
    // The pointer leads into the document, so what the case sets through it appears in the XML
    // without being handed back.
    Info* info = document.AddDataType(u"t");
    ASSERT_NE(info, nullptr);
    c.set(*info);
    EXPECT_EQ(AfterMarc(document), std::string("<data-types>") + c.want + "</data-types>") << c.label;
  }
}

// The order goes by character value, not by the alphabet alone: the capital S of "Strongs" comes
// before the small b of "bible".
TEST(ResourceDocumentTest, DataTypesAreKeptOncePerNameInNameOrder) {
  CQelResourceDocument document;
  CQelResourceDocumentDataTypeInfo* bible = document.AddDataType(u"bible");
  bible->SetWordLink(true);
  document.AddDataType(u"Strongs");
  // A repeated name returns the same object, with its wordlink setting intact, even though another
  // type was added in between. Callers hold on to this pointer, so the storage must not move its
  // entries.
  EXPECT_EQ(document.AddDataType(u"bible"), bible);
  // Empty and null names return null and add no element, so a caller has to check the result
  // before chaining setters on it.
  EXPECT_EQ(document.AddDataType(u""), nullptr);
  EXPECT_EQ(document.AddDataType(nullptr), nullptr);
  EXPECT_EQ(AfterMarc(document),
            R"(<data-types><data-type name="Strongs" wordlink="no"/><data-type name="bible" wordlink="yes"/>)"
            R"(</data-types>)");
}

TEST(ResourceDocumentTest, ControlsWriteTheirSubControlsAndSkipUnnamedKinds) {
  CQelResourceDocument document;
  // Kind 9 has no name, so no control is written for it, but the enclosing controls element
  // appears because a control was added.
  document.AddControl(9);
  EXPECT_EQ(AfterMarc(document), "<controls/>");

  document.AddControl(2);
  document.AddControl(0);
  document.AddControl(-1);
  // This is the document's own map, keyed by sub-control name, so entries come out in name order
  // under the control whose kind matches parentKind. A read placed between the AddControl calls
  // and these assignments would keep a document without them.
  CQelResourceDocument::SubControlMap& subs = document.GetSubControls();
  subs[u"inline-strongs"].parentKind = 0;
  // The parameters come first, then parentKind 0. They are written in key order, so "mode"
  // precedes "target" although it is listed second.
  subs[u"associated-word-target"] = {{{u"target", u"HVR:NA26"}, {u"mode", u"x"}}, 0};
  subs[u"auto-sync"].parentKind = 2;
  // No control is written for kind 9, so this sub-control has no parent to appear under and is
  // left out.
  subs[u"orphan"].parentKind = 9;
  // Filling the map alone does not change the document: AddControl did.
  EXPECT_EQ(AfterMarc(document),
            R"(<controls><control name="display"><controls><control name="associated-word-target">)"
            R"(<param key="mode" value="x"/><param key="target" value="HVR:NA26"/></control>)"
            R"(<control name="inline-strongs"/></controls></control>)"
            R"(<control name="contents"><controls><control name="auto-sync"/></controls></control></controls>)");
}

TEST(ResourceDocumentTest, ViewPanesKeepTheirLastVisibility) {
  CQelResourceDocument document;
  document.SetViewPane(1, nullptr);
  document.SetViewPane(0, u"yes");
  document.SetViewPane(1, u"no");
  // Null leaves the stored "no" in place, whereas pane 0, given an empty text after "yes", ends up
  // without a visible attribute. Panes come out by control number, not in call order.
  document.SetViewPane(1, nullptr);
  document.SetViewPane(0, u"");
  // Kind 4 has no name, so this pane is not written.
  document.SetViewPane(4, u"no");
  EXPECT_EQ(AfterMarc(document),
            R"(<view-panes><view-pane control="display"/><view-pane control="popup" visible="no"/></view-panes>)");
}

TEST(ResourceDocumentTest, TopicIndexesAloneStillMakeIndexes) {
  CQelResourceDocument document;
  // AddTopicIndex takes only a name; the document supplies the type "topic" itself. AddIndex is
  // never called here, so the indexes element comes from the topic index alone.
  CQelResourceDocument::Entry* topics = document.AddTopicIndex(u"topics");
  document.SetEntryTitle(topics, u"topics", u"en");
  EXPECT_EQ(AfterMarc(document),
            R"(<indexes><index type="topic" name="topics"><title xml:lang="en">topics</title></index></indexes>)");
}

// Some lists keep the order of the calls and others are sorted, and the calls are arranged so that
// the two differ. Alternate ids, active data types, navigation types and fields keep call order;
// type attributes and Dublin Core elements are sorted by name.
TEST(ResourceDocumentTest, ListsComeOutInTheirOrder) {
  CQelResourceDocument document;
  document.AddTypeAttribute(u"system", u"yes");
  document.AddTypeAttribute(u"kind", u"bible");
  document.AddAlternateId(u"HVR:KJV");
  document.AddAlternateId(u"HVR:01.0.3");
  document.AddCopyright(u"© 1982 & after", u"standard", u"en");
  // Sorted by name, so "creator" moves ahead of both titles, while the two titles keep their call
  // order: "King James", then "KJV".
  document.AddDcElement(u"title", u"King James");
  document.AddDcElement(u"creator", u"Anon");
  document.AddDcElement(u"title", u"KJV");
  document.AddActiveDataType(u"bible+kjv", true, nullptr);
  // A null name does not drop the entry; it writes a bare active-data-type that holds its place in
  // the list.
  document.AddActiveDataType(nullptr, false, nullptr);
  document.AddActiveDataType(u"topic+topics", false, u"Topics");
  document.AddNavigationTypeTitle(u"article", u"Article", u"en", true);
  document.AddNavigationTypeTitle(u"bible-book", u"Bible Book", u"en", false);
  // Joins the existing "article" entry and does not clear its default, although it passes false.
  // Its titles keep call order, en before de, unlike those set through SetEntryTitle.
  document.AddNavigationTypeTitle(u"article", u"Artikel", u"de", false);
  document.AddNavigationTypeTitle(nullptr, u"Nameless", u"en", false);
  // Null and empty names share one entry. The call before created it with false, and true here
  // does not make it the default: as with "article", the first call for the name decides.
  document.AddNavigationTypeTitle(u"", u"Also nameless", u"fr", true);
  CQelResourceDocument::Entry* footnote = document.AddField(u"footnote");
  document.AddField(nullptr);
  document.SetEntryTitle(footnote, u"Footnote", u"en");
  // A second title in the same language replaces the first, so "Footnote" never reaches the XML.
  // Titles of a field are sorted by language, which puts de before en.
  document.SetEntryTitle(footnote, u"Note", u"en");
  document.SetEntryTitle(footnote, u"Fußnote", u"de");
  CQelResourceDocument::Entry* text = document.AddIndex(u"text", u"text");
  document.SetEntryTitle(text, u"Full Text", u"en");
  // Null type and name are written as empty attributes, and the index is kept. Topic indexes
  // follow after the ones added here.
  document.AddIndex(nullptr, nullptr);
  document.AddTopicIndex(u"topics");
  document.AddCommand(u"VZKT", u"search", u"SearchBible");

  EXPECT_EQ(MetadataOf(document),
            R"(<metadata><driver guid=""/><type kind="bible" system="yes"/>)"
            R"(<alternate-id guid="HVR:KJV"/><alternate-id guid="HVR:01.0.3"/>)"
            R"(<copyright><p xmlns="http://www.w3.org/1999/xhtml">© 1982 &amp; after</p></copyright>)"
            R"(<dc-metadata><dc-element name="creator">Anon</dc-element><dc-element name="title">King James</dc-element>)"
            R"(<dc-element name="title">KJV</dc-element></dc-metadata><marc-record/>)"
            R"(<active-data-types><active-data-type name="bible+kjv" default="yes"/><active-data-type/>)"
            R"(<active-data-type name="topic+topics">Topics</active-data-type></active-data-types>)"
            R"(<navigation-types><navigation-type name="article" default="yes"><title xml:lang="en">Article</title>)"
            R"(<title xml:lang="de">Artikel</title></navigation-type>)"
            R"(<navigation-type name="bible-book"><title xml:lang="en">Bible Book</title></navigation-type>)"
            R"(<navigation-type name=""><title xml:lang="en">Nameless</title><title xml:lang="fr">Also nameless</title>)"
            R"(</navigation-type></navigation-types>)"
            R"(<fields><field name="footnote"><title xml:lang="de">Fußnote</title><title xml:lang="en">Note</title>)"
            R"(</field><field name=""/></fields>)"
            R"(<indexes><index type="text" name="text"><title xml:lang="en">Full Text</title></index>)"
            R"(<index type="" name=""/><index type="topic" name="topics"/></indexes></metadata>)");
  // Commands are collected, not written.
  ASSERT_EQ(document.GetCommands().size(), 1u);
  EXPECT_EQ(document.GetCommands()[0].name, u"SearchBible");
}

// The encoded text starts with a line feed, breaks after each full 76 characters and ends with a
// closing line feed. Since 57 bytes encode to exactly 76 characters, the sizes 57, 58 and 114
// probe both sides of that limit.
TEST(ResourceDocumentTest, MarcRecordIsBase64InLinesOfSeventySix) {
  struct Case {
    std::size_t bytes;
    std::vector<std::size_t> lines;  // lengths of the encoded lines
    bool blankLineAtEnd;
  };
  const Case cases[] = {
      {3, {4}, false},
      {57, {76}, true},  // 76 characters exactly: the closing line feed follows the line's own
      {58, {76, 4}, false},
      {114, {76, 76}, true},
  };
  for (const Case& c : cases) {
    std::string record;
    // The values run from 1 to 250 and never hit zero, because the record is passed as a C string
    // and a zero byte would end it early.
    for (std::size_t i = 0; i < c.bytes; ++i) record.push_back(static_cast<char>(1 + i % 250));
    CQelResourceDocument document;
    document.SetMarcRecord(record.c_str());
    const XmlDom::XmlElement marc = document.GetMetadataElement().FindChildElement("marc-record");
    EXPECT_EQ(std::string(marc.GetAttribute("scheme").chars()), "base64");
    const std::string text(marc.GetRawText().chars());
    std::string want = "\n";
    std::string encoded;
    std::size_t at = 0;
    const std::string all = platform::encodeBase64(platform::PropertyData(record.begin(), record.end()));
    // Builds the expected text from the table. For 58 bytes that is a line feed, 76 characters, a
    // line feed, 4 characters and the closing line feed.
    for (const std::size_t length : c.lines) {
      want += all.substr(at, length);
      at += length;
      if (length == 76) want += "\n";
    }
    want += "\n";
    // Checks the table itself: its line lengths must add up to the whole encoded text.
    EXPECT_EQ(at, all.size()) << c.bytes;
    EXPECT_EQ(text, want) << c.bytes;
    // The size test comes first because subtracting 2 from a shorter length would wrap around.
    EXPECT_EQ(text.size() >= 2 && text.substr(text.size() - 2) == "\n\n", c.blankLineAtEnd) << c.bytes;
    // The line feeds are left in on purpose: the decoder has to skip them and still give back the
    // same bytes.
    const platform::PropertyData decoded = platform::decodeBase64(text);
    EXPECT_EQ(std::string(decoded.begin(), decoded.end()), record) << c.bytes;
  }
}

// IsSameNode compares identity, not content, so it tells a kept document from one written anew
// with equal text.
TEST(ResourceDocumentTest, WrittenDocumentIsKeptUntilASetterChangesSomething) {
  CQelResourceDocument document;
  const XmlDom::XmlDocument first = document.GetXmlDocument();
  EXPECT_TRUE(first.IsSameNode(document.GetXmlDocument()));
  document.GetSubControls()[u"auto-sync"].parentKind = 2;
  EXPECT_TRUE(first.IsSameNode(document.GetXmlDocument())) << "filling the sub-controls marks nothing";
  document.SetName(u"next");
  const XmlDom::XmlDocument second = document.GetXmlDocument();
  // The setter leads to a new document instead of an edit of the old one, which is why the first
  // handle can still be read below.
  EXPECT_FALSE(first.IsSameNode(second));
  EXPECT_EQ(std::string(second.GetDocumentElement().GetAttribute("name").chars()), "next");
  // The earlier document is still whole for whoever holds it.
  EXPECT_EQ(std::string(first.GetDocumentElement().GetAttribute("name").chars()), "");
}

TEST(ResourceDocumentTest, HandlesOutliveTheDocumentObject) {
  XmlDom::XmlElement root;
  {
    auto document = std::make_unique<CQelResourceDocument>();
    document->SetName(u"kept");
    root = document->GetRootElement();
  }
  EXPECT_EQ(std::string(root.GetAttribute("name").chars()), "kept");
  // The root handle keeps the tree below it alive as well, not just its own element.
  EXPECT_FALSE(root.SelectSingleNode("metadata/dc-metadata").IsNull());
}

TEST(ResourceDocumentTest, NullAndEmptyArgumentsAreIgnored) {
  // Calls that must leave the content as it was. Their position here is the number printed on
  // failure.
  const std::vector<std::function<void(CQelResourceDocument&)>> setters = {
      [](CQelResourceDocument& d) { d.SetName(nullptr); },
      [](CQelResourceDocument& d) { d.SetGuid(nullptr); },
      [](CQelResourceDocument& d) { d.SetVersion(nullptr); },
      [](CQelResourceDocument& d) { d.SetCreator(nullptr); },
      [](CQelResourceDocument& d) { d.SetOwner(nullptr); },
      [](CQelResourceDocument& d) { d.SetDriver(nullptr); },
      [](CQelResourceDocument& d) { d.SetTitle(nullptr, u"en"); },
      [](CQelResourceDocument& d) { d.SetTitle(u"T", nullptr); },
      [](CQelResourceDocument& d) { d.SetTitle(u"", u"en"); },
      [](CQelResourceDocument& d) { d.AddAlternateId(nullptr); },
      [](CQelResourceDocument& d) { d.AddTypeAttribute(nullptr, u"v"); },
      [](CQelResourceDocument& d) { d.AddTypeAttribute(u"n", nullptr); },
      [](CQelResourceDocument& d) { d.AddCopyright(nullptr, u"standard", u"en"); },
      [](CQelResourceDocument& d) { d.AddCopyright(u"c", nullptr, u"en"); },
      [](CQelResourceDocument& d) { d.AddCopyright(u"c", u"standard", nullptr); },
      [](CQelResourceDocument& d) { d.AddDcElement(nullptr, u"v"); },
      [](CQelResourceDocument& d) { d.AddDcElement(u"title", nullptr); },
      [](CQelResourceDocument& d) { d.SetMarcRecord(nullptr); },
      [](CQelResourceDocument& d) { d.SetMarcRecord(""); },
      [](CQelResourceDocument& d) { d.AddDataType(nullptr); },
      [](CQelResourceDocument& d) { d.AddDataType(u""); },
      [](CQelResourceDocument& d) { d.AddNavigationTypeTitle(u"article", nullptr, u"en", true); },
      [](CQelResourceDocument& d) { d.AddNavigationTypeTitle(u"article", u"", u"en", true); },
      [](CQelResourceDocument& d) { d.AddNavigationTypeTitle(u"article", u"Article", nullptr, true); },
      [](CQelResourceDocument& d) { d.AddNavigationTypeTitle(u"article", u"Article", u"", true); },
      [](CQelResourceDocument& d) { d.SetEntryTitle(nullptr, u"T", u"en"); },
      [](CQelResourceDocument& d) { d.AddCommand(nullptr, u"search", u"SearchBible"); },
      [](CQelResourceDocument& d) { d.AddCommand(u"VZKT", nullptr, u"SearchBible"); },
      [](CQelResourceDocument& d) { d.AddCommand(u"VZKT", u"search", nullptr); },
  };
  for (std::size_t i = 0; i < setters.size(); ++i) {
    // A new document for each call, so a value that slips through is reported under its own number
    // and cannot affect the next.
    CQelResourceDocument document;
    // Reading first makes the document write its XML, which gives the comparison after the call
    // something to differ from.
    const XmlDom::XmlDocument before = document.GetXmlDocument();
    setters[i](document);
    // Even a call that stores nothing discards the written document, so a handle taken earlier is
    // no longer the current one.
    EXPECT_FALSE(before.IsSameNode(document.GetXmlDocument())) << "setter " << i << " marks the document changed";
    EXPECT_EQ(XmlOf(document), kEmptyDocument) << "setter " << i;
    // Commands do not appear in the XML, so a stored one would pass the text comparison unnoticed.
    EXPECT_TRUE(document.GetCommands().empty()) << "setter " << i;
  }
  // A null text keeps what an earlier call stored.
  CQelResourceDocument named;
  named.SetName(u"kjv");
  named.SetName(nullptr);
  named.SetOwner(u"");
  EXPECT_EQ(std::string(named.GetRootElement().GetAttribute("name").chars()), "kjv");
  // Null entry names and titles in the other setters count as empty.
  CQelResourceDocument entries;
  CQelResourceDocument::Entry* field = entries.AddField(u"f");
  entries.SetEntryTitle(field, nullptr, u"en");
  entries.SetEntryTitle(field, u"T", nullptr);
  // An empty language is accepted here and gives a title without xml:lang, while a null one is
  // ignored. AddNavigationTypeTitle differs: it ignores the empty language too.
  entries.SetEntryTitle(field, u"Untitled language", u"");
  EXPECT_EQ(AfterMarc(entries), R"(<fields><field name="f"><title>Untitled language</title></field></fields>)");
}

}  // namespace
