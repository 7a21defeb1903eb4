// CMetaIndex ("MI"): where a resource's full-text search starts. It names the
// word index of the text and the index of every field, holds the numbered
// tables of languages and field sets, and the document norms.
//
// Stored form, from the record's start (fixed-width values little-endian):
//   offset | size | meaning
//   0      | 27   | index header (index_manager.h); flags bit 0: norms stored
//   27     | 4    | field sets lookup offset from the record's start, 0 none
//   31     | 4    | languages lookup offset from the record's start, 0 none
//   then   | ...  | field table, where the last lookup read ends (languages
//          |      | are read first, then field sets): u16 count F, then F
//          |      | times u16 unit count L, L UTF-16LE units of the field
//          |      | name, 10-byte NUL-padded index name
//   then   | 10   | text index name, NUL-padded
//   then   | ...  | flags bit 0: norm count (a varint, or in a version 1
//          |      | file the level-0 document count of the file header, not
//          |      | stored), then that many 32-bit floats, running totals
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "core/unicode/ustring.h"
#include "searchindex/index_manager.h"
#include "searchindex/lookup.h"

namespace SearchUtil {

class CMetaIndex : public CIndex {
 public:
  static constexpr std::uint32_t kHasNorms = 0x1;
  // Generated text index names count from 000 to 999.
  static constexpr std::uint32_t kNameCounterLimit = 1000;

  explicit CMetaIndex(CIndexManager* manager);

  // Counts are checked against the bytes left before anything is sized;
  // what was read before a failure stays.
  void Load(CIndexFile& file) override;
  // Applied to this index, then to the text index and every field's index
  // the manager finds (a meta index among them takes it without passing it
  // on).
  std::uint32_t SetFlags(std::uint32_t bits, std::uint32_t mask) override;
  void SetOptions(std::uint8_t options) override;

  // The word index of the text, kept by the manager; null when the record
  // names one the manager has not. A record that names none gets a word
  // index of a generated name (below) that no index of the manager has,
  // made once over this index and kept here: loaded from a word index
  // record that follows this record directly, else empty. Null, with a log
  // line, once the counter has run out of names.
  CIndex* GetTextIndex();
  const char* GetTextIndexName() const { return textIndexName_.data(); }
  // Null for a field not in the table or an index the manager lacks.
  CIndex* GetFieldIndex(const unicode::ustring& fieldName);
  const std::map<unicode::ustring, IndexName>& Fields() const { return fields_; }
  // The field names, in order, that begin with `pattern` cut at its first
  // "." or "+"; every name for a null pattern.
  void MatchFieldNames(const char16_t* pattern, std::vector<unicode::ustring>& names) const;

  // Numbers of stored texts, or -1.
  std::int32_t FindLanguage(const unicode::ustring& text);
  std::int32_t FindFieldSet(const unicode::ustring& text);
  // The empty text for a number past the table: hits carry numbers from the
  // file.
  const unicode::ustring& GetLanguageText(std::uint32_t number) const { return languages_.GetText(number); }
  const unicode::ustring& GetFieldSetText(std::uint32_t number) const { return fieldSets_.GetText(number); }
  void EnumerateLanguages(CLookup::EnumerateCallback callback, void* userData) const {
    languages_.Enumerate(callback, userData);
  }
  void EnumerateFieldSets(CLookup::EnumerateCallback callback, void* userData) const {
    fieldSets_.Enumerate(callback, userData);
  }

  // The norm of the units first to last: the square root of the sum of
  // their stored quantities; 0 when either is not below the norm count or
  // first is after last.
  float GetNorm(std::uint32_t first, std::uint32_t last) const;
  std::size_t NormCount() const { return norms_.size(); }
  bool NormsAreTotals() const { return normsAreTotals_; }

 private:
  // Calls apply on the text index and every field's index the manager finds.
  template <typename Apply>
  void ForEachNamedIndex(Apply apply);
  // Three bytes of this index's name, three of "text", the counter as
  // three digits: "textex000" for a meta index named "text". False once
  // the counter has reached the limit.
  bool NextGeneratedName(IndexName& name);
  CIndex* MakeGeneratedTextIndex();

  std::map<unicode::ustring, IndexName> fields_;
  IndexName textIndexName_{};
  bool normsAreTotals_ = false;
  std::vector<float> norms_;
  CTableLookup languages_;
  CTableLookup fieldSets_;
  std::uint32_t fieldSetsOffset_ = 0;
  std::uint32_t languagesOffset_ = 0;
  std::uint32_t recordEnd_ = 0;  // file position after the record
  std::uint32_t nameCounter_ = 0;
  std::unique_ptr<CIndex> generatedTextIndex_;
};

}  // namespace SearchUtil
