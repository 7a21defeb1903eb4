/*
 * Hands font settings to the title it refers to, widening the language tag to 16-bit text and
 * returning the title's answers.
 */
#include "reswindow/title_font_map.h"

#include "layout/title/title.h"

namespace reswindow {

bool TitleFontMap::ResetFontMap() { return title_.ResetFontMap(); }

bool TitleFontMap::SetScriptFont(const std::string& language, const unicode::ustring& family) {
  // Language tags are ASCII.
  const std::u16string tag(language.begin(), language.end());
  return title_.SetScriptFont(tag, family.view());
}

}  // namespace reswindow
