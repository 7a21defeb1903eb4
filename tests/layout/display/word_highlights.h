// Highlight ranges over every occurrence of a word in the article a display
// window shows, as a search's hit list gives them: window index positions
// from the article's start, the header before the body.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/collections/object.h"
#include "layout/article/para.h"
#include "layout/article/para_list.h"
#include "layout/display/fedit.h"
#include "layout/runs/char_run.h"

namespace display_testing {

// ASCII letters alone count as part of a word. Digits, apostrophes and accented letters end one,
// so "God" is found in "God's" but not in "Godly".
inline bool IsWordUnit(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

inline std::vector<CFEdit::HighlightRange> WordHighlights(const CFEdit& window, const std::u16string& word,
                                                          std::int32_t color) {
  std::vector<CFEdit::HighlightRange> ranges;
  const CParaList* body = window.GetBodyList();
  if (body == nullptr) return ranges;
  // Ranges are counted from the start of the header, so its index length is added to positions
  // found in the body; a window without a header adds 0.
  const std::int32_t header = window.GetHeaderList() != nullptr ? window.GetHeaderList()->m_nIndexLength : 0;
  std::int32_t position = 0;
  for (const CPara* para : body->GetParas()) {
    std::int32_t at = position;
    for (const auto& run : para->GetRuns()) {
      // Other kinds of run are not searched but still advance `at` below. The search stays within
      // one run, whose edges count as word boundaries.
      if (run->GetObjectType() == MFCObjectType::CharRun) {
        const CLString& text = static_cast<const CCharRun&>(*run).GetText();
        std::u16string units;
        for (int i = 0; i < text.GetLength(); ++i) units.push_back(text.GetAt(i));
        for (std::size_t i = units.find(word); i != std::u16string::npos; i = units.find(word, i + 1)) {
          const std::size_t end = i + word.size();
          if ((i > 0 && IsWordUnit(units[i - 1])) || (end < units.size() && IsWordUnit(units[end]))) continue;
          // Both ends are converted and the length is their difference, since index positions need
          // not advance one for one with text units. With a header of 12, ends converted to 30 and
          // 33 give a range at 42 of length 3.
          const std::int32_t from = body->NonIndexToIndex(at + static_cast<std::int32_t>(i));
          const std::int32_t to = body->NonIndexToIndex(at + static_cast<std::int32_t>(end));
          ranges.push_back({header + from, to - from, color});
        }
      }
      at += run->GetPositionCount();
    }
    position += para->m_nLength;
  }
  return ranges;
}

}  // namespace display_testing
