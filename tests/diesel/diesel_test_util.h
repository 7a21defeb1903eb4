#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/unicode/ustring.h"
#include "core/unicode/utf8.h"
#include "diesel/interp/diesel_exception.h"
#include "diesel/interp/diesel_parser.h"
#include "diesel/macros/character_macros.h"
#include "diesel/macros/core_macros.h"
#include "diesel/macros/integer_macros.h"

namespace diesel_test {

inline std::string Utf8(const unicode::ustring& text) { return UnicodeRangeToUTF8(text.begin(), text.end()); }

inline unicode::ustring U(const char* ascii) { return unicode::ustring(ascii); }

// A parser with the sets built so far, in the hosts' order, that records
// what the report macros hand it.
class TestParser : public Diesel::DieselParserBase {
 public:
  TestParser() {
    Diesel::AddDieselCoreMacros(*this);
    Diesel::AddDieselIntegerMacros(*this);
    Diesel::AddDieselCharacterMacros(*this);
  }
  void Report(const string_type& text, int level) override { reports.emplace_back(Utf8(text), level); }

  // The template expanded, as UTF-8.
  std::string Expand(const char* text) {
    unicode::ustring units(text);
    ExpandText(units);
    EXPECT_EQ(std::char_traits<char16_t>::find(units.begin(), units.size(), u'\0'), nullptr) << "a 0 unit in the text";
    return Utf8(units);
  }

  std::vector<std::pair<std::string, int>> reports;
};

// The Diesel error a template fails with, or a failure when it expands.
template <class Parser>
Diesel::DieselException ExpansionError(Parser& parser, const char* text) {
  try {
    parser.Expand(text);
  } catch (const Diesel::DieselException& error) {
    return error;
  }
  ADD_FAILURE() << "no error from " << text;
  return Diesel::DieselException(0, unicode::ustring());
}

struct ExpansionCase {
  const char* text;
  const char* expected;
};

// Each template expands, in a fresh Parser, to its expected text.
template <class Parser>
void ExpectExpansionsIn(std::initializer_list<ExpansionCase> cases) {
  for (const ExpansionCase& c : cases) {
    SCOPED_TRACE(c.text);
    Parser parser;
    try {
      EXPECT_EQ(parser.Expand(c.text), c.expected);
    } catch (const std::exception& error) {
      ADD_FAILURE() << error.what();
    }
  }
}

struct ErrorCase {
  const char* text;
  int32_t code;
  const char* errorText;
  // The expected trace: its single entry (errorText, argument), or none
  // when argument is -1.
  int32_t argument;
};

// Each template fails, in a fresh Parser, with its Diesel error.
template <class Parser>
void ExpectErrorsIn(std::initializer_list<ErrorCase> cases) {
  for (const ErrorCase& c : cases) {
    SCOPED_TRACE(c.text);
    Parser parser;
    const Diesel::DieselException error = ExpansionError(parser, c.text);
    EXPECT_EQ(error.GetCode(), c.code);
    EXPECT_EQ(Utf8(error.GetText()), c.errorText);
    if (c.argument < 0) {
      EXPECT_TRUE(error.GetTrace().empty());
    } else {
      ASSERT_EQ(error.GetTrace().size(), 1u);
      EXPECT_EQ(Utf8(error.GetTrace()[0].first), c.errorText);
      EXPECT_EQ(error.GetTrace()[0].second, c.argument);
    }
  }
}

inline void ExpectExpansions(std::initializer_list<ExpansionCase> cases) { ExpectExpansionsIn<TestParser>(cases); }
inline void ExpectErrors(std::initializer_list<ErrorCase> cases) { ExpectErrorsIn<TestParser>(cases); }

}  // namespace diesel_test
