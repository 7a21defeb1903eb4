#include "searchindex/stemmer/snowball_stemmer.h"

#include <libstemmer.h>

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

void CSnowballStemmer::Stem(char32_t* word) {
  if (environment_ == nullptr || word == nullptr) return;
  // The units are 16-bit text widened; libstemmer reads UTF-8.
  std::u16string units;
  for (const char32_t* p = word; *p != 0; ++p) units.push_back(static_cast<char16_t>(*p));
  const std::string utf8 = UnicodeRangeToUTF8(units.data(), units.data() + units.size());
  if (utf8.size() > static_cast<size_t>(INT_MAX)) return;
  const sb_symbol* stem = sb_stemmer_stem(environment_.get(), reinterpret_cast<const sb_symbol*>(utf8.data()),
                                          static_cast<int>(utf8.size()));
  if (stem == nullptr) return;  // out of memory inside libstemmer: keep the word
  const int stemLength = sb_stemmer_length(environment_.get());
  const unicode::ustring stemmed = UTF8ToUString(reinterpret_cast<const char*>(stem), static_cast<size_t>(stemLength));
  // The caller's buffer holds only the word: a longer stem is not written.
  if (stemmed.size() > units.size()) return;
  size_t i = 0;
  for (; i < stemmed.size(); ++i) word[i] = stemmed.c_str()[i];
  word[i] = 0;
}

}  // namespace Stemmer
