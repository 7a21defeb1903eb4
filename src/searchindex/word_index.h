// CWordIndex ("WD"): the full-text index of a resource. The word table maps
// every stored word form to its postings; four variant tables map folded
// forms (lower-cased, without marks, both, stems) to the words that have
// them; stemmers are kept per language. The same class folds a query word
// the way the stored forms were folded.
//
// Stored form, from the record's start S (fixed-width values little-endian):
//   offset | size | meaning
//   0      | 27   | index header (index_manager.h); bits 1-3 of its flags are
//          |      | the term format of all five trees; its option word holds
//          |      | three 2-bit options, option n in bits 2n-2 (low), 2n-1
//   27     | 28   | seven u32 offsets from S, 0 for an absent section: word
//          |      | table, reserved, case-folded table, folded and
//          |      | mark-reduced table, mark-reduced table, stem table,
//          |      | stemmer table
//   ...    |      | word table: a B-tree (btree.h) of term -> varint postings
//          |      | position from S (posting_list.h)
//   ...    |      | variant tables: B-trees of term -> lookup path list
//          |      | (term_lookup_path.h) into the word table
//   ...    |      | stemmer table: u32 count n, then n pairs of u32
//          |      | (language number, stemmer type)
//
// Options: 1 case (low: the word table keeps case; 3: the case-folded table
// is there), 2 marks (low: marks kept; 3: the mark-reduced tables are
// there), 3 variants (low: words as written, variant tables used; high: the
// stem table is there).
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>

#include "searchindex/index_manager.h"
#include "searchindex/postings_entry.h"
#include "searchindex/stemmer/stemmer.h"
#include "searchindex/word_term_tree.h"

namespace SearchUtil {

class CPostingList;

class CWordIndex : public CIndex {
 public:
  static constexpr std::uint16_t kSignature = CIndexManager::kWordIndex;
  static constexpr std::uint16_t kVersion = 3;
  static constexpr std::uint32_t kAllOptionsFull = 0x3F;

  // The variant tables, in the order of their stored offsets.
  enum VariantTable { kCaseFolded, kFoldedMarkReduced, kMarkReduced, kStems, kVariantTableCount };

  // Over a base index (normally the meta index, whose manager it then
  // takes) or, with a null base, over the manager.
  CWordIndex(CIndexManager* manager, CIndex* baseIndex);
  ~CWordIndex() override;

  // Reads the header, the offsets and every section present. A stemmer
  // table whose count the file cannot hold is refused before anything is
  // sized; an unknown stemmer type enters no stemmer.
  void Load(CIndexFile& file) override;

  CWordTable& GetDictionary() { return wordTable_; }
  CWordTermTree& GetVariantTable(VariantTable table) { return variants_[table]; }
  // The posting list of a word-table entry, read on first request and kept
  // with the entry. Throws the file's errors for a position outside it.
  CPostingList& GetPostings(CPostingsEntry& entry);
  // A reader of the entry's postings of its own, for one query leaf; kept
  // with the entry. Null for an entry with neither a list nor a file.
  CPostingList* NewPostingsReader(CPostingsEntry& entry);

  // Options 1 to 3; any other number answers false and changes nothing.
  bool OptionLowBit(int option) const;
  bool OptionHighBit(int option) const;
  bool OptionIsFull(int option) const;
  void SetOption(int option, std::uint32_t value);
  std::uint32_t Options() const { return GetOptionWord(); }
  std::uint32_t SectionOffset(int section) const { return section >= 0 && section < 7 ? sections_[section] : 0; }

  // The stemmer of a language tag, or null: without a tag or a base meta
  // index, or for a tag the meta index does not list. With `create`, a
  // language without an entry gets the default stemmer of its tag.
  Stemmer::CStemmer* GetStemmer(const char16_t* languageTag, bool create);
  // Replaces the stemmer of the tag's language by a new one of `type`;
  // does nothing without a base meta index, for an unlisted tag or a type
  // without a stemmer.
  void SetStemmer(const char16_t* languageTag, std::int32_t type);
  std::size_t StemmerCount() const { return stemmers_.size(); }

  // The text operations. Each writes its NUL-terminated result into
  // `buffer` when it fits there with its terminator; otherwise into a new
  // buffer handed back through `allocated` (reset when unused). The result
  // is at `allocated ? allocated.get() : buffer` and `resultLength` units
  // long. An empty or negative length gives the empty result and allocates
  // nothing.
  static void FoldCase(const char16_t* text, std::int32_t length, char16_t* buffer, std::int32_t capacity,
                       std::unique_ptr<char16_t[]>& allocated, std::int32_t& resultLength,
                       const char16_t* languageTag);
  void ReduceMark(const char16_t* text, std::int32_t length, char16_t* buffer, std::int32_t capacity,
                  std::unique_ptr<char16_t[]>& allocated, std::int32_t& resultLength,
                  const char16_t* languageTag) const;
  void NormalizeTerm(Stemmer::CStemmer* stemmer, const char16_t* text, std::int32_t length, char16_t* buffer,
                     std::int32_t capacity, std::unique_ptr<char16_t[]>& allocated, std::int32_t& resultLength,
                     const char16_t* languageTag) const;

 private:
  // The language number of a tag in the base meta index, or -1.
  std::int64_t LanguageNumber(const char16_t* languageTag) const;
  void LoadStemmers(CIndexFile& file);

  CWordTable wordTable_;
  std::array<CWordTermTree, kVariantTableCount> variants_;
  std::map<std::uint32_t, std::unique_ptr<Stemmer::CStemmer>> stemmers_;
  std::array<std::uint32_t, 7> sections_{};
};

}  // namespace SearchUtil
