// The Bible text as the importer reads it from a SWORD module's OSIS export:
// verses in the order of the export, each with its text and the Strong's
// numbers tagged over parts of it. Plain data, no I/O.
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace vestamar::kjvimport {

// The SWORD module's abbreviation and the Debian package that ships it.
inline constexpr const char* kKjvAbbreviation = "KJV";
inline constexpr const char* kKjvPackage = "sword-text-kjv";

// Every failure of the import: a missing module or program, an export cut
// short or holding what the importer cannot place. The message says which.
class ImportError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A Strong's number tagged over [offset, offset + length) of a verse's text
// (UTF-16 units). Hebrew numbers index "strongs+h", Greek ones "strongs+g".
struct StrongsSpan {
  char testament = 'H';  // 'H' or 'G'
  std::uint32_t number = 0;
  std::uint32_t offset = 0;
  std::uint32_t length = 0;

  bool operator==(const StrongsSpan&) const = default;
};

// A part of a verse's text in a field: "jesus" for the words of Jesus
// (<q who="Jesus">), "title" for a psalm's title (<title>).
struct FieldRange {
  const char16_t* name = nullptr;  // one of the names below
  std::uint32_t offset = 0;
  std::uint32_t length = 0;

  bool operator==(const FieldRange&) const = default;
};

inline constexpr const char16_t* kJesusField = u"jesus";
inline constexpr const char16_t* kTitleField = u"title";
// Tagged words carry their Strong's numbers as words of this field too.
inline constexpr const char16_t* kLemmaField = u"lemma";
// The whole text of every verse: Bible searches restrict their terms to it.
inline constexpr const char16_t* kBibleTextField = u"bible";

struct Verse {
  std::string osisId;  // "Gen.1.1"
  int book = 0;        // the engine's book number (1-39 Old Testament, 61-87 New)
  int chapter = 0;
  int verse = 0;
  std::u16string text;  // the verse's words without notes
  std::vector<StrongsSpan> strongs;
  std::vector<FieldRange> fields;
};

// Verses in export order, which is also canonical order: every verse comes
// after the one before it by book number, chapter and verse.
struct BibleText {
  std::string language = "en";
  std::vector<Verse> verses;
  std::size_t leftOutVerses = 0;  // verses of books the reader was told to leave out
};

}  // namespace vestamar::kjvimport
