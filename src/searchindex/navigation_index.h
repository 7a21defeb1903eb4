// CNavigationIndex ("NV"): where the references of a resource's data types
// occur. Per data type, a reference tree (reference -> the spans where it
// applies) and a range tree (span -> the references that apply there), both
// read on first use.
//
// From the index's start S:
//   offset | size | meaning
//   0      | 27   | index header
//   27     | 2    | data type count c
//   29     | 4    | data type table offset D, relative to S
// At S + D, c entries:
//   wide string (varint unit count, UTF-16LE units) | data type name
//   4 | reference tree offset, relative to S
//   4 | range tree offset, relative to S
// Reference tree keys (index term format) are the reference without its data
// type and "." (bible.1.2.3 -> 1.2.3), or a unit 1 and the whole reference of
// a data type the stored one serves; values a varint count and that many
// ranges. Range tree keys are ranges, values a varint count and that many
// references (UTF-8 terms) without their data type.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/unicode/ustring.h"
#include "searchindex/article_offset_range.h"
#include "searchindex/completed_key.h"
#include "searchindex/data_type_links.h"
#include "searchindex/index_manager.h"
#include "searchindex/range_btree.h"
#include "searchindex/term.h"

namespace SearchUtil {

class CNavigationIndex : public CIndex {
 public:
  // The order of a data type's stored references, through its comparison.
  class DatatypeLess {
   public:
    DatatypeLess(std::u16string dataType, CDataTypeCompareLink compare)
        : typePrefix_(std::move(dataType) + u'.'), compare_(compare) {}
    std::uint32_t operator()(const CTerm& a, const CTerm& b, std::uint32_t requested) const;
    // The whole reference a stored key stands for, on the stack when short:
    // a tree search compares at nearly every step.
    CompletedKey Complete(std::u16string_view key) const;

   private:
    std::u16string typePrefix_;  // the data type and its dot
    CDataTypeCompareLink compare_;
  };
  using ReferenceVectorIO = CTermVectorIO;  // UTF-8 terms
  using ReferenceTree = CRangeBTree<CTerm, std::vector<CArticleOffsetRange>, DatatypeLess, CTermIO,
                                    CStandardIO<std::vector<CArticleOffsetRange>>>;
  using RangeTree = CRangeBTree<CArticleOffsetRange, std::vector<CTerm>, CArticleOffsetRangeCompare,
                                CStandardIO<CArticleOffsetRange>, ReferenceVectorIO>;
  using ReferencePosition = ReferenceTree::Iterator;
  using RangePosition = RangeTree::Iterator;
  static constexpr std::uint32_t kNoLimit = 0xFFFFFFFF;

  explicit CNavigationIndex(CIndexManager* manager);
  CNavigationIndex(CIndexManager* manager, CIndexFile& file);

  void Load(CIndexFile& file) override;

  void GetDataTypes(std::vector<unicode::ustring>& names) const;
  // The stored data type that serves the name, or the empty text.
  unicode::ustring ResolveDataType(const unicode::ustring& name);
  bool HasDataType(const unicode::ustring& name) { return !ResolveDataType(name).empty(); }

  // Range tree of a data type.
  void GetReferencesInRange(const unicode::ustring& dataType, const CArticleOffsetRange& range,
                            std::vector<std::u16string>& references);
  void FindRangesIntersecting(const unicode::ustring& dataType, const CArticleOffsetRange& range,
                              std::vector<RangePosition>& found, std::uint32_t limit);
  void FindRangesStartingAt(const unicode::ustring& dataType, const CArticleOffsetRange& range,
                            std::vector<RangePosition>& found, std::uint32_t limit);
  void FindRangesEndingAt(const unicode::ustring& dataType, const CArticleOffsetRange& range,
                          std::vector<RangePosition>& found, std::uint32_t limit);
  // (first entry, the entry that ends last).
  std::pair<RangePosition, RangePosition> GetRangeExtent(const unicode::ustring& dataType);
  std::pair<RangePosition, RangePosition> FindRangeBracket(const unicode::ustring& dataType,
                                                           const CArticleOffsetRange& range);
  RangePosition GetRangeTreeEnd(const unicode::ustring& dataType);
  // The neighbouring entries of an entry of the data type's range tree: the
  // end past the last one, and before the first one.
  RangePosition NextRange(const unicode::ustring& dataType, const RangePosition& position);
  RangePosition PreviousRange(const unicode::ustring& dataType, const RangePosition& position);

  // Reference tree of a whole reference's data type (the text before its
  // first ".").
  void FindReference(std::u16string_view reference, std::vector<ReferencePosition>& found);
  void FindReferencesIntersecting(std::u16string_view reference, std::vector<ReferencePosition>& found,
                                  std::uint32_t limit);
  std::pair<ReferencePosition, ReferencePosition> FindReferenceBracket(std::u16string_view reference);
  ReferencePosition GetReferenceTreeEnd(std::u16string_view reference);
  // The span where the reference lies; false when none was found.
  bool GetReferenceRange(std::u16string_view reference, CArticleOffsetRange& range);
  // The merged spans of the stored references inside the given one (those
  // that begin with it); false when there are none.
  bool FindKeyPrefixSpan(std::u16string_view reference, CArticleOffsetRange& range);

  // A stored reference that meets a reference text not stored as given.
  struct ApproximateKey {
    CTerm key;                  // as the reference tree keeps it
    std::u16string value;       // the reference without its data type and "."
    std::vector<CArticleOffsetRange> ranges;
  };
  // The stored references that intersect the reference, in tree order, at
  // most `limit` of them.
  void FindApproximateKeys(std::u16string_view reference, std::vector<ApproximateKey>& matches,
                           std::uint32_t limit);

 private:
  struct DataTypeEntry {
    std::uint32_t referenceTreeOffset = 0;
    std::uint32_t rangeTreeOffset = 0;
    std::shared_ptr<ReferenceTree> referenceTree;
    std::shared_ptr<RangeTree> rangeTree;
  };
  struct ReferenceQuery {
    ReferenceTree* tree = nullptr;
    CTerm key;
  };

  DataTypeEntry* EntryFor(const unicode::ustring& name, unicode::ustring* resolved = nullptr);
  RangeTree* LoadRangeTree(const unicode::ustring& dataType, unicode::ustring* resolved = nullptr);
  ReferenceQuery QueryFor(std::u16string_view reference);
  bool MergeInsideSpans(const ReferenceQuery& query, CArticleOffsetRange& range);
  void FindRanges(const unicode::ustring& dataType, const CArticleOffsetRange& range, int relation,
                  std::vector<RangePosition>& found, std::uint32_t limit);
  // Moves the file to the tree at `offset` after checking it lies inside.
  void SeekTree(std::uint32_t offset);

  std::map<unicode::ustring, DataTypeEntry> dataTypes_;
  std::map<unicode::ustring, unicode::ustring> aliases_;
  std::uint16_t dataTypeCount_ = 0;
  std::uint32_t dataTypeTableOffset_ = 0;
};

}  // namespace SearchUtil
