// Text for XML fixtures: escapes what may not stand as itself in element
// text or a double-quoted attribute.
#pragma once

#include <string>
#include <string_view>

namespace vestamar::test {

std::string xmlEscaped(std::string_view text);

}  // namespace vestamar::test
