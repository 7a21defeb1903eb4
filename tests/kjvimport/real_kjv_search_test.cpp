// Searches of the whole KJV index through the searcher, at the verse level:
// each query document finds exactly the verses computed from the oracle
// (a plain scan of the export), with hits inside them and scores in range.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/xml/xml_dom.h"
#include "ixbuild/builder.h"
#include "ixbuild/opened_index.h"
#include "ixbuild/text_form.h"
#include "kjvimport/kjv_corpus.h"
#include "kjvimport/kjv_oracle.h"
#include "kjv_term_expansion.h"
#include "real_kjv.h"
#include "searchindex/query/query_result.h"
#include "searchindex/searcher.h"
#include "searchindex/stemmer/stemmer.h"
#include "searchindex/word_index.h"
#include "support/english_default_locale.h"
#include "support/files.h"

namespace vestamar::kjvimport {
namespace {
namespace kjv_search {

using ixbuild::testing::OpenedIndex;

const std::string kQueries = std::string(VESTAMAR_TEST_DATA_DIR) + "/queries/";

std::u16string EnglishStem(std::u16string_view text) {
  static const std::unique_ptr<Stemmer::CStemmer> stemmer =
      Stemmer::CreateStemmer(Stemmer::StemmerTypeForLanguage(u"en"));
  std::u16string stem = test::FoldCase(text);
  Stemmer::StemText(stemmer.get(), stem);
  return stem;
}

VerseList Union(const VerseList& a, const VerseList& b) {
  VerseList out;
  std::set_union(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(out));
  return out;
}

VerseList Intersection(const VerseList& a, const VerseList& b) {
  VerseList out;
  std::set_intersection(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(out));
  return out;
}

struct Found {
  VerseList verses;
  bool scoresInRange = true;
  bool hitsInside = true;
  std::vector<std::string> terms;
};

class CollectingSearcher final : public SearchUtil::CSearcher {
 public:
  explicit CollectingSearcher(Found& found) : found_(found) {}

 protected:
  bool OnResult(const SearchUtil::CQueryResult& result, std::int32_t score) override {
    found_.verses.push_back(result.document);
    if (score < 0 || score > 10000) found_.scoresInRange = false;
    if (result.hits.empty()) found_.hitsInside = false;
    return true;
  }
  bool OnHit(const unicode::ustring& text, std::uint32_t) override {
    found_.terms.push_back(ixbuild::Utf8(text.view()));
    return true;
  }

 private:
  Found& found_;
};

struct BuiltKjv {
  BuiltKjv()
      : oracle(Oracle::Scan(test::RealKjvExport().osis)),
        index(ixbuild::BuildIndex(MakeCorpus(test::RealKjvVerses()), {})) {
    // The data type indexes take their comparisons from the link when they
    // load, before a reference query points it at the process's shared
    // manager, which knows none of the KJV's data types.
    for (const auto& entry : index.manager.Directory()) {
      SearchUtil::IndexName name = entry.name;
      name.back() = '\0';
      index.manager.FindIndex(name.data());
    }
  }
  Oracle oracle;
  OpenedIndex index;
};

class RealKjvSearch : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!test::RealKjvExport().skipReason.empty()) GTEST_SKIP() << test::RealKjvExport().skipReason;
    static BuiltKjv* built = new BuiltKjv;  // once for the program
    kjv_ = built;
    ASSERT_TRUE(kjv_->index.opened);
  }

  const Oracle& oracle() const { return kjv_->oracle; }

  Found Search(const std::string& file) {
    vestamar::test::EnglishDefaultLocale english;
    std::string xml = vestamar::test::readFileText(kQueries + file);
    const XmlDom::XmlDocument document =
        XmlDom::ParseXmlMemoryKeepBlanks(xml.data(), static_cast<int>(xml.size()), 0);
    EXPECT_FALSE(document.IsNull()) << file;
    const XmlDom::XmlElement root = document.GetDocumentElement();
    Found found;
    CollectingSearcher searcher(found);
    SearchUtil::CSearchRequest request;
    request.manager = &kjv_->index.manager;
    request.query = &root;
    EXPECT_TRUE(searcher.Search(request)) << file << ": " << searcher.ErrorText();
    EXPECT_EQ(searcher.ErrorText(), "") << file;
    return found;
  }

  // The verses of every form whose key equals the key of `word`.
  VerseList VersesOfGroup(const std::u16string& word, std::u16string (*key)(std::u16string_view)) const {
    const std::u16string wanted = key(word);
    VerseList verses;
    for (const auto& [form, list] : oracle().Words())
      if (key(form) == wanted) verses = Union(verses, list);
    return verses;
  }

 private:
  BuiltKjv* kjv_ = nullptr;
};

TEST_F(RealKjvSearch, EachQueryFindsTheOraclesVerses) {
  const VerseList love = VersesOfGroup(u"love", EnglishStem);
  const VerseList world = VersesOfGroup(u"world", EnglishStem);
  const auto strongs = [this](char language, std::uint32_t number) {
    const auto at = oracle().Strongs().find({language, number});
    return at == oracle().Strongs().end() ? VerseList{} : at->second;
  };
  const std::pair<const char*, VerseList> cases[] = {
      {"kjv_beginning.xml", VersesOfGroup(u"beginning", test::FoldCase)},
      {"kjv_love_stem.xml", love},
      {"kjv_love_and_world.xml", Intersection(love, world)},
      {"kjv_strongs_g25.xml", strongs('G', 25)},
      {"kjv_strongs_h430.xml", strongs('H', 430)},
  };
  for (const auto& [file, expected] : cases) {
    SCOPED_TRACE(file);
    ASSERT_FALSE(expected.empty());
    const Found found = Search(file);
    EXPECT_EQ(found.verses.size(), expected.size());
    EXPECT_TRUE(found.verses == expected);
    EXPECT_TRUE(found.scoresInRange);
    EXPECT_TRUE(found.hitsInside);
  }
}

// The term list of a stemmed "love" is every form of the oracle with that
// stem.
TEST_F(RealKjvSearch, TermListNamesTheFormsOfLove) {
  const Found found = Search("kjv_love_terms.xml");
  const std::set<std::string> terms(found.terms.begin(), found.terms.end());
  std::set<std::string> expected;
  for (const auto& [form, verses] : oracle().Words())
    if (EnglishStem(form) == EnglishStem(u"love")) expected.insert(ixbuild::Utf8(form));
  EXPECT_TRUE(found.verses.empty());
  EXPECT_GE(expected.size(), 3u);
  EXPECT_EQ(terms, expected);
}

}  // namespace kjv_search
}  // namespace
}  // namespace vestamar::kjvimport
