#include "morph/core/secondary_segments.h"

#include <algorithm>

#include "morph/core/parsed_morph.h"

namespace MorphUtil {

bool ReadSegmentSyntax(std::u16string_view text, std::u16string_view letters,
                       std::span<MorphElementList> segments) {
  bool open = false;
  MorphElementList* selected = nullptr;
  size_t pos = 0;
  while (pos < text.size()) {
    const char16_t c = text[pos];
    const size_t segment = letters.find(c);
    if (segment != std::u16string_view::npos && segment < segments.size()) {
      selected = &segments[segment];
      ++pos;
    } else if (c == u'*') {
      if (selected) selected->restIsWildcard = 1;
      else open = true;
      ++pos;
    } else {
      MorphElement element;
      pos += CParsedMorph::ParseElement(text, pos, element);
      if (selected && element.count > 0) selected->elements.push_back(element);
    }
  }
  return open;
}

void SplitOffSecondary(std::u16string& code, std::u16string_view starts, MorphText& split) {
  const size_t cut = code.find_first_of(starts);
  if (cut == std::u16string::npos) return;
  split = MakeText(std::u16string_view(code).substr(cut));
  code.resize(cut);
}

bool ReadPlusSegments(std::u16string_view text, std::u16string_view letters,
                      std::span<MorphElementList> segments, std::span<const size_t> lengths) {
  if (text.empty() || text.front() != u'+') return false;
  if (ReadSegmentSyntax(text.substr(1), letters, segments)) {
    CompleteSegments(segments, lengths, u'?', true);
  }
  return true;
}

void CompleteSegments(std::span<MorphElementList> segments, std::span<const size_t> lengths,
                      char16_t letter, bool evenIfOpen) {
  const size_t n = std::min(segments.size(), lengths.size());
  for (size_t i = 0; i < n; ++i) {
    if (segments[i].restIsWildcard && !evenIfOpen) continue;
    segments[i].PadTo(lengths[i], letter);
  }
}

void AppendSegmentsText(std::u16string& text, std::u16string_view letters,
                        std::span<const MorphElementList> segments) {
  const size_t n = std::min(segments.size(), letters.size());
  for (size_t i = 0; i < n; ++i) {
    if (segments[i].empty()) continue;
    text += letters[i];
    text += segments[i].ToText();
  }
}

void CompareSegments(std::span<const MorphElementList> left,
                     std::span<const MorphElementList> right, MorphCompareOutcome& outcome) {
  const size_t n = std::min(left.size(), right.size());
  for (size_t i = 0; i < n && !outcome.Decided(); ++i) CompareCodes(left[i], right[i], outcome);
}

}  // namespace MorphUtil
