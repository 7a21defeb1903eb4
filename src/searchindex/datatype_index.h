// CDatatypeIndex and its two kinds, "1P" and "1R": the references of one data
// type that occur in a resource (Bible references, Strong's numbers, ...),
// each with its postings. Every comparison goes through the data type's own
// comparison, so nothing here knows the reference syntax beyond the prefix.
//
// From the index's start S:
//   offset | size | meaning
//   0      | 27   | index header
//   27     | 4    | tree offset T, relative to S
//   31     | 2    | data type name length n (units)
//   33     | 2n   | data type name, UTF-16LE, no terminator
//   S + T  | ...  | the tree: a CBTree ("1P") or a CRangeBTree ("1R") of
//          |      | term (index term format) -> varint postings position
// Keys are stored without the data type name and its ".". A key that starts
// with "." belongs to another data type (the "other type" of the query).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "searchindex/completed_key.h"
#include "searchindex/data_type_links.h"
#include "searchindex/exact_key_cache.h"
#include "searchindex/index_manager.h"
#include "searchindex/postings_entry.h"
#include "searchindex/range_btree.h"

namespace SearchUtil {

class CPostingList;

// Match types of a reference query.
inline constexpr int kMatchAny = 0;
inline constexpr int kMatchEqual = 3;
inline constexpr int kMatchGreater = 6;
inline constexpr int kMatchGreaterOrEqual = 7;
inline constexpr int kMatchIntersect = 8;
inline constexpr int kMatchLess = 9;
inline constexpr int kMatchLessOrEqual = 10;
inline constexpr int kMatchNarrowIntersect = 11;
inline constexpr int kMatchNotEqual = 12;
inline constexpr int kMatchSubset = 17;
inline constexpr int kMatchSuperset = 18;

class CDatatypeIndex : public CIndex {
 public:
  // (complete reference, the entry's postings, context); the result is unused.
  using SearchCallback = bool (*)(const std::u16string& reference, CPostingsEntry& entry, void* context);

  CDatatypeIndex(CIndexManager* manager, CIndex* baseIndex);

  const std::u16string& GetTypePrefix() const { return typePrefix_; }
  const std::u16string& GetOtherType() const { return otherType_; }

  // The key without the type prefix when it starts with it.
  std::u16string StripType(std::u16string_view key) const;
  // As StripType for a key of this type; otherwise the text before the first
  // "." becomes the other type and the rest from that "." is answered.
  std::u16string SplitKey(std::u16string_view key);

  // The posting list of the entry equal to the key, or null.
  virtual CPostingList* Find(std::u16string_view key) = 0;
  virtual void Search(std::u16string_view reference, int matchType, SearchCallback callback, void* context) = 0;
  // The posting list of the entry whose key is the given one without the
  // type prefix; a missing entry is added in memory with an empty list.
  // Nothing is written to the file.
  virtual CPostingList& FindOrAdd(std::u16string_view key) = 0;

  // The entry's posting list, read on first use.
  CPostingList& GetPostings(CPostingsEntry& entry);
  // A reader of the entry's postings of its own, for one query leaf; kept
  // with the entry. Null for an entry with neither a list nor a file.
  CPostingList* NewPostingsReader(CPostingsEntry& entry);

  // Relation flags of two stored keys, each completed with its data type.
  // Inline, as the comparison link: the trees call it at every step.
  std::uint32_t CompareKeys(const CTerm& a, const CTerm& b, std::uint32_t requested) const {
    return CompareKeyTexts(a.View(), b.View(), requested);
  }
  // CompareKeys over texts.
  std::uint32_t CompareKeyTexts(std::u16string_view left, std::u16string_view right, std::uint32_t requested) const {
    const CompletedKey leftKey(left.starts_with(u'.') ? otherType_ : typePrefix_, left);
    const CompletedKey rightKey(right.starts_with(u'.') ? otherType_ : typePrefix_, right);
    return compare_.Compare(leftKey.c_str(), rightKey.c_str(), requested);
  }
  // A key completed with its data type (the other type's for a key that
  // starts with "."), on the stack when short.
  CompletedKey Complete(std::u16string_view key) const;

 protected:
  // Reads the header, tree offset and data type name; leaves the file at the
  // tree.
  void LoadHead(CIndexFile& file);
  const CDataTypeCompareLink& CompareLink() const { return compare_; }
  // The value of a new entry: an empty posting list of this index.
  CPostingsEntry NewEntry() const;

 private:
  std::u16string typePrefix_;
  std::u16string otherType_;
  CDataTypeCompareLink compare_;
};

namespace detail {
// "1P" order: a before b when a starts before b.
struct CDatatypeKeyLess {
  const CDatatypeIndex* index = nullptr;
  bool operator()(const CTerm& a, const CTerm& b) const {
    return (index->CompareKeys(a, b, dtCompareStartsBefore) & dtCompareStartsBefore) != 0;
  }
};
// "1R" relation flags.
struct CDatatypeKeyCompare {
  const CDatatypeIndex* index = nullptr;
  std::uint32_t operator()(const CTerm& a, const CTerm& b, std::uint32_t requested) const {
    return index->CompareKeys(a, b, requested);
  }
};
}  // namespace detail

class CDatatypeIndex1P final : public CDatatypeIndex {
 public:
  using Tree = CBTree<CTerm, CPostingsEntry, detail::CDatatypeKeyLess, CTermIO, CPostingsEntryIO>;

  CDatatypeIndex1P(CIndexManager* manager, CIndex* baseIndex = nullptr);
  void Load(CIndexFile& file) override;
  CPostingList* Find(std::u16string_view key) override;
  void Search(std::u16string_view reference, int matchType, SearchCallback callback, void* context) override;
  CPostingList& FindOrAdd(std::u16string_view key) override;
  Tree& GetTree() { return tree_; }

 private:
  Tree::Iterator FindEntry(const CTerm& term);

  Tree tree_;
  CExactKeyCache<Tree::Node> exact_;
};

class CDatatypeIndex1R final : public CDatatypeIndex {
 public:
  using Tree = CRangeBTree<CTerm, CPostingsEntry, detail::CDatatypeKeyCompare, CTermIO, CPostingsEntryIO>;

  CDatatypeIndex1R(CIndexManager* manager, CIndex* baseIndex = nullptr);
  void Load(CIndexFile& file) override;
  CPostingList* Find(std::u16string_view key) override;
  void Search(std::u16string_view reference, int matchType, SearchCallback callback, void* context) override;
  CPostingList& FindOrAdd(std::u16string_view key) override;
  bool IsNarrowIntersect() const { return narrowIntersect_; }
  Tree& GetTree() { return tree_; }

 private:
  void NarrowIntersect(std::u16string_view reference, SearchCallback callback, void* context);
  // The entry equal to the key, or the end.
  Tree::Iterator FindEqual(const CTerm& term);

  Tree tree_;
  CExactKeyCache<Tree::Node> exact_;
  bool narrowIntersect_ = false;
};

// The range relation a match type searches "1R" with.
int RangeRelationForMatchType(int matchType);
// The parent unit a narrow-intersect search looks inside: bible.19.23.1 ->
// bible.19.23; bible.19.23.1-19.23.5 -> bible.19.23-19.23; bible.19 stays.
std::u16string NarrowIntersectScope(std::u16string_view reference);

}  // namespace SearchUtil
