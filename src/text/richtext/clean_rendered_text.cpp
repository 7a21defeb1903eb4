/*
 * Runs its clean-up steps in a fixed order over one string, skipping the tag and space steps when
 * the text holds nothing for them.
 */
#include "text/richtext/clean_rendered_text.h"

#include <algorithm>

#include "core/icu/icu_text.h"
#include "text/tags/plane14.h"

namespace {

constexpr char16_t kZeroWidthSpace = 0x200B;

}  // namespace

void CleanRenderedText(unicode::ustring& text) {
  if (text.empty()) return;
  if (text.find(kTagHigh) >= 0) text.strip_language_tags();
  text = NormalizeUString(text.c_str(), static_cast<int32_t>(text.size()), kNormalizeNFC);
  if (text.find(kZeroWidthSpace) < 0) return;
  char16_t* units = text.data();
  // std::remove only moves the kept units forward; the resize cuts off the leftover tail.
  char16_t* kept = std::remove(units, units + text.size(), kZeroWidthSpace);
  text.resize(static_cast<unicode::ustring::size_type>(kept - units));
}
