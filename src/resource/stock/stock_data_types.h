// What a resource with a search index answers about its references: the data
// types its navigation indexes list, the references at a position, where a
// reference text lies and how well it was found, and the neighbouring
// reference of a hierarchical one. The indexes belong to the resource's
// stock indexes; this object only points at them and caches, per data type,
// its syntax and span. Nothing here locks: one thread at a time.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/unicode/ustring.h"
#include "searchindex/article_offset_range.h"
#include "searchindex/navigation_index.h"

class IQelDataTypeManager;
namespace XmlDom {
class XmlDocument;
class XmlElement;
}
namespace SearchUtil {
class CTerm;
class CTopicIndex;
class ILevelMap;
}  // namespace SearchUtil

namespace ResUtil {

// How a data type's values are written ("syntax/@type" of its definition).
enum DataTypeSyntax : int {
  kSyntaxPlain = 0,
  kSyntaxNumericHierarchy = 1,
  kSyntaxAlphanumericHierarchy = 2,
  kSyntaxExact = 3,
};

// Confidences of resolving a reference text.
enum ReferenceConfidence : int {
  kConfidenceNone = 0,
  kConfidenceHandlerRange = 40,
  kConfidenceNeighbour = 60,
  kConfidenceApproximate = 80,
  kConfidenceExact = 100,
};

struct CResolveQuery {
  unicode::ustring text;
  std::int32_t minimumConfidence = 0;
  std::uint32_t options = 0;  // the callers' own
  // Bit 2: a hierarchical value not listed itself may answer with the span
  // of the values that begin with it.
  std::uint32_t mode = kModePrefixSpan;
  std::int32_t finalValue = -1;  // the callers' own

  static constexpr std::uint32_t kModePrefixSpan = 2;
};

struct CResolvedReference {
  unicode::ustring text;
  std::vector<SearchUtil::CArticleOffsetRange> ranges;
};

class CStockDataTypes {
 public:
  using PreferredTextCallback = bool (*)(void* userData, const SearchUtil::CArticleOffsetRange& range,
                                         unicode::ustring& text);
  // Where the data type manager comes from: the process's shared one unless
  // a caller hands in another (a fuzz program that must not read a library).
  using ManagerSource = std::function<IQelDataTypeManager*()>;

  // FindActiveReference flag: page references first, "biblio." skipped.
  static constexpr std::uint32_t kPreferPages = 2;

  CStockDataTypes();
  explicit CStockDataTypes(ManagerSource managerSource);
  virtual ~CStockDataTypes();
  CStockDataTypes(const CStockDataTypes&) = delete;
  CStockDataTypes& operator=(const CStockDataTypes&) = delete;

  void AddNavigationIndex(SearchUtil::CNavigationIndex* index);
  // The first call with an index keeps it; until then every call replaces
  // the (null) index and clears the article map.
  void SetTopicIndex(SearchUtil::CTopicIndex* index, const XmlDom::XmlDocument* metadata);
  void SetArticleMap(SearchUtil::ILevelMap* map) { articleMap_ = map; }
  void SetPreferredTextCallback(PreferredTextCallback callback, void* userData);

  std::uint32_t GetDataTypes(std::vector<unicode::ustring>& names);
  bool HasDataType(const unicode::ustring& name);
  // DataTypeSyntax; a failing data type manager throws its result code.
  int GetSyntax(const unicode::ustring& name);
  bool IsHierarchical(const unicode::ustring& reference);
  bool GetDataTypeSpan(const unicode::ustring& name, SearchUtil::CArticleOffsetRange& first,
                       SearchUtil::CArticleOffsetRange& last);

  // The references at the range (name "." value, the listed name for an
  // alias); the answer is the number found. A hierarchical type keeps only
  // the most specific ones, or with `rangeForm` gives one text for a run
  // ('x.1.2-1.5'), and then answers the number of texts.
  std::uint32_t FindReferences(const SearchUtil::CArticleOffsetRange& range, const unicode::ustring& name,
                               bool rangeForm, std::vector<unicode::ustring>* texts);
  std::uint32_t FindAllReferences(const SearchUtil::CArticleOffsetRange& range, std::vector<unicode::ustring>& names);
  // The first reference at the range of the active data types that the
  // resource's "metadata" element lists (read once).
  bool FindActiveReference(const SearchUtil::CArticleOffsetRange& range, const XmlDom::XmlElement* metadata,
                           unicode::ustring& text, std::uint32_t flags);

  // ReferenceConfidence; with `entries`, one entry is appended when found.
  int ResolveReference(const CResolveQuery& query, std::vector<CResolvedReference>* entries);
  int ResolveReferenceText(const unicode::ustring& text, std::int32_t minimumConfidence,
                           std::vector<CResolvedReference>* entries);
  // 4 exact, 2 approximate or neighbouring, 1 weak, 0 not found.
  int TestReference(const unicode::ustring& text);
  // The related reference (CNumericDataType::StepOperation) of a
  // hierarchical reference that the index holds; empty when there is none.
  unicode::ustring GetNewReference(const unicode::ustring& reference, int operation);

  // Moves by the references of a navigation data type, or for a hierarchical
  // one and a level L from 1 by units: runs of entries whose values share
  // their first L levels. A level of -1 is 0, single references.
  //
  // The range of the reference or unit at the position.
  bool GetReferenceRange(const SearchUtil::CArticleOffsetRange& position, const unicode::ustring& name,
                         std::int32_t level, SearchUtil::CArticleOffsetRange& range);
  // PositionRelation.
  int GetPositionRelation(const SearchUtil::CArticleOffsetRange& position, const unicode::ustring& name,
                          std::int32_t level);
  // Moves `count` references or units forward (back when negative) into
  // `range`; the answer is the number of steps made. A count of 0 leaves
  // `range` as it was.
  std::int32_t FindReferenceOffset(const SearchUtil::CArticleOffsetRange& position, const unicode::ustring& name,
                                   std::int32_t level, std::int32_t count, SearchUtil::CArticleOffsetRange& range);
  // Whether `position` starts where FindReferenceOffset forward stops when
  // no reference or unit is left: the end of the last-ending reference,
  // where none starts.
  bool IsPastLastReference(const SearchUtil::CArticleOffsetRange& position, const unicode::ustring& name);

  enum PositionRelation : int {
    kRelationNone = 0,
    kRelationStart = 1,
    kRelationEnd = 2,
    kRelationEndAndStart = 3,
    kRelationInside = 4,
    kRelationBetween = 5,
    kRelationBeforeFirst = 6,
    kRelationAfterLast = 7,
  };

 private:
  struct Cache;
  struct Span;
  class UnitWalk;

  SearchUtil::CNavigationIndex* IndexOf(const unicode::ustring& name) const;
  const Span* SpanOf(const unicode::ustring& name);
  IQelDataTypeManager* Manager() const;
  void KeepMostSpecific(const std::vector<unicode::ustring>& found, std::vector<unicode::ustring>& texts) const;
  void RangeForm(const std::vector<unicode::ustring>& found, int syntax, std::vector<unicode::ustring>& texts) const;

  // The topic branches: names "topic", "text" and the four prefixes,
  // answered through the topic index.
  void ReadTopicIndexNames(const XmlDom::XmlDocument& metadata);
  bool HasTopicDataType(const unicode::ustring& name);
  std::uint32_t FindTopics(const SearchUtil::CArticleOffsetRange& range, const unicode::ustring& name,
                           std::vector<unicode::ustring>* texts);
  int ResolveTopic(const CResolveQuery& query, std::vector<CResolvedReference>* entries);
  void FindTopicArticles(const SearchUtil::CTerm& key, const std::vector<unicode::ustring>* lists,
                         std::vector<SearchUtil::CArticleOffsetRange>& ranges);
  bool PreferredText(const SearchUtil::CArticleOffsetRange& range, unicode::ustring& text) const;

  SearchUtil::CTopicIndex* topicIndex_ = nullptr;
  SearchUtil::ILevelMap* articleMap_ = nullptr;
  std::vector<SearchUtil::CNavigationIndex*> navigationIndexes_;
  std::unique_ptr<Cache> cache_;
  ManagerSource managerSource_;
};

}  // namespace ResUtil
