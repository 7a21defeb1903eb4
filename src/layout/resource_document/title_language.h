// The language tag of a title: the first language of its title text.
#pragma once

#include "core/unicode/ustring.h"

class CMLString;
class CTitle;

namespace HvrUtil {

// The tag of the text's first language (text before any language run counts
// as 1033). A text without any language (empty, or runs without
// characters) gives 1033's tag and false.
bool FirstLanguageTag(const CMLString& text, unicode::ustring& tag);

// FirstLanguageTag of the title's title text; the tag is left alone for a
// null title.
void GetTitleLanguageTag(CTitle* title, unicode::ustring& tag);

}  // namespace HvrUtil
