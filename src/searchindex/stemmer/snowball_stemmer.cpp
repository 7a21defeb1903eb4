/*
 * Stems words through libstemmer, which works on UTF-8 bytes while callers hold 32-bit units. The
 * constructor looks up the algorithm for the type and keeps a stemmer handle, or null when there
 * is none. Stem converts the word to 16-bit text, then to UTF-8, and carries the result back the
 * same way; on its early returns the word is left unchanged.
 */
#include "searchindex/stemmer/snowball_stemmer.h"

#include <libstemmer.h>
#include <unicode/utf16.h>

#include <climits>
#include <string>

#include "core/unicode/ustring.h"
#include "core/unicode/utf8.h"
#include "searchindex/stemmer/stemmer_types.h"

namespace Stemmer {

void CSnowballStemmer::Deleter::operator()(sb_stemmer* stemmer) const noexcept { sb_stemmer_delete(stemmer); }

CSnowballStemmer::CSnowballStemmer(int32_t type) : CStemmer(type) {
  const detail::StemmerTypeRow* row = detail::FindStemmerType(type);
  if (row != nullptr && row->snowballAlgorithm != nullptr)
    environment_.reset(sb_stemmer_new(row->snowballAlgorithm, "UTF_8"));
}

CSnowballStemmer::~CSnowballStemmer() = default;

void CSnowballStemmer::Stem(std::u32string& word) {
  if (environment_ == nullptr || word.empty()) return;
  // libstemmer reads UTF-8; code points beyond 16 bits go as surrogate pairs
  // so that the converter sees ordinary 16-bit text.
  std::u16string units;
  units.reserve(word.size());
  for (const char32_t c : word) {
    if (c > 0xFFFF && c <= 0x10FFFF) {
      char16_t pair[2];
      int32_t length = 0;
      // The macro advances length by the units it writes, two in this range: U+1F600 becomes D83D
      // DE00.
      U16_APPEND_UNSAFE(pair, length, c);
      units.append(pair, static_cast<size_t>(length));
    } else {
      // Surrogate halves that arrive as separate units pass through unchanged and so stand side by
      // side again as a pair.
      units.push_back(static_cast<char16_t>(c));
    }
  }
  const std::string utf8 = UnicodeRangeToUTF8(units.data(), units.data() + units.size());
  if (utf8.size() > static_cast<size_t>(INT_MAX)) return;
  const sb_symbol* stem = sb_stemmer_stem(environment_.get(), reinterpret_cast<const sb_symbol*>(utf8.data()),
                                          static_cast<int>(utf8.size()));
  if (stem == nullptr) return;  // out of memory inside libstemmer: keep the word
  const int stemLength = sb_stemmer_length(environment_.get());
  // The stem lies in a buffer that libstemmer owns and reuses on its next call, so it is copied
  // out at once.
  const unicode::ustring stemmed = UTF8ToUString(reinterpret_cast<const char*>(stem), static_cast<size_t>(stemLength));
  word.assign(stemmed.c_str(), stemmed.c_str() + stemmed.size());
}

}  // namespace Stemmer
