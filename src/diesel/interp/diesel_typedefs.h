#pragma once

#include "core/unicode/ustring.h"

namespace Diesel {

// The text types every interpreter class shares. The language has one
// string form, 16-bit engine text.
class DieselTypedefs {
 public:
  using string_type = unicode::ustring;
  using char_type = char16_t;
  using size_type = unicode::ustring::size_type;
};

}  // namespace Diesel
