/*
 * Evaluates the integer operators of the template language: arguments are read as 32-bit signed
 * integers, combined from left to right, and written back as a number or a Boolean. Small plain
 * functions hold the arithmetic and the relations, and class templates take them as parameters and
 * supply the argument loop, so most operators only name their function. Operators that fit no
 * template have their own Evaluate. AddDieselIntegerMacros ties the classes to their symbols.
 * Evaluation has effects, so an early stop also skips the effects of the remaining arguments.
 */
#include "diesel/macros/integer_macros.h"

#include <cstdlib>
#include <ctime>
#include <memory>
#include <utility>
#include <vector>

#include "core/macro/int_mul_div.h"
#include "diesel/interp/diesel_code.h"
#include "diesel/interp/diesel_exception.h"
#include "diesel/interp/diesel_macro.h"
#include "diesel/interp/diesel_parser.h"
#include "diesel/interp/diesel_text.h"

namespace Diesel {
namespace {

using string_type = DieselTypedefs::string_type;

// Sums, differences and products wrap in two's complement: computed in
// unsigned arithmetic, where overflow is defined.
uint32_t Bits(int32_t value) { return static_cast<uint32_t>(value); }
// Reads the 32 bits back as a signed number, so 4294967295 becomes -1 and 2147483648 becomes
// -2147483648.
int32_t FromBits(uint32_t bits) { return static_cast<int32_t>(bits); }

// Add(2147483647, 1) gives -2147483648.
int32_t Add(int32_t a, int32_t b) { return FromBits(Bits(a) + Bits(b)); }
int32_t Subtract(int32_t a, int32_t b) { return FromBits(Bits(a) - Bits(b)); }
// The low 32 bits of a product are the same for signed and unsigned factors, so negative input
// works too: -2 times 3 gives -6. 65536 times 65536 gives 0.
int32_t Multiply(int32_t a, int32_t b) { return FromBits(Bits(a) * Bits(b)); }
int32_t BitAnd(int32_t a, int32_t b) { return a & b; }
int32_t BitOr(int32_t a, int32_t b) { return a | b; }
int32_t BitXor(int32_t a, int32_t b) { return a ^ b; }
int32_t Greater(int32_t a, int32_t b) { return a < b ? b : a; }
int32_t Lesser(int32_t a, int32_t b) { return b < a ? b : a; }

// Truncating toward zero; b is never 0 here. -2^31 / -1 has no 32-bit
// quotient and would trap: it wraps to -2^31, its remainder is 0.
int32_t Divide(int32_t a, int32_t b) { return b == -1 ? FromBits(0u - Bits(a)) : a / b; }
// The sign follows a: -7 and 3 give -1, 7 and -3 give 1. Any number divided by -1 leaves 0, so the
// shortcut changes no result. As with Divide, the caller must rule out b = 0.
int32_t Remainder(int32_t a, int32_t b) { return b == -1 ? 0 : a % b; }

// The relations are named functions because DieselMacroBaseIntChain takes a function pointer as
// its template argument.
bool Equal(int32_t a, int32_t b) { return a == b; }
bool Less(int32_t a, int32_t b) { return a < b; }
bool More(int32_t a, int32_t b) { return a > b; }
bool NotMore(int32_t a, int32_t b) { return a <= b; }
bool NotLess(int32_t a, int32_t b) { return a >= b; }

// "1" when the relation holds between each value and the next; stops at the
// first failure without evaluating the rest.
template <bool (*Holds)(int32_t, int32_t)>
class DieselMacroBaseIntChain : public DieselMacroBase {
 public:
  using DieselMacroBase::DieselMacroBase;
  // Checks neighbours only, so $(<,1,5,3) passes 1 < 5 and fails at 5 < 3. Each relation used with
  // it is transitive, so a chain that holds throughout also holds between values further apart. A
  // single value gives "1".
  void Evaluate(const DieselCallBase& call, string_type& out) override {
    CheckMinArgCount(call, 2);
    int32_t previous = ArgInteger(call, 1);
    for (int i = 2; i < call.GetArgCount(); ++i) {
      const int32_t value = ArgInteger(call, i);
      if (!Holds(previous, value)) {
        policy_type::SetBool(out, false);
        return;
      }
      // Keeps the value for the next comparison, so each argument is evaluated once although it
      // takes part in two.
      previous = value;
    }
    policy_type::SetBool(out, true);
  }
};

// Only selects the relation. An inherited constructor keeps the access it has in the base class,
// so no public label is needed for it here or in the similar classes below.
class DieselMacroBaseIntEq final : public DieselMacroBaseIntChain<Equal> {
  using DieselMacroBaseIntChain::DieselMacroBaseIntChain;
};
class DieselMacroBaseIntLt final : public DieselMacroBaseIntChain<Less> {
  using DieselMacroBaseIntChain::DieselMacroBaseIntChain;
};
class DieselMacroBaseIntGt final : public DieselMacroBaseIntChain<More> {
  using DieselMacroBaseIntChain::DieselMacroBaseIntChain;
};
class DieselMacroBaseIntLe final : public DieselMacroBaseIntChain<NotMore> {
  using DieselMacroBaseIntChain::DieselMacroBaseIntChain;
};
class DieselMacroBaseIntGe final : public DieselMacroBaseIntChain<NotLess> {
  using DieselMacroBaseIntChain::DieselMacroBaseIntChain;
};

// "1" when all values are distinct (so a single value gives "1"); stops at
// the first repeat.
class DieselMacroBaseIntNe final : public DieselMacroBase {
 public:
  using DieselMacroBase::DieselMacroBase;
  // Not built on the chain template because "different" is not transitive: in $(!=,3,4,3) both
  // neighbouring pairs differ, but 3 occurs twice, so the result is "0". Every value is therefore
  // compared with all earlier ones.
  void Evaluate(const DieselCallBase& call, string_type& out) override {
    CheckMinArgCount(call, 2);
    std::vector<int32_t> seen;
    for (int i = 1; i < call.GetArgCount(); ++i) {
      const int32_t value = ArgInteger(call, i);
      for (const int32_t earlier : seen) {
        if (earlier == value) {
          policy_type::SetBool(out, false);
          return;
        }
      }
      // Added after the comparison, so a value is never compared with itself.
      seen.push_back(value);
    }
    policy_type::SetBool(out, true);
  }
};

class DieselMacroBaseIntCmp final : public DieselMacroBase {
 public:
  using DieselMacroBase::DieselMacroBase;
  // Gives -1, 0 or 1. It compares directly instead of testing the sign of a - b, which can wrap:
  // -2147483648 minus 1 becomes 2147483647 and would put the smaller number last.
  void Evaluate(const DieselCallBase& call, string_type& out) override {
    CheckArgCount(call, 3);
    const int32_t a = ArgInteger(call, 1);
    const int32_t b = ArgInteger(call, 2);
    AppendInteger(out, a < b ? -1 : (a == b ? 0 : 1));
  }
};

class DieselMacroBaseIntCmpl final : public DieselMacroBase {
 public:
  using DieselMacroBase::DieselMacroBase;
  // Flips all 32 bits, which equals -x - 1, so $(~,5) gives -6.
  void Evaluate(const DieselCallBase& call, string_type& out) override {
    CheckArgCount(call, 2);
    AppendInteger(out, ~ArgInteger(call, 1));
  }
};

// The accumulator starts with value 1 and takes each further value in turn.
template <int32_t (*Combine)(int32_t, int32_t)>
class DieselMacroBaseIntFold : public DieselMacroBase {
 public:
  using DieselMacroBase::DieselMacroBase;
  // Starting from the first value means no neutral element is needed, which lets the same loop
  // serve sums, products, bit operations, Max and Min. $(+,1,2,3) goes through 1, 3 and 6. A
  // single value comes back unchanged as a number.
  void Evaluate(const DieselCallBase& call, string_type& out) override {
    CheckMinArgCount(call, 2);
    int32_t accumulator = ArgInteger(call, 1);
    for (int i = 2; i < call.GetArgCount(); ++i) accumulator = Combine(accumulator, ArgInteger(call, i));
    AppendInteger(out, accumulator);
  }
};

class DieselMacroBaseIntAnd final : public DieselMacroBaseIntFold<BitAnd> {
  using DieselMacroBaseIntFold::DieselMacroBaseIntFold;
};
class DieselMacroBaseIntOr final : public DieselMacroBaseIntFold<BitOr> {
  using DieselMacroBaseIntFold::DieselMacroBaseIntFold;
};
class DieselMacroBaseIntXor final : public DieselMacroBaseIntFold<BitXor> {
  using DieselMacroBaseIntFold::DieselMacroBaseIntFold;
};
class DieselMacroBaseIntAdd final : public DieselMacroBaseIntFold<Add> {
  using DieselMacroBaseIntFold::DieselMacroBaseIntFold;
};
class DieselMacroBaseIntMul final : public DieselMacroBaseIntFold<Multiply> {
  using DieselMacroBaseIntFold::DieselMacroBaseIntFold;
};
class DieselMacroBaseIntMax final : public DieselMacroBaseIntFold<Greater> {
  using DieselMacroBaseIntFold::DieselMacroBaseIntFold;
};
class DieselMacroBaseIntMin final : public DieselMacroBaseIntFold<Lesser> {
  using DieselMacroBaseIntFold::DieselMacroBaseIntFold;
};

// With one value its negation, else value 1 minus each further value.
class DieselMacroBaseIntSub final : public DieselMacroBase {
 public:
  using DieselMacroBase::DieselMacroBase;
  // $(-,5) gives -5 and $(-,10,3,2) gives 10 - 3 - 2 = 5.
  void Evaluate(const DieselCallBase& call, string_type& out) override {
    CheckMinArgCount(call, 2);
    int32_t accumulator = ArgInteger(call, 1);
    // Applies only when the loop below has nothing to do, so a value is never both negated and
    // reduced. The wrapping Subtract leaves -2147483648 as it is.
    if (call.GetArgCount() == 2) accumulator = Subtract(0, accumulator);
    for (int i = 2; i < call.GetArgCount(); ++i) accumulator = Subtract(accumulator, ArgInteger(call, i));
    AppendInteger(out, accumulator);
  }
};

// A fold whose divisors must not be 0: a zero divisor fails with code 6
// naming that argument, before the arguments after it are evaluated.
template <int32_t (*Combine)(int32_t, int32_t)>
class DieselMacroBaseIntDivision : public DieselMacroBase {
 public:
  using DieselMacroBase::DieselMacroBase;
  // $(/,100,5,3) goes through 20 and ends at 6; $(%,17,10,4) goes through 7 and ends at 3. A
  // single value is returned unchanged.
  void Evaluate(const DieselCallBase& call, string_type& out) override {
    CheckMinArgCount(call, 2);
    int32_t accumulator = ArgInteger(call, 1);
    for (int i = 2; i < call.GetArgCount(); ++i) {
      const int32_t divisor = ArgInteger(call, i);
      // Must come before Combine, since Divide and Remainder rely on a divisor other than 0. This
      // also relies on Fail not returning.
      if (divisor == 0) Fail(kDieselDivisionByZero, i);
      accumulator = Combine(accumulator, divisor);
    }
    AppendInteger(out, accumulator);
  }
};

class DieselMacroBaseIntDiv final : public DieselMacroBaseIntDivision<Divide> {
  using DieselMacroBaseIntDivision::DieselMacroBaseIntDivision;
};
class DieselMacroBaseIntMod final : public DieselMacroBaseIntDivision<Remainder> {
  using DieselMacroBaseIntDivision::DieselMacroBaseIntDivision;
};

// $(*/,a,b,c,d,e ...): a × b / c, then × d / e ..., each product wrapped
// to 32 bits before its division; a value left over after the pairs
// multiplies the result. A zero divisor fails naming its multiplier.
class DieselMacroBaseIntMulDiv final : public DieselMacroBase {
 public:
  using DieselMacroBase::DieselMacroBase;
  void Evaluate(const DieselCallBase& call, string_type& out) override {
    CheckMinArgCount(call, 2);
    const int count = call.GetArgCount();
    int32_t accumulator = ArgInteger(call, 1);
    int i = 2;
    for (; i + 1 < count; i += 2) {
      const int32_t multiplier = ArgInteger(call, i);
      // Both values of the pair are evaluated before the zero test, so the multiplier's effects
      // and the divisor's have happened by the time the call fails.
      const int32_t divisor = ArgInteger(call, i + 1);
      if (divisor == 0) Fail(kDieselDivisionByZero, i);
      accumulator = IntMulDiv(accumulator, multiplier, divisor);
    }
    if (i < count) accumulator = Multiply(accumulator, ArgInteger(call, i));
    AppendInteger(out, accumulator);
  }
};

class DieselMacroBaseIntAbs final : public DieselMacroBase {
 public:
  using DieselMacroBase::DieselMacroBase;
  void Evaluate(const DieselCallBase& call, string_type& out) override {
    CheckArgCount(call, 2);
    const int32_t value = ArgInteger(call, 1);
    // -2^31 has no positive counterpart and stays as it is.
    AppendInteger(out, value < 0 ? Subtract(0, value) : value);
  }
};

// The process-wide C library generator, shared with the rest of the process.
class DieselMacroBaseIntRand final : public DieselMacroBase {
 public:
  using DieselMacroBase::DieselMacroBase;
  // Without an argument the result runs from 0 to RAND_MAX; with a bound it runs from 0 to bound -
  // 1, so $(Rand,6) gives 0 to 5.
  void Evaluate(const DieselCallBase& call, string_type& out) override {
    CheckArgCountRange(call, 1, 2);
    if (call.GetArgCount() == 1) {
      AppendInteger(out, std::rand());
      return;
    }
    int32_t bound = ArgInteger(call, 1);
    // Raising the bound to 1 avoids a division by zero and makes the result 0 for zero or negative
    // bounds. The generator still advances by one step.
    if (bound <= 0) bound = 1;
    AppendInteger(out, std::rand() % bound);
  }
};

class DieselMacroBaseIntSRand final : public DieselMacroBase {
 public:
  using DieselMacroBase::DieselMacroBase;
  // Adds nothing to out. The same seed repeats the same sequence of Rand results. The generator is
  // shared, so reseeding also affects other users of std::rand in the process.
  void Evaluate(const DieselCallBase& call, string_type&) override {
    CheckArgCountRange(call, 1, 2);
    if (call.GetArgCount() == 1) {
      // Without an argument the seed is the current time, so calls that read the same time restart
      // the same sequence.
      std::srand(static_cast<unsigned>(std::time(nullptr)));
    } else {
      std::srand(static_cast<unsigned>(ArgInteger(call, 1)));
    }
  }
};

}  // namespace

// The symbols bind to the classes here, and Max and Min are folds like + and *.
void AddDieselIntegerMacros(DieselParserBase& parser) {
  parser.AddMacro<DieselMacroBaseIntEq>(u"==");
  parser.AddMacro<DieselMacroBaseIntNe>(u"!=");
  parser.AddMacro<DieselMacroBaseIntLt>(u"<");
  parser.AddMacro<DieselMacroBaseIntGt>(u">");
  parser.AddMacro<DieselMacroBaseIntLe>(u"<=");
  parser.AddMacro<DieselMacroBaseIntGe>(u">=");
  parser.AddMacro<DieselMacroBaseIntCmp>(u"<=>");
  parser.AddMacro<DieselMacroBaseIntCmpl>(u"~");
  parser.AddMacro<DieselMacroBaseIntAnd>(u"&");
  parser.AddMacro<DieselMacroBaseIntOr>(u"|");
  parser.AddMacro<DieselMacroBaseIntXor>(u"^");
  parser.AddMacro<DieselMacroBaseIntAdd>(u"+");
  parser.AddMacro<DieselMacroBaseIntSub>(u"-");
  parser.AddMacro<DieselMacroBaseIntMul>(u"*");
  parser.AddMacro<DieselMacroBaseIntDiv>(u"/");
  parser.AddMacro<DieselMacroBaseIntMod>(u"%");
  parser.AddMacro<DieselMacroBaseIntMulDiv>(u"*/");
  parser.AddMacro<DieselMacroBaseIntAbs>(u"Abs");
  parser.AddMacro<DieselMacroBaseIntMax>(u"Max");
  parser.AddMacro<DieselMacroBaseIntMin>(u"Min");
  parser.AddMacro<DieselMacroBaseIntRand>(u"Rand");
  parser.AddMacro<DieselMacroBaseIntSRand>(u"SRand");
}

}  // namespace Diesel
