#include <cstdint>
#include <string_view>

#include <unicode/uchar.h>
#include <unicode/utf16.h>

#include "core/icu/case_change.h"
#include "tools/citations/citation_text_rules.h"

namespace CitationFormats {

namespace {

using unicode::ustring;

// One unit by ICU's simple mapping; a surrogate half, or a unit whose upper
// case lies outside the 16-bit plane, stays as it is.
void UpperCaseUnitAt(ustring& text, ustring::size_type pos) {
  if (pos >= text.size()) return;
  char16_t& unit = text.data()[pos];
  if (U16_IS_SURROGATE(unit)) return;
  const UChar32 upper = u_toupper(static_cast<UChar32>(unit));
  if (upper <= 0xFFFF) unit = static_cast<char16_t>(upper);
}

}  // namespace

ustring CapitaliseFirst(const ustring& text) {
  ustring out(text);
  UpperCaseUnitAt(out, 0);
  return out;
}

ustring CapitaliseAfterColons(const ustring& text) {
  ustring out(text);
  const std::u16string_view units = text.view();
  for (size_t colon = units.find(u':'); colon != std::u16string_view::npos; colon = units.find(u':', colon + 1)) {
    size_t start = colon + 1;
    while (start < units.size() && units[start] == u' ') ++start;
    UpperCaseUnitAt(out, static_cast<ustring::size_type>(start));
  }
  return out;
}

ustring FormatTitle(const ustring& text, const ustring& form) {
  const std::u16string_view name = form.view();
  if (name == u"firstword") return CapitaliseFirst(text);
  if (name == u"aftercolon") return CapitaliseAfterColons(text);
  // The default locale's rules: English keeps its minor words lower case.
  if (name == u"capsig") return ToTitleCase(text, u"");
  return text;
}

ustring AbbreviatePageRange(const ustring& text) {
  const std::u16string_view units = text.view();
  const size_t dash = units.find(u'-');
  if (dash == std::u16string_view::npos) return text;
  const std::u16string_view first = units.substr(0, dash);
  std::u16string_view second = units.substr(dash + 1);
  second = second.substr(0, second.find(u'-'));
  if (first.size() != second.size()) return text;
  // Signed: for one-unit numbers and an empty range k falls below 0.
  const auto length = static_cast<int64_t>(first.size());
  int64_t k = 0;
  while (k < length && first[static_cast<size_t>(k)] == second[static_cast<size_t>(k)]) ++k;
  if (length - k <= 1) k = length - 2;
  const int64_t kept = length - k;
  ustring out;
  out.append(first);
  out.push_back(u'-');
  out.append(kept >= length ? second : second.substr(static_cast<size_t>(length - kept)));
  return out;
}

ustring FormatPages(const ustring& text, const ustring& form) {
  if (form.view() == u"diffdigitsmin2") return AbbreviatePageRange(text);
  return text;
}

}  // namespace CitationFormats
