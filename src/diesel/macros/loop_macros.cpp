/*
 * Runs the loop macros by evaluating the same arguments again on each turn and appending the
 * body's text to out. The five conditional loops only describe their argument layout in a Shape
 * and leave the work to Run; Repeat has its own counted loop. Every turn is charged to the
 * parser's budget. A loop ends only because evaluating an argument changes something the condition
 * reads, such as a variable.
 */
#include "diesel/macros/loop_macros.h"

#include <cstdint>
#include <memory>

#include "diesel/interp/diesel_code.h"
#include "diesel/interp/diesel_exception.h"
#include "diesel/interp/diesel_macro.h"
#include "diesel/interp/diesel_parser.h"

namespace Diesel {
namespace {

using string_type = DieselTypedefs::string_type;

// The loops share one shape: an optional first value (DoWhile's body,
// For's start), then a test before each turn, the body, and For's step.
class DieselMacroBaseLoop : public DieselMacroBase {
 public:
  using DieselMacroBase::DieselMacroBase;

 protected:
  // Fields other than argumentCount and runWhile are argument indices; 0 can stand for "none"
  // because values start at index 1.
  struct Shape {
    int argumentCount;
    int first;      // argument evaluated once before the loop; 0 for none
    int condition;
    bool runWhile;  // the loop goes on while the condition is true (else until)
    int body;
    int step;       // argument evaluated after each body; 0 for none
  };

  // The values of first and step are written to out just like the body's, so anything they yield
  // shows up in the result.
  void Run(const DieselCallBase& call, string_type& out, const Shape& shape) {
    CheckArgCount(call, shape.argumentCount);
    if (shape.first != 0) AppendArgValue(call, shape.first, out);
    while (ArgIsTrue(call, shape.condition) == shape.runWhile) {
      // Charged before the body, so a loop whose body is empty still uses up budget.
      GetParser().GetBudget().SpendCalls(1);
      AppendArgValue(call, shape.body, out);
      if (shape.step != 0) AppendArgValue(call, shape.step, out);
    }
  }
};

class DieselMacroBaseWhile final : public DieselMacroBaseLoop {
 public:
  using DieselMacroBaseLoop::DieselMacroBaseLoop;
  void Evaluate(const DieselCallBase& call, string_type& out) override {
    Run(call, out, {.argumentCount = 3, .first = 0, .condition = 1, .runWhile = true, .body = 2, .step = 0});
  }
};

// The body is argument 1 and serves as both first and body: it runs once before the condition is
// tested, and that first run is not charged as a turn here.
class DieselMacroBaseDoWhile final : public DieselMacroBaseLoop {
 public:
  using DieselMacroBaseLoop::DieselMacroBaseLoop;
  void Evaluate(const DieselCallBase& call, string_type& out) override {
    Run(call, out, {.argumentCount = 3, .first = 1, .condition = 2, .runWhile = true, .body = 1, .step = 0});
  }
};

class DieselMacroBaseUntil final : public DieselMacroBaseLoop {
 public:
  using DieselMacroBaseLoop::DieselMacroBaseLoop;
  void Evaluate(const DieselCallBase& call, string_type& out) override {
    Run(call, out, {.argumentCount = 3, .first = 0, .condition = 1, .runWhile = false, .body = 2, .step = 0});
  }
};

class DieselMacroBaseDoUntil final : public DieselMacroBaseLoop {
 public:
  using DieselMacroBaseLoop::DieselMacroBaseLoop;
  void Evaluate(const DieselCallBase& call, string_type& out) override {
    Run(call, out, {.argumentCount = 3, .first = 1, .condition = 2, .runWhile = false, .body = 1, .step = 0});
  }
};

// The template order is start, condition, step, body, but Run evaluates the body before the step,
// as a C for loop does.
class DieselMacroBaseFor final : public DieselMacroBaseLoop {
 public:
  using DieselMacroBaseLoop::DieselMacroBaseLoop;
  void Evaluate(const DieselCallBase& call, string_type& out) override {
    Run(call, out, {.argumentCount = 5, .first = 1, .condition = 2, .runWhile = true, .body = 4, .step = 3});
  }
};

class DieselMacroBaseRepeat final : public DieselMacroBase {
 public:
  using DieselMacroBase::DieselMacroBase;
  // The count is evaluated once, so changes made by the body do not alter the number of turns.
  // Zero or a negative count gives nothing. The body is evaluated afresh each turn.
  void Evaluate(const DieselCallBase& call, string_type& out) override {
    CheckArgCount(call, 3);
    const int32_t count = ArgInteger(call, 1);
    // Refused before any turn: the count says it would spend the budget.
    if (count > 0 && static_cast<uint64_t>(count) > GetParser().GetBudget().GetCallLimit()) {
      Fail(kDieselTooManyIterations, 1);
    }
    for (int32_t turn = 0; turn < count; ++turn) {
      GetParser().GetBudget().SpendCalls(1);
      AppendArgValue(call, 2, out);
    }
  }
};

}  // namespace

void AddDieselLoopMacros(DieselParserBase& parser) {
  parser.AddMacro<DieselMacroBaseWhile>(u"While");
  parser.AddMacro<DieselMacroBaseDoWhile>(u"DoWhile");
  parser.AddMacro<DieselMacroBaseUntil>(u"Until");
  parser.AddMacro<DieselMacroBaseDoUntil>(u"DoUntil");
  parser.AddMacro<DieselMacroBaseFor>(u"For");
  parser.AddMacro<DieselMacroBaseRepeat>(u"Repeat");
}

}  // namespace Diesel
