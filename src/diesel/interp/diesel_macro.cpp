/*
 * Gives macros their shared base: a name, access to argument values, and argument-count checks
 * that throw. Evaluation is passed on to the parser the macro was added to, so that must happen
 * before a macro evaluates arguments.
 */
#include "diesel/interp/diesel_macro.h"

#include <stdexcept>
#include <utility>

#include "diesel/interp/diesel_code.h"
#include "diesel/interp/diesel_exception.h"
#include "diesel/interp/diesel_parser.h"
#include "diesel/interp/diesel_text.h"

namespace Diesel {

DieselMacroBase::DieselMacroBase(string_type name) : name_(std::move(name)) {}

DieselMacroBase::~DieselMacroBase() = default;

// A macro that does not override this adds nothing to the output.
void DieselMacroBase::Evaluate(const DieselCallBase&, string_type&) {}

DieselParserBase& DieselMacroBase::GetParser() const {
  // A logic_error rather than a DieselException, because this is a mistake in the host's setup and
  // not in a template.
  if (!parser_) throw std::logic_error("Diesel macro used before it was added to a parser");
  return *parser_;
}

void DieselMacroBase::EvalArg(const DieselCallBase& call, int index, string_type& out) const {
  GetParser().EvalArg(call, index, out);
}

void DieselMacroBase::GetArgSource(const DieselCallBase& call, int index, string_type& out) const {
  GetParser().GetArgSource(call, index, out);
}

DieselTypedefs::string_type DieselMacroBase::ArgValue(const DieselCallBase& call, int index) const {
  string_type value;
  EvalArg(call, index, value);
  return value;
}

// Hands `out` straight to the parser, without the temporary string ArgValue needs; literal text is
// appended as it stands and needs no parser.
void DieselMacroBase::AppendArgValue(const DieselCallBase& call, int index, string_type& out) const {
  if (const DieselCodeBase* code = call.GetArgCode(index)) {
    GetParser().EvalCode(*code, out);
  } else {
    out.append(call.GetArgText(index));
  }
}

bool DieselMacroBase::ArgIsTrue(const DieselCallBase& call, int index) const {
  return policy_type::IsTrue(GetParser().EvalArgTransient(call, index));
}

int32_t DieselMacroBase::ArgInteger(const DieselCallBase& call, int index) const {
  return IntegerOf(GetParser().EvalArgTransient(call, index));
}

void DieselMacroBase::CheckArgCount(const DieselCallBase& call, int count) const {
  // The count includes the name, so a macro that takes two arguments passes 3.
  if (call.GetArgCount() != count) Fail(kDieselArgumentCount, 0);
}

void DieselMacroBase::CheckMinArgCount(const DieselCallBase& call, int count) const {
  if (call.GetArgCount() < count) Fail(kDieselArgumentCount, 0);
}

void DieselMacroBase::CheckArgCountRange(const DieselCallBase& call, int min, int max) const {
  if (call.GetArgCount() < min || call.GetArgCount() > max) Fail(kDieselArgumentCount, 0);
}

void DieselMacroBase::Fail(int32_t code, int32_t argument) const {
  // The macro's name serves as the error's text and again in the trace, where it is paired with
  // the argument number.
  DieselException error(code, name_);
  error.AddTrace(name_, argument);
  throw error;
}

}  // namespace Diesel
