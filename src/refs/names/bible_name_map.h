// A book-name map: the names of the Bible books in one naming style. For each
// book three display forms (0 long, 1 medium, 2 short) and the list of names a
// reader may type. Maps are read from ".BNM" chunk files of form "BNAM".
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/collections/object.h"
#include "refs/names/bible_name_array.h"

namespace input {
class File;
}

namespace refs {

inline constexpr int kBookNameForms = 3;

class CBibleNameMap : public CObject {
 public:
  CBibleNameMap() = default;

  MFCObjectType GetObjectType() const override { return MFCObjectType::BibleNameMap; }

  const std::string& GetName() const { return name_; }
  const CBibleNameArray& GetNames() const { return names_; }
  std::int16_t GetLanguage() const { return names_.GetLanguage(); }

  // The name of that display form of the book; null when the book has no
  // entry or the form is not 0, 1 or 2.
  const std::string* GetBookName(int book, int form) const;
  // The indexes into the names list of the book's three forms; false when the
  // book has no entry.
  bool FindBookForms(int book, std::array<std::uint16_t, kBookNameForms>& forms) const;

  // The book that the text names, or 0: over the whole list in its order,
  // first a name equal to the text, then a name the text abbreviates, then a
  // name the text begins with (ASCII case ignored; "1 John" reads as "1John").
  int FindBook(std::string_view text) const;
  // The first of those steps alone.
  int FindBookExact(std::string_view text) const;

  // Reads one ".BNM" file. True when its "data" chunk was found and read;
  // false, with the map unchanged, when the file has none. Throws the file and
  // chunk-file errors, and MapFormatError for contents that break the format's
  // rules; the map is then unchanged.
  bool Load(const std::filesystem::path& path);
  bool Load(input::File& file);

 private:
  struct BookEntry {
    std::uint16_t book = 0;
    std::array<std::uint16_t, kBookNameForms> forms{};
  };

  std::string name_;
  CBibleNameArray names_;
  std::vector<BookEntry> entries_;  // ascending book numbers
};

}  // namespace refs
