// A resource that answers a range's reference questions from tables: scheme
// records with their coverage, the references of each article (sorted by
// start), topics per article, topic places, a reference look-up and the
// next contents entry. Everything it is asked is recorded. The navigation
// answers follow the reference navigation's rules: the reference at a place
// is the last one beginning at or before it, searching back article by
// article down to the coverage's start.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/collections/name_value_map.h"
#include "resource/textrange/text_range_resource.h"
#include "resource/textrange/text_range_reference_source.h"

namespace text_range_testing {

using KardoRes::SchemeEntry;
using KardoRes::SchemeList;

inline SchemeEntry Entry(const char16_t* reference, std::int32_t startArticle, std::int32_t startOffset,
                         std::int32_t endArticle, std::int32_t endOffset) {
  SchemeEntry entry;
  entry.reference = refs::CExtScr(reference);
  entry.startArticle = startArticle;
  entry.startOffset = startOffset;
  entry.endArticle = endArticle;
  entry.endOffset = endOffset;
  return entry;
}

// Tests fill the public tables and then call through either interface. The recording vectors only
// grow, so a test that checks one step among several has to clear them in between, while
// searchOptions keeps just the latest query's options.
class FakeReferenceResource final : public KardoRes::ITextRangeResource, public KardoRes::ITextRangeReferenceSource {
 public:
  explicit FakeReferenceResource(bool stock = false) : stockIndex(stock) {}

  unicode::ustring GetTextRangeResourceId() override { return u"HVR:Sample"; }
  bool HasStockIndex() override { return stockIndex; }
  ResUtil::CStockDataTypes* GetTextRangeStockDataTypes() override { return nullptr; }
  KardoRes::CReferenceNavigator* GetTextRangeReferenceNavigation() override { return nullptr; }
  std::int32_t GetTextRangeResourceVersion() override { return 0; }

  // --- Stock data types ---
  void FindStockReferences(const SearchUtil::CArticleOffsetRange&, const unicode::ustring& name, bool single,
                           std::vector<unicode::ustring>& list) override {
    // Records the name and the flag, as in "stock topic single". Copying character by character
    // narrows each one, so only ASCII names come through unchanged. The flag doesn't shorten the
    // answer: the whole table is appended either way.
    asked.push_back("stock " + std::string(name.begin(), name.end()) + (single ? " single" : ""));
    for (const unicode::ustring& text : stockReferences) list.push_back(text);
  }
  // Gives the same table as FindStockReferences but leaves no trace in asked.
  void FindAllStockReferences(const SearchUtil::CArticleOffsetRange&, std::vector<unicode::ustring>& list) override {
    for (const unicode::ustring& text : stockReferences) list.push_back(text);
  }
  int ParseStockReference(const unicode::ustring&, Places& places) override {
    // Replaces the caller's places, whereas FindTopicPlaces and SearchQuery append to theirs.
    places = stockPlaces;
    return stockScore;
  }

  // --- Reference navigation ---
  const SchemeList& GetSchemeRecords() override { return schemes; }
  bool FindReferenceAt(std::int32_t article, std::int32_t offset, const refs::CExtScr& scheme,
                       refs::CExtScr& found) override {
    // The switch affects this method alone; GetReferenceAtPosition goes on answering from the
    // table.
    if (failLookups) return false;
    SchemeList list;
    std::int32_t index = -1;
    if (!GetReferenceAtPosition(article, offset, scheme, list, index)) return false;
    found = list[static_cast<std::size_t>(index)].reference;
    return true;
  }
  bool GetReferenceAtPosition(std::int32_t article, std::int32_t offset, const refs::CExtScr&, SchemeList& list,
                              std::int32_t& index) override {
    list.clear();
    index = -1;
    // A negative article skips the loop, so the result is false with the list empty and the index
    // at -1.
    for (std::int32_t a = article; a >= 0; --a) {
      SchemeList here;
      GetArticleReferences(a, refs::CExtScr(), here);
      for (std::size_t i = 0; i < here.size(); ++i) {
        // The last match wins, which relies on the references being sorted by start. The offset
        // counts only in the article asked about: with starts at 0, 40 and 90 in article 3, asking
        // for 3,50 gives index 1, while asking for 5,10 with nothing in 4 or 5 gives index 2.
        if (a < article || here[i].startOffset <= offset) index = static_cast<std::int32_t>(i);
      }
      if (index >= 0) {
        // The caller gets all of the article's references, including those after the index, so
        // GetPreviousReference can step back within the list.
        list = here;
        return true;
      }
    }
    return false;
  }
  // Continues from a list and index that GetReferenceAtPosition filled. From index 0 in article 3,
  // with nothing in article 2 and two references in article 1, it moves to article 1 at index 1.
  // When nothing comes earlier, both arguments stay as they were.
  bool GetPreviousReference(SchemeList& list, std::int32_t& index) override {
    if (index > 0) {
      --index;
      return true;
    }
    // An empty list has no front() to tell which article to go back from.
    if (list.empty()) return false;
    for (std::int32_t a = list.front().startArticle - 1; a >= 0; --a) {
      SchemeList here;
      GetArticleReferences(a, refs::CExtScr(), here);
      if (!here.empty()) {
        list = here;
        index = static_cast<std::int32_t>(here.size()) - 1;
        return true;
      }
    }
    return false;
  }
  // Appends without clearing, so the searches above pass a fresh list for each article. The scheme
  // is ignored.
  void GetArticleReferences(std::int32_t article, const refs::CExtScr&, SchemeList& list) override {
    for (const SchemeEntry& entry : references)
      if (entry.startArticle == article) list.push_back(entry);
  }
  void FindTopicReferences(std::int32_t article, const unicode::ustring&,
                           std::vector<unicode::ustring>& list) override {
    // Noted before the look-up, so articles without topics are recorded too.
    topicArticlesAsked.push_back(article);
    const auto found = topicsByArticle.find(article);
    if (found != topicsByArticle.end())
      for (const unicode::ustring& topic : found->second) list.push_back(topic);
  }
  void FindTopicPlaces(const unicode::ustring&, Places& places) override {
    places.insert(places.end(), topicPlaces.begin(), topicPlaces.end());
  }
  int TestReference(const refs::CExtScr& reference) override {
    for (const SchemeEntry& entry : references)
      if (entry.reference.Compare(reference) == 0) return KardoRes::kTestPresent;
    return KardoRes::kTestNotApplicable;
  }
  bool GetReferenceSpan(const refs::CExtScr& reference, KardoRes::ReferenceSpan& span) override {
    for (const SchemeEntry& entry : references) {
      // The first equal entry decides if a reference is in the table twice; without a match the
      // span is left untouched.
      if (entry.reference.Compare(reference) == 0) {
        span = {entry.startArticle, entry.startOffset, entry.endArticle, entry.endOffset};
        return true;
      }
    }
    return false;
  }

  // --- The resource ---
  int LookupReference(const unicode::ustring&, int minimum, std::vector<Places>& groups,
                      std::uint32_t maximum) override {
    minimumsAsked.push_back(minimum);
    // A score below the minimum comes back as the negated minimum with no groups added: score 40
    // against 60 gives -60. A score equal to the minimum passes, so 0 against 0 still delivers the
    // groups.
    if (lookupScore < minimum) return -minimum;
    for (const Places& group : lookupGroups) {
      // The limit counts groups the caller already had: with one present and a maximum of 2, only
      // one is added. The score returned doesn't change.
      if (groups.size() >= maximum) break;
      groups.push_back(group);
    }
    return lookupScore;
  }
  void SearchQuery(const unicode::ustring& query, const NameValueMap& options, std::uint32_t,
                   Places& hits) override {
    queries.push_back(std::string(query.begin(), query.end()));
    searchOptions = options;
    hits.insert(hits.end(), searchHits.begin(), searchHits.end());
  }
  bool NextContentsEntry(std::int32_t, std::int32_t, std::int32_t& article, std::int32_t& offset) override {
    // Without an entry set, the outputs stay untouched. With one set, the answer is the same for
    // every position.
    if (!nextEntry) return false;
    article = nextEntry->first;
    offset = nextEntry->second;
    return true;
  }

  bool stockIndex;
  SchemeList schemes;
  SchemeList references;  // sorted by start
  std::map<std::int32_t, std::vector<unicode::ustring>> topicsByArticle;
  Places topicPlaces;
  std::vector<unicode::ustring> stockReferences;
  Places stockPlaces;
  int stockScore = 0;
  int lookupScore = 0;
  std::vector<Places> lookupGroups;
  Places searchHits;  // what the query search gives; none, as the resource's
  std::optional<std::pair<std::int32_t, std::int32_t>> nextEntry;
  bool failLookups = false;

  std::vector<std::string> asked;
  std::vector<std::int32_t> topicArticlesAsked;
  std::vector<int> minimumsAsked;
  std::vector<std::string> queries;
  NameValueMap searchOptions;
};

}  // namespace text_range_testing
