/*
 * Converts between escaped parameter text and a name/value map, with shared templates serving both
 * UTF-8 and UTF-16. Reading splits at the raw "|" and "=" first and unescapes each name and value
 * afterwards, so an escaped separator stays part of the data. Writing escapes each part before
 * joining, in the reverse order.
 */
#include "core/params/parameter_text.h"

#include <string>
#include <string_view>

namespace {

unicode::ustring ToUString(std::u16string_view units) {
  return unicode::ustring(units.data(), units.data() + units.size());
}

// The components are views into text, so the caller must keep its characters alive while using
// them.
template <class Char>
std::vector<ParameterComponent<Char>> Split(std::basic_string_view<Char> text) {
  std::vector<ParameterComponent<Char>> components;
  for (std::size_t start = 0;;) {
    const std::size_t bar = text.find(Char('|'), start);
    ParameterComponent<Char> component;
    // After a trailing "|" start equals the length, which substr accepts: "a|" gives "a" and an
    // empty component.
    component.text = text.substr(start, bar == text.npos ? text.npos : bar - start);
    // Only the first "=" divides, so "a=b=c" has the name "a" and the value "b=c".
    const std::size_t equals = component.text.find(Char('='));
    component.named = equals != text.npos;
    if (component.named) {
      component.name = component.text.substr(0, equals);
      component.value = component.text.substr(equals + 1);
    } else {
      component.value = component.text;
    }
    components.push_back(component);
    if (bar == text.npos) return components;
    start = bar + 1;
  }
}

// Each input unit is looked at once, so the "%" of an escape just written is not escaped again:
// "a|b" becomes "a%7Cb", and "%7C" becomes "%257C".
template <class Char>
std::basic_string<Char> Escape(std::basic_string_view<Char> text) {
  std::basic_string<Char> escaped;
  escaped.reserve(text.size());
  for (const Char unit : text) {
    switch (unit) {
      case Char('|'):
        escaped += {Char('%'), Char('7'), Char('C')};
        break;
      case Char('%'):
        escaped += {Char('%'), Char('2'), Char('5')};
        break;
      case Char('='):
        escaped += {Char('%'), Char('3'), Char('D')};
        break;
      default:
        escaped.push_back(unit);
    }
  }
  return escaped;
}

// Replaces each `find` left to right, never searching inside what was put in.
template <class Char>
int ReplaceAll(std::basic_string<Char>& text, std::basic_string_view<Char> find,
               std::basic_string_view<Char> replacement) {
  if (find.empty()) return 0;
  int count = 0;
  for (std::size_t at = text.find(find); at != text.npos; at = text.find(find, at + replacement.size())) {
    text.replace(at, find.size(), replacement);
    ++count;
  }
  return count;
}

template <class Char>
std::basic_string<Char> Unescape(std::basic_string_view<Char> text) {
  std::basic_string<Char> plain(text);
  if (plain.find(Char('%')) == plain.npos) return plain;
  // In each array the first three units are the escape and the fourth is the unit it stands for.
  // Matching is exact, so a lower-case "%7c" stays as it is.
  const Char bar[] = {Char('%'), Char('7'), Char('C'), Char('|')};
  const Char equals[] = {Char('%'), Char('3'), Char('D'), Char('=')};
  const Char percent[] = {Char('%'), Char('2'), Char('5'), Char('%')};
  // "%25" must come last. "%257C" then yields the literal "%7C"; decoding "%25" first would
  // produce a "%7C" that the next step turned into "|".
  for (const Char* pair : {bar, equals, percent}) {
    ReplaceAll(plain, std::basic_string_view<Char>(pair, 3), std::basic_string_view<Char>(pair + 3, 1));
  }
  return plain;
}

// Components without "=" all share the empty name, so the last of them is the value that stands.
void ReadComponent(NameValueMap& map, const ParameterComponent<char16_t>& component) {
  unicode::ustring name = ToUString(component.name);
  unicode::ustring value = ToUString(component.value);
  UnescapeParameterText(name);
  UnescapeParameterText(value);
  map.Set(name, value);
}

}  // namespace

std::vector<ParameterComponent<char>> SplitParameterText(std::string_view text) { return Split(text); }
std::vector<ParameterComponent<char16_t>> SplitParameterText(std::u16string_view text) { return Split(text); }

void ParseNameValuePairs(NameValueMap& map, const unicode::ustring& text) {
  map.Clear();
  const std::u16string_view units = text.view();
  // Split would answer one empty component here, which would store an empty verb; returning early
  // leaves the map empty instead.
  if (units.empty()) return;
  for (const ParameterComponent<char16_t>& component : SplitParameterText(units)) ReadComponent(map, component);
}

unicode::ustring FormatNameValuePairs(const NameValueMap& map) {
  unicode::ustring text;
  for (const auto& [name, value] : map) {
    unicode::ustring escapedName = name;
    unicode::ustring escapedValue = value;
    EscapeParameterText(escapedName);
    EscapeParameterText(escapedValue);
    if (escapedName.empty()) {
      // Assigns where the other branch appends. A map without an empty name gives text starting
      // with "|", such as "|res=A".
      text = escapedValue;
    } else {
      text.append(u"|");
      text.append(escapedName);
      text.append(u"=");
      text.append(escapedValue);
    }
  }
  return text;
}

// An absent name and a stored empty value give the same answer; use map.Find to tell them apart.
unicode::ustring LookupNameValue(const NameValueMap& map, const unicode::ustring& name) {
  const auto found = map.Find(name);
  return found != map.end() ? found->second : unicode::ustring();
}

void EscapeParameterText(unicode::ustring& s) { s = ToUString(Escape(s.view())); }

void UnescapeParameterText(unicode::ustring& s) {
  if (s.view().find(u'%') != std::u16string_view::npos) s = ToUString(Unescape(s.view()));
}

std::string EscapeParameterText(std::string_view text) { return Escape(text); }
std::string UnescapeParameterText(std::string_view text) { return Unescape(text); }

int ReplaceAllInUString(unicode::ustring& s, const unicode::ustring& find, const unicode::ustring& replacement) {
  // Works on a copy, so find or replacement may be s itself; s is assigned only when something was
  // replaced.
  std::u16string text(s.view());
  const int count = ReplaceAll(text, find.view(), replacement.view());
  if (count > 0) s = ToUString(text);
  return count;
}
