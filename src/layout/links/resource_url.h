// "qelres://" URLs of files inside a resource, the form in which picture
// references carry their file and which the "qelres:" protocol serves.
#pragma once

#include <cstdint>

#include "core/unicode/ustring.h"

namespace HvrUtil {

// The units to escape beside the control and non-ASCII units.
struct UrlEscapeSet {
  // Bit 0: units below 32 stay; bit 1: units above 126 stay.
  static constexpr std::uint32_t kKeepControls = 0x1;
  static constexpr std::uint32_t kKeepNonAscii = 0x2;

  unicode::ustring characters;
  std::uint32_t flags = 0;
};

// Replaces every unit to escape by the "%XX" bytes of its UTF-8 form
// (upper-case hex; a surrogate unit on its own); escapes are never escaped
// again.
void UrlEscapeInPlace(unicode::ustring& text, const UrlEscapeSet& set);

// "qelres://" + identifier + "/" + file name, both escaped so that neither
// can add a path step, a query or a fragment when the URL is decoded ("/",
// "\", "%", "?", "#" and control units are escaped; other non-ASCII units
// stay). An empty identifier gives an empty URL.
unicode::ustring MakeResourceUrl(const unicode::ustring& resourceId, const unicode::ustring& fileName);

}  // namespace HvrUtil
