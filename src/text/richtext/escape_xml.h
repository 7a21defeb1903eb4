// Plain engine text to text that can go inside XML or HTML.
#pragma once

#include "core/unicode/ustring.h"

// In place: escapes "&", "<", ">", '"' and "'" as entities, and turns the
// plane-14 language runs into elements: with an element name E, a run naming
// a language L becomes <E xml:lang="L"> (closing the element of the language
// before) and a CANCEL TAG closes it; without a name the runs are removed.
// With useDefault not 0 and a non-empty default language, text that does not
// start with a LANGUAGE TAG is wrapped in an element of the default language;
// otherwise a run naming the default language adds no element.
//
// Language names reach the attribute with only A-Z, a-z, 0-9 and "-" kept:
// tag characters can spell any ASCII, and a quote or "<" from outside text
// must not become markup. Malformed plane-14 sequences stay as they are.
void EscapeXml(unicode::ustring& text, const char16_t* element, const char16_t* defaultLanguage, int useDefault);

// For an attribute value: escapes the same five characters and nothing else;
// plane-14 runs stay as they are.
unicode::ustring EscapeXmlAttribute(const unicode::ustring& text);
