/*
 * Maps stemmer type numbers and language tags to stemmers through one constant table, and applies
 * a stemmer to 16-bit text. A language tag goes through StemmerTypeForLanguage to a type number, 0
 * standing for no stemmer, and CreateStemmer turns the number into an object or a null pointer.
 * StemText accepts that null pointer and then leaves the text alone, so the three calls can follow
 * one another without checks in between.
 */
#include "searchindex/stemmer/stemmer_types.h"

#include <array>
#include <string_view>

#include "searchindex/stemmer/basic_polish_stemmer.h"
#include "searchindex/stemmer/frakes_stemmer.h"
#include "searchindex/stemmer/porter_stemmer.h"
#include "searchindex/stemmer/savoy_stemmer.h"
#include "searchindex/stemmer/snowball_stemmer.h"
#include "searchindex/stemmer/stemmer.h"

namespace Stemmer {
namespace detail {
namespace {

// StemmerTypeForLanguage searches in this order. Types 1 to 4 are stemmers
// of this library; the others run a libstemmer algorithm.
constexpr std::array<StemmerTypeRow, 16> kRows = {{
    {5, "danish-snowball", u"da", true, "danish"},
    {8, "german-snowball", u"de", true, "german"},
    {1, "porter", u"en", true, nullptr},
    {15, "english-snowball", u"en", false, "english"},
    {16, "porter-snowball", u"en", false, "porter"},
    {2, "frakes", u"en", false, nullptr},
    {13, "spanish-snowball", u"es", true, "spanish"},
    {7, "french-snowball", u"fr", true, "french"},
    {3, "savoy", u"fr", false, nullptr},
    {9, "italian-snowball", u"it", true, "italian"},
    {6, "dutch-snowball", u"nl", true, "dutch"},
    {10, "norwegian-snowball", u"no", true, "norwegian"},
    {4, "basic-polish", u"pl", true, nullptr},
    {11, "portuguese-snowball", u"pt", true, "portuguese"},
    {12, "russian-snowball", u"ru", true, "russian"},
    {14, "swedish-snowball", u"sv", true, "swedish"},
}};

// Rows that are not defaults are passed over, so "en" gives 1 although 15, 16 and 2 carry the same
// tag. The match is exact, case included: "EN" gives 0.
int32_t DefaultTypeFor(std::u16string_view tag) {
  for (const StemmerTypeRow& row : kRows)
    if (row.isDefault && tag == row.language) return row.type;
  return 0;
}

}  // namespace

std::span<const StemmerTypeRow> StemmerTypeRows() { return kRows; }

const StemmerTypeRow* FindStemmerType(int32_t type) {
  for (const StemmerTypeRow& row : kRows)
    if (row.type == type) return &row;
  return nullptr;
}

}  // namespace detail

int32_t StemmerTypeForLanguage(const char16_t* languageTag) {
  if (languageTag == nullptr) return 0;
  const std::u16string_view tag(languageTag);
  // The whole tag goes first, then the part before its first hyphen: "pt-BR" has no row, is cut to
  // "pt" and gives 11.
  if (const int32_t type = detail::DefaultTypeFor(tag)) return type;
  const size_t hyphen = tag.find(u'-');
  if (hyphen == std::u16string_view::npos) return 0;
  return detail::DefaultTypeFor(tag.substr(0, hyphen));
}

std::unique_ptr<CStemmer> CreateStemmer(int32_t type) {
  switch (type) {
    case 1: return std::make_unique<CPorterStemmer>();
    case 2: return std::make_unique<CFrakesStemmer>();
    case 3: return std::make_unique<CSavoyStemmer>();
    case 4: return std::make_unique<CBasicPolishStemmer>();
    default: break;
  }
  // A row without an algorithm name ends in null here, so a new type that is not Snowball needs
  // its own case above.
  const detail::StemmerTypeRow* row = detail::FindStemmerType(type);
  if (row == nullptr || row->snowballAlgorithm == nullptr) return nullptr;
  return std::make_unique<CSnowballStemmer>(type);
}

void StemText(CStemmer* stemmer, std::u16string& text) {
  if (stemmer == nullptr || text.empty()) return;
  // Every UTF-16 unit becomes one 32-bit element, so a surrogate pair reaches the stemmer as two
  // elements.
  std::u32string wide(text.begin(), text.end());
  stemmer->Stem(wide);
  // Each unit is cut back to 16 bits; the stem may be longer than the word.
  text.assign(wide.size(), u'\0');
  for (size_t i = 0; i < wide.size(); ++i) text[i] = static_cast<char16_t>(wide[i]);
}

}  // namespace Stemmer
