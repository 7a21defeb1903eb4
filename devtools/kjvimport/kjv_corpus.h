// The KJV as the index builder's corpus: one article per chapter (its
// heading, then its verses), one unit per verse, the words of the verses as
// FindWords gives them, a "bible" reference over each verse, a "strongs+h"
// or "strongs+g" reference over each tagged span and its number as a word of
// the field "lemma" there ("H0430"), the field "bible" over each verse's
// text, and the verses' fields ("jesus", "title").
#pragma once

#include "ixbuild/corpus.h"
#include "kjvimport/kjv_text.h"

namespace vestamar::kjvimport {

// Data type names of the index.
inline constexpr const char16_t* kBibleDataType = u"bible";
inline constexpr const char16_t* kHebrewStrongsDataType = u"strongs+h";
inline constexpr const char16_t* kGreekStrongsDataType = u"strongs+g";

// The chapter's heading and the verses of one article are joined by this
// unit, so no word runs from one verse into the next.
inline constexpr char16_t kVerseSeparator = u'\n';

// The lemma word of a Strong's number: "H0430", "G0025" (at least 4 digits).
std::u16string LemmaWord(char testament, std::uint32_t number);

// With `verseLabels` each verse opens with its number (`VerseLabel`), as
// the title writes it; the number is in the unit's span and holds no word.
ixbuild::Corpus MakeCorpus(const BibleText& text, bool verseLabels = false);

}  // namespace vestamar::kjvimport
