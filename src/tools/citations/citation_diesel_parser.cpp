/*
 * Supplies the two citation macros and registers them on top of the standard Diesel set. Field
 * finds its data through the parser that is expanding the template, so a renderer must be bound
 * before the expansion starts.
 */
#include "tools/citations/citation_diesel_parser.h"

#include "diesel/interp/diesel_code.h"
#include "diesel/interp/diesel_exception.h"
#include "diesel/macros/standard_macros.h"
#include "tools/citations/citation_field.h"

namespace CitationFormats {

void CCitationDieselParser::AddMacroLibrary() {
  Diesel::AddDieselStandardMacros(*this);
  AddMacro<DieselMacroBaseField>(u"Field");
  AddMacro<DieselMacroBaseNewline>(u"Newline");
}

void DieselMacroBaseField::Evaluate(const Diesel::DieselCallBase& call, string_type& out) {
  // The count includes the macro's own name: $(Field,au) counts as 2, and form and options raise
  // it to 4.
  CheckArgCountRange(call, 2, 4);
  const int count = call.GetArgCount();
  const string_type name = ArgValue(call, 1);
  const string_type form = count > 2 ? ArgValue(call, 2) : string_type();
  const string_type options = count > 3 ? ArgValue(call, 3) : string_type();
  // A macro knows only the base parser. A parser of another type gives null here and ends in the
  // same error as an unbound renderer.
  const auto* parser = dynamic_cast<const CCitationDieselParser*>(&GetParser());
  const CitationFieldSource* fields = parser != nullptr ? parser->GetRenderer() : nullptr;
  if (fields == nullptr) {
    // Templates are expanded by a renderer; outside one there is no data.
    Diesel::DieselException error(Diesel::kDieselBadArgument, GetName());
    error.SetDetail(u"no citation data to read fields from");
    error.AddTrace(GetName(), 0);
    throw error;
  }
  out.append(FormatField(*fields, name, form, options));
}

void DieselMacroBaseNewline::Evaluate(const Diesel::DieselCallBase& call, string_type& out) {
  CheckArgCount(call, 1);
  out.push_back(u'\n');
}

}  // namespace CitationFormats
