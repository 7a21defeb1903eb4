// The names of one book-name map: every name a reader may type for a book, in
// the order the map file lists them (the order decides which book an
// ambiguous abbreviation finds), with the language they are written in.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/collections/array.h"

namespace refs {

struct CBibleName {
  std::string name;
  std::string normalised;  // NormaliseBookName(name), the form lookups compare
  std::uint16_t book = 0;
};

class CBibleNameArray : public CArray<CBibleName*, CBibleName*, MFCObjectType::BibleNameArray> {
 public:
  // Windows language identifier of US English, until a file says otherwise.
  static constexpr std::int16_t kEnglishLanguage = 1033;

  CBibleNameArray() = default;
  ~CBibleNameArray() override;

  std::int16_t GetLanguage() const { return language_; }
  void SetLanguage(std::int16_t language) { language_ = language; }

  void AddName(std::string_view name, std::uint16_t book);
  const CBibleName& NameAt(int32_t i) const { return *GetAt(i); }

  // Deletes the name records.
  void RemoveAllNames();
  // Takes over the other's names and language; the other is left empty.
  void TakeFrom(CBibleNameArray& other);

 private:
  std::int16_t language_ = kEnglishLanguage;
};

}  // namespace refs
