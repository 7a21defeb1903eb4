// A verse's words as windows show them: without what may stand before them
// (spaces, the verse's number where the resource shows one, the KJV's
// paragraph sign).
#pragma once

#include <string>

namespace reswindow_testing {

// " ¶ For God", "16 For God", "16\u00a0For God" as "For God"; other text
// as it is.
inline std::string WithoutVerseNumber(const std::string& text) {
  std::size_t i = 0;
  for (;;) {
    if (i < text.size() && (text[i] == ' ' || (text[i] >= '0' && text[i] <= '9'))) {
      ++i;
    } else if (text.compare(i, 2, "\xC2\xA0") == 0 || text.compare(i, 2, "\xC2\xB6") == 0) {
      i += 2;  // a no-break space, a paragraph sign
    } else {
      return text.substr(i);
    }
  }
}

}  // namespace reswindow_testing
