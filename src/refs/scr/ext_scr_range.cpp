/*
 * Holds a first reference and a possible last one, with range_ recording whether a last one was
 * set. Parse and Extend clear the flag and set it again only after filling second_; AssignFirst
 * just clears it and leaves second_ as it was.
 */
#include "refs/scr/ext_scr_range.h"

#include "core/port/cstring.h"

namespace refs {

CExtScrRange::CExtScrRange(const char16_t* text) { Parse(static_cast<const std::string&>(CString(text))); }

int32_t CExtScrRange::Parse(std::string_view text) {
  range_ = false;
  std::size_t dash = std::string_view::npos;
  const int32_t result = first_.Parse(text, &dash);
  if (result != 0 || dash == std::string_view::npos) return result;
  // The first's scheme text goes before the tail, so for "BIBLE.43.3.16-18" the second is read
  // from "BIBLE.18" and holds the single value 18.
  const std::string secondText = first_.GetSchemeText() + "." + std::string(text.substr(dash + 1));
  if (second_.Parse(secondText) == 0) range_ = true;
  return result;
}

void CExtScrRange::AssignFirst(const CExtScr& first) {
  first_ = first;
  range_ = false;
}

bool CExtScrRange::IsValid() const {
  if (range_) return true;
  const auto identified = [](const CExtScr& scr) { return scr.GetScheme() != nullptr || scr.IsBible(); };
  return first_.GetValueCount() == second_.GetValueCount() && identified(first_) && identified(second_);
}

std::string CExtScrRange::ToString() const {
  std::string text = first_.ToString();
  if (IsValid() && first_.Compare(second_) != 0) text.append("-").append(second_.FieldsToString());
  return text;
}

// The comparison is with the first reference, not the present second, so a range can shrink: from
// 43.3.16, extending to 43.3.18 and then to 43.3.17 leaves 43.3.17 as the end.
void CExtScrRange::Extend(const CExtScr& reference) {
  range_ = false;
  if (reference.GetSchemeText() == first_.GetSchemeText() && reference.Compare(first_) > 0) {
    second_ = reference;
    range_ = true;
  }
}

}  // namespace refs
