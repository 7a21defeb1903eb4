// A Bible reference: a 16-bit reference number inside one reference map.
// CRef holds the number alone and is told the map on every call; CExtRef
// (ext_ref.h) also remembers its map. Without a map (a name no map carries
// when no map named "Default" is loaded) every operation reports failure:
// kNoPart parts, false, or kRefFailed, and nothing changes.
//
// Data-type text: "bible.<book>.<chapter>.<verse>", or with a map name
// "bible+<map>.<book>.<chapter>.<verse>" where "-" stands for a space.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/collections/object.h"
#include "core/datatypes/data_type_reference.h"
#include "refs/display/read_codes.h"
#include "refs/maps/ref_codes.h"

namespace refs {

class CRefMap;
class CBibleNameMap;

// The polymorphic root of the reference classes.
class CRefBase {
 public:
  virtual MFCObjectType GetObjectType() const = 0;
  virtual ~CRefBase() = default;

 protected:
  CRefBase() = default;
  CRefBase(const CRefBase&) = default;
  CRefBase& operator=(const CRefBase&) = default;
};

class CRef : public CRefBase {
 public:
  CRef() = default;
  explicit CRef(RefNumber number) : number_(number) {}

  MFCObjectType GetObjectType() const override { return MFCObjectType::Ref; }

  RefNumber GetNumber() const { return number_; }
  void SetNumber(RefNumber number) { number_ = number; }

  // Book, chapter and verse in the map, or in the map of that name from the
  // process-wide table; kNoPart when they cannot be determined.
  int GetBook(const CRefMap* map) const;
  int GetBook(std::string_view mapName) const;
  int GetChapter(const CRefMap* map) const;
  int GetChapter(std::string_view mapName) const;
  int GetVerse(const CRefMap* map) const;
  int GetVerse(std::string_view mapName) const;

  // Writes the data-type text, with the map name as given (empty: none). The
  // text is always written, with -1 for a part that cannot be determined;
  // answers true when none is -1.
  bool FormatDataTypeReference(std::string& out, std::string_view mapName = {}) const;
  std::string GetDataTypeReference(std::string_view mapName = {}) const;
  // Read a data-type text; the map is the text's own, else defaultMapName's.
  // SetFromText answers a RefClamp code, PlaceFromText a RefPlacement code;
  // a text that does not begin with "bible", or no map, answers kRefFailed
  // and leaves the number unchanged.
  int32_t SetFromText(std::string_view text, std::string_view defaultMapName = {});
  int32_t PlaceFromText(std::string_view text, std::string_view defaultMapName = {});
  // The same from a read reference: its type must begin with "bible" (any
  // case); its first three start values are book, chapter and verse (0 when
  // missing).
  int32_t SetFromReference(const DataTypeReference& reference, std::string_view defaultMapName = {});
  int32_t PlaceFromReference(const DataTypeReference& reference, std::string_view defaultMapName = {});

  // The display text in the map with the book names of `names` (see
  // FormatReferenceDisplay); an empty text and false when the number is not
  // a verse of the map or the book has no name.
  bool FormatDisplayText(std::string& out, int flags, const CRefMap* map, const CBibleNameMap* names) const;
  // Reads a display text. kReadNoBook, kReadNothing and kRefFailed leave the
  // number unchanged; otherwise the number is set in the map the text was
  // read in, and the reading's code is answered, else the clamp code.
  int32_t ParseDisplayText(std::string_view text, const CRefMap* map, const CBibleNameMap* names);

 protected:
  RefNumber number_ = 0;
};

// -1, 0 or 1 as a's number is below, equal to or above b's.
int CompareReferences(const CRef& a, const CRef& b);

// Move the reference by count verses in book, chapter and verse order,
// wrapping from the map's last verse to its first and back; a negative count
// moves the other way. Books the map has no chapters for are passed over.
// Answer the clamp code of the final number, or kRefFailed (nothing moved)
// without a map or when the number is not a verse of the map.
int32_t StepReferenceForward(CRef& ref, int count, const CRefMap* map);
int32_t StepReferenceBack(CRef& ref, int count, const CRefMap* map);

}  // namespace refs
