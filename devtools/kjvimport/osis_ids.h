// OSIS verse ids ("Gen.1.1", "1John.5.7") and the engine's book numbers for
// their book names, taken from a book-name map (normally "Default").
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace refs {
class CBibleNameMap;
}

namespace vestamar::kjvimport {

struct OsisVerseId {
  std::string_view book;
  int chapter = 0;
  int verse = 0;
};

// The shipped "Default" book-name map of the engine's system data.
std::filesystem::path DefaultBookNamesPath();
// Reads a ".BNM" book-name map; throws ImportError naming the file when it
// cannot be read or holds no map.
std::unique_ptr<refs::CBibleNameMap> LoadBookNames(const std::filesystem::path& path);

// Splits "Book.chapter.verse"; nothing for any other shape (a range, a list,
// a chapter alone) or a chapter or verse outside 1..9999.
std::optional<OsisVerseId> SplitOsisVerseId(std::string_view id);

// Book numbers of OSIS book names, found through a book-name map and kept.
// The OSIS names a map may lack ("Phlm") are read as a name it has.
class OsisBookNumbers {
 public:
  explicit OsisBookNumbers(const refs::CBibleNameMap& names) : names_(names) {}

  // The book number, or 0 when the map knows no such book.
  int Find(std::string_view osisBook);

 private:
  const refs::CBibleNameMap& names_;
  std::map<std::string, int, std::less<>> found_;
};

}  // namespace vestamar::kjvimport
