/*
 * Turns a bare reference number into book, chapter, verse or display text, and display text back
 * into a number, by asking a map handed in or looked up by name. The overloads taking a name
 * resolve the map and forward to those taking a pointer, which answer kNoPart for a null map.
 */
#include "refs/ref/ref.h"

#include "refs/display/reference_display.h"
#include "refs/maps/ref_maps.h"
#include "refs/system/bible_reference_data.h"

namespace refs {
namespace {

struct Place {
  int book = kNoPart;
  int chapter = kNoPart;
  int verse = kNoPart;
};

Place placeOf(RefNumber number, const CRefMap* map) {
  Place place;
  if (map != nullptr) map->GetBookChapterVerse(number, place.book, place.chapter, place.verse);
  return place;
}

const CRefMap* mapNamed(std::string_view name) { return TheRefMaps().FindMap(name); }

}  // namespace

int CRef::GetBook(const CRefMap* map) const { return map != nullptr ? map->FindBookOfReference(number_) : kNoPart; }
int CRef::GetBook(std::string_view mapName) const { return GetBook(mapNamed(mapName)); }
int CRef::GetChapter(const CRefMap* map) const { return placeOf(number_, map).chapter; }
int CRef::GetChapter(std::string_view mapName) const { return GetChapter(mapNamed(mapName)); }
int CRef::GetVerse(const CRefMap* map) const { return placeOf(number_, map).verse; }
int CRef::GetVerse(std::string_view mapName) const { return GetVerse(mapNamed(mapName)); }

bool CRef::FormatDisplayText(std::string& out, int flags, const CRefMap* map, const CBibleNameMap* names) const {
  out.clear();
  if (map == nullptr || names == nullptr) return false;
  const Place place = placeOf(number_, map);
  return FormatReferenceDisplay(place.book, place.chapter, place.verse, out, flags, *map, *names);
}

int32_t CRef::ParseDisplayText(std::string_view text, const CRefMap* map, const CBibleNameMap* names) {
  if (names == nullptr) return kRefFailed;
  int book = kNoPart, chapter = kNoPart, verse = kNoPart;
  const CRefMap* readIn = map;
  // readIn may come back as another map than the one passed in, and the number has to be computed
  // in that one.
  const int32_t code = ParseReferenceDisplay(text, book, chapter, verse, nullptr, readIn, *names);
  // These codes return before readIn is dereferenced and before number_ is written.
  if (code == kReadNoBook || code == kReadNothing || code == kRefFailed) return code;
  const int32_t clamp = readIn->GetReferenceNumber(book, chapter, verse, number_);
  return code != kReadExact ? code : clamp;
}

// No map is consulted, so the order means something only for two references in the same map.
int CompareReferences(const CRef& a, const CRef& b) {
  if (a.GetNumber() == b.GetNumber()) return 0;
  return a.GetNumber() < b.GetNumber() ? -1 : 1;
}

}  // namespace refs
