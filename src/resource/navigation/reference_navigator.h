// Reference navigation of a resource without a search index: its answers
// come from the indexes stored with its title, the Bible reference index
// pair ("RTAX" and "ATRX") and one scripture index pair per scheme ("STAX"
// and "ATSX"). It lists the schemes the resource covers, the references
// that begin in an article, the reference at a place, steps to the next and
// previous reference at a depth, the related reference, where a reference
// begins and ends, whether it is present and how it reads in another scheme;
// and, for every data type, the look-ups a resource answers (data types,
// references at a place, places of a reference, ratings and probes), topic
// and text references going to the stock data types or the topic look-up.
//
// Spans of the lists are article and offset pairs with the end offset one
// past the last character. Reference texts use the resource's own
// data-type names. Bible references leave in the title's reference map
// ("bible.43.3.16", or "bible+Synodal.43.3.16" for a title in that map).
// One thread at a time; the title and the stock data types are borrowed.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/interfaces/unknown.h"
#include "core/unicode/ustring.h"
#include "refs/ref/ref.h"
#include "refs/scr/ext_scr.h"
#include "resource/navigation/topic_lookup.h"
#include "searchindex/article_offset_range.h"

namespace indexes {
class ITitleBook;
class CRefToArticleIndex;
class CArticleToRefsIndex;
class CScrToArticleIndex;
class CArticleToScrsIndex;
}  // namespace indexes
namespace refs {
class CRefMap;
}
namespace ResUtil {
class CStockDataTypes;
}

namespace KardoRes {

// A reference with the span it covers; also the entry of the scheme list,
// where `name` holds the entry's own name text ("bible+Synodal") when it
// has one.
struct SchemeEntry {
  refs::CExtScr reference;
  std::string name;
  std::int32_t startArticle = -1;
  std::int32_t startOffset = -1;
  std::int32_t endArticle = -1;
  std::int32_t endOffset = -1;
};
using SchemeList = std::vector<SchemeEntry>;

struct ReferenceSpan {
  std::int32_t startArticle = -1;
  std::int32_t startOffset = -1;
  std::int32_t endArticle = -1;
  std::int32_t endOffset = -1;
};

// An entry of the list ListDataTypes fills.
struct DataTypeEntry {
  unicode::ustring name;
  std::uint8_t isReferenceScheme = 0;
  std::uint8_t isText = 0;
};

// Relations of GetNewReference.
enum ReferenceRelation : int {
  kRelationFirstChild = 1,
  kRelationLastChild = 2,
  kRelationPreviousSibling = 3,
  kRelationNextSibling = 4,
  kRelationParent = 5,
};

// Results of the reference tests.
enum ReferenceTest : int {
  kTestNotApplicable = 0,
  kTestOutside = 1,
  kTestPartlyPresent = 2,
  kTestPresent = 4,
};

class CReferenceNavigator {
 public:
  // A null look-up stands for one that knows no topics.
  explicit CReferenceNavigator(indexes::ITitleBook* title, std::unique_ptr<ITopicLookup> topics = nullptr);
  ~CReferenceNavigator();
  CReferenceNavigator(const CReferenceNavigator&) = delete;
  CReferenceNavigator& operator=(const CReferenceNavigator&) = delete;

  // The schemes the resource covers, each with the span of its index: a
  // "bible+<map>" entry for a title in a named map, "bible", then one per
  // scripture scheme. Answers their number; 0 without a title.
  int ListReferenceSchemes(SchemeList& list);
  // The first and last article the scheme's index covers; false (both -1)
  // for a scheme the resource has no index of, or an index that cannot be
  // read.
  bool GetSchemeArticleSpan(const refs::CExtScr& scheme, std::int32_t& firstArticle, std::int32_t& lastArticle);
  // The references of the scheme that begin in the article, in index order.
  // False when the article is not in the scheme's index, or its first
  // reference is missing from the reference index (reported as a failed
  // check).
  bool GetArticleReferences(std::int32_t article, const refs::CExtScr& scheme, SchemeList& list, bool append);
  // The reference covering the place (an offset of -1 takes the article's
  // last): `list` holds the references of the article it begins in and
  // `index` its entry. False, with the list empty and the index -1, when no
  // article up to the place has references.
  bool GetReferenceAtPosition(std::int32_t article, std::int32_t offset, const refs::CExtScr& scheme, SchemeList& list,
                              std::int32_t& index);
  // Steps `count` references that differ from the current one in their
  // first `depth` fields (0: all), loading the articles that follow (or go
  // before) as needed; `found` counts the steps made, the current reference
  // too with `includeCurrent`. True when `found` reached `count`.
  bool GetNextReference(SchemeList& list, std::int32_t& index, int depth, bool includeCurrent, int count, int& found);
  bool GetPreviousReference(SchemeList& list, std::int32_t& index, int depth, bool includeCurrent, int count,
                            int& found);

  // The reference of the resource that stands in the relation to the given
  // one; the parent is answered without looking at the resource.
  bool GetNewReference(const refs::CExtScr& reference, int relation, refs::CExtScr& out);
  // E_POINTER for a missing title or a null text; S_OK with the text, or
  // S_FALSE with an empty one when there is no such reference.
  HRESULT GetNewReferenceText(const char* reference, int relation, std::string& out);

  // Where a reference ("bible.43.3", "bible.43.3.16-43.3.18") begins and
  // ends; a book or chapter ends where its last part does. The canonical
  // text is the reference as read and written again.
  bool FindReferenceSpan(std::string_view text, ReferenceSpan& span, std::string* canonical = nullptr);

  // ReferenceTest.
  int TestSchemeReference(const refs::CExtScr& reference);
  int TestReferenceText(std::string_view text);

  bool GetReferenceAtOffset(std::int32_t article, std::int32_t offset, const refs::CExtScr& scheme, refs::CExtScr& out);
  bool GetReferenceTextAtOffset(std::int32_t article, std::int32_t offset, std::string_view scheme, std::string& out);

  // The reference in the target's scheme: a Bible reference in the title's
  // map (a target in another map gives nothing), or for other schemes the
  // target's reference where the reference's span starts. False, with an
  // empty text, when nothing counts.
  bool ConvertReferenceToSchemeText(std::string_view text, std::string_view target, std::string& out);

  // The data types the resource provides: its schemes, then "text" and
  // "text+<language>[-<script>]" for its text languages. Answers the count.
  int ListDataTypes(std::vector<DataTypeEntry>& list);
  // The references of a data type at a place; answers their number.
  int FindReferencesInRange(std::int32_t article, std::int32_t offset, const unicode::ustring& dataType,
                            std::vector<unicode::ustring>& references);
  // Where a reference occurs; answers the number of spans.
  int FindReferencePositions(const unicode::ustring& reference, std::vector<SearchUtil::CArticleOffsetRange>& spans,
                             std::uint32_t flags);
  // 0 to 100: the topic rating, or 80 for a partly present and 100 for a
  // present Bible or scripture reference, recording where it lies.
  int RateReference(const unicode::ustring& reference, const unicode::ustring& dataType, int minimum,
                    std::vector<ResUtil::CResolvedReference>* matches);
  // ReferenceTest; an error while probing gives 0.
  int ProbeReference(const unicode::ustring& reference);
  void SetStockDataTypes(ResUtil::CStockDataTypes* stock) { stock_ = stock; }
  // As ListReferenceSchemes left it by the first ListDataTypes.
  const SchemeList& GetSchemeList() const { return schemes_; }

 private:
  // The Bible index pair when the title has it, else null.
  indexes::CRefToArticleIndex* RefToArticle() const;
  indexes::CArticleToRefsIndex* ArticleToRefs() const;
  // The scripture index pair of the reference's scheme, else null.
  indexes::CScrToArticleIndex* ScriptureIndex(const refs::CExtScr& reference) const;
  indexes::CArticleToScrsIndex* ArticleScriptures(const refs::CExtScr& reference) const;
  bool HasBibleIndex() const { return RefToArticle() != nullptr && ArticleToRefs() != nullptr; }
  const refs::CRefMap* Map() const;
  // The map name references are written with: empty for the default map.
  std::string MapName() const;
  std::string WriteBible(refs::RefNumber ref) const;
  // A Bible reference without values in the title's map, and the
  // reference of a verse number in it (without values when the map does
  // not place the number).
  refs::CExtScr BibleScheme() const;
  refs::CExtScr BibleReference(refs::RefNumber ref, const refs::CExtScr& scheme) const;
  refs::CExtScr BibleReference(refs::RefNumber ref) const;
  // Book, chapter and verse of a Bible reference placed in the title's map;
  // answers the clamp code, or kRefFailed.
  std::int32_t NumberOf(const refs::CExtScr& reference, refs::RefNumber& number) const;

  bool ResolveCandidate(const refs::CExtScr& anchor, const refs::CExtScr& candidate, refs::CExtScr& out);
  bool FindSchemeReferenceSpan(const refs::CExtScr& reference, bool extend, ReferenceSpan& span,
                               std::string* canonical);
  // What a step starts from: the current reference, its scheme and the
  // scheme's article span. False for an index outside the list or a scheme
  // without an index.
  struct StepStart {
    refs::CExtScr current;
    refs::CExtScr scheme;
    std::int32_t firstArticle = -1;
    std::int32_t lastArticle = -1;
  };
  bool StartStep(const SchemeList& list, std::int32_t index, StepStart& start);
  // Loads the references of the nearest article after (or before) `article`
  // that has some, not past `bound`; `article` becomes that article.
  bool LoadNeighbour(const refs::CExtScr& scheme, std::int32_t& article, std::int32_t bound, bool forward,
                     SchemeList& list);
  // The next article after `from` (or the last before it) that the scheme's
  // article list holds.
  bool NextIndexedArticle(const refs::CExtScr& scheme, std::int32_t from, bool forward, std::int32_t& out);
  bool IsTopicName(const unicode::ustring& dataType) const;

  indexes::ITitleBook* title_ = nullptr;
  std::unique_ptr<refs::CRef> firstRef_;
  std::unique_ptr<refs::CRef> lastRef_;
  std::unique_ptr<ITopicLookup> topics_;
  ResUtil::CStockDataTypes* stock_ = nullptr;
  bool dataTypesListed_ = false;
  SchemeList schemes_;
  std::vector<TextLanguage> textLanguages_;
};

}  // namespace KardoRes
