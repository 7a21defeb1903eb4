// The clean-up every rendered text gets before it is shown or compared.
#pragma once

#include "core/unicode/ustring.h"

// In place: removes plane-14 language-tag characters (U+E0000..U+E007F),
// composes to NFC, then removes U+200B ZERO WIDTH SPACE. Empty stays empty.
void CleanRenderedText(unicode::ustring& text);
