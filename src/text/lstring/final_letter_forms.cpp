/*
 * Switches letters between their normal and final forms in place, one unit for one, so the text
 * keeps its length. Making final forms depends on the neighbouring units; folding them back is a
 * plain table lookup.
 */
#include "text/lstring/final_letter_forms.h"

#include "core/unicode/word_units.h"

namespace {

struct FormPair {
  char16_t normal;
  char16_t final;
};

constexpr char16_t kSmallSigma = 0x03C3;
constexpr char16_t kPe = 0x05E4;

constexpr FormPair kForms[] = {{kSmallSigma, 0x03C2}, {0x05DB, 0x05DA}, {0x05DE, 0x05DD},
                               {0x05E0, 0x05DF},      {kPe, 0x05E3},    {0x05E6, 0x05E5}};

bool TakesFinalForm(const char16_t* text, int i, int count) {
  const char16_t unit = text[i];
  // Sigma depends on the following unit alone, so one standing by itself becomes final too. For
  // the last unit, i + 1 equals count.
  if (unit == kSmallSigma) return !IsWordUnitAt(text, i + 1, count);
  if (!IsHebrewWordEnd(text, i, count)) return false;
  // A pe standing alone after a separator is a number or an abbreviation.
  return unit != kPe || IsWordUnitAt(text, i - 1, count);
}

}  // namespace

void MakeFinalLetterForms(char16_t* text, int count) {
  if (text == nullptr) return;
  for (int i = 0; i < count; ++i) {
    for (const FormPair& pair : kForms) {
      if (text[i] == pair.normal) {
        if (TakesFinalForm(text, i, count)) text[i] = pair.final;
        // A unit matches at most one pair.
        break;
      }
    }
  }
}

void FoldFinalLetterForms(char16_t* text, int count) {
  if (text == nullptr) return;
  for (int i = 0; i < count; ++i) {
    for (const FormPair& pair : kForms) {
      if (text[i] == pair.final) {
        text[i] = pair.normal;
        break;
      }
    }
  }
}
