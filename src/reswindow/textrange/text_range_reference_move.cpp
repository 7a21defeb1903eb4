// A window range's moves by reference units: the window steps from book to
// book, chapter to chapter and verse to verse. Only reference units and the
// operations by count, to the last and to the first are taken; the library
// range finds the places.
#include <cstdint>

#include "core/interfaces/resource_text_range.h"
#include "core/log/log.h"
#include "resource/names/text_units.h"
#include "reswindow/textrange/kardo_resource_text_range.h"

namespace {

constexpr const char* kFacility = "TextRange";

}  // namespace

HRESULT CKardoResourceTextRange::Move(bool start, const char16_t* unit, std::int32_t operation, std::int32_t count,
                                      std::int32_t* moved) {
  std::int32_t crossed = 0;
  if (moved != nullptr) *moved = 0;
  ResUtil::TextUnit parsed;
  if (unit == nullptr || !ResUtil::ParseIndexType(unit, parsed) || parsed.kind != ResUtil::kUnitReference)
    return E_INVALIDARG;
  if (operation != kTextRangeMoveByCount && operation != kTextRangeMoveToLast && operation != kTextRangeMoveToFirst)
    return E_INVALIDARG;

  const Endpoint before = start ? range_.GetStart() : range_.GetEnd();
  const Endpoint otherBefore = start ? range_.GetEnd() : range_.GetStart();
  const HRESULT result =
      range_.Move(start ? kTextRangeStart : kTextRangeStart + 1, unit, operation, count, &crossed);
  if (result != S_OK) return result;

  // A first or last unit is exactly one step away; anything else is a place
  // the steps did not find, and the range stays where it was.
  if (operation != kTextRangeMoveByCount && crossed != 1) {
    if (LogLevelEnabled(kLogWarning)) {
      LogMessage(kLogWarning, kFacility, "Move to the %s unit crossed %d units; not moved",
                 operation == kTextRangeMoveToFirst ? "first" : "last", static_cast<int>(crossed));
    }
    if (start) {
      range_.SetStartEndpoint(before);
      range_.SetEndEndpoint(otherBefore);
    } else {
      range_.SetEndEndpoint(before);
      range_.SetStartEndpoint(otherBefore);
    }
    crossed = 0;
  }
  if (moved != nullptr) *moved = crossed;
  return S_OK;
}
