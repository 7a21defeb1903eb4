// The topic data types of a resource's stock data types over topic indexes
// written by the test writer, their terms sorted with the product's topic
// ordering.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/xml/xml_dom.h"
#include "files/input/mem_file.h"
#include "resource/stock/stock_data_types.h"
#include "searchindex/index_file.h"
#include "searchindex/index_manager.h"
#include "searchindex/level_map.h"
#include "searchindex/topic_index.h"
#include "support/english_default_locale.h"
#include "../../searchindex/opened_topic_index.h"
#include "support/readable_text.h"
#include "support/topic_index_writer.h"

namespace vestamar::test {
namespace {

using ResUtil::CResolvedReference;
using ResUtil::CStockDataTypes;
using SearchUtil::CArticleOffsetRange;
using SearchUtil::CTerm;
using SearchUtil::CTopicIndex;

// One topic list: topic -> the articles that carry it.
using TopicArticles = std::vector<std::pair<std::u16string, std::vector<std::uint32_t>>>;

// Sorts the topics with the collator of the given version, then turns the table into both halves
// of a list: terms with their articles, and articles with their texts. With Sarah on 1 and 7 and
// Abraham on 1, the ids entry of article 1 holds both texts and that of article 7 holds Sarah. The
// ids come out ascending because byArticle is an ordered map.
TopicListContent TopicList(std::u16string name, TopicArticles topics, std::uint16_t version) {
  const CTopicIndex::TopicCollator less{version};
  std::sort(topics.begin(), topics.end(),
            [&](const auto& a, const auto& b) { return less(CTerm(a.first), CTerm(b.first)); });
  TopicListContent list;
  list.name = std::move(name);
  list.fanOut = 3;
  std::map<std::uint32_t, std::vector<std::u16string>> byArticle;
  // Topics are visited in collated order, so the texts gathered under an article keep that order
  // too. The binding isn't const because the article numbers are sorted in place before they are
  // copied into the term.
  for (auto& [topic, articles] : topics) {
    std::sort(articles.begin(), articles.end());
    for (const std::uint32_t article : articles) byArticle[article].push_back(topic);
    list.terms.push_back({topic, articles});
  }
  for (auto& [article, texts] : byArticle) list.ids.push_back({article, texts});
  return list;
}

struct OpenedTopicFile : OpenedTopicIndex {
  // A constructor can't use the fatal ASSERT macros, which need a function returning void, so a
  // failed open is recorded and construction goes on.
  explicit OpenedTopicFile(const TopicIndexContent& content) : OpenedTopicIndex(content, 100) { EXPECT_TRUE(opened); }
};

XmlDom::XmlDocument Metadata(const std::string& indexes) {
  std::string xml = "<qel-resource><manifest>" + indexes + "</manifest></qel-resource>";
  return XmlDom::ParseXmlMemory(xml.data(), static_cast<int>(xml.size()), 1);
}

// "text+en" is served by the list "en" (named twice), "text+fr" by "fr"
// and "lexicon", which the index lacks, "text+he" by "he".
const char* const kIndexes =
    R"(<index type="topic" name="topic+en"><language name="en"/></index>)"
    R"(<index type="topic" name="other+en"><language name="en"/><language name=""/></index>)"
    R"(<index type="topic" name="topic+fr"><language name="fr"/></index>)"
    R"(<index type="topic" name="lexicon"><language name="fr"/></index>)"
    R"(<index type="topic" name="he"><language name="he"/></index>)"
    R"(<index type="topic" name=""><language name="de"/></index>)"
    R"(<index type="navigation" name="topic+de"><language name="de"/></index>)";

// Article 1 carries Abraham and Sarah; Moses is on articles 3, 5, 7 and 9,
// of which 5 carries Moses alone.
TopicIndexContent Topics(std::uint16_t version = 3) {
  TopicIndexContent content;
  // The header and the lists must get the same version, since TopicList sorts its terms by it. A
  // mismatch would leave the terms in another order than the one the header announces.
  content.header.version = version;
  // The unnamed list belongs to no language. Its topic Creation, on article 1, turns up under
  // plain "topic" but not under "topic+en", so article 1 has three topics under the first name and
  // two under the second.
  content.lists = {
      TopicList(u"", {{u"Creation", {1}}}, version),
      TopicList(u"en",
                {{u"Abraham", {1}},
                 {u"Sarah", {1, 7}},
                 {u"Holy Spirit", {12}},
                 {u"Peter's denial", {14}},
                 {u"Moses", {3, 5, 7, 9}},
                 {u"Aaron", {3, 9}},
                 {u"Ab", {16}},
                 {u"\u03BB\u03CC\u03B3\u03BF\u03C2", {30}}},  // with its accent
                version),
      TopicList(u"fr", {{u"Abraham", {2}}, {u"Moïse", {3}}}, version),
      TopicList(u"he",
                {{u"\u05D1\u05BC\u05D9\u05EA", {20}},                // bet with dagesh, unpointed
                 {u"\u05DE\u05DC\u05DA", {21}},                      // unpointed, final kaf
                 {u"\u05E9\u05DC\u05B9\u05DD", {22}},                // holam, no vav
                 {u"\u05D3\u05B8\u05D1\u05B8\u05E8", {23}}},         // pointed, no dagesh
                version),
  };
  return content;
}

std::string TopicNarrow(const unicode::ustring& text) { return readableText(text.c_str()); }
std::vector<std::string> Narrowed(const std::vector<unicode::ustring>& texts) {
  std::vector<std::string> out;
  for (const auto& text : texts) out.push_back(TopicNarrow(text));
  return out;
}
unicode::ustring TopicWide(const std::u16string& text) {
  return unicode::ustring(text.data(), static_cast<unicode::ustring::size_type>(text.size()));
}

// Preferred texts by article: the article's own title, tagged as English.
bool PreferredTitle(void* data, const CArticleOffsetRange& range, unicode::ustring& text) {
  // The cast must name the exact type of TopicResource::titles, whose address is registered
  // together with this function, because a void pointer carries no type to check.
  const auto& titles = *static_cast<std::map<std::uint32_t, std::u16string>*>(data);
  const auto found = titles.find(range.StartArticle());
  // An article without a title answers false and leaves the text as it was.
  if (found == titles.end()) return false;
  // The prefix is the language tag character U+E0001 followed by the tag forms of "e" and "n".
  // With it in front, a title equals its topic only once the tags have been removed.
  text = unicode::ustring(u"\U000E0001\U000E0065\U000E006E");
  text.append(TopicWide(found->second));
  return true;
}

// Member order matters here. The locale is built first so that Topics() sorts under it, and types
// comes last so that it is destroyed before the file, metadata and titles whose addresses it was
// given. Content passed in has already been sorted, so a caller that passes some must pin the
// locale itself beforehand.
struct TopicResource {
  // The terms are sorted under the pinned locale: the content is made after it.
  explicit TopicResource(std::optional<TopicIndexContent> content = std::nullopt)
      : file(content ? *content : Topics()), metadata(Metadata(kIndexes)) {
    types.SetTopicIndex(file.index(), &metadata);
    types.SetPreferredTextCallback(&PreferredTitle, &titles);
  }
  EnglishDefaultLocale locale;
  OpenedTopicFile file;
  XmlDom::XmlDocument metadata;
  // Each title has its part. SARAH moves Sarah ahead of Abraham on article 1 despite the case,
  // "Moses the lawgiver" begins with a topic and brings article 9 to the front for Moses, and
  // Sarah on article 7 gives that article no such lead.
  std::map<std::uint32_t, std::u16string> titles{{1, u"SARAH"}, {9, u"Moses the lawgiver"}, {7, u"Sarah"}};
  // The getter hands back null, so everything tested here has to work without a data type manager.
  CStockDataTypes types{[]() -> IQelDataTypeManager* { return nullptr; }};
};

TEST(StockTopics, NamesListsAndLanguages) {
  TopicResource resource;
  CStockDataTypes& types = resource.types;
  std::vector<unicode::ustring> names;
  // The four lists of the index give one name each: the unnamed one gives plain "topic", the
  // others add their language. The "text" names are accepted by HasDataType below but are not
  // listed here.
  EXPECT_EQ(types.GetDataTypes(names), 4u);
  EXPECT_EQ(Narrowed(names), (std::vector<std::string>{"topic", "topic+en", "topic+fr", "topic+he"}));

  // One missing list is enough to make a "text" name absent, as "text+fr" shows. Resolving
  // "text+fr.Abraham" still finds article 2 through the French list that does exist, so absence
  // here doesn't mean that a look-up fails.
  struct Case {
    const char16_t* name;
    bool present;
  } const cases[] = {
      {u"topic", true},     {u"text", true},      {u"topic.", true},    {u"topic+en", true},
      {u"topic+he", true},  {u"topic+de", false}, {u"text+en", true},   {u"text+he", true},
      {u"text+fr", false},  // "lexicon" is not in the index
      {u"text+de", false},  // declared only by an index without a name or of another type
      {u"text+es", false},
  };
  for (const Case& c : cases) EXPECT_EQ(types.HasDataType(c.name), c.present) << TopicNarrow(c.name);

  // A second topic index, with metadata of its own, changes nothing.
  TopicIndexContent other;
  other.lists = {TopicList(u"de", {{u"Zion", {1}}}, 3)};
  OpenedTopicFile second(other);
  // This metadata ties French to the list "de", which the second index has. If the second pair
  // were taken up, "topic+de" and "text+fr" would become present, so the two checks below would
  // notice it.
  const XmlDom::XmlDocument metadata = Metadata(R"(<index type="topic" name="de"><language name="fr"/></index>)");
  types.SetTopicIndex(second.index(), &metadata);
  EXPECT_FALSE(types.HasDataType(u"topic+de"));
  EXPECT_FALSE(types.HasDataType(u"text+fr"));
  EXPECT_EQ(types.GetDataTypes(names), 4u);

  // Without a topic index no topic name is present.
  CStockDataTypes none;
  for (const char16_t* name : {u"topic", u"text", u"topic+en", u"text+en"}) EXPECT_FALSE(none.HasDataType(name));
  std::vector<CResolvedReference> entries;
  // With no index set, a look-up reports confidence 0 and a search reports no topics, even though
  // both are given a list to fill.
  EXPECT_EQ(none.ResolveReferenceText(u"topic+en.Abraham", 0, &entries), 0);
  EXPECT_EQ(none.FindReferences({1, 0, 1, 0}, u"topic+en", false, &names), 0u);
}

TEST(StockTopics, TopicsOfAnArticle) {
  TopicResource resource;
  CStockDataTypes& types = resource.types;
  // An article's topics follow the order of the lists unless a preferred text names one of them. A
  // range of no length, such as 3,0 to 3,0, still finds the topics of its article.
  struct Case {
    CArticleOffsetRange range;
    const char16_t* name;
    std::uint32_t count;
    std::vector<std::string> texts;
  } const cases[] = {
      // The preferred text (tags removed, case ignored) comes first.
      {{1, 40, 1, 50}, u"topic+en", 2, {"topic+en.Sarah", "topic+en.Abraham"}},
      {{3, 0, 3, 0}, u"topic+en", 2, {"topic+en.Aaron", "topic+en.Moses"}},
      {{12, 5, 14, 0}, u"topic+en", 1, {"topic+en.Holy_Spirit"}},  // the start article only, escaped
      {{2, 0, 2, 1}, u"topic+fr", 1, {"topic+fr.Abraham"}},
      {{1, 0, 1, 1}, u"topic", 3, {"topic.Sarah", "topic.Abraham", "topic.Creation"}},
      {{1, 0, 1, 1}, u"topic+de", 0, {}},
      {{99, 0, 99, 1}, u"topic+en", 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << TopicNarrow(c.name) << " at article " << c.range.StartArticle());
    // The stale entry shows that the call replaces the list instead of adding to it, also in the
    // cases that find nothing.
    std::vector<unicode::ustring> texts{u"old"};
    EXPECT_EQ(types.FindReferences(c.range, c.name, false, &texts), c.count);
    EXPECT_EQ(Narrowed(texts), c.texts);
    // The count must stay the same with the flag set and no list to fill.
    EXPECT_EQ(types.FindReferences(c.range, c.name, true, nullptr), c.count);
  }

  std::vector<unicode::ustring> names;
  // This search gives the names of the data types that have a topic at the range, not the topics.
  // Article 1 is in the unnamed and the English list only, so "topic+fr" is left out.
  EXPECT_EQ(types.FindAllReferences({1, 0, 1, 1}, names), 2u);
  EXPECT_EQ(Narrowed(names), (std::vector<std::string>{"topic", "topic+en"}));
  // "topic" looks in every language.
  EXPECT_EQ(types.FindAllReferences({2, 0, 2, 1}, names), 2u);
  EXPECT_EQ(Narrowed(names), (std::vector<std::string>{"topic", "topic+fr"}));
}

TEST(StockTopics, LooksTopicsUpLooserStepByStep) {
  TopicResource resource;
  CStockDataTypes& types = resource.types;
  // The confidence tells which step found the topic: 100 for a match after cleaning, 80 with the
  // Greek accent ignored, 60 for a prefix. A minimum above the step's confidence turns the result
  // into 0 with no entries, as 81 does for the Greek key and 70 for "Abr". The entry texts repeat
  // the data type asked for and write spaces as underscores.
  struct Case {
    std::u16string text;
    int minimum;
    int confidence;
    std::vector<std::u16string> entryTexts;
    std::vector<std::uint32_t> firstArticles;  // of the first entry
  } const cases[] = {
      {u"topic+en.Abraham", 0, 100, {u"topic+en.Abraham"}, {1}},
      {u"topic+en.abraham", 0, 100, {u"topic+en.Abraham"}, {1}},
      {u"topic+en.Holy_Spirit", 0, 100, {u"topic+en.Holy_Spirit"}, {12}},
      {u"topic+en.  Holy Spirit ", 0, 100, {u"topic+en.Holy_Spirit"}, {12}},
      {u"topic+en.Peter\u2019s_denial", 0, 100, {u"topic+en.Peter's_denial"}, {14}},
      {u"topic+en.\U000E0001\U000E0065\U000E006EAbraham", 0, 100, {u"topic+en.Abraham"}, {1}},
      // Every language; 2 carries this topic alone and comes first.
      {u"topic.Abraham", 0, 100, {u"topic.Abraham"}, {2, 1}},
      {u"text+en.Abraham", 0, 100, {u"text+en.Abraham"}, {1}},
      {u"text+fr.Abraham", 0, 100, {u"text+fr.Abraham"}, {2}},
      {u"topic+fr.Moise", 0, 100, {u"topic+fr.Mo\u00EFse"}, {3}},  // Latin: accents are secondary
      {u"topic+en.\u03BB\u03BF\u03B3\u03BF\u03C2", 0, 80, {u"topic+en.\u03BB\u03CC\u03B3\u03BF\u03C2"}, {30}},
      {u"topic+en.\u03BB\u03BF\u03B3\u03BF\u03C2", 81, 0, {}, {}},
      {u"topic+en.Abr", 0, 60, {u"topic+en.Abraham"}, {1}},       // a prefix
      {u"topic+en.Abr", 70, 0, {}, {}},
      {u"topic+en.Aa", 0, 0, {}, {}},                            // two characters: no prefix step
      {u"topic+en.Ab", 0, 100, {u"topic+en.Ab"}, {16}},
      {u"topic+en.Zion", 0, 0, {}, {}},
      {u"topic+en.", 0, 0, {}, {}},
      {u"topic+en._ ", 0, 0, {}, {}},                            // cleans to nothing
      {u"topic+de.Abraham", 0, 0, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << readableText(c.text.c_str()) << " at least " << c.minimum);
    std::vector<CResolvedReference> entries;
    EXPECT_EQ(types.ResolveReferenceText(TopicWide(c.text), c.minimum, &entries), c.confidence);
    std::vector<std::u16string> texts;
    for (const auto& entry : entries) texts.emplace_back(entry.text.view());
    EXPECT_EQ(texts, c.entryTexts);
    // Cases without expected articles have no entries either, and calling front() on an empty
    // vector is undefined.
    if (c.firstArticles.empty()) continue;
    ASSERT_FALSE(entries.empty());
    std::vector<std::uint32_t> articles;
    for (const auto& range : entries.front().ranges) {
      // A topic's range covers its whole article, from offset 0 to offset 0 of the next one:
      // article 12 gives 12,0 to 13,0.
      EXPECT_EQ(range, CArticleOffsetRange(range.StartArticle(), 0, range.StartArticle() + 1, 0));
      articles.push_back(range.StartArticle());
    }
    EXPECT_EQ(articles, c.firstArticles);
  }
}

TEST(StockTopics, OrdersTheArticlesOfATopicInThreeGroups) {
  TopicResource resource;
  std::vector<CResolvedReference> entries;
  ASSERT_EQ(resource.types.ResolveReferenceText(u"topic+en.Moses", 0, &entries), 100);
  ASSERT_EQ(entries.size(), 1u);
  std::vector<std::uint32_t> articles;
  for (const auto& range : entries[0].ranges) articles.push_back(range.StartArticle());
  // 9's title begins with the topic; 5 carries Moses alone; 3 and 7 more.
  EXPECT_EQ(articles, (std::vector<std::uint32_t>{9, 5, 3, 7}));

  // The entry whose articles come first leads.
  entries.clear();
  // Three characters are enough for the prefix step. Sarah is in the English list alone, on
  // articles 1 and 7, which makes one entry with two ranges.
  ASSERT_EQ(resource.types.ResolveReferenceText(u"topic.Sar", 0, &entries), 60);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].ranges.size(), 2u);
}

TEST(StockTopics, HebrewKeysTryTheirVariants) {
  TopicResource resource;
  CStockDataTypes& types = resource.types;
  // The keys differ from the stored topics only in points, a dagesh or a vav, so none of them
  // matches at 100.
  struct Case {
    const char* what;
    std::u16string key;
    int confidence;
    std::uint32_t article;
  } const cases[] = {
      {"unpointed, against a dagesh", u"\u05D1\u05D9\u05EA", 90, 20},
      {"final kaf with sheva", u"\u05DE\u05DC\u05DA\u05B0", 90, 21},
      {"holam beside a vav", u"\u05E9\u05DC\u05D5\u05B9\u05DD", 90, 22},
      // Other pointed keys skip the 90 step though dropping the dagesh
      // would find the topic; marks and dagesh ignored find it at 80.
      {"pointed, with a dagesh", u"\u05D3\u05BC\u05B8\u05D1\u05B8\u05E8", 80, 23},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<CResolvedReference> entries;
    EXPECT_EQ(types.ResolveReferenceText(TopicWide(u"topic+he." + c.key), 0, &entries), c.confidence);
    ASSERT_EQ(entries.size(), 1u);
    ASSERT_EQ(entries[0].ranges.size(), 1u);
    EXPECT_EQ(entries[0].ranges[0].StartArticle(), c.article);
    // Asking for one more than the confidence found must give 0, which proves that no stricter
    // step matches the key. It also shows that the list may be null.
    EXPECT_EQ(types.ResolveReferenceText(TopicWide(u"topic+he." + c.key), c.confidence + 1, nullptr), 0);
  }
}

TEST(StockTopics, TestsTopicTextsByThresholds) {
  TopicResource resource;
  // The result is a coarser grade of the look-up's confidence: 80 and above give 4, 60 gives 2,
  // and no match gives 0. Empty text, without even a data type name, counts as no match.
  struct Case {
    std::u16string text;
    int result;
  } const cases[] = {
      {u"topic+en.Abraham", 4},                         // 100
      {u"topic+he.\u05D1\u05D9\u05EA", 4},              // 90
      {u"topic+en.\u03BB\u03BF\u03B3\u03BF\u03C2", 4},  // 80
      {u"topic+en.Abr", 2},                             // 60
      {u"topic+en.Zion", 0},
      {u"topic+en.", 0},
      {u"", 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(resource.types.TestReference(TopicWide(c.text)), c.result) << readableText(c.text.c_str());
}

// Units 2a and 2a + 1 make article a + 1; article 0 holds none.
class PairMap final : public SearchUtil::ILevelMap {
 public:
  const unicode::ustring& GetName() const override { return name_; }
  // Unit 6 gives article 6 / 2 + 1 = 4 and remainder 0; unit 3 gives article 2 and remainder 1.
  Mapped MapUnit(std::uint32_t i) const override { return {i / 2 + 1, i % 2}; }
  void UnitRange(std::uint32_t u, std::uint32_t& first, std::uint32_t& last) const override {
    // First above last marks an empty range. Without this branch the unsigned 0 - 1 would wrap and
    // article 0 would get units near the top of the 32-bit range.
    if (u == 0) {
      first = 1;
      last = 0;
      return;
    }
    // The inverse of MapUnit, with both ends included: article 2 gives units 2 and 3.
    first = 2 * (u - 1);
    last = first + 1;
  }

 private:
  unicode::ustring name_{u"articles"};
};

TEST(StockTopics, AVersionOneIndexGoesThroughItsArticleMap) {
  // TopicList runs below before TopicResource has built its own locale, so the sorting needs one
  // pinned here.
  EnglishDefaultLocale locale;
  TopicIndexContent content;
  content.header.version = 1;
  // In this index the numbers beside the topics are units, which the map set below turns into
  // articles: 0 lies in article 1, 2 in article 2 and 6 in article 4.
  content.lists = {TopicList(u"en", {{u"Abraham", {0, 6}}, {u"Sarah", {0}}, {u"Isaac", {2}}}, 1)};
  TopicResource resource(content);
  PairMap map;
  resource.types.SetArticleMap(&map);
  CStockDataTypes& types = resource.types;

  std::vector<CResolvedReference> entries;
  ASSERT_EQ(types.ResolveReferenceText(u"topic+en.abraham", 0, &entries), 100);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].ranges,
            // Unit 6 carries Abraham alone; unit 0, in article 1, Sarah too.
            (std::vector<CArticleOffsetRange>{{4, 0, 5, 0}, {1, 0, 2, 0}}));

  std::vector<unicode::ustring> texts;
  EXPECT_EQ(types.FindReferences({2, 3, 2, 4}, u"topic+en", false, &texts), 1u);  // article 2 begins at unit 2
  EXPECT_EQ(Narrowed(texts), (std::vector<std::string>{"topic+en.Isaac"}));
  // Sarah leads although her term sorts after Abraham's. The title SARAH is stored under 1, so the
  // preferred text is asked for by article number and not by unit 0.
  EXPECT_EQ(types.FindReferences({1, 0, 1, 0}, u"topic+en", false, &texts), 2u);
  EXPECT_EQ(Narrowed(texts), (std::vector<std::string>{"topic+en.Sarah", "topic+en.Abraham"}));
  // Article 0 holds no unit of the index: no topics, not those of unit 1.
  EXPECT_EQ(types.FindReferences({0, 0, 0, 0}, u"topic+en", false, &texts), 0u);
}

}  // namespace
}  // namespace vestamar::test
