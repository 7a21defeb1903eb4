// Secondary parts of a code: named segments, each an element list, written
// after the main code as "+", then a segment letter and its elements, and so
// on ("+S3ms" or "+P?S*").
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "morph/core/morph_element.h"

namespace MorphUtil {

// Reads the segment syntax (the text after the "+"); `letters` names the
// segments in order. Answers whether a "*" before any segment letter marked
// the whole secondary as open.
bool ReadSegmentSyntax(std::u16string_view text, std::u16string_view letters,
                       std::span<MorphElementList> segments);

// Appends single `letter` elements so that segment i holds lengths[i]
// elements; a segment with its rest flag set is skipped unless `evenIfOpen`.
void CompleteSegments(std::span<MorphElementList> segments, std::span<const size_t> lengths,
                      char16_t letter, bool evenIfOpen);

// Appends each non-empty segment as its letter and its normalised text.
void AppendSegmentsText(std::u16string& text, std::u16string_view letters,
                        std::span<const MorphElementList> segments);

// Compares the segments in order while the outcome is still undecided.
void CompareSegments(std::span<const MorphElementList> left,
                     std::span<const MorphElementList> right, MorphCompareOutcome& outcome);

}  // namespace MorphUtil
