// Dublin Core values from the MARC record of a title, through a converter
// whose "dc-kv" answer the test chooses, and the title the document takes.
#include "layout/resource_document/marc_dublin_core.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "core/log/loglib.h"
#include "core/utility/string_similarity.h"
#include "described_titles.h"
#include "fake_metadata_converter.h"
#include "layout/resource_document/resource_document_builder.h"
#include "layout/resource_document/qel_resource_document.h"

namespace marc_dublin_core_test {

using resource_document_testing::DescribedTitle;
using resource_document_testing::FakeMetadataConverter;
using resource_document_testing::OpenDescribedTitle;
using resource_document_testing::XmlText;

// Fixture that runs only the Dublin Core step on a built title, with the fake converter standing
// in for the real one. Tests set the converter's answer, call DublinCore, and read the written XML
// through Values and Header.
class MarcDublinCoreTest : public resource_document_testing::DescribedTitleTest {
 protected:
  // The written document of the Dublin Core step alone.
  std::string DublinCore(const DescribedTitle& described, FakeMetadataConverter& converter) {
    auto files = OpenDescribedTitle(described);
    QelUtil::CQelResourceDocument document;
    HvrUtil::AddDublinCoreFromTitle(files->object.get(), &document, &converter);
    return XmlText(document.GetRootElement());
  }

  // Author and category are set so that values taken from the title can be told from those of the
  // converter: "Title Author" and "History--Medieval (590-1073)" show up just where the converter
  // gave no creator or subject.
  static DescribedTitle WithMarc(const char16_t* title) {
    DescribedTitle described;
    described.marc = true;
    described.title = title;
    described.author = u"Title Author";
    described.type = 6;
    described.subtype = 70;  // the subject category "History--Medieval (590-1073)"
    return described;
  }
};

// The dc-element values of the document, "name=value" a line; the types
// of the title's category left out.
std::string Values(const std::string& xml) {
  // The pattern matches elements whose sole attribute is "name" and whose text holds no markup.
  // Names and values are left in their escaped XML form, so a line break inside a name reads as
  // "&#10;".
  std::string out;
  const std::regex element("<dc-element name=\"([^\"]*)\">([^<]*)</dc-element>");
  for (auto it = std::sregex_iterator(xml.begin(), xml.end(), element); it != std::sregex_iterator(); ++it) {
    // A match at position 0 is a prefix test, so longer names that begin with "dc.type" are
    // dropped as well.
    if ((*it)[1].str().rfind("dc.type", 0) == 0) continue;
    out += (*it)[1].str() + "=" + (*it)[2].str() + "\n";
  }
  return out;
}

std::string Header(const std::string& xml) {
  // The 9 added below is the length of "</header>", which keeps the closing tag in the result.
  // Without a complete header the whole document is returned, so that a failed comparison shows
  // what was written.
  const std::size_t start = xml.find("<header>");
  const std::size_t end = xml.find("</header>");
  return start == std::string::npos || end == std::string::npos ? xml : xml.substr(start, end - start + 9);
}

TEST_F(MarcDublinCoreTest, APopularTitleMatchingTheTitleIsTaken) {
  FakeMetadataConverter converter;
  // The part before the bar becomes the title and the part after it the sort title. Case and the
  // exclamation mark do not count in the comparison with "The Holy Bible!", and the header takes
  // the converter's text, so the mark is gone there.
  converter.dcKv = u"dc.title.popular=the holy bible|Bible, Holy\ndc.creator=Smith, John\ndc.subject=Bibles\n";
  const std::string xml = DublinCore(WithMarc(u"The Holy Bible!"), converter);
  ASSERT_EQ(converter.calls.size(), 1u);
  // Asked once, with the plain "usmarc" form as its source.
  EXPECT_EQ(converter.calls[0], u"usmarc>dc-kv/long");
  // The converter's creator and subject stand; the title's are not added,
  // and with a similarity of 100 no alternate title either.
  EXPECT_EQ(Values(xml),
            "dc.creator=Smith, John\ndc.subject=Bibles\ndc.title.popular=the holy bible|Bible, Holy\n");
  EXPECT_EQ(Header(xml),
            "<header><title xml:lang=\"en-US\">The Holy Bible</title>"
            "<sort-title xml:lang=\"en-US\">Bible, Holy</sort-title></header>");
}

TEST_F(MarcDublinCoreTest, APopularTitleOfAnotherTextKeepsTheTitleAsAlternate) {
  FakeMetadataConverter converter;
  // One line ends in a carriage return and line feed, the other in a line feed alone; neither may
  // leave a stray character in a value.
  converter.dcKv = u"dc.title.popular=a different book\r\ndc.title.popular=the holy bible\n";
  const std::string xml = DublinCore(WithMarc(u"the holy bible"), converter);
  // Both popular titles are values; only the first competes.
  EXPECT_EQ(Values(xml),
            "dc.creator=Title Author\ndc.subject=History--Medieval (590-1073)\n"
            "dc.title.alternate=the holy bible\ndc.title.popular=a different book\n"
            "dc.title.popular=the holy bible\n");
  // The document takes the first popular title in title case, although the second one equals the
  // title's own text.
  EXPECT_NE(Header(xml).find(">A Different Book</title>"), std::string::npos) << xml;
}

TEST_F(MarcDublinCoreTest, ADcTitleBelowNinetyFallsBackToTheCombinedTitle) {
  // Pins the score that the case below depends on. Both strings have 20 letters and share the 17
  // of "gospelofsaintjohn", which gives 85 and so falls under the limit of 90.
  ASSERT_EQ(StringSimilarity(u"gospelofsaintjohnvol", u"thegospelofsaintjohn"), 85);
  FakeMetadataConverter converter;
  converter.dcKv = u"dc.title=Gospel of Saint John, Vol\ndc.title.uniform=Bible";
  DescribedTitle described = WithMarc(u"the gospel of saint john");
  // The subtitle becomes the second half of the combined title, "the gospel of saint john|kjv",
  // and from there the sort title in the header.
  described.subtitle = u"kjv";
  const std::string xml = DublinCore(described, converter);
  // The rejected dc.title is still written as a value; it only loses its place in the header.
  EXPECT_EQ(Values(xml),
            "dc.creator=Title Author\ndc.subject=History--Medieval (590-1073)\n"
            "dc.title=Gospel of Saint John, Vol\ndc.title.popular=the gospel of saint john|kjv\n"
            "dc.title.uniform=Bible\n");
  EXPECT_EQ(Header(xml),
            "<header><title xml:lang=\"en-US\">The Gospel of Saint John</title>"
            "<sort-title xml:lang=\"en-US\">kjv</sort-title></header>");
  // At 90 or more the dc.title is the document's.
  FakeMetadataConverter close;
  // Only the two letters "kj" are added to the twelve of "theholybible", which keeps the score
  // high enough for this dc.title to be taken.
  close.dcKv = u"dc.title=the holy bible, kj\n";
  const std::string taken = DublinCore(WithMarc(u"the holy bible"), close);
  EXPECT_NE(Header(taken).find(">The Holy Bible, Kj</title>"), std::string::npos) << taken;
  // With the dc.title accepted, no combined title is added as a popular one.
  EXPECT_EQ(Values(taken).find("dc.title.popular"), std::string::npos);
}

TEST_F(MarcDublinCoreTest, EmptyKeysAndValuesAreSkippedAndTraced) {
  loglib::Logger& logger = loglib::Logger::instance();
  // The logger is shared by the whole process, so its trace setting is remembered here and put
  // back below; otherwise later tests would run with tracing switched on.
  const bool traceBefore = logger.traceOn();
  logger.setTraceOn(true);
  FakeMetadataConverter converter;
  // Holds an empty value, an empty key, a line without an equals sign and an ordinary pair. The
  // empty dc.creator counts as no creator, so the title's author fills in.
  converter.dcKv = u"dc.creator=\n=orphan\nno equals here\ndc.publisher=Oxford";
  // Capture has to begin before the step runs, as the trace is written to standard output while
  // the keys are processed.
  testing::internal::CaptureStdout();
  const std::string xml = DublinCore(WithMarc(u"the holy bible"), converter);
  const std::string out = testing::internal::GetCapturedStdout();
  logger.setTraceOn(traceBefore);
  // The third line has no '=' of its own: its text runs into the next key.
  EXPECT_EQ(Values(xml),
            "dc.creator=Title Author\ndc.subject=History--Medieval (590-1073)\n"
            "dc.title.popular=the holy bible\nno equals here&#10;dc.publisher=Oxford\n");
  EXPECT_NE(out.find("MungeResourceDocumentKeys"), std::string::npos) << out;
  // The trace shows the converter's whole text first, then each skipped pair between dashed lines,
  // the key on one line and the value on the next. An empty value or key therefore appears as a
  // blank line.
  EXPECT_NE(out.find("\n-------\ndc.creator=\n=orphan"), std::string::npos) << out;
  EXPECT_NE(out.find("-------\ndc.creator\n\n-------"), std::string::npos) << out;
  EXPECT_NE(out.find("-------\n\norphan\n-------"), std::string::npos) << out;
}

TEST_F(MarcDublinCoreTest, AFailedConversionLeavesTheTitlesOwnValues) {
  FakeMetadataConverter converter;
  // The fake hands out its text together with the failure code, so this shows that the code
  // decides: "Not Taken" must not reach the document even though a result is there.
  converter.answer = E_FAIL;
  converter.dcKv = u"dc.creator=Not Taken";
  const std::string xml = DublinCore(WithMarc(u"the holy bible"), converter);
  EXPECT_EQ(Values(xml),
            "dc.creator=Title Author\ndc.subject=History--Medieval (590-1073)\ndc.title.popular=the holy bible\n");
  // The (empty) record is stored: no scheme.
  EXPECT_NE(xml.find("<marc-record/>"), std::string::npos) << xml;
}

TEST_F(MarcDublinCoreTest, WithoutAMarcRecordTheConverterIsNotAsked) {
  FakeMetadataConverter converter;
  DescribedTitle described = WithMarc(u"the holy bible");
  // The rest of the title is the same as in the other tests, so the lack of a MARC record alone
  // accounts for the converter not being called.
  described.marc = false;
  DublinCore(described, converter);
  EXPECT_TRUE(converter.calls.empty());
}

TEST_F(MarcDublinCoreTest, OnlyEnglishTitlesAreTitleCased) {
  struct Case {
    const char16_t* title;
    const char* header;
  };
  // The Greek title lies in a language run, which gives it the tag "el"; its letters come out in
  // lower case as they went in, without the run codes. The English one is capitalized except for
  // the small word "of".
  const Case cases[] = {
      {u"the gospel of john", "<title xml:lang=\"en-US\">The Gospel of John</title>"},
      {u"\x0001\x0408\x03b7 \x03ba\x03b1\x03b9\x03bd\x03b7 \x03b4\x03b9\x03b1\x03b8\x03b7\x03ba\x03b7\x0002",
       "<title xml:lang=\"el\">\xCE\xB7 \xCE\xBA\xCE\xB1\xCE\xB9\xCE\xBD\xCE\xB7 "
       "\xCE\xB4\xCE\xB9\xCE\xB1\xCE\xB8\xCE\xB7\xCE\xBA\xCE\xB7</title>"},
  };
  for (const Case& c : cases) {
    FakeMetadataConverter converter;
    DescribedTitle described;
    described.title = c.title;
    // These titles have no MARC record, so the header is built from the title text alone.
    const std::string xml = DublinCore(described, converter);
    EXPECT_NE(Header(xml).find(c.header), std::string::npos) << xml;
  }
}

// A step that throws (here the converter) leaves no document at all.
TEST_F(MarcDublinCoreTest, AThrowingStepGivesNoDocument) {
  auto files = OpenDescribedTitle(WithMarc(u"the holy bible"));
  FakeMetadataConverter converter;
  converter.throws = true;
  // The converter's bad_alloc must not escape: the builder answers with a null document instead.
  EXPECT_TRUE(HvrUtil::BuildResourceDocument(files->object.get(), nullptr, &converter).IsNull());
  converter.throws = false;
  // The same title and converter succeed once the throw is turned off, so the null result above
  // came from the exception and not from the title.
  EXPECT_FALSE(HvrUtil::BuildResourceDocument(files->object.get(), nullptr, &converter).IsNull());
}

}  // namespace marc_dublin_core_test
