#pragma once

// Whole-text replacement for the string macros.

#include <cstdint>

#include "core/unicode/ustring.h"

namespace Diesel {

// Replaces the first occurrence of old, searched from the start of the
// current text, by replacement, again and again until old no longer
// occurs, so text made by one replacement can take part in the next
// ("aab", ab -> b gives "b"). An empty old changes nothing; a replacement
// that holds old would never end, so then every occurrence of the
// original text is replaced in one left-to-right pass instead.
//
// Rewriting may in rare cases go on for ever without the replacement
// holding old ("aab", ab -> bbaa). It is given up, answering false with the
// text unchanged, once more than workLimit units beyond the text's length
// times (1 + old's length + replacement's length) have been scanned.
bool ReplaceAllOccurrences(unicode::ustring& text, const unicode::ustring& old,
                           const unicode::ustring& replacement, uint64_t workLimit);

// For each k below the shorter length, in order, every unit from[k] of the
// current text becomes to[k].
void TranslateUnits(unicode::ustring& text, const unicode::ustring& from, const unicode::ustring& to);

}  // namespace Diesel
