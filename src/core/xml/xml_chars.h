// Text that XML 1.0 can hold: a document built from outside text must parse
// again whatever the text held.
#pragma once

#include "core/unicode/ustring.h"

// In place: control characters other than TAB, LF and CR, unpaired
// surrogates, U+FFFE and U+FFFF become U+FFFD. Everything else, paired
// surrogates included, stays.
void ReplaceCharactersXmlCannotHold(unicode::ustring& text);
