// What field references read of an older title's fields: the field list,
// the per-language field indexes and the field keys. The title's reader
// answers it; tests give known fields.
#pragma once

#include <cstdint>
#include <vector>

#include "core/unicode/ustring.h"

namespace KardoRes {

// A query term of the field look-ups.
struct FieldQueryTerm {
  unicode::ustring text;
  unicode::ustring language;
  std::uint32_t matchType = 3;
};

// A field term found in a field index and the places it marks.
struct FoundFieldTerm {
  unicode::ustring text;
  struct Place {
    std::uint32_t article = 0;
    std::uint32_t offset = 0;
  };
  std::vector<Place> places;
};

class ITitleFields {
 public:
  virtual ~ITitleFields() = default;

  // The title's flag bit 1.
  virtual bool HasFields() const = 0;
  // One count of entries per field of the title, in field order.
  virtual std::vector<std::uint32_t> FieldEntryCounts() const = 0;
  virtual bool HasFieldIndex(std::uint16_t languageId) const = 0;
  // Appends what the field index of the term's language holds for it under
  // the match type (3 exact, 13 prefix).
  virtual void LookUp(const FieldQueryTerm& term, std::uint32_t matchType, std::vector<FoundFieldTerm>& found) = 0;
  // The key text of a field id; empty when unknown.
  virtual unicode::ustring FieldKeyText(std::uint32_t fieldId) const = 0;
  // The text of the article's own field (its heading key); empty when none.
  virtual unicode::ustring ArticleFieldText(std::uint32_t article) const = 0;
};

}  // namespace KardoRes
