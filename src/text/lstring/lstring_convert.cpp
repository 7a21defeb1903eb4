// CLString conversions between its two forms, case mapping, typographic
// punctuation and final letter forms.
#include <array>
#include <utility>

#include "text/langtable/language.h"
#include "text/langtable/tables.h"
#include "text/lstring/final_letter_forms.h"
#include "text/lstring/lstring.h"
#include "text/lstring/scratch_units.h"

namespace {

// Unit 1 opens an embedded language run; the identifier follows it.
constexpr char16_t kRunStart = 0x0001;

constexpr std::uint16_t kGreekIds[] = {0x0408, 0x0808, 0x1008};
// Identifiers after a run start that make the run Greek.
constexpr std::uint16_t kGreekRunIds[] = {0x0408, 0x1008};

constexpr char16_t kModifierApostrophe = 0x02BC;

struct UnitPair {
  char16_t from;
  char16_t to;
};

// Always substituted: typographic quotation marks and apostrophes, the
// no-break form of the zero-width space, and the bullet and en dash that older
// resources wrote as private-use characters.
constexpr UnitPair kTypographic[] = {
    {0x0027, 0x2019}, {0x02BB, 0x2018}, {0x02BD, 0x201B}, {0x200B, 0xFEFF}, {0xE201, 0x2022}, {0xE204, 0x2013},
};

// A string that is one of these characters alone is a symbol (a bracket or a
// pointer drawn by itself), shown in the form fonts actually carry.
constexpr UnitPair kLoneSymbols[] = {{0x2329, 0x3008}, {0x232A, 0x3009}, {0x25BA, 0x25B6}, {0x25C4, 0x25C0}};

template <std::size_t N>
bool Contains(const std::uint16_t (&ids)[N], std::uint16_t id) {
  for (std::uint16_t candidate : ids) {
    if (candidate == id) return true;
  }
  return false;
}

template <std::size_t N>
const UnitPair* FindFrom(const UnitPair (&pairs)[N], char16_t unit) {
  for (const UnitPair& pair : pairs) {
    if (pair.from == unit) return &pair;
  }
  return nullptr;
}

void SubstituteTypographic(char16_t* text, int n, bool greek) {
  bool greekRun = false;
  for (int i = 0; i < n; ++i) {
    const char16_t unit = text[i];
    if (unit == kRunStart) {
      greekRun = i + 1 < n && Contains(kGreekRunIds, text[i + 1]);
      ++i;  // the identifier is not text
      continue;
    }
    if (unit == kModifierApostrophe) {
      // Greek writes the modifier letter as its smooth breathing mark.
      if (!greek && !greekRun) text[i] = 0x2019;
      continue;
    }
    if (const UnitPair* pair = FindFrom(kTypographic, unit)) text[i] = pair->to;
  }
}

}  // namespace

void CLString::MakeUnicode(int charset) {
  if (IsUnicode()) return;
  if (IsEmpty()) {
    tag_ = kUnicodeTag;
    return;
  }
  const int n = length_;
  lstring::detail::ScratchBlock<char16_t> wide(static_cast<std::size_t>(n));
  const auto high = static_cast<char16_t>((charset & 0xFF) << 8);
  for (int i = 0; i < n; ++i) {
    const auto byte = static_cast<std::uint8_t>(buffer_[i]);
    wide.data()[i] = byte == 0 ? char16_t{0} : static_cast<char16_t>(high | byte);
  }
  assign(wide.data(), 2 * n, kUnicodeTag);
}

void CLString::mapCase(void (*mapInPlace)(char16_t*)) {
  const bool wasBytes = !IsUnicode();
  if (IsEmpty()) {
    if (wasBytes) tag_ = 0;
    return;
  }
  MakeUnicode(tag_);
  mapInPlace(units());
  if (!wasBytes) return;
  const int n = GetLength();
  int units16 = 0;
  bool fitsBytes = true;
  for (; units16 < n && units()[units16] != 0; ++units16) {
    if (units()[units16] > 0xFF) fitsBytes = false;
  }
  if (!fitsBytes) {
    setLength(2 * units16);
    return;
  }
  // Forward in place: byte i is written after unit i has been read.
  for (int i = 0; i < units16; ++i) buffer_[i] = static_cast<char>(units()[i] & 0xFF);
  tag_ = 0;
  setLength(units16);
}

void CLString::MakeLower() { mapCase(&MakeLowerInPlace); }

void CLString::MakeUpper() { mapCase(&MakeUpperInPlace); }

bool CLString::ApplyTypography(unsigned flags) {
  MakeUnicode(tag_);
  const int n = GetLength();
  if (n > 0 && (flags & kTypographicPunctuation) != 0) {
    const bool greek = language_ != nullptr && Contains(kGreekIds, language_->GetPrimaryLanguageId());
    SubstituteTypographic(units(), n, greek);
    if ((flags & kFinalForms) != 0 && language_ != nullptr && language_->HasOutputOrdering()) {
      MakeFinalLetterForms(units(), n);
    }
  }
  if (n == 1) {
    if (const UnitPair* pair = FindFrom(kLoneSymbols, units()[0])) units()[0] = pair->to;
  }
  return true;
}

bool CLString::FoldFinalForms() {
  if (language_ == nullptr || !language_->HasInputOrdering()) return false;
  MakeUnicode(tag_);
  FoldFinalLetterForms(units(), GetLength());
  return true;
}
