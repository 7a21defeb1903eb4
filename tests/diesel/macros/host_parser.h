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
#include "diesel/macros/standard_macros.h"
#include "diesel/macros/user_macros.h"
#include "diesel/diesel_test_util.h"

namespace diesel_host_test {

using diesel_test::Utf8;

class HostParser : public Diesel::DieselParserBase {
 public:
  HostParser() {
    Diesel::AddDieselStandardMacros(*this);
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

using diesel_test::ErrorCase;
using diesel_test::ExpansionCase;

inline void ExpectExpansions(std::initializer_list<ExpansionCase> cases) {
  diesel_test::ExpectExpansionsIn<HostParser>(cases);
}
inline void ExpectErrors(std::initializer_list<ErrorCase> cases) { diesel_test::ExpectErrorsIn<HostParser>(cases); }

}  // namespace diesel_host_test
