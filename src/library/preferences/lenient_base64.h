// The forgiving base64 reader of preference values: hand-edited files keep
// working when a value was wrapped, cut short or followed by stray text.
#pragma once

#include <string>
#include <string_view>

namespace Preferences {

// Decodes RFC 4648 base64. Blanks, tabs, line feeds and carriage returns are
// skipped; "=" counts as six zero bits; any other character outside the
// alphabet ends the text. An incomplete last group is completed with "=",
// so one or two leftover characters give one byte and three give two.
std::string DecodeBase64Lenient(std::u16string_view text);

}  // namespace Preferences
