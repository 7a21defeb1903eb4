// The fields of an older title as field references read them: the title's
// flag that it has fields, and one field index per language of its book
// index (that language's phrase index of topics, key words and key
// phrases). Values are compared with the keys as their UTF-8 bytes.
//
// What only the phrase indexes' hit lists could tell, where an entry
// occurs, is not read on this platform: found entries have no places.
#pragma once

#include <cstdint>
#include <vector>

#include "search/fields/text_field_references.h"
#include "search/fields/title_fields.h"

class CTitle;

namespace indexes {
class CBkIndex;
class CPhraseIndex;
}  // namespace indexes

namespace KardoRes {

class CTitleFieldIndexes : public ITitleFields {
 public:
  // The title's flag bit 1: the title marks its text with fields.
  static constexpr std::uint32_t kTitleHasFields = 0x0002;

  // The title is borrowed and outlives this object; `languages` gives the
  // tag of a language id, as the field references write it into terms.
  explicit CTitleFieldIndexes(CTitle& title, FieldLanguageList languages = InstalledFieldLanguages());
  // A book index alone, as a title with fields and no field names has it.
  explicit CTitleFieldIndexes(indexes::CBkIndex& book, FieldLanguageList languages = InstalledFieldLanguages());

  // The book index; null for a title without one.
  indexes::CBkIndex* Book() const { return book_; }

  bool HasFields() const override;
  // One count per field name of the title, each 0: the counts are kept in
  // the hit lists, which are not read here.
  std::vector<std::uint32_t> FieldEntryCounts() const override;
  bool HasFieldIndex(std::uint16_t languageId) const override;
  // Exact (3) through the index's key search, prefix (13) over the block of
  // the value's first letter in the index's letter map. A damaged index
  // finds nothing.
  void LookUp(const FieldQueryTerm& term, std::uint32_t matchType, std::vector<FoundFieldTerm>& found) override;
  // The key of header `fieldId` of the first field index; empty when there
  // is none or it cannot be read.
  unicode::ustring FieldKeyText(std::uint32_t fieldId) const override;
  // Nothing: the articles' own fields come from the hit lists too.
  unicode::ustring ArticleFieldText(std::uint32_t article) const override;

 private:
  // The field index of the language the tag names, else null.
  indexes::CPhraseIndex* IndexForTag(const unicode::ustring& tag) const;
  indexes::CPhraseIndex* IndexFor(std::uint16_t languageId) const;

  CTitle* title_ = nullptr;
  indexes::CBkIndex* book_ = nullptr;
  FieldLanguageList languages_;
};

}  // namespace KardoRes
