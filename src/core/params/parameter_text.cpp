#include "core/params/parameter_text.h"

#include <string>
#include <string_view>

namespace {

unicode::ustring ToUString(std::u16string_view units) {
  return unicode::ustring(units.data(), units.data() + units.size());
}

void ReadComponent(NameValueMap& map, std::u16string_view component) {
  const size_t equals = component.find(u'=');
  unicode::ustring name;
  unicode::ustring value;
  if (equals == std::u16string_view::npos) {
    value = ToUString(component);
  } else {
    name = ToUString(component.substr(0, equals));
    value = ToUString(component.substr(equals + 1));
  }
  UnescapeParameterText(name);
  UnescapeParameterText(value);
  map.Set(name, value);
}

}  // namespace

void ParseNameValuePairs(NameValueMap& map, const unicode::ustring& text) {
  map.Clear();
  const std::u16string_view units = text.view();
  if (units.empty()) return;
  size_t start = 0;
  for (;;) {
    const size_t bar = units.find(u'|', start);
    ReadComponent(map, units.substr(start, bar == std::u16string_view::npos ? units.npos : bar - start));
    if (bar == std::u16string_view::npos) break;
    start = bar + 1;
  }
}

unicode::ustring FormatNameValuePairs(const NameValueMap& map) {
  unicode::ustring text;
  for (const auto& [name, value] : map) {
    unicode::ustring escapedName = name;
    unicode::ustring escapedValue = value;
    EscapeParameterText(escapedName);
    EscapeParameterText(escapedValue);
    if (escapedName.empty()) {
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

unicode::ustring LookupNameValue(const NameValueMap& map, const unicode::ustring& name) {
  const auto found = map.Find(name);
  return found != map.end() ? found->second : unicode::ustring();
}

void EscapeParameterText(unicode::ustring& s) {
  std::u16string escaped;
  escaped.reserve(s.size());
  for (char16_t unit : s.view()) {
    switch (unit) {
      case u'|':
        escaped += u"%7C";
        break;
      case u'%':
        escaped += u"%25";
        break;
      case u'=':
        escaped += u"%3D";
        break;
      default:
        escaped.push_back(unit);
    }
  }
  s = ToUString(escaped);
}

void UnescapeParameterText(unicode::ustring& s) {
  ReplaceAllInUString(s, unicode::ustring(u"%7C"), unicode::ustring(u"|"));
  ReplaceAllInUString(s, unicode::ustring(u"%3D"), unicode::ustring(u"="));
  ReplaceAllInUString(s, unicode::ustring(u"%25"), unicode::ustring(u"%"));
}

int ReplaceAllInUString(unicode::ustring& s, const unicode::ustring& find, const unicode::ustring& replacement) {
  const std::u16string_view pattern = find.view();
  if (pattern.empty()) return 0;
  std::u16string text(s.view());
  int count = 0;
  for (size_t pos = text.find(pattern); pos != std::u16string::npos;
       pos = text.find(pattern, pos + replacement.size())) {
    text.replace(pos, pattern.size(), replacement.view());
    ++count;
  }
  if (count > 0) s = ToUString(text);
  return count;
}
