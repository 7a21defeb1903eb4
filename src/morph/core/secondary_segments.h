// Secondary parts of a code: named segments, each an element list, written
// after the main code as "+", then a segment letter and its elements, and so
// on ("+S3ms" or "+P?S*").
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "morph/core/morph_element.h"
#include "morph/core/morph_text.h"

namespace MorphUtil {

// Reads the segment syntax (the text after the "+"); `letters` names the
// segments in order. Answers whether a "*" before any segment letter marked
// the whole secondary as open.
bool ReadSegmentSyntax(std::u16string_view text, std::u16string_view letters,
                       std::span<MorphElementList> segments);

// Moves the part of `code` from the first unit found in `starts` on into
// `split`; leaves both alone when no such unit is there.
void SplitOffSecondary(std::u16string& code, std::u16string_view starts, MorphText& split);

// Appends single `letter` elements so that segment i holds lengths[i]
// elements; a segment with its rest flag set is skipped unless `evenIfOpen`.
void CompleteSegments(std::span<MorphElementList> segments, std::span<const size_t> lengths,
                      char16_t letter, bool evenIfOpen);

// Reads a secondary text written as "+" and the segment syntax; a "*" before
// any segment letter completes every segment to `lengths` with "?". Answers
// whether the text had that form (else nothing is read).
bool ReadPlusSegments(std::u16string_view text, std::u16string_view letters,
                      std::span<MorphElementList> segments, std::span<const size_t> lengths);

// Appends each non-empty segment as its letter and its normalised text.
void AppendSegmentsText(std::u16string& text, std::u16string_view letters,
                        std::span<const MorphElementList> segments);

// Compares the segments in order while the outcome is still undecided.
void CompareSegments(std::span<const MorphElementList> left,
                     std::span<const MorphElementList> right, MorphCompareOutcome& outcome);

// The schemes' secondary parts are structs with the segment letters in
// `kLetters` and the element lists in `segments`; a null part stands for none.

// Element `index` of one segment, when there is a part and the segment holds it.
template <class Secondary>
const MorphElement* SegmentElement(const Secondary* secondary, size_t segment, size_t index) {
  return secondary ? secondary->segments[segment].At(index) : nullptr;
}

// Appends "+" and the segments of a part to a normalised text.
template <class Secondary>
void AppendSecondaryText(std::u16string& text, const Secondary* secondary) {
  if (!secondary) return;
  text += u'+';
  AppendSegmentsText(text, Secondary::kLetters, secondary->segments);
}

// The whole-code compare of codes with secondary parts: the main elements,
// then the segments when both codes have a part.
template <class Secondary>
void CompareWithSecondaries(const MorphElementList& leftMain, const Secondary* leftSecondary,
                            const MorphElementList& rightMain, const Secondary* rightSecondary,
                            MorphCompareOutcome& outcome) {
  CompareCodes(leftMain, rightMain, outcome);
  if (leftSecondary && rightSecondary) {
    CompareSegments(leftSecondary->segments, rightSecondary->segments, outcome);
  }
  outcome.SetEqualIfMatched();
}

}  // namespace MorphUtil
