// Every run of the KJV title parsed for references: per Strong's number, the
// verses found must be exactly the oracle's (a plain scan of the export).
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "files/input/mem_file.h"
#include "kjvimport/kjv_oracle.h"
#include "kjvimport/kjv_title.h"
#include "kjvimport/osis_ids.h"
#include "kjvimport/osis_reader.h"
#include "kjvimport_test_data.h"
#include "layout/article/article.h"
#include "layout/article/para.h"
#include "layout/article/para_list.h"
#include "layout/title/parsed_references.h"
#include "layout/runs/run.h"
#include "layout/title/title.h"
#include "real_kjv.h"
#include "refs/system/bible_reference_data.h"

namespace vestamar::kjvimport {
namespace {

using StrongsVerses = std::map<std::pair<char, std::uint32_t>, VerseList>;

// ("H" or "G", number) of a parsed Strong's reference; the numbered form
// keeps its "@STRONGS" suffix in the text.
bool StrongsKey(const HvrUtil::ParsedReference& reference, std::pair<char, std::uint32_t>& key) {
  const std::u16string_view type = reference.type.view();
  if (type != u"strongs+h" && type != u"strongs+g") return false;
  std::string digits;
  // Only the leading digits count, so "2316@STRONGS" and "2316" both give 2316, and the conversion
  // to a number drops leading zeros.
  for (char16_t unit : reference.text.view()) {
    if (unit < u'0' || unit > u'9') break;
    digits.push_back(static_cast<char>(unit));
  }
  // Text that starts with no digit gives no key: std::stoul would throw on the empty string, and
  // key stays as the caller set it.
  if (digits.empty()) return false;
  key = {type == u"strongs+h" ? 'H' : 'G', static_cast<std::uint32_t>(std::stoul(digits))};
  return true;
}

StrongsVerses ParseEveryRun(const BibleText& text) {
  EXPECT_TRUE(refs::LoadBibleReferenceData());
  const KjvTitle made = MakeKjvTitle(text);
  input::MemFile<util::op::Noop> titleFile(made.title.data(), made.title.size());
  input::MemFile<util::op::Noop> indexFile(made.index.data(), made.index.size());
  CTitle title(&titleFile, &indexFile);
  EXPECT_TRUE(title.Open());

  StrongsVerses found;
  // Counts body paragraphs over the whole title, not per article, so the comparison with the
  // oracle holds only while each verse is exactly one body paragraph, in the oracle's order.
  std::uint32_t verse = 0;
  // A stored link is the display's only under the run's link flag.
  int linksWithoutFlag = 0;
  HvrUtil::ParsedReferences parser(&title);
  for (std::int32_t number = title.GetFirstArticle(); number <= title.GetLastArticle(); ++number) {
    CArticle article;
    if (!title.LoadArticle(static_cast<std::uint32_t>(number), &article, nullptr, 0)) {
      ADD_FAILURE() << "article " << number;
      continue;
    }
    const CParaList* body = article.GetBodyParaList();
    if (body == nullptr) continue;
    for (CPara* para : body->GetParas()) {
      // The parser is reset before a paragraph's runs and read after the last of them, so the
      // references it gathers are booked under this paragraph's verse.
      parser.Reset();
      for (const auto& run : para->GetRuns()) {
        if (run->GetLink() != nullptr && !run->HasLink()) ++linksWithoutFlag;
        parser.ParseRun(run.get());
      }
      for (const HvrUtil::ParsedReference& reference : parser.GetReferences()) {
        std::pair<char, std::uint32_t> key;
        if (!StrongsKey(reference, key)) continue;
        VerseList& verses = found[key];
        // The verse number only grows, so a look at the last entry is enough to drop repeats: a
        // number found twice in verse 5 adds one 5, and the list stays ascending.
        if (verses.empty() || verses.back() != verse) verses.push_back(verse);
      }
      // Advances for paragraphs without a Strong's number too; otherwise later verses would be
      // numbered too low.
      ++verse;
    }
  }
  EXPECT_EQ(linksWithoutFlag, 0);
  return found;
}

TEST(KjvParsedReferences, ExcerptStrongsNumbersFindTheOraclesVerses) {
  OsisBookNumbers books(test::DefaultNames());
  const BibleText text = ReadOsisExport(test::Excerpt(), books);
  const StrongsVerses found = ParseEveryRun(text);
  // Two empty maps would compare equal, so a parse that finds nothing has to fail here.
  ASSERT_FALSE(found.empty());
  EXPECT_EQ(found, Oracle::Scan(test::Excerpt()).Strongs());
}

TEST(RealKjvParsedReferences, EveryStrongsNumberFindsTheOraclesVerses) {
  if (!test::RealKjvExport().skipReason.empty()) GTEST_SKIP() << test::RealKjvExport().skipReason;
  const StrongsVerses found = ParseEveryRun(test::RealKjvVerses());
  const Oracle scanned = Oracle::Scan(test::RealKjvExport().osis);
  const StrongsVerses& oracle = scanned.Strongs();
  // The loop below walks the oracle's keys only; a number that the parse alone has shows up
  // through this size check.
  EXPECT_EQ(found.size(), oracle.size());
  std::size_t wrong = 0;
  for (const auto& [key, verses] : oracle) {
    const auto at = found.find(key);
    if (at == found.end() || at->second != verses) {
      // Mismatches are all counted, but only the first five are printed.
      if (++wrong <= 5) ADD_FAILURE() << key.first << key.second;
    }
  }
  EXPECT_EQ(wrong, 0u);
}

}  // namespace
}  // namespace vestamar::kjvimport
