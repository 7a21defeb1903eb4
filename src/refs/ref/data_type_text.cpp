// The data-type text of a reference: "bible.<book>.<chapter>.<verse>" or
// "bible+<map>.<book>.<chapter>.<verse>", where "-" in the map name stands
// for a space. Texts are read by DataTypeReference; SetFromText keeps the
// loose reading older writers relied on ("bible.64.3x" is chapter 3).
#include <algorithm>
#include <array>
#include <optional>

#include "refs/maps/ref_maps.h"
#include "refs/names/book_name_text.h"
#include "refs/ref/ref.h"
#include "refs/system/bible_reference_data.h"

namespace refs {
namespace {

constexpr std::string_view kPrefix = "bible";

using Place = int32_t (CRefMap::*)(int, int, int, RefNumber&) const;

// Places the reference's book, chapter and verse in its map with `place`;
// answers place's code, or kRefFailed with the number unchanged. "bibles"
// is read as its older readers did: a Bible text in the default map.
int32_t setNumberFromReference(RefNumber& number, const DataTypeReference& reference, std::string_view defaultMapName,
                               Place place) {
  if (!StartsWithIgnoringAsciiCase(reference.type, kPrefix)) return kRefFailed;
  std::string mapName(defaultMapName);
  if (reference.type.size() == kPrefix.size() && reference.qualifier) {
    mapName = *reference.qualifier;
    std::replace(mapName.begin(), mapName.end(), '-', ' ');
  }
  const CRefMap* map = TheRefMaps().FindMap(mapName);
  if (map == nullptr) return kRefFailed;
  std::array<int, 3> parts{};
  for (std::size_t i = 0; i < parts.size() && i < reference.start.size(); ++i) parts[i] = reference.start[i].number;
  return (map->*place)(parts[0], parts[1], parts[2], number);
}

int32_t setNumberFromText(RefNumber& number, std::string_view text, std::string_view defaultMapName, Place place) {
  const std::optional<DataTypeReference> reference = DataTypeReference::ParseLoosely(text);
  if (!reference) return kRefFailed;
  return setNumberFromReference(number, *reference, defaultMapName, place);
}

}  // namespace

bool CRef::FormatDataTypeReference(std::string& out, std::string_view mapName) const {
  const CRefMap* map = TheRefMaps().FindMap(mapName);
  DataTypeReference reference{std::string(kPrefix), std::nullopt, {}, {}};
  if (!mapName.empty()) reference.qualifier = std::string(mapName);
  for (const int part : {GetBook(map), GetChapter(map), GetVerse(map)}) {
    reference.start.push_back(DataTypeReferenceValue::FromNumber(part));
  }
  out = reference.Format();
  return std::none_of(reference.start.begin(), reference.start.end(),
                      [](const DataTypeReferenceValue& part) { return part.number == kNoPart; });
}

std::string CRef::GetDataTypeReference(std::string_view mapName) const {
  std::string text;
  FormatDataTypeReference(text, mapName);
  return text;
}

int32_t CRef::SetFromText(std::string_view text, std::string_view defaultMapName) {
  return setNumberFromText(number_, text, defaultMapName, &CRefMap::GetReferenceNumber);
}

int32_t CRef::PlaceFromText(std::string_view text, std::string_view defaultMapName) {
  return setNumberFromText(number_, text, defaultMapName, &CRefMap::PlaceReference);
}

int32_t CRef::SetFromReference(const DataTypeReference& reference, std::string_view defaultMapName) {
  return setNumberFromReference(number_, reference, defaultMapName, &CRefMap::GetReferenceNumber);
}

int32_t CRef::PlaceFromReference(const DataTypeReference& reference, std::string_view defaultMapName) {
  return setNumberFromReference(number_, reference, defaultMapName, &CRefMap::PlaceReference);
}

}  // namespace refs
