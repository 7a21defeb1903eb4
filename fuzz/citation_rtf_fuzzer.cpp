// Bytes as a resource's citation HTML through Copy Citation's conversions to
// RTF and plain text: a crash, RTF whose groups do not balance, a raw
// control character in the RTF, or plain text that is not UTF-8 is a
// finding.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/unicode/utf8.h"
#include "entry_points.h"
#include "searchui/library/my_library.h"

extern "C" int VESTAMAR_FUZZ_ENTRY_POINT(citation_rtf)(const std::uint8_t* data, std::size_t size) {
  const std::string html = "<div>" + std::string(reinterpret_cast<const char*>(data), size) + "</div>";
  const std::string rtf = searchui::CitationRtf(html);
  int depth = 0;
  for (std::size_t i = 0; i < rtf.size(); ++i) {
    const char c = rtf[i];
    if (c == '\\') {
      // An escaped brace or backslash is text.
      if (i + 1 < rtf.size() && (rtf[i + 1] == '{' || rtf[i + 1] == '}' || rtf[i + 1] == '\\')) ++i;
      continue;
    }
    if (c == '{') ++depth;
    if (c == '}' && --depth < 0) __builtin_trap();
    // Only the line ends written after paragraph marks; no other byte
    // outside printable ASCII.
    const auto byte = static_cast<unsigned char>(c);
    if ((byte < 0x20 && c != '\n') || byte > 0x7F) __builtin_trap();
  }
  if (depth != 0) __builtin_trap();
  const std::string text = searchui::CitationPlainText(html);
  if (unicode::Utf8(unicode::Utf16(text)) != text) __builtin_trap();
  return 0;
}
