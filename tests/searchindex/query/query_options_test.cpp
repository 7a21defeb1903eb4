/*
 * Reads query options out of parsed XML snippets and compares the fields that result with a table
 * of expected values. A second test reads from a null element. Both first set a field to a
 * non-default value, so a read that failed to reset the object would show.
 */
#include "searchindex/query/query_options.h"

#include <gtest/gtest.h>

#include <string>

#include "xml_snippet.h"

namespace {

using SearchUtil::CQueryOptions;
using vestamar::test::ParseSnippet;

struct OptionsCase {
  const char* xml;
  bool termList;
  bool wordWheel;
  std::u16string documentLevel;
  int minimum;
  int maximum;
};

// The minimum is bounded from below and the maximum from above: -5 becomes 0 and 20000 becomes
// 10000, while 7000 and 100 pass as they are. Numbers too large for an int stop at its limits.
// Options are found at the root or inside a qel-search-query, but not under settings.
TEST(QueryOptions, ReadsEachChildAndClampsScores) {
  const OptionsCase cases[] = {
      {"<options/>", false, false, u"", 0, 10000},
      {"<options><term-list/></options>", true, false, u"", 0, 10000},
      {"<options><word-wheel>ignored</word-wheel></options>", false, true, u"", 0, 10000},
      {"<options><document-level name='chapter'/></options>", false, false, u"chapter", 0, 10000},
      {"<options><document-level name='Kapitel \xC3\xBC'/></options>", false, false, u"Kapitel \u00FC", 0, 10000},
      {"<options><scores min='-5' max='20000'/></options>", false, false, u"", 0, 10000},
      // Nothing keeps the minimum below the maximum.
      {"<options><scores min='7000' max='100'/></options>", false, false, u"", 7000, 100},
      {"<options><scores min='99999999999' max='-99999999999'/></options>", false, false, u"", 2147483647,
       -2147483647 - 1},
      // A missing or wordless attribute leaves its default.
      {"<options><scores min='12'/></options>", false, false, u"", 12, 10000},
      {"<options><scores max='abc' min=' +3x'/></options>", false, false, u"", 3, 10000},
      {"<qel-search-query><query/><options><term-list/><scores max='50'/></options></qel-search-query>", true,
       false, u"", 0, 50},
      {"<qel-search-query><query/></qel-search-query>", false, false, u"", 0, 10000},
      {"<settings><term-list/></settings>", false, false, u"", 0, 10000},
  };
  for (const OptionsCase& c : cases) {
    SCOPED_TRACE(c.xml);
    CQueryOptions options;
    options.maximumScore = 1;  // a read starts from the defaults
    EXPECT_TRUE(options.Read(ParseSnippet(c.xml)));
    EXPECT_EQ(options.termList, c.termList);
    EXPECT_EQ(options.wordWheel, c.wordWheel);
    // Either flag alone is enough to want terms.
    EXPECT_EQ(options.WantsTerms(), c.termList || c.wordWheel);
    EXPECT_EQ(options.documentLevel.view(), c.documentLevel);
    EXPECT_EQ(options.minimumScore, c.minimum);
    EXPECT_EQ(options.maximumScore, c.maximum);
  }
}

// Reading a null element succeeds and still resets, so the flag set beforehand is gone afterwards.
TEST(QueryOptions, NullElementKeepsDefaults) {
  CQueryOptions options;
  options.termList = true;
  EXPECT_TRUE(options.Read(XmlDom::XmlElement()));
  EXPECT_FALSE(options.termList);
  EXPECT_EQ(options.maximumScore, 10000);
}

}  // namespace
