// The data-type text of a reference: "bible.<book>.<chapter>.<verse>" or
// "bible+<map>.<book>.<chapter>.<verse>", where "-" in the map name stands
// for a space.
#include <algorithm>
#include <limits>
#include <optional>

#include "refs/maps/ref_maps.h"
#include "refs/names/book_name_text.h"
#include "refs/ref/ref.h"
#include "refs/system/bible_reference_data.h"

namespace refs {
namespace {

constexpr std::string_view kPrefix = "bible";

struct DataTypeText {
  std::string mapName;
  int book = 0;
  int chapter = 0;
  int verse = 0;
};

// A field as older writers read it: leading white space and a sign, then the
// digits up to the first other character; no digits give 0. Values beyond an
// int saturate instead of overflowing.
int leadingInteger(std::string_view field) {
  std::size_t at = 0;
  while (at < field.size() && (field[at] == ' ' || (field[at] >= '\t' && field[at] <= '\r'))) ++at;
  bool negative = false;
  if (at < field.size() && (field[at] == '+' || field[at] == '-')) negative = field[at++] == '-';
  long long value = 0;
  for (; at < field.size() && IsAsciiDigit(field[at]); ++at)
    value = std::min<long long>(value * 10 + (field[at] - '0'), std::numeric_limits<int>::max());
  return static_cast<int>(negative ? -value : value);
}

std::optional<DataTypeText> readDataTypeText(std::string_view text, std::string_view defaultMapName) {
  if (!StartsWithIgnoringAsciiCase(text, kPrefix)) return std::nullopt;
  const std::string_view rest = text.substr(kPrefix.size());
  const std::size_t fields = std::min(rest.find('.'), rest.size());
  DataTypeText result;
  if (!rest.empty() && rest.front() == '+') {
    result.mapName = std::string(rest.substr(1, fields - 1));
    std::replace(result.mapName.begin(), result.mapName.end(), '-', ' ');
  } else {
    result.mapName = std::string(defaultMapName);
  }
  int* const parts[] = {&result.book, &result.chapter, &result.verse};
  std::size_t at = fields;
  for (int* part : parts) {
    if (at >= rest.size()) break;
    const std::size_t next = std::min(rest.find('.', at + 1), rest.size());
    *part = leadingInteger(rest.substr(at + 1, next - at - 1));
    at = next;
  }
  return result;
}

// Reads the text and sets the number with `place` in the text's map;
// answers place's code, or kRefFailed with the number unchanged.
int32_t setNumberFromText(RefNumber& number, std::string_view text, std::string_view defaultMapName,
                          int32_t (CRefMap::*place)(int, int, int, RefNumber&) const) {
  const std::optional<DataTypeText> read = readDataTypeText(text, defaultMapName);
  if (!read) return kRefFailed;
  const CRefMap* map = TheRefMaps().FindMap(read->mapName);
  if (map == nullptr) return kRefFailed;
  return (map->*place)(read->book, read->chapter, read->verse, number);
}

}  // namespace

bool CRef::FormatDataTypeReference(std::string& out, std::string_view mapName) const {
  const CRefMap* map = TheRefMaps().FindMap(mapName);
  const int book = GetBook(map);
  const int chapter = GetChapter(map);
  const int verse = GetVerse(map);
  out.assign(kPrefix);
  if (!mapName.empty()) out.append("+").append(mapName);
  for (int part : {book, chapter, verse}) out.append(".").append(std::to_string(part));
  return book != kNoPart && chapter != kNoPart && verse != kNoPart;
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

}  // namespace refs
