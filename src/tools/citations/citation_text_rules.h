#pragma once

// The rules a field of the citation data passes through before it enters a
// citation: name lists are reversed, cut with "et al." and joined; titles
// are capitalised; page ranges are shortened. Pure functions over engine
// text, safe to call from any thread (each thread keeps its own compiled
// patterns).

#include "core/unicode/ustring.h"

namespace CitationFormats {

// Names separated by ";", each "surname, given names, suffix" with the given
// names and suffix optional. Forms (any letter case): "dontformat" (or
// empty) returns the names unchanged, "dontreverse", "justlast",
// "reverseall", "reversefirst"; any other form writes no names. Options are
// ten texts joined by "//" (given-name form, given-name separator, list
// separator, pair separator, final separator, conjunction, suffix separator,
// et-al threshold, et-al count, et-al text); any other number of pieces
// leaves the defaults "fullnames", ",", ",", ",", ",", "and", ",", "3", "1",
// "et al." in force.
unicode::ustring FormatNameList(const unicode::ustring& names, const unicode::ustring& form,
                                const unicode::ustring& options);

// Given names as initials ("John Ronald" to "J. R.") when the form is exactly
// "periodspace"; any other form returns them unchanged.
unicode::ustring FormatGivenNames(const unicode::ustring& givenNames, const unicode::ustring& form);

// Forms (exact spelling): "firstword" (CapitaliseFirst), "aftercolon"
// (CapitaliseAfterColons), "capsig" (title case in the default locale);
// any other form returns the text unchanged.
unicode::ustring FormatTitle(const unicode::ustring& text, const unicode::ustring& form);

// Form "diffdigitsmin2" (exact spelling) shortens the range
// (AbbreviatePageRange); any other form returns the text unchanged.
unicode::ustring FormatPages(const unicode::ustring& text, const unicode::ustring& form);

// The first unit upper-cased by its simple case mapping.
unicode::ustring CapitaliseFirst(const unicode::ustring& text);
// The first unit after every ":" and the blanks behind it upper-cased by its
// simple case mapping; the text's own first unit is left alone.
unicode::ustring CapitaliseAfterColons(const unicode::ustring& text);
// "321-328" to "321-28": the second number keeps the units that differ from
// the first, and at least two. Numbers of different lengths stay whole;
// pieces after a second "-" are dropped; a text without "-" is unchanged.
unicode::ustring AbbreviatePageRange(const unicode::ustring& text);

}  // namespace CitationFormats
