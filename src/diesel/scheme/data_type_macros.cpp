/*
 * Evaluates the macros through which a data type's template code reads fields and titles, converts
 * numbers and tests match groups. A call evaluates the arguments it needs and appends its result
 * to the output text. What must be shared between calls, such as the failed mark and the group
 * counters, lives in the renderer running the code, which RendererOf finds. HasField and IfGroup
 * work out just a condition and leave the choice of argument to Select.
 */
#include "diesel/scheme/data_type_macros.h"

#include <stdexcept>
#include <string>

#include "diesel/interp/diesel_code.h"
#include "diesel/interp/diesel_exception.h"
#include "diesel/interp/diesel_parser.h"
#include "diesel/macros/match_groups.h"
#include "diesel/scheme/number_styles.h"
#include "diesel/scheme/sr_diesel_renderer.h"

namespace Diesel {

namespace {

using string_type = DieselTypedefs::string_type;

// The failed cast is a mistake in the program, not in a template, so it throws a logic_error
// instead of a DieselException. Macros added by AddDieselDataTypeMacros pass, as it takes a
// CSRDieselRenderer.
CSRDieselRenderer& RendererOf(const DieselMacroBase& macro) {
  auto* renderer = dynamic_cast<CSRDieselRenderer*>(&macro.GetParser());
  if (!renderer) throw std::logic_error("a data-type macro runs only in a data-type renderer");
  return *renderer;
}

// A decimal integer read from the start of text, at least one unit taken
// ("-" alone reads 0); anything after it is ignored.
bool ReadInteger(const string_type& text, int32_t& value) {
  return DieselPolicyWString::ParseInteger(text, &value, 10);
}

}  // namespace

void DieselMacroBaseSelection::Select(const DieselCallBase& call, bool holds, string_type& out) const {
  if (holds) {
    AppendArgValue(call, 2, out);
    return;
  }
  // Tests sit at 3, 5 and so on, each with its value behind it. The bound count - 1 lets a test
  // run only when a value follows it.
  const int count = call.GetArgCount();
  int k = 3;
  for (; k < count - 1; k += 2) {
    if (ArgIsTrue(call, k)) {
      AppendArgValue(call, k + 1, out);
      return;
    }
  }
  // With six arguments the pair at 3 and 4 is tried, k ends at 5 and argument 5 is the else. With
  // five, k also ends at 5, past the last argument, and nothing is appended.
  if (k == count - 1) AppendArgValue(call, k, out);
}

void DieselMacroBaseTable::Evaluate(const DieselCallBase& call, string_type& out) {
  CheckArgCount(call, 3);
  const string_type table = ArgValue(call, 1);
  int32_t number = 0;
  // A number that cannot be read gives empty output, not an error.
  if (!ReadInteger(ArgValue(call, 2), number)) return;
  out.append(RendererOf(*this).LookUpTitle(table, number));
}

void DieselMacroBaseField::Evaluate(const DieselCallBase& call, string_type& out) {
  CheckArgCount(call, 2);
  int32_t number = 0;
  if (!ReadInteger(ArgValue(call, 1), number)) return;
  out.append(RendererOf(*this).GetField(number));
}

void DieselMacroBaseHasField::Evaluate(const DieselCallBase& call, string_type& out) {
  CheckMinArgCount(call, 3);
  int32_t number = 0;
  string_type field;
  if (ReadInteger(ArgValue(call, 1), number)) field = RendererOf(*this).GetField(number);
  // A number that is not one counts as present; a field whose text is
  // "-1" as absent, like a missing one.
  Select(call, field.compare(u"-1") != 0, out);
}

void DieselMacroBaseFormat::Evaluate(const DieselCallBase& call, string_type& out) {
  CheckArgCount(call, 3);
  const string_type style = ArgValue(call, 1);
  out.append(FormatNumber(style, ArgValue(call, 2)));
}

void DieselMacroBaseUnFormat::Evaluate(const DieselCallBase& call, string_type& out) {
  CheckMinArgCount(call, 3);
  const string_type style = ArgValue(call, 1);
  const NumberReading reading = ReadNumber(style, ArgValue(call, 2));
  // Text not of the style is no error: the attempt reading it just scores 0.
  if (reading.failed) RendererOf(*this).MarkFailed();
  // Appended after a failed reading too, so the rest of the code still runs.
  out.append(reading.value);
}

void DieselMacroBaseStNdRdTh::Evaluate(const DieselCallBase& call, string_type& out) {
  CheckArgCount(call, 2);
  const string_type number = ArgValue(call, 1);
  // The suffix is chosen from the last unit, so there must be one to read.
  if (number.empty()) throw DieselException(kDieselBadArgument, string_type(u"Arg #1 is empty"));
  const char16_t* units = number.c_str();
  const size_t size = number.size();
  const char16_t* suffix = u"th";
  // Judged by the last two units as text: "21" ends in 1 and gives "21st", while in "11" and "112"
  // the unit before the last is 1, which keeps "th".
  if (size < 2 || units[size - 2] != u'1') {
    switch (units[size - 1]) {
      case u'1': suffix = u"st"; break;
      case u'2': suffix = u"nd"; break;
      case u'3': suffix = u"rd"; break;
      default: break;
    }
  }
  out.append(number);
  out.append(suffix);
}

void DieselMacroBaseTableIndex::Evaluate(const DieselCallBase& call, string_type& out) {
  CheckArgCount(call, 3);
  const string_type table = ArgValue(call, 1);
  const int32_t number = RendererOf(*this).LookUpTableIndex(table, ArgValue(call, 2));
  out.append(DieselPolicyWString::FromAscii(std::to_string(number).c_str()));
}

void DieselMacroBaseIfGroup::Evaluate(const DieselCallBase& call, string_type& out) {
  CSRDieselRenderer& renderer = RendererOf(*this);
  // Counted before the argument check, so a malformed test still counts
  // as one that did not hold.
  renderer.CountGroupTested();
  CheckMinArgCount(call, 3);
  int32_t group = 0;
  // Without a readable group no branch is chosen, not even the else, though the test stays
  // counted.
  if (!ReadInteger(ArgValue(call, 1), group)) return;
  const auto& groups = DieselStringGroups::Of(renderer).groups();
  // Groups count from 0: with three stored, group 2 holds and group 3 does not.
  const bool holds = group < static_cast<int32_t>(groups.size());
  if (holds) renderer.CountGroupMatched();
  Select(call, holds, out);
}

void DieselMacroBaseSubType::Evaluate(const DieselCallBase&, string_type& out) {
  out.append(RendererOf(*this).GetSubType());
}

void AddDieselDataTypeMacros(CSRDieselRenderer& renderer) {
  renderer.AddMacro<DieselMacroBaseTable>(u"Table");
  renderer.AddMacro<DieselMacroBaseField>(u"Field");
  renderer.AddMacro<DieselMacroBaseHasField>(u"HasField");
  renderer.AddMacro<DieselMacroBaseFormat>(u"Format");
  renderer.AddMacro<DieselMacroBaseUnFormat>(u"UnFormat");
  renderer.AddMacro<DieselMacroBaseStNdRdTh>(u"StNdRdTh");
  renderer.AddMacro<DieselMacroBaseTableIndex>(u"TableIndex");
  renderer.AddMacro<DieselMacroBaseIfGroup>(u"IfGroup");
  renderer.AddMacro<DieselMacroBaseSubType>(u"SubType");
}

}  // namespace Diesel
