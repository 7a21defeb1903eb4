// A reference map (a versification): numbers every verse of a Bible edition
// with a 16-bit reference number and converts between that number and book,
// chapter and verse. Maps are read from ".VMP" chunk files of form "VMAP".
//
// Book, chapter and verse are plain integers; the accessors answer kNoPart for
// a book or chapter outside the map.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "core/collections/ob_array.h"
#include "refs/maps/ref_book_info.h"
#include "refs/maps/ref_codes.h"
#include "refs/maps/ref_number_index.h"

namespace input {
class File;
}

namespace refs {

class CRefMap : public CObArray2 {
 public:
  CRefMap() = default;
  ~CRefMap() override;

  MFCObjectType GetObjectType() const override { return MFCObjectType::RefMap; }

  const std::string& GetName() const { return name_; }
  const std::filesystem::path& GetPath() const { return path_; }

  int GetFirstBook() const { return IsEmpty() ? kNoPart : firstBook_; }
  int GetLastBook() const { return IsEmpty() ? kNoPart : firstBook_ + GetSize() - 1; }
  int GetFirstChapter(int book) const;
  int GetLastChapter(int book) const;
  int GetFirstVerse(int book, int chapter) const;
  int GetLastVerse(int book, int chapter) const;
  bool IsSingleChapterBook(int book) const;

  // The book whose number range holds the number, or kNoPart.
  int FindBookOfReference(RefNumber number) const;

  // 0 with all three set, or kRefNotAssigned with chapter and verse kNoPart
  // and the book kNoPart unless a book's range holds the number.
  int32_t GetBookChapterVerse(RefNumber number, int& book, int& chapter, int& verse) const;

  // Always yields the number of a verse of the map (0 only for an empty map),
  // clamping what lies outside it; returns a RefClamp code. A book the map
  // holds without chapters (one the edition lacks) gives the first verse of
  // the next book that has chapters, else the last verse of the one before,
  // with the book code.
  int32_t GetReferenceNumber(int book, int chapter, int verse, RefNumber& number) const;
  // Clamps the same way; returns a RefPlacement code.
  int32_t PlaceReference(int book, int chapter, int verse, RefNumber& number) const;

  // Reads one ".VMP" file. True when its "data" chunk was found and read;
  // false, with the map unchanged, when the file has none. Throws the file
  // and chunk-file errors, and MapFormatError for contents that break the
  // format's rules; the map is then unchanged.
  bool Load(const std::filesystem::path& path);
  bool Load(input::File& file, const std::filesystem::path& path);

  // The book entry of a book inside the map; std::out_of_range otherwise.
  const CRefBookInfo& Book(int book) const;
  bool HasBook(int book) const { return !IsEmpty() && book >= firstBook_ && book <= GetLastBook(); }

 private:
  struct Resolved;
  // The shared clamping of GetReferenceNumber and PlaceReference.
  Resolved Resolve(int book, int chapter, int verse) const;
  void RemoveAllBooks();

  std::string name_;
  std::filesystem::path path_;
  std::int16_t firstBook_ = 0;
  RefNumberIndex index_;
};

}  // namespace refs
