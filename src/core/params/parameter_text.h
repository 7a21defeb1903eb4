// Parameter text: a verb followed by name=value pairs, all separated by "|",
// as in "open|res=A|pos=3". Inside names and values "%", "=" and "|" are
// written "%25", "%3D" and "%7C". A component without "=" is a value with an
// empty name; by convention the first one is the verb.
#pragma once

#include "core/collections/name_value_map.h"
#include "core/unicode/ustring.h"

// Clears map and fills it from text. Later pairs with a name already seen
// replace its value; every text reads into some map (malformed escapes stay).
void ParseNameValuePairs(NameValueMap& map, const unicode::ustring& text);

// The text of map. A pair with an empty name (the verb) replaces everything
// written before it, so a verb stored after other pairs discards them.
unicode::ustring FormatNameValuePairs(const NameValueMap& map);

// The value stored under name (case-sensitive), or the empty string.
unicode::ustring LookupNameValue(const NameValueMap& map, const unicode::ustring& name);

// Writes "|", "%" and "=" as "%7C", "%25" and "%3D", in one pass.
void EscapeParameterText(unicode::ustring& s);
// Turns "%7C", then "%3D", then "%25" back into "|", "=" and "%".
void UnescapeParameterText(unicode::ustring& s);

// Replaces the occurrences of find from left to right, never searching inside
// inserted text; answers how many were replaced. An empty find replaces none.
int ReplaceAllInUString(unicode::ustring& s, const unicode::ustring& find, const unicode::ustring& replacement);
