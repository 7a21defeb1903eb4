/*
 * Makes one pass that alternates between skipping delimiter units and measuring a piece, so "a,,b"
 * split at ',' appends "a" and "b" after whatever out already holds.
 */
#include "core/unicode/split_string.h"

void SplitString(const unicode::ustring& text, const char* delimiter, std::vector<unicode::ustring>& out) {
  const char16_t unit = static_cast<unsigned char>(*delimiter);
  const char16_t* const units = text.c_str();
  const unicode::ustring::size_type size = text.size();
  unicode::ustring::size_type at = 0;
  while (true) {
    while (at < size && units[at] == unit) ++at;
    if (at == size) return;
    const unicode::ustring::size_type start = at;
    while (at < size && units[at] != unit) ++at;
    out.emplace_back(units + start, at - start);
  }
}
