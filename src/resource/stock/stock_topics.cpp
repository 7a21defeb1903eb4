// The topic branches of CStockDataTypes: topic names by language, the topics
// of an article, and the look-up of a typed topic text, which loosens its
// match mode step by step and answers a lower confidence for each.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/unicode/case_mapping.h"
#include "core/unicode/utf8.h"
#include "core/xml/xml_dom.h"
#include "resource/names/data_type_names.h"
#include "resource/stock/stock_data_types.h"
#include "resource/stock/stock_data_types_cache.h"
#include "searchindex/level_map.h"
#include "searchindex/topic_collators.h"
#include "searchindex/topic_index.h"

namespace ResUtil {

using SearchUtil::CArticleOffsetRange;
using SearchUtil::CTerm;

namespace {

// The confidence of the one ResolveTopic step that depends on how a Hebrew key is pointed; it is
// tried after the exact match and before marks are ignored.
constexpr int kConfidenceHebrewVariant = 90;
// Counted in UTF-16 units, so vowel points in the key count towards the three as letters do.
constexpr std::size_t kShortestLooseKey = 3;

// Match modes of the topic index (kTopicMatch* bits).
constexpr std::uint32_t kModeExact = 0;
constexpr std::uint32_t kModeIgnoreMarks = SearchUtil::kTopicMatchIgnoreMarks;
constexpr std::uint32_t kModeDropDagesh = SearchUtil::kTopicMatchDropDagesh;
constexpr std::uint32_t kModeVavHolam = SearchUtil::kTopicMatchVavHolam;
constexpr std::uint32_t kModeHebrewLoose = kModeIgnoreMarks | kModeDropDagesh;
constexpr std::uint32_t kModePrefix = SearchUtil::kTopicMatchPrefix | kModeHebrewLoose;

constexpr char16_t kRightSingleQuote = 0x2019;
constexpr char16_t kSheva = 0x05B0;
// The range from sheva to here leaves out dagesh (0x05BC), so a key whose only mark is a dagesh
// still counts as having no vowel point.
constexpr char16_t kLastVowelPoint = 0x05BB;
constexpr char16_t kHolam = 0x05B9;
constexpr char16_t kVav = 0x05D5;
constexpr char16_t kFinalKaf = 0x05DA;

unicode::ustring FromUtf8(const XmlDom::XmlString& text) {
  if (text.IsNull()) return {};
  return UTF8ToUString(text.chars(), std::strlen(text.chars()));
}

// The largest limit keeps the comparison from stopping at a length, so the whole texts must agree.
bool EqualNoCase(const unicode::ustring& a, const unicode::ustring& b) {
  return WideStrNCompareNoCase(a.c_str(), b.c_str(), 0xFFFFFFFF) == 0;
}

bool BeginsNoCase(const unicode::ustring& text, const unicode::ustring& prefix) {
  return text.size() >= prefix.size() &&
         WideStrNCompareNoCase(text.c_str(), prefix.c_str(), static_cast<std::uint32_t>(prefix.size())) == 0;
}

// Takes the whole Hebrew block, points and punctuation included, not letters alone.
bool IsHebrew(char16_t unit) { return unit >= 0x0590 && unit <= 0x05FF; }
bool IsVowelPoint(char16_t unit) { return unit >= kSheva && unit <= kLastVowelPoint; }

// The mode of the Hebrew-variant step for a key that begins with a Hebrew
// letter, or none (-1) when the key has no such variant.
int HebrewVariantMode(std::u16string_view key) {
  const std::size_t point = std::find_if(key.begin(), key.end(), IsVowelPoint) - key.begin();
  if (point == key.size()) return kModeDropDagesh;
  // A word ending in final kaf with sheva, written with no other point.
  if (key[point] == kSheva && point + 1 == key.size() && point > 0 && key[point - 1] == kFinalKaf &&
      key.size() >= 3)
    return kModeDropDagesh;
  // Starting at the first vowel point misses nothing, because holam lies in the vowel point range
  // itself. The vav may stand on either side: 05E9 05D5 05B9 and 05E9 05B9 05D5 both give the
  // vav-holam mode.
  for (std::size_t i = point; i < key.size(); ++i) {
    if (key[i] != kHolam) continue;
    if ((i > 0 && key[i - 1] == kVav) || (i + 1 < key.size() && key[i + 1] == kVav)) return kModeVavHolam;
  }
  // A pointed key with no holam beside a vav ends here, and the negative value makes ResolveTopic
  // skip the step.
  return -1;
}

// What a topic reference text asks for: its data type name, the cleaned
// key and the topic lists to look in (all of them when `all`).
struct TopicKey {
  unicode::ustring name;
  unicode::ustring key;
  std::vector<unicode::ustring> lists;
  bool all = false;

  // Null makes the topic index look in all lists. An empty set gives null too, so a language
  // without known lists is looked up everywhere.
  const std::vector<unicode::ustring>* Lists() const { return all || lists.empty() ? nullptr : &lists; }
};

// Brings a typed value to the form that is matched against the index. Language tags go before
// unescaping, so characters that only unescaping brings out are not taken for tags. A value of
// nothing but spaces gives an empty key, which ResolveTopic turns away.
unicode::ustring CleanKey(const unicode::ustring& value) {
  unicode::ustring untagged = value;
  untagged.strip_language_tags();
  unicode::ustring key;
  UnescapeSpecialCharacters(untagged.c_str(), key);
  std::u16string text(key.view());
  const std::size_t first = text.find_first_not_of(u' ');
  if (first == std::u16string::npos) return {};
  // With two leading spaces, "ab" and one trailing space, first is 2 and the last non-space is 3,
  // so the length is 3 - 2 + 1 = 2.
  text = text.substr(first, text.find_last_not_of(u' ') - first + 1);
  std::replace(text.begin(), text.end(), kRightSingleQuote, u'\'');
  return unicode::ustring(text.data(), static_cast<unicode::ustring::size_type>(text.size()));
}

}  // namespace

void CStockDataTypes::ReadTopicIndexNames(const XmlDom::XmlDocument& metadata) {
  auto& byLanguage = cache_->topicIndexNamesByLanguage;
  XmlDom::XmlNodeList indexes = metadata.SelectNodes(".//index[@type = 'topic'  and  @name != '']");
  for (unsigned i = 0; i < indexes.GetLength(); ++i) {
    const XmlDom::XmlElement element = indexes.GetItem(i);
    const std::u16string name(FromUtf8(element.GetAttribute("name")).view());
    const std::size_t plus = name.find(u'+');
    // Only the part after the first plus is the list name: "a+b" gives "b", "a+b+c" gives "b+c",
    // and a name without a plus is kept whole.
    const std::u16string listName = plus == std::u16string::npos ? name : name.substr(plus + 1);
    const XmlDom::XmlNodeList languages = element.SelectNodes("language/@name[string()]");
    for (unsigned j = 0; j < languages.GetLength(); ++j) {
      const unicode::ustring language = FromUtf8(XmlDom::XmlAttr(languages.GetItem(j)).GetValue());
      byLanguage[std::u16string(language.view())].emplace_back(
          listName.data(), static_cast<unicode::ustring::size_type>(listName.size()));
    }
  }
  // Drops a list name that directly repeats the one before it; sorting first would lose the
  // document order.
  for (auto& [language, lists] : byLanguage) lists.erase(std::unique(lists.begin(), lists.end()), lists.end());
}

// A name without a language needs only a topic index. Otherwise every list the name stands for
// must be in the index; one missing list is enough for false.
bool CStockDataTypes::HasTopicDataType(const unicode::ustring& name) {
  if (topicIndex_ == nullptr) return false;
  const unicode::ustring language = GetDataTypeLanguage(name.c_str());
  if (language.empty()) return true;
  std::vector<unicode::ustring> wanted;
  if (IsTopicPlusName(name)) {
    wanted.push_back(language);
  } else if (IsTextPlusName(name)) {
    const auto found = cache_->topicIndexNamesByLanguage.find(std::u16string(language.view()));
    if (found == cache_->topicIndexNamesByLanguage.end()) return false;
    wanted = found->second;
  }
  const std::vector<unicode::ustring>& lists = topicIndex_->ListNames();
  return std::all_of(wanted.begin(), wanted.end(), [&](const unicode::ustring& list) {
    return std::find(lists.begin(), lists.end(), list) != lists.end();
  });
}

bool CStockDataTypes::PreferredText(const CArticleOffsetRange& range, unicode::ustring& text) const {
  text.clear();
  if (cache_->preferredText == nullptr) return false;
  if (cache_->preferredText(cache_->userData, range, text)) return true;
  // The callback may have written to the text before it failed, so it is cleared again: false
  // always comes with an empty text.
  text.clear();
  return false;
}

// Answers the number of topics at the range's start article; a null texts asks for the count alone
// and skips building the references.
std::uint32_t CStockDataTypes::FindTopics(const CArticleOffsetRange& range, const unicode::ustring& name,
                                          std::vector<unicode::ustring>* texts) {
  if (texts != nullptr) texts->clear();
  if (topicIndex_ == nullptr) return 0;
  const unicode::ustring language = GetDataTypeLanguage(name.c_str());
  std::uint32_t article = range.StartArticle();
  if (articleMap_ != nullptr) {
    std::uint32_t first = 0, last = 0;
    articleMap_->UnitRange(article, first, last);
    // An article that holds no unit of the index has no topics; its "first"
    // unit would be the next article's.
    if (first > last) return 0;
    // From here on article is a unit number of the index, not of the resource, and only the first
    // unit of the article is looked up.
    article = first;
  }
  const std::vector<unicode::ustring> one{language};
  std::vector<CTerm> topics;
  topicIndex_->FindTerms(language.empty() ? nullptr : &one, article, topics);
  const auto count = static_cast<std::uint32_t>(topics.size());
  if (texts == nullptr) return count;

  unicode::ustring preferred;
  // The preferred text is asked for by the resource's own article number, so the mapped number
  // above must not be used here.
  const std::uint32_t resourceArticle = range.StartArticle();
  PreferredText(CArticleOffsetRange(resourceArticle, 0, resourceArticle, 0), preferred);
  preferred.strip_language_tags();
  const unicode::ustring prefix = MakeTopicName(language.c_str());
  bool frontTaken = false;
  for (const CTerm& topic : topics) {
    const unicode::ustring text(topic.View().data(), static_cast<unicode::ustring::size_type>(topic.Length()));
    unicode::ustring reference = JoinReference(prefix.c_str(), EscapeSpecialCharacters(text.c_str()).c_str());
    // Moves the first topic that equals the preferred text to the front and leaves the others in
    // index order: A, B, C with the preferred text "b" gives B, A, C.
    if (!frontTaken && !preferred.empty() && EqualNoCase(text, preferred)) {
      texts->insert(texts->begin(), std::move(reference));
      frontTaken = true;
    } else {
      texts->push_back(std::move(reference));
    }
  }
  return count;
}

int CStockDataTypes::ResolveTopic(const CResolveQuery& query, std::vector<CResolvedReference>* entries) {
  if (topicIndex_ == nullptr) return kConfidenceNone;
  TopicKey topic;
  {
    unicode::ustring value;
    const std::u16string_view text = query.text.view();
    // The first dot divides name from key, so "a.b.c" has the name "a" and the key "b.c". A text
    // with no dot, or with nothing after it, resolves to nothing.
    const std::size_t dot = text.find(u'.');
    if (dot == std::u16string_view::npos || dot + 1 == text.size()) return kConfidenceNone;
    topic.name = unicode::ustring(text.data(), static_cast<unicode::ustring::size_type>(dot));
    value = unicode::ustring(text.data() + dot + 1, static_cast<unicode::ustring::size_type>(text.size() - dot - 1));
    const unicode::ustring language = GetDataTypeLanguage(query.text.c_str());
    if (IsTextOrTopicDotName(query.text)) {
      topic.all = true;
    } else if (IsTopicPlusName(query.text)) {
      topic.lists.push_back(language);
    } else if (IsTextPlusName(query.text)) {
      const auto found = cache_->topicIndexNamesByLanguage.find(std::u16string(language.view()));
      if (found != cache_->topicIndexNamesByLanguage.end()) topic.lists = found->second;
    } else {
      return kConfidenceNone;
    }
    topic.key = CleanKey(value);
    if (topic.key.empty()) return kConfidenceNone;
  }

  const std::u16string_view key = topic.key.view();
  const bool hebrew = IsHebrew(key.front());
  std::vector<CTerm> found;
  int confidence = kConfidenceNone;
  // A step runs only while nothing has matched and its confidence would satisfy the caller. With a
  // minimum of 95 the Hebrew-variant step, worth 90, is passed over without asking the index.
  const auto tryMode = [&](std::uint32_t mode, int wouldGive) {
    if (confidence != kConfidenceNone || query.minimumConfidence > wouldGive) return;
    topicIndex_->MatchTerms(topic.Lists(), topic.key.c_str(), mode, found);
    if (!found.empty()) confidence = wouldGive;
  };
  tryMode(kModeExact, kConfidenceExact);
  if (hebrew) {
    const int variant = HebrewVariantMode(key);
    if (variant >= 0) tryMode(static_cast<std::uint32_t>(variant), kConfidenceHebrewVariant);
  }
  tryMode(kModeIgnoreMarks, kConfidenceApproximate);
  if (hebrew) tryMode(kModeHebrewLoose, kConfidenceApproximate);
  if (key.size() >= kShortestLooseKey) tryMode(kModePrefix, kConfidenceNeighbour);
  if (confidence == kConfidenceNone || entries == nullptr) return confidence;

  for (const CTerm& term : found) {
    const unicode::ustring text(term.View().data(), static_cast<unicode::ustring::size_type>(term.Length()));
    CResolvedReference entry{JoinReference(topic.name.c_str(), EscapeSpecialCharacters(text.c_str()).c_str()), {}};
    FindTopicArticles(term, topic.Lists(), entry.ranges);
    // Keeps the entry with the earliest first range in front without sorting the rest: first
    // ranges in the order 5, 3, 9, 4 end as 3, 5, 9, 4. An entry with ranges also displaces a
    // front entry that has none.
    const bool first = !entries->empty() && !entry.ranges.empty() &&
                       (entries->front().ranges.empty() || entry.ranges.front() < entries->front().ranges.front());
    if (first) entries->insert(entries->begin(), std::move(entry));
    else entries->push_back(std::move(entry));
  }
  return confidence;
}

// Appends the articles of one topic to ranges, best first. The index answers in its own unit
// numbers, which are mapped back to resource articles when there is a map.
void CStockDataTypes::FindTopicArticles(const CTerm& key, const std::vector<unicode::ustring>* lists,
                                        std::vector<CArticleOffsetRange>& ranges) {
  std::vector<std::uint32_t> ids;
  topicIndex_->FindIds(lists, key, ids);
  struct Article {
    CArticleOffsetRange range;
    int group;
  };
  std::vector<Article> articles;
  articles.reserve(ids.size());
  for (const std::uint32_t id : ids) {
    const std::uint32_t article = articleMap_ != nullptr ? articleMap_->MapUnit(id).unit : id;
    // The range runs from the start of the article to the start of the next, so article 7 gives
    // 7:0 to 8:0. Group 2 holds unless a better one is found below.
    articles.push_back({CArticleOffsetRange(article, 0, article + 1, 0), 2});
  }
  // A single article needs no order, which saves the look-ups of preferred text and topics.
  if (articles.size() > 1) {
    // Articles whose preferred text begins with the topic first, then those
    // about this one topic alone, then the rest.
    const unicode::ustring topic(key.View().data(), static_cast<unicode::ustring::size_type>(key.Length()));
    unicode::ustring preferred;
    std::vector<CTerm> topics;
    for (std::size_t i = 0; i < articles.size(); ++i) {
      PreferredText(articles[i].range, preferred);
      preferred.strip_language_tags();
      if (BeginsNoCase(preferred, topic)) {
        articles[i].group = 0;
        continue;
      }
      // The index needs its own number, ids[i], while the preferred text above takes the mapped
      // range. This relies on articles and ids running in parallel, so the sort must come after
      // the loop.
      topicIndex_->FindTerms(nullptr, ids[i], topics);
      if (topics.size() == 1) articles[i].group = 1;
    }
    // A stable sort keeps the index order within a group: groups 2, 0, 2, 1 put the second article
    // first, then the fourth, the first and the third.
    std::stable_sort(articles.begin(), articles.end(),
                     [](const Article& a, const Article& b) { return a.group < b.group; });
  }
  for (const Article& article : articles) ranges.push_back(article.range);
}

}  // namespace ResUtil
