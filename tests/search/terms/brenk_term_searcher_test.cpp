// The term searchers of the older indexes, over fake indexes: which index
// words they list for which terms, the regular-expression prefixes, the
// index kinds and languages they skip, and the words' clean-up.
#include "search/terms/brenk_term_searcher.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "../../searchindex/query/xml_snippet.h"
#include "core/unicode/utf8.h"
#include "search/results/term_list_results.h"
#include "searchindex/query/query_term_record.h"
#include "support/temp_home.h"
#include "text/langtable/language.h"
#include "text/langtable/language_list.h"
#include "text/lstring/lstring.h"

namespace KardoRes {
namespace {

// The words have to be sorted by the caller. FakeTermIndex treats the words with one first letter
// as a single unbroken block and would miss those placed after a gap.
struct FakeTermIndexData {
  uint16_t language = 1033;
  std::vector<std::u16string> words;  // sorted, as the index holds them
};

// Its first-character map and header search over its sorted words.
class FakeTermIndex : public ITermIndex {
 public:
  // Copies the data, so an index handed out by GetIndex doesn't depend on the searcher's vector
  // staying unchanged.
  explicit FakeTermIndex(const FakeTermIndexData& data) : data_(data) {}
  uint16_t GetLanguageId() const override { return data_.language; }
  int32_t GetWordCount() const override { return static_cast<int32_t>(data_.words.size()); }
  // Finds the block of words that start with one character. For kWalkWords, "w" gives first 1 and
  // count 5, and "t" gives 0 and 1. When no word starts with the character it returns false and
  // leaves both outputs untouched.
  bool FindFirstCharBlock(char16_t ch, int32_t& first, int32_t& count) override {
    const auto begins = [ch](const std::u16string& word) { return !word.empty() && word[0] == ch; };
    const auto start = std::find_if(data_.words.begin(), data_.words.end(), begins);
    if (start == data_.words.end()) return false;
    first = static_cast<int32_t>(start - data_.words.begin());
    count = static_cast<int32_t>(std::find_if_not(start, data_.words.end(), begins) - start);
    return true;
  }
  // Returns the position in the whole index, not within the block, of the first word that begins
  // with the key, or -1. Searching "wall" in the block 1 to 5 of kWalkWords gives 4. A word
  // shorter than the key can't match, as the comparison then covers the whole word against a
  // longer key.
  int32_t SearchBlock(const std::u16string& key, int32_t first, int32_t count) override {
    for (int32_t i = first; i < first + count; ++i) {
      if (data_.words[i].compare(0, key.size(), key) == 0) return i;
    }
    return -1;
  }
  // The position isn't checked, so callers must stay below GetWordCount.
  bool ReadWord(int32_t i, std::u16string& word) override {
    word = data_.words[static_cast<size_t>(i)];
    return true;
  }

 private:
  FakeTermIndexData data_;
};

// A searcher of one kind over fake indexes; its key normalization folds
// ASCII to lower case.
template <class Searcher>
class OverFakes : public Searcher {
 public:
  // Returns null past the end of the fakes, so a test can announce more indexes in TermIndexInfo
  // than it supplies and check that the searcher skips the gap.
  std::unique_ptr<ITermIndex> GetIndex(const TermIndexInfo&, int32_t i) override {
    if (i >= static_cast<int32_t>(indexes.size())) return nullptr;
    return std::make_unique<FakeTermIndex>(indexes[i]);
  }
  // Rebuilds the key with its language id kept and only A to Z changed: "W" is 0x57, and adding 32
  // gives 0x77, "w". Other characters pass through as they are.
  void NormalizeKey(CLString& key) override {
    std::u16string units;
    for (int i = 0; i < key.GetLength(); ++i) {
      const char16_t c = key.GetAt(i);
      units.push_back(c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c);
    }
    key = CLString(key.GetLangId(), units.c_str(), static_cast<int>(units.size()));
  }

  std::vector<FakeTermIndexData> indexes;
};

// Parses the terms the way a stored query would be read. Text terms come out ahead of topic terms
// whatever their order in the snippet, which matters to tests that compare the order of results.
std::vector<QueryListTerm> termsOf(const std::string& terms) {
  QueryTermLists lists;
  lists.Collect(vestamar::test::ParseSnippet("<qel-search-query>" + terms + "</qel-search-query>"));
  std::vector<QueryListTerm> all = lists.textTerms;
  all.insert(all.end(), lists.topicTerms.begin(), lists.topicTerms.end());
  return all;
}

// The listed terms as "text/kind", in order.
std::vector<std::string> listed(const TermListResourceData& data) {
  // The number after the slash is the term type: 2 for entries from the word and Bible word
  // searchers, 3 for entries from the topic searcher.
  std::vector<std::string> out;
  for (uint32_t i = 0; i < data.TermCount(); ++i) {
    out.push_back(UnicodeRangeToUTF8(data.TermText(i).view()) + "/" + std::to_string(data.TermType(i)));
  }
  return out;
}

// Sorted, and chosen so that each longer prefix selects fewer words: "wa" matches five, "wal"
// four, "walk" three and "walke" two. "talk" gives the index a second first letter.
const std::vector<std::u16string> kWalkWords = {u"talk", u"walk", u"walked", u"walker", u"wall", u"water"};

TEST(RegexTermAsPrefix, KeepsThePrefixOfThePattern) {
  struct Case {
    const char16_t* pattern;
    const char16_t* prefix;
  };
  // One leading ^ is dropped, then one trailing .* or (.*), so "a(.*).*" keeps its inner group and
  // "^^a" its second caret. A pattern that is nothing but the wildcard stays whole, whereas a lone
  // ^ does become empty.
  const Case cases[] = {
      {u"^walk.*", u"walk"}, {u"^walk(.*)", u"walk"}, {u"walk(.*)", u"walk"}, {u"^^a", u"^a"},
      {u"a.*", u"a"},        {u"a(.*).*", u"a(.*)"},  {u"(.*)", u"(.*)"},     {u".*", u".*"},
      {u"^", u""},           {u"", u""},
  };
  for (const Case& c : cases) EXPECT_EQ(RegexTermAsPrefix(c.pattern), c.prefix) << UnicodeRangeToUTF8(c.pattern);
}

TEST(BrenkTermSearcher, ListsTheIndexWordsThatBeginWithEachTerm) {
  struct Case {
    const char* name;
    const char* terms;
    std::vector<std::string> expected;
  };
  // Results follow the order of the terms, not of the index, so "water" precedes "talk". The last
  // two cases fail at different steps: "wax" has a block for its letter but no match inside it,
  // while "zed" has no block at all.
  const Case cases[] = {
      {"the key is normalized", "<term type='text'>WAL</term>", {"walk/2", "walked/2", "walker/2", "wall/2"}},
      {"terms in order", "<term type='text'>wat</term><term type='text'>ta</term>", {"water/2", "talk/2"}},
      {"no word begins so", "<term type='text'>wax</term>", {}},
      {"no word begins with the letter", "<term type='text'>zed</term>", {}},
  };
  for (const Case& c : cases) {
    OverFakes<CWordTermSearcher> searcher;
    searcher.indexes = {{1033, kWalkWords}};
    TermListResourceData data;
    searcher.Search(TermIndexInfo{nullptr, 0x1, 1}, termsOf(c.terms), data);
    EXPECT_EQ(listed(data), c.expected) << c.name;
  }
}

TEST(BrenkTermSearcher, ARegularExpressionIsSearchedAsItsPrefix) {
  struct Case {
    const char16_t* text;
    uint32_t matchKind;
    std::vector<std::string> expected;
  };
  const std::vector<std::string> walks = {"walk/2", "walked/2", "walker/2"};
  // The match kind, not the text, decides whether pattern characters are removed. As a prefix term
  // "^walk" is looked up with its caret, which no index word starts with, so it lists nothing.
  const Case cases[] = {
      {u"^walk.*", SearchUtil::kMatchRegexp, walks},
      {u"^walk(.*)", SearchUtil::kMatchRegexp, walks},
      {u"walke.*", SearchUtil::kMatchRegexp, {"walked/2", "walker/2"}},
      // A prefix term is used unchanged.
      {u"^walk", SearchUtil::kMatchPrefix, {}},
      {u"walk.*", SearchUtil::kMatchPrefix, {}},
  };
  for (const Case& c : cases) {
    OverFakes<CWordTermSearcher> searcher;
    searcher.indexes = {{1033, kWalkWords}};
    TermListResourceData data;
    searcher.SearchTerm(TermIndexInfo{nullptr, 0x1, 1}, c.text, c.matchKind, unicode::ustring(), data);
    EXPECT_EQ(listed(data), c.expected) << UnicodeRangeToUTF8(c.text);
  }
}

TEST(BrenkTermSearcher, EachKindNeedsItsFlag) {
  struct Case {
    const char* name;
    uint32_t flags;
    bool words, bibleWords, topics;
  };
  // Each searcher tests its own bit: 0x1 for words, 0x80 for Bible words and 0x2 for topics. 0x81
  // has the first two set, so both word searchers run and the topic searcher stays idle.
  const Case cases[] = {
      {"words", 0x1, true, false, false},
      {"Bible words", 0x80, false, true, false},
      {"topics", 0x2, false, false, true},
      {"word indexes without topics", 0x81, true, true, false},
      {"none", 0x100, false, false, false},
  };
  const std::vector<QueryListTerm> terms = termsOf("<term type='text'>wall</term>");
  for (const Case& c : cases) {
    const TermIndexInfo info{nullptr, c.flags, 1};
    OverFakes<CWordTermSearcher> words;
    OverFakes<CBibleWordTermSearcher> bibleWords;
    OverFakes<CTopicTermSearcher> topics;
    // All three get the same words and the same text term, so any difference in the lists comes
    // from the flags and the searcher's kind.
    words.indexes = bibleWords.indexes = topics.indexes = {{1033, kWalkWords}};
    TermListResourceData wordData, bibleData, topicData;
    words.Search(info, terms, wordData);
    bibleWords.Search(info, terms, bibleData);
    topics.Search(info, terms, topicData);
    EXPECT_EQ(listed(wordData), c.words ? std::vector<std::string>{"wall/2"} : std::vector<std::string>{}) << c.name;
    EXPECT_EQ(listed(bibleData), c.bibleWords ? std::vector<std::string>{"wall/2"} : std::vector<std::string>{})
        << c.name;
    EXPECT_EQ(listed(topicData), c.topics ? std::vector<std::string>{"wall/3"} : std::vector<std::string>{})
        << c.name;
  }
  // No index, no term list, or an index without words: nothing.
  OverFakes<CWordTermSearcher> searcher;
  searcher.indexes = {{1033, {}}, {1033, kWalkWords}};
  TermListResourceData data;
  // The last field is the number of indexes to visit. With 0 none is opened although two exist,
  // and with 1 only the wordless first one is reached. The same list is passed to all the calls,
  // so a stray term from any of them would show in the count.
  searcher.Search(TermIndexInfo{nullptr, 0x1, 0}, terms, data);
  searcher.Search(TermIndexInfo{nullptr, 0x1, 1}, terms, data);
  searcher.Search(TermIndexInfo{nullptr, 0x1, 2}, {}, data);
  EXPECT_EQ(data.TermCount(), 0u);
  // Visits three positions: the wordless index is passed over, the second supplies "wall", and the
  // third is null because only two fakes exist. Neither gap may stop the loop.
  searcher.Search(TermIndexInfo{nullptr, 0x1, 3}, terms, data);
  EXPECT_EQ(listed(data), std::vector<std::string>{"wall/2"});
}

TEST(BrenkTermSearcher, IndexesOfSomeLanguagesAreNeverListed) {
  const std::vector<QueryListTerm> terms = termsOf("<term type='text'>wall</term>");
  // These ids are matched exactly. The second loop tries their neighbours, so 1800 is skipped
  // while 1799 and 1801 are listed, and a change that turned the check into a wider range would
  // fail there.
  for (uint16_t language : {257, 260, 263, 1800, 1809, 1812, 1814, 1824, 1825}) {
    OverFakes<CWordTermSearcher> searcher;
    searcher.indexes = {{language, kWalkWords}};
    TermListResourceData data;
    searcher.Search(TermIndexInfo{nullptr, 0x1, 1}, terms, data);
    EXPECT_EQ(data.TermCount(), 0u) << language;
  }
  for (uint16_t language : {256, 264, 1799, 1801, 1808, 1815, 1823, 1826}) {
    OverFakes<CWordTermSearcher> searcher;
    searcher.indexes = {{language, kWalkWords}};
    TermListResourceData data;
    searcher.Search(TermIndexInfo{nullptr, 0x1, 1}, terms, data);
    EXPECT_EQ(data.TermCount(), 1u) << language;
  }
}

TEST(BrenkTermSearcher, ATermsLanguageNarrowsTheIndexes) {
  vestamar::test::TempHome home;  // the source tree's system data
  // Unloads the shared language table on leaving the test, also when the assertion below returns
  // early, so later tests don't inherit it. Being declared after home, it runs before the
  // temporary home is removed.
  struct UnloadTable {
    ~UnloadTable() { CLanguage::UnloadLanguages(); }
  } unload;
  ASSERT_TRUE(LoadLanguageList());
  OverFakes<CWordTermSearcher> searcher;
  // English, French and Greek indexes, each with a word of its own.
  searcher.indexes = {{1033, {u"wall"}}, {0x040C, {u"walle"}}, {0x0408, {u"wallo"}}};
  struct Case {
    const char* language;
    std::vector<std::string> expected;
  };
  // The key "wall" begins the word of every index here, so the language alone decides what is
  // listed. "fr" selects the index with id 0x040C and "el" the one with 0x0408.
  const Case cases[] = {
      {"", {"wall/2", "walle/2", "wallo/2"}},
      {"fr", {"walle/2"}},
      {"el", {"wallo/2"}},
      // A tag that names no language gives no list: every index.
      {"zz", {"wall/2", "walle/2", "wallo/2"}},
  };
  for (const Case& c : cases) {
    // An empty language leaves the attribute out altogether, so the first case tests a term
    // without a language rather than one with an empty tag.
    const std::string lang = *c.language != 0 ? std::string(" xml:lang='") + c.language + "'" : std::string();
    TermListResourceData data;
    searcher.Search(TermIndexInfo{nullptr, 0x1, 3}, termsOf("<term type='text'" + lang + ">wall</term>"), data);
    EXPECT_EQ(listed(data), c.expected) << c.language;
  }
}

TEST(BrenkTermSearcher, WordsAreCutAndStrippedOfLanguageCodes) {
  OverFakes<CTopicTermSearcher> searcher;
  // The unit after 0x0001 is a language id and has to go along with its marker; removing the
  // markers alone would leave 0x040C inside the word. What remains is "walk" plus "er".
  const std::u16string coded = {u'w', u'a', u'l', u'k', 0x0001, 0x040C, u'e', u'r', 0x0002};
  // Everything from 0x00FF on is cut, so "xy" is lost and "walks" remains. The key "walk" matches
  // both words before any clean-up because the special units come after it.
  const std::u16string cut = {u'w', u'a', u'l', u'k', u's', 0x00FF, u'x', u'y'};
  searcher.indexes = {{1033, {coded, cut}}};
  TermListResourceData data;
  searcher.Search(TermIndexInfo{nullptr, 0x2, 1}, termsOf("<term type='topic'>walk</term>"), data);
  EXPECT_EQ(listed(data), (std::vector<std::string>{"walker/3", "walks/3"}));
}

TEST(BrenkTermSearcher, RunningTheWordSearchersSortsTheList) {
  TermListResourceData data;
  data.AddTerm(unicode::ustring(u"walk"), 2);
  data.AddTerm(unicode::ustring(u"abide"), 2);
  data.AddTerm(unicode::ustring(u"walk"), 2);
  // With a null first argument no index supplies "wall", yet the list is still sorted and the
  // second "walk" dropped. Both apply to terms that were there before the call, not just to those
  // a searcher adds.
  RunWordTermSearchers(nullptr, termsOf("<term type='text'>wall</term>"), data);
  EXPECT_EQ(listed(data), (std::vector<std::string>{"abide/2", "walk/2"}));
  // The topic searcher leaves the order as it is.
  data.AddTerm(unicode::ustring(u"aaron"), 3);
  RunTopicTermSearcher(nullptr, termsOf("<term type='topic'>wall</term>"), data);
  EXPECT_EQ(listed(data), (std::vector<std::string>{"abide/2", "walk/2", "aaron/3"}));
}

}  // namespace
}  // namespace KardoRes
