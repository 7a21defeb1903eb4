// A parser with the six standard macro sets in the order the hosts add
// them, and table helpers over it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>

#include "core/unicode/ustring.h"
#include "core/unicode/utf8.h"
#include "diesel/interp/diesel_exception.h"
#include "diesel/interp/diesel_parser.h"
#include "diesel/macros/character_macros.h"
#include "diesel/macros/core_macros.h"
#include "diesel/macros/integer_macros.h"
#include "diesel/macros/loop_macros.h"
#include "diesel/macros/string_macros.h"
#include "diesel/macros/user_macros.h"

namespace diesel_host_test {

inline std::string Utf8(const unicode::ustring& text) { return UnicodeRangeToUTF8(text.begin(), text.end()); }

class HostParser : public Diesel::DieselParserBase {
 public:
  HostParser() {
    Diesel::AddDieselCoreMacros(*this);
    Diesel::AddDieselStringMacros(*this);
    Diesel::AddDieselIntegerMacros(*this);
    Diesel::AddDieselLoopMacros(*this);
    Diesel::AddDieselDefineMacros(*this);
    Diesel::AddDieselCharacterMacros(*this);
  }

  // The template (UTF-8) expanded, as UTF-8.
  std::string Expand(const std::string& text) {
    unicode::ustring units = UTF8ToUString(text.data(), text.size());
    ExpandText(units);
    return Utf8(units);
  }

  // The Diesel error the template fails with; none when it expands.
  std::optional<Diesel::DieselException> ErrorOf(const std::string& text) {
    try {
      Expand(text);
    } catch (const Diesel::DieselException& error) {
      return error;
    }
    return std::nullopt;
  }

  std::string Variable(const char* name) const {
    unicode::ustring value;
    GetVariable(unicode::ustring(name), value);
    return Utf8(value);
  }
};

struct ExpansionCase {
  const char* text;
  const char* expected;
};

// Each template expands, in a fresh parser, to its expected text.
inline void ExpectExpansions(std::initializer_list<ExpansionCase> cases) {
  for (const ExpansionCase& c : cases) {
    SCOPED_TRACE(c.text);
    HostParser parser;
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
  const char* errorText;  // also the name in the single trace entry
  int32_t argument;       // of that trace entry
};

// Each template fails, in a fresh parser, with its Diesel error.
inline void ExpectErrors(std::initializer_list<ErrorCase> cases) {
  for (const ErrorCase& c : cases) {
    SCOPED_TRACE(c.text);
    HostParser parser;
    const std::optional<Diesel::DieselException> error = parser.ErrorOf(c.text);
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->GetCode(), c.code);
    EXPECT_EQ(Utf8(error->GetText()), c.errorText);
    ASSERT_EQ(error->GetTrace().size(), 1u);
    EXPECT_EQ(Utf8(error->GetTrace()[0].first), c.errorText);
    EXPECT_EQ(error->GetTrace()[0].second, c.argument);
  }
}

}  // namespace diesel_host_test
