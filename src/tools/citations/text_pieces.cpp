/*
 * Cuts a text at a delimiter into views of the caller's storage, which must outlive them.
 */
#include "tools/citations/text_pieces.h"

namespace CitationFormats {

std::vector<std::u16string_view> SplitKeepingEmpty(std::u16string_view text, std::u16string_view delimiter) {
  std::vector<std::u16string_view> pieces;
  size_t start = 0;
  for (;;) {
    const size_t found = text.find(delimiter, start);
    if (found == std::u16string_view::npos) break;
    pieces.push_back(text.substr(start, found - start));
    // Matches never overlap: "aaa" cut at "aa" gives "" and "a".
    start = found + delimiter.size();
  }
  pieces.push_back(text.substr(start));
  return pieces;
}

}  // namespace CitationFormats
