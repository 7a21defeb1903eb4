// Measuring and comparing texts. Comparisons answer the difference of the
// first differing 16-bit units (the end of a text counting as 0), so "ab"
// against "abc" is -99. Without regard to case, both texts are lowered unit
// by unit first.

#include <utility>
#include <vector>

#include "core/macro/diesel_policy.h"
#include "diesel/interp/diesel_code.h"
#include "diesel/interp/diesel_parser.h"
#include "diesel/interp/diesel_text.h"
#include "diesel/macros/string_macro_classes.h"

namespace Diesel {
namespace {

using Policy = DieselPolicyWString;
using string_type = DieselTypedefs::string_type;

// Evaluates one argument into a fresh text, for helpers outside the macro classes. Each call runs
// the argument again, so callers keep the result.
string_type Value(DieselParserBase& parser, const DieselCallBase& call, int index) {
  string_type value;
  parser.EvalArg(call, index, value);
  return value;
}

// The ordering macros use only the sign of the answer, while Cmp and CmpI write the number itself.
int CompareText(const string_type& a, const string_type& b, bool ignoreCase) {
  return ignoreCase ? Policy::CompareNoCase(a, b) : Policy::Compare(a, b);
}

// Whether the relation holds between every value and the one after it;
// stops evaluating at the first pair for which it does not.
template <class Holds>
bool ChainHolds(DieselParserBase& parser, const DieselCallBase& call, bool ignoreCase, Holds holds) {
  // With a single value the loop below never runs and the chain holds, so Lt of one text is true.
  string_type current = Value(parser, call, 1);
  for (int i = 2; i < call.GetArgCount(); ++i) {
    string_type next = Value(parser, call, i);
    // Lt over "a", "c", "b", "d" finds -2, then 1, and stops there: "d" is never evaluated.
    if (!holds(CompareText(current, next, ignoreCase))) return false;
    // Handing the value on lets each argument run at most once, though inner values take part in
    // two comparisons.
    current = std::move(next);
  }
  return true;
}

bool Less(int difference) { return difference < 0; }
bool Greater(int difference) { return difference > 0; }
bool LessOrEqual(int difference) { return difference <= 0; }
bool GreaterOrEqual(int difference) { return difference >= 0; }
bool Equal(int difference) { return difference == 0; }

}  // namespace

void DieselMacroBaseLength::Evaluate(const DieselCallBase& call, string_type& out) {
  // Argument counts include argument 0, so 2 here means exactly one value, at index 1.
  CheckArgCount(call, 2);
  AppendInteger(out, Policy::Length(ArgValue(call, 1)));
}

void DieselMacroBaseIsVoid::Evaluate(const DieselCallBase& call, string_type& out) {
  CheckArgCount(call, 2);
  // Only the empty text is void; a text of one blank is not.
  Policy::SetBool(out, ArgValue(call, 1).empty());
}

// The comparison is strict, so equal neighbours break the chain: "a", "a" is false.
void DieselMacroBaseLt::Evaluate(const DieselCallBase& call, string_type& out) {
  CheckMinArgCount(call, 2);
  Policy::SetBool(out, ChainHolds(GetParser(), call, false, Less));
}

void DieselMacroBaseGt::Evaluate(const DieselCallBase& call, string_type& out) {
  CheckMinArgCount(call, 2);
  Policy::SetBool(out, ChainHolds(GetParser(), call, false, Greater));
}

// Equal neighbours are accepted here: "a", "a", "b" is true, where Lt is false.
void DieselMacroBaseLe::Evaluate(const DieselCallBase& call, string_type& out) {
  CheckMinArgCount(call, 2);
  Policy::SetBool(out, ChainHolds(GetParser(), call, false, LessOrEqual));
}

void DieselMacroBaseGe::Evaluate(const DieselCallBase& call, string_type& out) {
  CheckMinArgCount(call, 2);
  Policy::SetBool(out, ChainHolds(GetParser(), call, false, GreaterOrEqual));
}

void DieselMacroBaseCmp::Evaluate(const DieselCallBase& call, string_type& out) {
  CheckArgCount(call, 3);
  // Held in a local so that argument 1 is evaluated before argument 2; C++ leaves the order open
  // within one function call.
  const string_type a = ArgValue(call, 1);
  AppendInteger(out, CompareText(a, ArgValue(call, 2), false));
}

// Comparing neighbours is enough to prove all values equal, because equality carries over from one
// pair to the next.
void DieselMacroBaseEqI::Evaluate(const DieselCallBase& call, string_type& out) {
  CheckMinArgCount(call, 2);
  Policy::SetBool(out, ChainHolds(GetParser(), call, true, Equal));
}

// Unlike the other relations this one cannot use ChainHolds: in "a", "b", "A" both neighbouring
// pairs differ, yet the first and last are equal, so the answer is false.
void DieselMacroBaseNeI::Evaluate(const DieselCallBase& call, string_type& out) {
  CheckMinArgCount(call, 2);
  const int count = call.GetArgCount();
  if (count == 2) {
    ArgValue(call, 1);  // for its effects: one value differs from nothing
    Policy::SetBool(out, false);
    return;
  }
  // Values kept lowered, so each new one is compared with all before it.
  std::vector<string_type> seen;
  for (int i = 1; i < count; ++i) {
    string_type value = ArgValue(call, i);
    Policy::Lower(value);
    for (const string_type& earlier : seen) {
      // The first duplicate settles the answer, and the arguments after it are not evaluated.
      if (Policy::Compare(earlier, value) == 0) {
        Policy::SetBool(out, false);
        return;
      }
    }
    seen.push_back(std::move(value));
  }
  Policy::SetBool(out, true);
}

void DieselMacroBaseLtI::Evaluate(const DieselCallBase& call, string_type& out) {
  CheckMinArgCount(call, 2);
  Policy::SetBool(out, ChainHolds(GetParser(), call, true, Less));
}

void DieselMacroBaseGtI::Evaluate(const DieselCallBase& call, string_type& out) {
  CheckMinArgCount(call, 2);
  Policy::SetBool(out, ChainHolds(GetParser(), call, true, Greater));
}

void DieselMacroBaseLeI::Evaluate(const DieselCallBase& call, string_type& out) {
  CheckMinArgCount(call, 2);
  Policy::SetBool(out, ChainHolds(GetParser(), call, true, LessOrEqual));
}

void DieselMacroBaseGeI::Evaluate(const DieselCallBase& call, string_type& out) {
  CheckMinArgCount(call, 2);
  Policy::SetBool(out, ChainHolds(GetParser(), call, true, GreaterOrEqual));
}

void DieselMacroBaseCmpI::Evaluate(const DieselCallBase& call, string_type& out) {
  CheckArgCount(call, 3);
  const string_type a = ArgValue(call, 1);
  // Lowering changes the number as well as the sign's meaning: "A" against "b" is -1 here and -33
  // with Cmp.
  AppendInteger(out, CompareText(a, ArgValue(call, 2), true));
}

void DieselMacroBaseSwitchI::Evaluate(const DieselCallBase& call, string_type& out) {
  CheckMinArgCount(call, 3);
  const int count = call.GetArgCount();
  const string_type subject = ArgValue(call, 1);
  // Cases sit at even indexes with their results one further. The bound count - 1 keeps i + 1
  // valid and leaves a trailing default out: with a count of 5, only index 2 is a case and index 4
  // is the default.
  for (int i = 2; i < count - 1; i += 2) {
    if (CompareText(ArgValue(call, i), subject, true) == 0) {
      // Only the chosen result is evaluated; other results and all later cases are left alone.
      AppendArgValue(call, i + 1, out);
      return;
    }
  }
  // A case without its result is the default.
  if (count % 2 == 1) AppendArgValue(call, count - 1, out);
}

void DieselMacroBaseInSetI::Evaluate(const DieselCallBase& call, string_type& out) {
  CheckMinArgCount(call, 2);
  const string_type subject = ArgValue(call, 1);
  for (int i = 2; i < call.GetArgCount(); ++i) {
    if (CompareText(ArgValue(call, i), subject, true) == 0) {
      // The answer is the place in the set counted from 1, leaving 0 for "not found": "b" in "A",
      // "B" matches at i = 3 and gives 2.
      AppendInteger(out, i - 1);
      return;
    }
  }
  AppendInteger(out, 0);
}

}  // namespace Diesel
