// Parameter text: a verb followed by name=value pairs, all separated by "|",
// as in "open|res=A|pos=3". Inside names and values "%", "=" and "|" are
// written "%25", "%3D" and "%7C". A component without "=" is a value with an
// empty name; by convention the first one is the verb.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/collections/name_value_map.h"
#include "core/unicode/ustring.h"

// One "|"-separated component of parameter text, split at its first "=":
// the name before it and the value after, both still escaped. A component
// without "=" is a value alone (`named` false, `name` empty).
template <class Char>
struct ParameterComponent {
  std::basic_string_view<Char> text;  // the whole component
  std::basic_string_view<Char> name;
  std::basic_string_view<Char> value;
  bool named = false;
};

// The components of text, in order; an empty text is one empty component.
std::vector<ParameterComponent<char>> SplitParameterText(std::string_view text);
std::vector<ParameterComponent<char16_t>> SplitParameterText(std::u16string_view text);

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
// The same two for UTF-8 text.
std::string EscapeParameterText(std::string_view text);
std::string UnescapeParameterText(std::string_view text);

// Replaces the occurrences of find from left to right, never searching inside
// inserted text; answers how many were replaced. An empty find replaces none.
int ReplaceAllInUString(unicode::ustring& s, const unicode::ustring& find, const unicode::ustring& replacement);
