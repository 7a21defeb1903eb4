#pragma once

// The interpreter's one error type. Macros never catch it: it leaves the
// expansion as thrown, and the host decides what to show.

#include <cstdint>
#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "core/unicode/ustring.h"
#include "diesel/interp/diesel_typedefs.h"

namespace Diesel {

// Error codes carried by DieselException. 5 is not used.
enum DieselErrorCode : int32_t {
  kDieselUnclosedCall = 1,       // the text ends before the call's close character
  kDieselUnknownMacro = 2,       // no macro has the evaluated name
  kDieselArgumentCount = 3,      // a macro got too few or too many arguments
  kDieselBadArgument = 4,        // a host macro cannot use an argument
  kDieselDivisionByZero = 6,     // integer division or remainder by zero
  kDieselNestingTooDeep = 7,     // calls nest (or re-enter) deeper than the parser allows
  kDieselTooManyIterations = 8,  // a loop, or ReplaceAll's rewriting, went on too long
};

class DieselException : public std::exception, public DieselTypedefs {
 public:
  // (macro name, number of the offending argument; 0 for the call as a whole)
  using TraceEntry = std::pair<string_type, int32_t>;

  DieselException(int32_t code, string_type text);

  int32_t GetCode() const noexcept { return code_; }
  const string_type& GetText() const noexcept { return text_; }
  const string_type& GetDetail() const noexcept { return detail_; }
  void SetDetail(string_type detail) { detail_ = std::move(detail); }
  const std::vector<TraceEntry>& GetTrace() const noexcept { return trace_; }
  void AddTrace(string_type name, int32_t argument);

  // "Diesel error <code>: <text as UTF-8>".
  const char* what() const noexcept override { return what_.c_str(); }

 private:
  int32_t code_;
  string_type text_;
  string_type detail_;
  std::vector<TraceEntry> trace_;
  std::string what_;
};

}  // namespace Diesel
