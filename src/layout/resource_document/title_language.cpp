/*
 * Turns the first language of a title's text into a tag, using a default language when the text
 * has none.
 */
#include "layout/resource_document/title_language.h"

#include <cstdint>

#include "layout/title/title.h"
#include "text/mlstring/mlstring.h"
#include "text/tags/language_runs.h"

namespace HvrUtil {

bool FirstLanguageTag(const CMLString& text, unicode::ustring& tag) {
  std::uint16_t languages[10] = {};
  const bool found = text.GetLanguages(languages, 10, true) > 0;
  tag.clear();
  // The tag is written in both cases, so false means "default used", not "no tag".
  LanguageTagText(found ? languages[0] : languageruns::kDefaultLanguage, tag, false);
  return found;
}

void GetTitleLanguageTag(CTitle* title, unicode::ustring& tag) {
  if (title == nullptr) return;
  FirstLanguageTag(title->GetTitle(), tag);
}

}  // namespace HvrUtil
