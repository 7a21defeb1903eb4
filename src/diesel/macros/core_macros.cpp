/*
 * Each class here turns one kind of $(...) call into output text, and AddDieselCoreMacros
 * registers the classes under their template names. Evaluate checks the argument count, evaluates
 * the arguments it needs through the base-class helpers and appends the result to out. Counts
 * include index 0, so a macro that takes one value checks for 2 and reads it at index 1.
 * Evaluating an argument can change variables or send reports, so which arguments are evaluated,
 * how often and in what order is part of a macro's behaviour. Variables belong to the parser, and
 * the macros share them through GetParser().
 */
#include "diesel/macros/core_macros.h"

#include <memory>
#include <utility>
#include <vector>

#include "diesel/interp/diesel_code.h"
#include "diesel/interp/diesel_macro.h"
#include "diesel/interp/diesel_parser.h"
#include "diesel/interp/diesel_text.h"
#include "diesel/macros/character_macros.h"

namespace Diesel {
namespace {

using string_type = DieselTypedefs::string_type;

// ---- Syntax and control characters --------------------------------------

class DieselMacroBaseStart final : public DieselMacroBase {
 public:
  using DieselMacroBase::DieselMacroBase;
  // Asks the parser for the character instead of writing a literal, so the output follows the
  // syntax the parser is using. The other three syntax macros below work the same way.
  void Evaluate(const DieselCallBase& call, string_type& out) override {
    CheckArgCount(call, 1);
    out.push_back(GetParser().GetStartChar());
  }
};

class DieselMacroBaseOpen final : public DieselMacroBase {
 public:
  using DieselMacroBase::DieselMacroBase;
  void Evaluate(const DieselCallBase& call, string_type& out) override {
    CheckArgCount(call, 1);
    out.push_back(GetParser().GetOpenChar());
  }
};

class DieselMacroBaseClose final : public DieselMacroBase {
 public:
  using DieselMacroBase::DieselMacroBase;
  void Evaluate(const DieselCallBase& call, string_type& out) override {
    CheckArgCount(call, 1);
    out.push_back(GetParser().GetCloseChar());
  }
};

class DieselMacroBaseDelim final : public DieselMacroBase {
 public:
  using DieselMacroBase::DieselMacroBase;
  void Evaluate(const DieselCallBase& call, string_type& out) override {
    CheckArgCount(call, 1);
    out.push_back(GetParser().GetDelimChar());
  }
};

// Has no Evaluate of its own: the constructor hands the fixed unit to DieselMacroBaseCharacter,
// which writes it. Tab and Endl are built the same way.
class DieselMacroBaseSpace final : public DieselMacroBaseCharacter {
 public:
  explicit DieselMacroBaseSpace(string_type name) : DieselMacroBaseCharacter(std::move(name), u' ') {}
};

class DieselMacroBaseTab final : public DieselMacroBaseCharacter {
 public:
  explicit DieselMacroBaseTab(string_type name) : DieselMacroBaseCharacter(std::move(name), u'\t') {}
};

class DieselMacroBaseEndl final : public DieselMacroBaseCharacter {
 public:
  explicit DieselMacroBaseEndl(string_type name) : DieselMacroBaseCharacter(std::move(name), u'\n') {}
};

// ---- Character codes ----------------------------------------------------

class DieselMacroBaseAsc final : public DieselMacroBase {
 public:
  using DieselMacroBase::DieselMacroBase;
  // Only the first 16-bit unit counts, so $(Asc,AB) gives 65. A character stored as a surrogate
  // pair gives the code of its first half.
  void Evaluate(const DieselCallBase& call, string_type& out) override {
    CheckArgCount(call, 2);
    const string_type value = ArgValue(call, 1);
    // An empty value has no first unit, so it is answered with 0, a result no other value gives as
    // long as text carries no 0 unit.
    AppendInteger(out, value.empty() ? 0 : value.c_str()[0]);
  }
};

class DieselMacroBaseChr final : public DieselMacroBase {
 public:
  using DieselMacroBase::DieselMacroBase;
  // Covers the ASCII range only: $(Chr,65) gives A, while $(Chr,200) and $(Chr,-1) add nothing and
  // are not treated as failures.
  void Evaluate(const DieselCallBase& call, string_type& out) override {
    CheckArgCount(call, 2);
    const int32_t code = ArgInteger(call, 1);
    // Code 0 gives nothing: engine text never carries a 0 unit (appends drop
    // it, and it would cut the text short wherever it is passed on as a
    // 16-bit C string), so it could not survive the expansion consistently.
    if (code >= 1 && code <= 127) out.push_back(static_cast<char16_t>(code));
  }
};

// ---- Empty results, quoting, concatenation, evaluation ------------------

class DieselMacroBaseNull final : public DieselMacroBase {
 public:
  using DieselMacroBase::DieselMacroBase;
  // The count check is the whole effect, so out is left as it was.
  void Evaluate(const DieselCallBase& call, string_type&) override { CheckArgCount(call, 1); }
};

// The arguments are never evaluated, so calls written inside them do not run. Use Void when their
// effects are wanted but their text is not.
class DieselMacroBaseComment final : public DieselMacroBase {
 public:
  using DieselMacroBase::DieselMacroBase;
  void Evaluate(const DieselCallBase& call, string_type&) override { CheckMinArgCount(call, 1); }
};

class DieselMacroBaseVoid final : public DieselMacroBase {
 public:
  using DieselMacroBase::DieselMacroBase;
  // Evaluates each argument from left to right and drops the text, so $(Void,$(Set,x,1)) sets x.
  // Skipping the evaluation because the result is unused would turn this into Comment.
  void Evaluate(const DieselCallBase& call, string_type&) override {
    CheckMinArgCount(call, 1);
    for (int i = 1; i < call.GetArgCount(); ++i) ArgValue(call, i);
  }
};

class DieselMacroBaseQuote final : public DieselMacroBase {
 public:
  using DieselMacroBase::DieselMacroBase;
  // Takes the source of each argument, not its value, so a call inside an argument is copied as
  // text and not run here. The loop puts nothing between the arguments.
  void Evaluate(const DieselCallBase& call, string_type& out) override {
    CheckMinArgCount(call, 1);
    for (int i = 1; i < call.GetArgCount(); ++i) {
      // A fresh string for each pass keeps the text of one argument from being appended again with
      // the next.
      string_type source;
      GetArgSource(call, i, source);
      out.append(source);
    }
  }
};

class DieselMacroBaseCat final : public DieselMacroBase {
 public:
  using DieselMacroBase::DieselMacroBase;
  // Each value goes straight into out, in order and with no separator. A call without values adds
  // nothing.
  void Evaluate(const DieselCallBase& call, string_type& out) override {
    CheckMinArgCount(call, 1);
    for (int i = 1; i < call.GetArgCount(); ++i) AppendArgValue(call, i, out);
  }
};

class DieselMacroBaseEval final : public DieselMacroBase {
 public:
  using DieselMacroBase::DieselMacroBase;
  // Works in two passes: the argument is evaluated to text, and that text is then expanded as a
  // template itself. In $(Eval,$(Quote,$(+,1,2))) the first pass yields the text $(+,1,2) and the
  // second turns it into 3.
  void Evaluate(const DieselCallBase& call, string_type& out) override {
    CheckMinArgCount(call, 1);
    for (int i = 1; i < call.GetArgCount(); ++i) {
      string_type value = ArgValue(call, i);
      // Expands value in place. Each argument is expanded separately and before the next one is
      // evaluated, so a call cannot begin in one argument and end in another, and later arguments
      // see the effects of earlier expansions.
      GetParser().ExpandText(value);
      out.append(value);
    }
  }
};

// ---- Reports ------------------------------------------------------------

// Message, Warning and Error differ only in the level they report at.
class DieselMacroBaseReport : public DieselMacroBase {
 public:
  DieselMacroBaseReport(string_type name, int level) : DieselMacroBase(std::move(name)), level_(level) {}
  // The text goes to the parser's Report and not to out, so a report leaves no trace in the
  // expanded text.
  void Evaluate(const DieselCallBase& call, string_type&) override {
    CheckArgCount(call, 2);
    GetParser().Report(ArgValue(call, 1), level_);
  }

 private:
  int level_;
};

class DieselMacroBaseMessage final : public DieselMacroBaseReport {
 public:
  explicit DieselMacroBaseMessage(string_type name) : DieselMacroBaseReport(std::move(name), 0) {}
};

class DieselMacroBaseWarning final : public DieselMacroBaseReport {
 public:
  explicit DieselMacroBaseWarning(string_type name) : DieselMacroBaseReport(std::move(name), 1) {}
};

// Differs from Message only in passing level 2. This class raises no failure of its own, so
// anything beyond the report is up to Report.
class DieselMacroBaseError final : public DieselMacroBaseReport {
 public:
  explicit DieselMacroBaseError(string_type name) : DieselMacroBaseReport(std::move(name), 2) {}
};

// ---- Conditionals -------------------------------------------------------

// (condition, result) pairs and an optional default; only the chosen
// result is evaluated. Unless takes the conditions reversed.
class DieselMacroBaseConditional : public DieselMacroBase {
 public:
  DieselMacroBaseConditional(string_type name, bool takeWhenTrue)
      : DieselMacroBase(std::move(name)), takeWhenTrue_(takeWhenTrue) {}
  // Conditions sit at the odd indices, each followed by its result. They are evaluated in order up
  // to the first match, so the effects of later conditions do not happen.
  void Evaluate(const DieselCallBase& call, string_type& out) override {
    CheckMinArgCount(call, 3);
    const int count = call.GetArgCount();
    // Stopping below count - 1 guarantees that a result exists at i + 1. For $(If,a,b,c) the count
    // is 4, so only i = 1 is tested and c is left as the default.
    for (int i = 1; i < count - 1; i += 2) {
      if (ArgIsTrue(call, i) == takeWhenTrue_) {
        AppendArgValue(call, i + 1, out);
        return;
      }
    }
    // Index 0 plus whole pairs makes an odd count, so an even count means one argument is left
    // over: the default. Without one, a call with no match adds nothing.
    if (count % 2 == 0) AppendArgValue(call, count - 1, out);
  }

 private:
  bool takeWhenTrue_;
};

class DieselMacroBaseIf final : public DieselMacroBaseConditional {
 public:
  explicit DieselMacroBaseIf(string_type name) : DieselMacroBaseConditional(std::move(name), true) {}
};

// With several pairs this picks the result of the first false condition, which is not the same as
// negating the outcome of a whole If.
class DieselMacroBaseUnless final : public DieselMacroBaseConditional {
 public:
  explicit DieselMacroBaseUnless(string_type name) : DieselMacroBaseConditional(std::move(name), false) {}
};

class DieselMacroBaseNth final : public DieselMacroBase {
 public:
  using DieselMacroBase::DieselMacroBase;
  // The choices start at index 2 and k counts them from 1, so $(Nth,2,a,b,c) has count 5, allows k
  // from 1 to 3 and yields argument 3, which is b. Only the chosen argument is evaluated.
  void Evaluate(const DieselCallBase& call, string_type& out) override {
    CheckMinArgCount(call, 3);
    const int32_t k = ArgInteger(call, 1);
    // An index out of range adds nothing. Checking k first also keeps k + 1 from overflowing.
    if (k >= 1 && k <= call.GetArgCount() - 2) AppendArgValue(call, k + 1, out);
  }
};

class DieselMacroBaseSwitch final : public DieselMacroBase {
 public:
  using DieselMacroBase::DieselMacroBase;
  // The subject is evaluated once and kept, so its effects happen once however many cases are
  // tried. Cases are evaluated in order, compared as text, and left alone after the first match.
  void Evaluate(const DieselCallBase& call, string_type& out) override {
    CheckMinArgCount(call, 3);
    const int count = call.GetArgCount();
    const string_type subject = ArgValue(call, 1);
    // Pairs start at index 2 because the subject takes index 1. In $(Switch,s,a,x,d) the count is
    // 5, so only a is compared and d is the default.
    for (int i = 2; i < count - 1; i += 2) {
      if (ArgValue(call, i) == subject) {
        AppendArgValue(call, i + 1, out);
        return;
      }
    }
    // The subject shifts the parity compared with If: here an odd count means that a default is
    // left over. $(Switch,s,d) has count 3 and no pairs, so it gives d.
    if (count % 2 == 1) AppendArgValue(call, count - 1, out);
  }
};

// ---- Boolean operators --------------------------------------------------

// And stops after the first false value, Or after the first true one; the
// result is the last value evaluated.
class DieselMacroBaseShortCircuit : public DieselMacroBase {
 public:
  DieselMacroBaseShortCircuit(string_type name, bool stopWhen) : DieselMacroBase(std::move(name)), stopWhen_(stopWhen) {}
  // In $(And,a,b,c) with a true and b false the output is the text of b, and c is not evaluated.
  // The value is passed on as written, not turned into "0" or "1", so $(Or,a,b) can serve to
  // supply a fallback text.
  void Evaluate(const DieselCallBase& call, string_type& out) override {
    CheckMinArgCount(call, 2);
    string_type value;
    for (int i = 1; i < call.GetArgCount(); ++i) {
      value = ArgValue(call, i);
      if (policy_type::IsTrue(value) == stopWhen_) break;
    }
    // value is declared outside the loop so that it still holds either the value that stopped the
    // loop or, if none did, the last one.
    out.append(value);
  }

 private:
  bool stopWhen_;
};

class DieselMacroBaseAnd final : public DieselMacroBaseShortCircuit {
 public:
  explicit DieselMacroBaseAnd(string_type name) : DieselMacroBaseShortCircuit(std::move(name), false) {}
};

class DieselMacroBaseOr final : public DieselMacroBaseShortCircuit {
 public:
  explicit DieselMacroBaseOr(string_type name) : DieselMacroBaseShortCircuit(std::move(name), true) {}
};

// $(Not,a) negates a; $(Not,a,b) is "0" when a is true, else the value of b.
class DieselMacroBaseNot final : public DieselMacroBase {
 public:
  using DieselMacroBase::DieselMacroBase;
  // b is evaluated only when a is false. Arguments after the second pass the minimum check but are
  // never evaluated.
  void Evaluate(const DieselCallBase& call, string_type& out) override {
    CheckMinArgCount(call, 2);
    if (ArgIsTrue(call, 1)) {
      policy_type::SetBool(out, false);
    } else if (call.GetArgCount() == 2) {
      policy_type::SetBool(out, true);
    } else {
      AppendArgValue(call, 2, out);
    }
  }
};

// ---- Equality (case-sensitive, unit by unit) ----------------------------

class DieselMacroBaseEq final : public DieselMacroBase {
 public:
  using DieselMacroBase::DieselMacroBase;
  // Comparing neighbours is enough because equality carries over: if a equals b and b equals c,
  // all three are equal. A single value is still evaluated and gives true. The first mismatch ends
  // the call, leaving later arguments unevaluated.
  void Evaluate(const DieselCallBase& call, string_type& out) override {
    CheckMinArgCount(call, 2);
    string_type previous = ArgValue(call, 1);
    for (int i = 2; i < call.GetArgCount(); ++i) {
      string_type value = ArgValue(call, i);
      if (!(value == previous)) {
        policy_type::SetBool(out, false);
        return;
      }
      // value is not used again in this pass, so its text can be moved instead of copied.
      previous = std::move(value);
    }
    policy_type::SetBool(out, true);
  }
};

class DieselMacroBaseNe final : public DieselMacroBase {
 public:
  using DieselMacroBase::DieselMacroBase;
  // True only when all values differ from one another. Comparing neighbours as Eq does would not
  // be enough: in $(Ne,a,b,a) each neighbouring pair differs, yet the first and third values are
  // the same, so the result is false.
  void Evaluate(const DieselCallBase& call, string_type& out) override {
    CheckMinArgCount(call, 2);
    if (call.GetArgCount() == 2) {
      ArgValue(call, 1);  // for its effects; a single value is never "different"
      policy_type::SetBool(out, false);
      return;
    }
    // Holds the values already evaluated, so that none has to be evaluated a second time, which
    // would repeat its effects.
    std::vector<string_type> seen;
    for (int i = 1; i < call.GetArgCount(); ++i) {
      string_type value = ArgValue(call, i);
      for (const string_type& earlier : seen) {
        if (earlier == value) {
          policy_type::SetBool(out, false);
          return;
        }
      }
      // Stored only after the comparison, since otherwise the value would match itself.
      seen.push_back(std::move(value));
    }
    policy_type::SetBool(out, true);
  }
};

class DieselMacroBaseInSet final : public DieselMacroBase {
 public:
  using DieselMacroBase::DieselMacroBase;
  // Gives the position of the first match, counted from 1 after the subject, so the result tells
  // both whether and where. Arguments after the match are not evaluated.
  void Evaluate(const DieselCallBase& call, string_type& out) override {
    CheckMinArgCount(call, 2);
    const string_type subject = ArgValue(call, 1);
    for (int i = 2; i < call.GetArgCount(); ++i) {
      if (ArgValue(call, i) == subject) {
        // The candidates start at index 2, hence the - 1: in $(InSet,b,a,b,c) the match is at i =
        // 3 and the result is 2.
        AppendInteger(out, i - 1);
        return;
      }
    }
    AppendInteger(out, 0);
  }
};

// ---- Radix conversion ---------------------------------------------------

// Dec, Hex and Oct read their argument in their radix and write decimal.
class DieselMacroBaseRadix : public DieselMacroBase {
 public:
  DieselMacroBaseRadix(string_type name, int radix) : DieselMacroBase(std::move(name)), radix_(radix) {}
  // $(Hex,1F) gives 31 and $(Oct,17) gives 15. The result of ParseInteger is not checked; value
  // starts at 0 so that it is defined even if the call leaves it untouched.
  void Evaluate(const DieselCallBase& call, string_type& out) override {
    CheckArgCount(call, 2);
    int32_t value = 0;
    policy_type::ParseInteger(ArgValue(call, 1), &value, radix_);
    AppendInteger(out, value);
  }

 private:
  int radix_;
};

class DieselMacroBaseDec final : public DieselMacroBaseRadix {
 public:
  explicit DieselMacroBaseDec(string_type name) : DieselMacroBaseRadix(std::move(name), 10) {}
};

class DieselMacroBaseHex final : public DieselMacroBaseRadix {
 public:
  explicit DieselMacroBaseHex(string_type name) : DieselMacroBaseRadix(std::move(name), 16) {}
};

class DieselMacroBaseOct final : public DieselMacroBaseRadix {
 public:
  explicit DieselMacroBaseOct(string_type name) : DieselMacroBaseRadix(std::move(name), 8) {}
};

// ---- Variables ----------------------------------------------------------
// Variable macros evaluate all their arguments before they read or write
// the variable, so an argument's own effect on it is not overwritten.

class DieselMacroBaseGet final : public DieselMacroBase {
 public:
  using DieselMacroBase::DieselMacroBase;
  // The evaluated name is used only within this one expression. Set and Append keep theirs in a
  // local because they evaluate another argument before using it.
  void Evaluate(const DieselCallBase& call, string_type& out) override {
    CheckArgCount(call, 2);
    GetParser().GetVariable(GetParser().EvalArgTransient(call, 1), out);
  }
};

class DieselMacroBaseSet final : public DieselMacroBase {
 public:
  using DieselMacroBase::DieselMacroBase;
  // Adds nothing to out. The variable is written last, so if the value argument itself sets the
  // same variable, the value given to this Set is what remains.
  void Evaluate(const DieselCallBase& call, string_type&) override {
    CheckArgCount(call, 3);
    const string_type name = ArgValue(call, 1);
    const string_type value = ArgValue(call, 2);
    GetParser().SetVariable(name, value);
  }
};

class DieselMacroBaseExists final : public DieselMacroBase {
 public:
  using DieselMacroBase::DieselMacroBase;
  // The argument is evaluated first and its text is the variable's name, so names can be computed.
  // Only presence is tested and the value is not read.
  void Evaluate(const DieselCallBase& call, string_type& out) override {
    CheckArgCount(call, 2);
    policy_type::SetBool(out, GetParser().HasVariable(ArgValue(call, 1)));
  }
};

class DieselMacroBaseDelete final : public DieselMacroBase {
 public:
  using DieselMacroBase::DieselMacroBase;
  // Adds nothing to out, not even whether the variable was there; a template that needs to know
  // has to ask Exists beforehand.
  void Evaluate(const DieselCallBase& call, string_type&) override {
    CheckArgCount(call, 2);
    GetParser().DeleteVariable(ArgValue(call, 1));
  }
};

// Incr adds the step (1 unless given) to the variable read as an integer,
// Decr subtracts it; both wrap in 32 bits.
class DieselMacroBaseStep : public DieselMacroBase {
 public:
  DieselMacroBaseStep(string_type name, bool add) : DieselMacroBase(std::move(name)), add_(add) {}
  // The new value is stored but not written to out; a template that wants to show it must follow
  // with Get. A negative step reverses the direction, so $(Incr,x,-3) lowers x by 3.
  void Evaluate(const DieselCallBase& call, string_type&) override {
    CheckArgCountRange(call, 2, 3);
    const string_type name = ArgValue(call, 1);
    const uint32_t step = call.GetArgCount() == 3 ? static_cast<uint32_t>(ArgInteger(call, 2)) : 1u;
    string_type current;
    // Read only after the step has been evaluated. If x is 10 and the step argument sets x to 20
    // and yields 1, Incr stores 21, not 11.
    GetParser().GetVariable(name, current);
    const auto value = static_cast<uint32_t>(IntegerOf(current));
    string_type result;
    // The sum is taken on unsigned values, where overflow is defined: 2147483647 plus 1 becomes
    // -2147483648. Signed arithmetic would be undefined there.
    AppendInteger(result, static_cast<int32_t>(add_ ? value + step : value - step));
    GetParser().SetVariable(name, result);
  }

 private:
  bool add_;
};

class DieselMacroBaseIncr final : public DieselMacroBaseStep {
 public:
  explicit DieselMacroBaseIncr(string_type name) : DieselMacroBaseStep(std::move(name), true) {}
};

class DieselMacroBaseDecr final : public DieselMacroBaseStep {
 public:
  explicit DieselMacroBaseDecr(string_type name) : DieselMacroBaseStep(std::move(name), false) {}
};

class DieselMacroBaseAppend final : public DieselMacroBase {
 public:
  using DieselMacroBase::DieselMacroBase;
  // The variable is read after the tail has been evaluated, then written back whole. If x holds a
  // and the tail argument sets x to b and yields c, the result is bc.
  void Evaluate(const DieselCallBase& call, string_type&) override {
    CheckArgCount(call, 3);
    const string_type name = ArgValue(call, 1);
    const string_type tail = ArgValue(call, 2);
    string_type value;
    GetParser().GetVariable(name, value);
    value.append(tail);
    GetParser().SetVariable(name, value);
  }
};

class DieselMacroBaseIsDefined final : public DieselMacroBase {
 public:
  using DieselMacroBase::DieselMacroBase;
  // Asks about macro names, whereas Exists asks about variables.
  void Evaluate(const DieselCallBase& call, string_type& out) override {
    CheckArgCount(call, 2);
    policy_type::SetBool(out, GetParser().IsMacro(ArgValue(call, 1)));
  }
};

}  // namespace

// Each class used here can be constructed from its name alone, and a new class needs the same kind
// of constructor as well as a line in this list.
void AddDieselCoreMacros(DieselParserBase& parser) {
  parser.AddMacro<DieselMacroBaseStart>(u"MS");
  parser.AddMacro<DieselMacroBaseOpen>(u"MO");
  parser.AddMacro<DieselMacroBaseClose>(u"MC");
  parser.AddMacro<DieselMacroBaseDelim>(u"MD");
  parser.AddMacro<DieselMacroBaseSpace>(u"Sp");
  parser.AddMacro<DieselMacroBaseTab>(u"Tab");
  parser.AddMacro<DieselMacroBaseEndl>(u"Endl");
  parser.AddMacro<DieselMacroBaseAsc>(u"Asc");
  parser.AddMacro<DieselMacroBaseChr>(u"Chr");
  parser.AddMacro<DieselMacroBaseNull>(u"");
  parser.AddMacro<DieselMacroBaseComment>(u"Comment");
  parser.AddMacro<DieselMacroBaseVoid>(u"Void");
  parser.AddMacro<DieselMacroBaseQuote>(u"Quote");
  parser.AddMacro<DieselMacroBaseCat>(u"Cat");
  parser.AddMacro<DieselMacroBaseEval>(u"Eval");
  parser.AddMacro<DieselMacroBaseMessage>(u"Message");
  parser.AddMacro<DieselMacroBaseWarning>(u"Warning");
  parser.AddMacro<DieselMacroBaseError>(u"Error");
  parser.AddMacro<DieselMacroBaseIf>(u"If");
  parser.AddMacro<DieselMacroBaseUnless>(u"Unless");
  parser.AddMacro<DieselMacroBaseNth>(u"Nth");
  parser.AddMacro<DieselMacroBaseSwitch>(u"Switch");
  // One class may be registered under several names: And, Or and Not each have a symbolic twin
  // with the same behaviour.
  parser.AddMacro<DieselMacroBaseAnd>(u"And");
  parser.AddMacro<DieselMacroBaseAnd>(u"&&");
  parser.AddMacro<DieselMacroBaseOr>(u"Or");
  parser.AddMacro<DieselMacroBaseOr>(u"||");
  parser.AddMacro<DieselMacroBaseNot>(u"Not");
  parser.AddMacro<DieselMacroBaseNot>(u"!");
  parser.AddMacro<DieselMacroBaseEq>(u"Eq");
  parser.AddMacro<DieselMacroBaseNe>(u"Ne");
  parser.AddMacro<DieselMacroBaseInSet>(u"InSet");
  parser.AddMacro<DieselMacroBaseDec>(u"Dec");
  parser.AddMacro<DieselMacroBaseHex>(u"Hex");
  parser.AddMacro<DieselMacroBaseOct>(u"Oct");
  parser.AddMacro<DieselMacroBaseGet>(u"Get");
  parser.AddMacro<DieselMacroBaseSet>(u"Set");
  parser.AddMacro<DieselMacroBaseExists>(u"Exists");
  parser.AddMacro<DieselMacroBaseDelete>(u"Delete");
  parser.AddMacro<DieselMacroBaseIncr>(u"Incr");
  parser.AddMacro<DieselMacroBaseDecr>(u"Decr");
  parser.AddMacro<DieselMacroBaseAppend>(u"Append");
  parser.AddMacro<DieselMacroBaseIsDefined>(u"IsDefined");
}

}  // namespace Diesel
