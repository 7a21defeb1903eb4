#pragma once

// The base of every macro. A macro receives its parsed call unevaluated and
// evaluates the arguments it needs, when it needs them, through EvalArg:
// arguments are lazy, and each evaluation repeats their side effects.

#include <cstdint>

#include "diesel/interp/diesel_typedefs.h"

namespace Diesel {

class DieselCallBase;
class DieselParserBase;

class DieselMacroBase : public DieselTypedefs {
 public:
  // name as written; the parser registers it under its lower-case form.
  explicit DieselMacroBase(string_type name);
  DieselMacroBase(const DieselMacroBase&) = delete;
  DieselMacroBase& operator=(const DieselMacroBase&) = delete;

  // Appends the macro's result to out (which the parser passes empty). The
  // base does nothing.
  virtual void Evaluate(const DieselCallBase& call, string_type& out);
  virtual ~DieselMacroBase();

  const string_type& GetName() const noexcept { return name_; }
  // The parser the macro was added to; std::logic_error before AddMacro.
  DieselParserBase& GetParser() const;

 protected:
  void EvalArg(const DieselCallBase& call, int index, string_type& out) const;
  void GetArgSource(const DieselCallBase& call, int index, string_type& out) const;
  // The value of argument index in a text of its own.
  string_type ArgValue(const DieselCallBase& call, int index) const;
  // Appends the value of argument index to out (EvalArg assigns a literal).
  void AppendArgValue(const DieselCallBase& call, int index, string_type& out) const;
  bool ArgIsTrue(const DieselCallBase& call, int index) const;
  // The value read as a decimal integer; 0 when it cannot be read.
  int32_t ArgInteger(const DieselCallBase& call, int index) const;

  // Counts include the name: CheckArgCount(call, 1) accepts only a call
  // without arguments. Failures throw code 3 with this macro's name.
  void CheckArgCount(const DieselCallBase& call, int count) const;
  void CheckMinArgCount(const DieselCallBase& call, int count) const;
  void CheckArgCountRange(const DieselCallBase& call, int min, int max) const;

  // Throws DieselException code with this macro's name as text and the
  // trace entry (name, argument).
  [[noreturn]] void Fail(int32_t code, int32_t argument) const;

 private:
  friend class DieselParserBase;

  string_type name_;
  DieselParserBase* parser_ = nullptr;
  // Evaluations of this macro running now; the parser keeps a macro that
  // is replaced while it runs until its expansion ends.
  int running_ = 0;
};

}  // namespace Diesel
