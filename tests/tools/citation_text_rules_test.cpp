#include "tools/citations/citation_text_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "core/unicode/utf8.h"
#include "support/english_default_locale.h"

namespace citation_rules_test {

using unicode::ustring;

ustring U(const char* utf8) { return UTF8ToUString(utf8, std::char_traits<char>::length(utf8)); }
std::string Utf8(const ustring& text) { return UnicodeRangeToUTF8(text.view()); }

struct NameCase {
  const char* names;
  const char* form;
  std::string options;
  const char* expected;
};

void ExpectNames(const NameCase& c) {
  EXPECT_EQ(Utf8(CitationFormats::FormatNameList(U(c.names), U(c.form), U(c.options.c_str()))), c.expected)
      << "names \"" << c.names << "\", form \"" << c.form << "\", options \"" << c.options << "\"";
}

// Ten options, the defaults with piece `index` replaced.
std::string OptionsWith(int index, const char* value) {
  const char* defaults[] = {"fullnames", ",", ",", ",", ",", "and", ",", "3", "1", "et al."};
  std::string text;
  for (int i = 0; i < 10; ++i) {
    if (i > 0) text += "//";
    text += i == index ? value : defaults[i];
  }
  return text;
}

TEST(CitationNameList, DefaultOptions) {
  const NameCase cases[] = {
      {"Smith, John; Doe, Jane; Roe, Richard", "reversefirst", "", "Smith, John, Jane Doe, and Richard Roe"},
      {"Smith, John; Doe, Jane", "reversefirst", "", "Smith, John, and Jane Doe"},
      {"Smith, John; Doe, Jane; Roe, Richard; Moe, Edwin", "reversefirst", "", "Smith, John,  et al."},
      {"Smith, John; Doe, Jane; Roe, Richard; Moe, Edwin", "dontreverse", "", "John Smith et al."},
      {"Smith, John; Doe, Jane", "justlast", "", "Smith, and Doe"},
      {"Hale, Marcus Lorne, Jr.", "reverseall", "", "Hale, Marcus Lorne, Jr."},
      {"Smith, John; Doe, Jane; Roe, Richard", "reverseall", "", "Smith, John, Doe, Jane, and Roe, Richard"},
      {"Hale, Marcus, Jr.; Doe, Jane", "dontreverse", "", "Marcus Hale, Jr., and Jane Doe"},
      // The suffix keeps its own commas; blanks, tabs and line breaks around
      // each part go.
      {"Hale ,\tMarcus\n, Jr., PhD ", "reverseall", "", "Hale, Marcus, Jr., PhD"},
      // List forms ignore letter case; an unknown form writes no names.
      {"Smith, John; Doe, Jane", "JustLast", "", "Smith, and Doe"},
      {"Smith, John; Doe, Jane", "sideways", "", ""},
      {"Smith,John", "", "", "Smith,John"},
      {"Smith,John", "DontFormat", "", "Smith,John"},
  };
  for (const NameCase& c : cases) ExpectNames(c);
}

TEST(CitationNameList, EdgeCases) {
  const NameCase cases[] = {
      // A surname alone; given names alone stand as the surname.
      {"Smith", "reversefirst", "", "Smith"},
      {", John Ronald", "reverseall", "", "John Ronald"},
      {"Smith, , Jr.", "reverseall", "", "Smith, Jr."},
      // An empty piece writes nothing but counts: three pieces take the list
      // separator, not the pair separator, and no conjunction.
      {"Smith, John;;Doe, Jane", "reversefirst", "", "Smith, John, Jane Doe"},
      {"Smith, John; ; Doe, Jane", "reversefirst", "", "Smith, John, Jane Doe"},
      // A first piece that writes nothing does not use up the reversal.
      {";Smith, John", "reversefirst", "", "Smith, John"},
      // Nine and eleven option pieces are ignored whole.
      {"Tolkien, John Ronald; Doe, Jane", "reversefirst", "periodspace//;//;//;//;//und//;//0//1",
       "Tolkien, John Ronald, and Jane Doe"},
      {"Tolkien, John Ronald; Doe, Jane", "reversefirst", "periodspace//;//;//;//;//und//;//0//1//x//y",
       "Tolkien, John Ronald, and Jane Doe"},
      // A threshold of 0 or of no number never cuts.
      {"Smith, John; Doe, Jane; Roe, Richard; Moe, Edwin", "dontreverse", OptionsWith(7, "0"),
       "John Smith, Jane Doe, Richard Roe, and Edwin Moe"},
      {"Smith, John; Doe, Jane; Roe, Richard; Moe, Edwin", "dontreverse", OptionsWith(7, "many"),
       "John Smith, Jane Doe, Richard Roe, and Edwin Moe"},
      // The given-name form compares exactly.
      {"Tolkien, John Ronald", "reverseall", OptionsWith(0, "PeriodSpace"), "Tolkien, John Ronald"},
      {"Tolkien, John Ronald", "reverseall", OptionsWith(0, "periodspace"), "Tolkien, J. R."},
      // A negative et-al count shows no names; more than the list shows all.
      {"Smith, John; Doe, Jane; Roe, Richard; Moe, Edwin", "dontreverse", OptionsWith(8, "-1"), " et al."},
      {"Smith, John; Doe, Jane; Roe, Richard; Moe, Edwin", "dontreverse", OptionsWith(8, "9"),
       "John Smith, Jane Doe, Richard Roe, and Edwin Moe et al."},
      {"", "reversefirst", "", ""},
      {";;", "reversefirst", "", ""},
      // Four empty pieces still pass the threshold.
      {";;;", "reversefirst", "", " et al."},
  };
  for (const NameCase& c : cases) ExpectNames(c);
}

// Each option changes its own part of the list and nothing else.
TEST(CitationNameList, EachOption) {
  const char* three = "Smith, John Ronald, Jr.; Doe, Jane; Roe, Richard";
  const char* four = "Smith, John Ronald, Jr.; Doe, Jane; Roe, Richard; Moe, Edwin";
  const std::string options[] = {OptionsWith(0, "periodspace"), OptionsWith(1, ";"), OptionsWith(2, "|"),
                                 OptionsWith(3, "&"),           OptionsWith(4, "+"), OptionsWith(5, "und"),
                                 OptionsWith(6, "~"),           OptionsWith(7, "2"), OptionsWith(8, "2"),
                                 OptionsWith(9, "u.a.")};
  const NameCase cases[] = {
      {three, "reversefirst", "", "Smith, John Ronald, Jr., Jane Doe, and Richard Roe"},
      {three, "reversefirst", options[0], "Smith, J. R., Jr., J. Doe, and R. Roe"},
      {three, "reversefirst", options[1], "Smith; John Ronald, Jr., Jane Doe, and Richard Roe"},
      {three, "reversefirst", options[2], "Smith, John Ronald, Jr.| Jane Doe, and Richard Roe"},
      {three, "reversefirst", options[3], "Smith, John Ronald, Jr., Jane Doe, and Richard Roe"},
      {"Smith, John; Doe, Jane", "reversefirst", options[3], "Smith, John& and Jane Doe"},
      {three, "reversefirst", options[4], "Smith, John Ronald, Jr., Jane Doe+ and Richard Roe"},
      {three, "reversefirst", options[5], "Smith, John Ronald, Jr., Jane Doe, und Richard Roe"},
      {three, "reversefirst", options[6], "Smith, John Ronald~ Jr., Jane Doe, and Richard Roe"},
      {three, "reversefirst", options[7], "Smith, John Ronald, Jr.,  et al."},
      {four, "reversefirst", options[8], "Smith, John Ronald, Jr., Jane Doe et al."},
      {four, "reversefirst", options[9], "Smith, John Ronald, Jr.,  u.a."},
  };
  for (const NameCase& c : cases) ExpectNames(c);
}

// Every thread has its own compiled name expression: lists formatted at
// once on several threads come out as on one.
TEST(CitationNameList, ThreadsFormatAtOnce) {
  const ustring names = U("Smith, John Ronald, Jr.; Doe, Jane; Roe, Richard");
  const ustring options = U(OptionsWith(0, "periodspace").c_str());
  const std::string expected = "Smith, J. R., Jr., J. Doe, and R. Roe";
  std::vector<std::string> results(4);
  std::vector<std::thread> threads;
  for (std::string& result : results) {
    threads.emplace_back([&] {
      for (int turn = 0; turn < 500; ++turn) {
        const std::string text = Utf8(CitationFormats::FormatNameList(names, U("reversefirst"), options));
        if (text != expected) {
          result = text;
          return;
        }
      }
      result = expected;
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (const std::string& result : results) EXPECT_EQ(result, expected);
}

// A rule of (text, form) over a table of cases.
struct RuleCase {
  const char* text;
  const char* form;
  const char* expected;
};

template <size_t N>
void ExpectRule(ustring (*rule)(const ustring&, const ustring&), const RuleCase (&cases)[N]) {
  for (const RuleCase& c : cases)
    EXPECT_EQ(Utf8(rule(U(c.text), U(c.form))), c.expected) << "text \"" << c.text << "\", form \"" << c.form << "\"";
}

TEST(CitationGivenNames, Initials) {
  const RuleCase cases[] = {
      {"John Ronald", "periodspace", "J. R."},
      {"Jean-Paul", "periodspace", "J."},
      {"  John   Ronald ", "periodspace", "J. R."},
      // Blanks alone have no initials.
      {"   ", "periodspace", ""},
      {"", "periodspace", ""},
      // An initial outside the 16-bit plane keeps both halves.
      {"\xF0\x9D\x94\x84lfred Bede", "periodspace", "\xF0\x9D\x94\x84. B."},
      {"John Ronald", "fullnames", "John Ronald"},
      {"John Ronald", "PeriodSpace", "John Ronald"},
  };
  ExpectRule(&CitationFormats::FormatGivenNames, cases);
}

TEST(CitationTitle, Forms) {
  const vestamar::test::EnglishDefaultLocale english;
  const RuleCase cases[] = {
      {"the gospel of john", "firstword", "The gospel of john"},
      {"\xC3\xA9tudes", "firstword", "\xC3\x89tudes"},
      {"", "firstword", ""},
      {"a: b:  c", "aftercolon", "a: B:  C"},
      {"ends with: ", "aftercolon", "ends with: "},
      {"a::b", "aftercolon", "a::B"},
      {"a: b", "AfterColon", "a: b"},
      {"a study", "FirstWord", "a study"},
      {"the lord of the rings: a study in the book of ruth", "capsig",
       "The Lord of the Rings: A Study in the Book of Ruth"},
      {"war and peace from an old translation", "capsig", "War and Peace from an Old Translation"},
      {"the gospel", "shout", "the gospel"},
      {"the gospel", "", "the gospel"},
  };
  ExpectRule(&CitationFormats::FormatTitle, cases);
}

TEST(CitationPages, Forms) {
  const RuleCase cases[] = {
      {"321-328", "diffdigitsmin2", "321-28"},
      {"1536-1538", "diffdigitsmin2", "1536-38"},
      {"1536-1546", "diffdigitsmin2", "1536-46"},
      {"1536-1636", "diffdigitsmin2", "1536-636"},
      {"98-99", "diffdigitsmin2", "98-99"},
      {"1996-2003", "diffdigitsmin2", "1996-2003"},
      {"7-12", "diffdigitsmin2", "7-12"},
      {"10-12-14", "diffdigitsmin2", "10-12"},
      // One-unit numbers and an empty range: the kept count passes the length.
      {"-", "diffdigitsmin2", "-"},
      {"7-9", "diffdigitsmin2", "7-9"},
      {"321-", "diffdigitsmin2", "321-"},
      {"321-321", "diffdigitsmin2", "321-21"},
      {"xii", "diffdigitsmin2", "xii"},
      // An en dash is not a range.
      {"321\xE2\x80\x93" "328", "diffdigitsmin2", "321\xE2\x80\x93" "328"},
      {"321-328", "alldigits", "321-328"},
      {"321-328", "", "321-328"},
      {"321-328", "DiffDigitsMin2", "321-328"},
  };
  ExpectRule(&CitationFormats::FormatPages, cases);
}

}  // namespace citation_rules_test
