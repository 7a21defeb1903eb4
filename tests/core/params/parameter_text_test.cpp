/*
 * Pins the text form of name and value pairs, components joined by "|" with "=" between name and
 * value, and the map that holds them. Parsing splits first and unescapes afterwards, so an escaped
 * "|" or "=" stays part of its name or value; formatting escapes and joins in map order. A
 * component without "=" is the verb and is stored under the empty name. The UTF-8 and UTF-16
 * versions run over the same inputs and have to agree.
 */
#include "core/params/parameter_text.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using Pairs = std::vector<std::pair<std::u16string, std::u16string>>;

// Returns the pairs in the map's own order, so the comparisons check order as well as content.
Pairs Read(const char16_t* text) {
  NameValueMap map;
  map.Set(u"stale", u"pair");  // reading clears the map first
  ParseNameValuePairs(map, unicode::ustring(text));
  Pairs pairs;
  for (const auto& [name, value] : map) pairs.emplace_back(name.c_str(), value.c_str());
  return pairs;
}

std::u16string Write(const Pairs& pairs) {
  NameValueMap map;
  for (const auto& [name, value] : pairs) map.Set(name.c_str(), value.c_str());
  return FormatNameValuePairs(map).c_str();
}

// A repeated name keeps its place and takes the last value, and so does the verb: "x|y" leaves
// only "y". Only the first "=" splits, so "k=a=b" has the value "a=b".
TEST(ParameterText, Reading) {
  struct Case {
    const char16_t* text;
    Pairs expected;
  } const cases[] = {
      {u"verb|a=1|b=x%3Dy%7Cz%25", {{u"", u"verb"}, {u"a", u"1"}, {u"b", u"x=y|z%"}}},
      {u"open|res=A%3DB|res=C", {{u"", u"open"}, {u"res", u"C"}}},
      {u"a=1|a=2", {{u"a", u"2"}}},
      {u"x|y", {{u"", u"y"}}},
      {u"k=a=b", {{u"k", u"a=b"}}},
      {u"", {}},
      {u"v|a=1|", {{u"", u""}, {u"a", u"1"}}},  // the empty last component resets the verb
      {u"a||b", {{u"", u"b"}}},
      {u"%zz=%4|q%3d=1", {{u"%zz", u"%4"}, {u"q%3d", u"1"}}},  // malformed or lower-case escapes stay
      {u"%7C%3D=%25", {{u"|=", u"%"}}},
  };
  for (const Case& c : cases) EXPECT_EQ(Read(c.text), c.expected) << std::string(c.text, c.text + 3);
}

// ASCII text of either width as a std::string.
template <class Char>
std::string NarrowParameterText(std::basic_string_view<Char> text) {
  std::string ascii;
  for (const Char unit : text) ascii.push_back(static_cast<char>(unit));
  return ascii;
}

// The program's command texts (UTF-8) and the engine's (UTF-16) are split
// and escaped by one rule.
TEST(ParameterText, BothWidthsSplitAndEscapeByOneRule) {
  struct Case {
    const char* text;
    std::vector<std::string> components;  // "name=value", or the value alone
  } const cases[] = {
      {"verb|a=1|b=x%3Dy", {"verb", "a=1", "b=x%3Dy"}},
      {"k=a=b", {"k=a=b"}},  // the first "=" splits
      {"", {""}},
      {"v|a=1|", {"v", "a=1", ""}},
      {"=v||x=", {"=v", "", "x="}},
  };
  // Rebuilds a component from its parts and checks it against its own text. The named flag is what
  // tells "x=" from "x", as the value is empty or the name missing. The lambda is generic because
  // the two widths have different component types.
  const auto shown = [](const auto& component) {
    std::string text = NarrowParameterText(component.name);
    if (component.named) text += '=';
    text += NarrowParameterText(component.value);
    EXPECT_EQ(text, NarrowParameterText(component.text));
    return text;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Widening byte by byte is valid because the cases are ASCII.
    const std::u16string wide(c.text, c.text + std::char_traits<char>::length(c.text));
    std::vector<std::string> narrowParts;
    std::vector<std::string> wideParts;
    for (const auto& component : SplitParameterText(std::string_view(c.text))) narrowParts.push_back(shown(component));
    for (const auto& component : SplitParameterText(std::u16string_view(wide))) wideParts.push_back(shown(component));
    EXPECT_EQ(narrowParts, c.components);
    EXPECT_EQ(wideParts, c.components);
  }
  // The wide functions edit their argument and the narrow ones return a new string. Unescaping
  // undoes escaping even for text that looks escaped: "%%7C|=" becomes "%25%257C%7C%3D" and comes
  // back whole.
  for (const char* text : {"x=y|z%", "%3D%7C%25", "%%7C|=", "%zz%4", "plain", ""}) {
    SCOPED_TRACE(text);
    unicode::ustring escaped(std::u16string(text, text + std::char_traits<char>::length(text)).c_str());
    EscapeParameterText(escaped);
    EXPECT_EQ(EscapeParameterText(std::string_view(text)), NarrowParameterText(escaped.view()));
    unicode::ustring unescaped(std::u16string(text, text + std::char_traits<char>::length(text)).c_str());
    UnescapeParameterText(unescaped);
    EXPECT_EQ(UnescapeParameterText(std::string_view(text)), NarrowParameterText(unescaped.view()));
    EXPECT_EQ(UnescapeParameterText(EscapeParameterText(std::string_view(text))), text);
  }
}

TEST(ParameterText, Writing) {
  EXPECT_EQ(Write({{u"", u"verb"}, {u"a", u"1"}, {u"b", u"x=y|z%"}}), u"verb|a=1|b=x%3Dy%7Cz%25");
  // An empty name that follows other pairs discards them, so a=1 is gone and the verb stands
  // alone.
  EXPECT_EQ(Write({{u"a", u"1"}, {u"", u"v"}}), u"v");
  // Without a verb the text starts with "|", which keeps a=1 from standing in the verb's place.
  EXPECT_EQ(Write({{u"a", u"1"}, {u"b", u"2"}}), u"|a=1|b=2");
  EXPECT_EQ(Write({{u"n|=", u""}}), u"|n%7C%3D=");
  EXPECT_EQ(Write({}), u"");
}

TEST(ParameterText, RoundTrips) {
  const Pairs cases[] = {
      {{u"", u"verb"}, {u"a", u"1"}, {u"b", u"x=y|z%"}},
      {{u"", u"v"}, {u"p", u"%3D"}, {u"q", u"%7C"}, {u"r", u"%25"}, {u"s", u"%%7C|="}},
      {{u"", u"jump"}, {u"ref", u"bible.1.2.3"}, {u"\u00e9", u"\U0001F600"}},
  };
  for (const Pairs& pairs : cases) {
    const std::u16string text = Write(pairs);
    EXPECT_EQ(Read(text.c_str()), pairs);
  }
  // The "%" of a value is escaped too; otherwise the value "%3D" would read back as "=".
  EXPECT_EQ(Write({{u"", u"v"}, {u"p", u"%3D"}, {u"q", u"%7C"}}), u"v|p=%253D|q=%257C");
  // Without a verb the text reads back with an empty one in front.
  EXPECT_EQ(Read(Write({{u"a", u"1"}}).c_str()), (Pairs{{u"", u""}, {u"a", u"1"}}));
}

// Names are case-sensitive. A lookup answers empty both for a missing name and for an empty value,
// so only UStringMapContains can tell them apart.
TEST(ParameterText, Lookup) {
  NameValueMap map;
  ParseNameValuePairs(map, unicode::ustring(u"go|res=A|empty="));
  EXPECT_EQ(std::u16string(LookupNameValue(map, unicode::ustring(u"res")).c_str()), u"A");
  EXPECT_TRUE(LookupNameValue(map, unicode::ustring(u"Res")).empty());
  EXPECT_TRUE(LookupNameValue(map, unicode::ustring(u"missing")).empty());
  EXPECT_TRUE(LookupNameValue(map, unicode::ustring(u"empty")).empty());
  EXPECT_TRUE(UStringMapContains(map, unicode::ustring(u"empty")));
  EXPECT_FALSE(UStringMapContains(map, unicode::ustring(u"missing")));
}

// Setting an existing name overwrites its value without moving it to the end, and formatted text
// depends on that order.
TEST(ParameterText, SetKeepsThePlaceOfAName) {
  NameValueMap map;
  map.Set(u"a", u"1");
  map.Set(u"b", u"2");
  map.Set(u"a", u"3");
  ASSERT_EQ(map.size(), 2u);
  EXPECT_EQ(std::u16string(map.begin()->first.c_str()), u"a");
  EXPECT_EQ(std::u16string(map.begin()->second.c_str()), u"3");
}

// One pass from left to right over text not yet handled, returning the number of replacements:
// "aaaa" with "aa" to "a" gives "aa" and is not reduced again to "a".
TEST(ParameterText, ReplaceAll) {
  struct Case {
    const char16_t* text;
    const char16_t* find;
    const char16_t* replacement;
    int count;
    const char16_t* expected;
  } const cases[] = {
      {u"aaaa", u"aa", u"a", 2, u"aa"}, {u"aa", u"a", u"aa", 2, u"aaaa"}, {u"abc", u"", u"x", 0, u"abc"},
      {u"abab", u"ab", u"", 2, u""},    {u"xyz", u"q", u"r", 0, u"xyz"},
  };
  for (const Case& c : cases) {
    unicode::ustring s(c.text);
    EXPECT_EQ(ReplaceAllInUString(s, unicode::ustring(c.find), unicode::ustring(c.replacement)), c.count);
    EXPECT_EQ(std::u16string(s.c_str()), c.expected);
  }
}

// Escaping in separate passes could hit its own output: "|" turned into "%7C" would become "%257C"
// if "%" came later.
TEST(ParameterText, EscapeIsOnePass) {
  unicode::ustring s(u"%|=x");
  EscapeParameterText(s);
  EXPECT_EQ(std::u16string(s.c_str()), u"%25%7C%3Dx");
  UnescapeParameterText(s);
  EXPECT_EQ(std::u16string(s.c_str()), u"%|=x");
}

}  // namespace
