// What a search over resources reads of its query once: the options record
// the searches, the reporter and the background searcher share, and the
// query's terms collected for term lists of resources with older indexes.
#pragma once

#include <bitset>
#include <cstdint>
#include <vector>

#include "core/unicode/ustring.h"
#include "core/xml/xml_dom.h"
#include "searchindex/query/query_options.h"
#include "searchindex/query/query_term_record.h"

namespace KardoRes {

class ResourceSearchOptions {
 public:
  enum Bit : std::size_t {
    kTermList = 0,
    kWordWheel = 1,
    kDocumentLevel = 3,
    kNoVerseHits = 5,
    kNoWordHits = 6,
  };
  enum DocumentLevel : std::int32_t { kLevelVerse = 0, kLevelSection = 1 };

  // Reads the "options" child of a query element; without one nothing
  // changes.
  void Read(const XmlDom::XmlElement& query);
  bool Test(std::size_t bit) const { return bit < bits.size() && bits.test(bit); }

  std::int32_t reserved1 = 0;
  std::int32_t reserved2 = 0;
  // Handed to the text query's title search.
  std::uint32_t textQueryFlags = 0;
  unicode::ustring textQuery;
  std::bitset<7> bits;
  std::int32_t reserved3 = 0;
  std::int32_t reserved4 = 0;
  std::int32_t documentLevel = kLevelVerse;
  std::int32_t minimumScore = 0;
  std::int32_t maximumScore = 0;
  SearchUtil::CQueryOptions queryOptions;
};

// A query term as the term searchers take it: the record, and its spans
// joined into one text with the apostrophes and final letters folded.
struct QueryListTerm {
  SearchUtil::CQueryTermRecord record;
  unicode::ustring text;
};

class QueryTermLists {
 public:
  bool HasTerms() const { return !textTerms.empty() || !topicTerms.empty(); }
  // Adds the "term" elements below the query element; the query's document
  // is left as it was.
  void Collect(const XmlDom::XmlElement& query);
  void Clear() {
    textTerms.clear();
    topicTerms.clear();
  }

  // Type 2 (text).
  std::vector<QueryListTerm> textTerms;
  // Types 3 (topic) and 4 (none of the named types).
  std::vector<QueryListTerm> topicTerms;
};

// The term text as the older indexes hold it: typographic apostrophes and
// the byte-order mark replaced, Greek and Hebrew final letters folded.
void FoldQueryTermText(unicode::ustring& text);

}  // namespace KardoRes
