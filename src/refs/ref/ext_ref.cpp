/*
 * Pairs a reference number with the map it is read in, so that validity checks, steps and display
 * reading can use the remembered map.
 */
#include "refs/ref/ext_ref.h"

#include "refs/display/reference_display.h"
#include "refs/maps/ref_maps.h"
#include "refs/names/bible_name_maps.h"
#include "refs/system/bible_reference_data.h"

namespace refs {

CExtRef::CExtRef() : map_(TheRefMaps().FindMap()) {}

void CExtRef::SetRefMap(std::string_view mapName) { map_ = TheRefMaps().FindMap(mapName); }

bool CExtRef::IsValid() const {
  int book = 0, chapter = 0, verse = 0;
  return map_ != nullptr && map_->GetBookChapterVerse(number_, book, chapter, verse) == 0;
}

int32_t CExtRef::ParseDisplayText(std::string_view text, const CRefMap* map) {
  // A leading map name can replace the given map here, and map_ takes the result even when the
  // read below fails.
  text = TakeMapPrefix(text, map);
  map_ = map;
  return CRef::ParseDisplayText(text, map, TheBibleNameMaps().FindMap());
}

CExtRef CExtRef::Plus(int count) const {
  CExtRef moved(*this);
  moved.Forward(count);
  return moved;
}

}  // namespace refs
