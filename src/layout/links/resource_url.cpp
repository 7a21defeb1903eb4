/*
 * Builds resource URLs from an identifier and a file name, escaping each part by itself before
 * joining them with a slash. The escaper tests one UTF-16 unit at a time against a set of
 * characters and two keep flags, and writes a unit that fails as the percent bytes of its UTF-8
 * form. Joining must come last, or the URL's own slashes would be escaped too.
 */
#include "layout/links/resource_url.h"

#include <string_view>
#include <utility>

namespace HvrUtil {
namespace {

// The keep flags lift just the range tests; a unit listed in the set is escaped whatever the flags
// say.
bool NeedsEscape(char16_t unit, const UrlEscapeSet& set) {
  if (unit < 32 && (set.flags & UrlEscapeSet::kKeepControls) == 0) return true;
  if (unit > 126 && (set.flags & UrlEscapeSet::kKeepNonAscii) == 0) return true;
  return set.characters.view().find(unit) != std::u16string_view::npos;
}

void AppendEscapedByte(unicode::ustring& out, unsigned byte) {
  static constexpr char16_t kHex[] = u"0123456789ABCDEF";
  out.push_back(u'%');
  out.push_back(kHex[(byte >> 4) & 0xF]);
  out.push_back(kHex[byte & 0xF]);
}

// U+00E9 takes the two-byte branch and becomes %C3%A9.
void AppendEscaped(unicode::ustring& out, char16_t unit) {
  if (unit < 0x80) {
    AppendEscapedByte(out, unit);
  } else if (unit < 0x800) {
    AppendEscapedByte(out, 0xC0u | (unit >> 6));
    AppendEscapedByte(out, 0x80u | (unit & 0x3Fu));
  } else {
    AppendEscapedByte(out, 0xE0u | ((unit >> 12) & 0xFu));
    AppendEscapedByte(out, 0x80u | ((unit >> 6) & 0x3Fu));
    AppendEscapedByte(out, 0x80u | (unit & 0x3Fu));
  }
}

// Made on first use; "%", "?" and "#" too, so that a name such as
// "100%.bmp" or "a%2F..%2Fb" stays one file name once the URL is decoded.
const UrlEscapeSet& ResourceUrlEscapes() {
  static const UrlEscapeSet set{unicode::ustring(u"/\\%?#"), UrlEscapeSet::kKeepNonAscii};
  return set;
}

}  // namespace

void UrlEscapeInPlace(unicode::ustring& text, const UrlEscapeSet& set) {
  const std::u16string_view units = text.view();
  std::size_t first = 0;
  while (first < units.size() && !NeedsEscape(units[first], set)) ++first;
  if (first == units.size()) return;
  // The result grows in a separate string because the view still points into the text, which is
  // replaced after the last unit is read.
  unicode::ustring escaped(text.c_str(), static_cast<unicode::ustring::size_type>(first));
  for (std::size_t i = first; i < units.size(); ++i) {
    if (NeedsEscape(units[i], set)) {
      AppendEscaped(escaped, units[i]);
    } else {
      escaped.push_back(units[i]);
    }
  }
  text = std::move(escaped);
}

unicode::ustring MakeResourceUrl(const unicode::ustring& resourceId, const unicode::ustring& fileName) {
  if (resourceId.empty()) return {};
  unicode::ustring id(resourceId);
  unicode::ustring name(fileName);
  // The name a/b#1.bmp becomes a%2Fb%231.bmp.
  UrlEscapeInPlace(id, ResourceUrlEscapes());
  UrlEscapeInPlace(name, ResourceUrlEscapes());
  unicode::ustring url(u"qelres://");
  url.append(id);
  url.push_back(u'/');
  url.append(name);
  return url;
}

}  // namespace HvrUtil
