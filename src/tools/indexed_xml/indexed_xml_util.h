// Small helpers shared by the indexed XML components: handing objects out as
// an interface, parents, and text conversions.
#pragma once

#include <memory>
#include <string>

#include "core/com/check.h"
#include "core/com/method_frame.h"
#include "core/interfaces/component_links.h"
#include "core/unicode/ustring.h"
#include "tools/common/component_hand_out.h"

namespace LibraryTools::indexed_xml {

using LibraryTools::HandOut;
using LibraryTools::SetParentOf;

// A frame that clears the out value first; a null out pointer answers
// `OtherFailure` like any failure inside.
template <HRESULT OtherFailure = E_FAIL, class Out, class Body>
HRESULT Guarded(Out* out, Body&& body) noexcept {
  if (out == nullptr) return OtherFailure;
  *out = {};
  return MethodFrame<OtherFailure>(body);
}

char16_t* NewText(const unicode::ustring& text);
std::string ToUtf8(const char16_t* text);
unicode::ustring FromUtf8(const char* bytes, std::size_t length);

}  // namespace LibraryTools::indexed_xml
