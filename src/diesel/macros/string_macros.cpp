/*
 * Binds the string macro classes to the names that templates use. The classes are declared
 * together in string_macro_classes.h and their Evaluate methods are spread over the compare, edit
 * and match files; this is where they meet a parser. A new string macro therefore needs a
 * declaration, an Evaluate and a line here.
 */
#include "diesel/macros/string_macros.h"

#include <memory>

#include "diesel/interp/diesel_parser.h"
#include "diesel/macros/string_macro_classes.h"

namespace Diesel {
namespace {

}  // namespace

// Each line passes the class as a template argument and its name as UTF-16 text. The name is
// independent of the class name, so renaming a class leaves templates working, while changing the
// text breaks them.
void AddDieselStringMacros(DieselParserBase& parser) {
  parser.AddMacro<DieselMacroBaseLength>(u"Length");
  parser.AddMacro<DieselMacroBaseIsVoid>(u"IsVoid");
  parser.AddMacro<DieselMacroBaseLt>(u"Lt");
  parser.AddMacro<DieselMacroBaseGt>(u"Gt");
  parser.AddMacro<DieselMacroBaseLe>(u"Le");
  parser.AddMacro<DieselMacroBaseGe>(u"Ge");
  parser.AddMacro<DieselMacroBaseCmp>(u"Cmp");
  // Equality, inequality, switch and set lookup are added here only in the forms that ignore case.
  parser.AddMacro<DieselMacroBaseEqI>(u"EqI");
  parser.AddMacro<DieselMacroBaseNeI>(u"NeI");
  parser.AddMacro<DieselMacroBaseLtI>(u"LtI");
  parser.AddMacro<DieselMacroBaseGtI>(u"GtI");
  parser.AddMacro<DieselMacroBaseLeI>(u"LeI");
  parser.AddMacro<DieselMacroBaseGeI>(u"GeI");
  parser.AddMacro<DieselMacroBaseCmpI>(u"CmpI");
  parser.AddMacro<DieselMacroBaseSwitchI>(u"SwitchI");
  parser.AddMacro<DieselMacroBaseInSetI>(u"InSetI");
  parser.AddMacro<DieselMacroBaseFind>(u"Find");
  parser.AddMacro<DieselMacroBaseReverseFind>(u"ReverseFind");
  parser.AddMacro<DieselMacroBaseFindOneOf>(u"FindOneOf");
  parser.AddMacro<DieselMacroBaseMid>(u"Mid");
  parser.AddMacro<DieselMacroBaseLeft>(u"Left");
  parser.AddMacro<DieselMacroBaseRight>(u"Right");
  parser.AddMacro<DieselMacroBaseLower>(u"Lower");
  parser.AddMacro<DieselMacroBaseUpper>(u"Upper");
  parser.AddMacro<DieselMacroBaseInsert>(u"Insert");
  parser.AddMacro<DieselMacroBaseRemove>(u"Remove");
  parser.AddMacro<DieselMacroBaseReplace>(u"Replace");
  parser.AddMacro<DieselMacroBaseReplaceAll>(u"ReplaceAll");
  // The group macros and the matching macros must be on the same parser, since they share the
  // groups stored in it.
  parser.AddMacro<DieselMacroBaseGroup>(u"Group");
  parser.AddMacro<DieselMacroBaseGroups>(u"Groups");
  parser.AddMacro<DieselMacroBaseDeleteGroups>(u"DeleteGroups");
  parser.AddMacro<DieselMacroBaseMatch>(u"Match");
  parser.AddMacro<DieselMacroBasePreMatch>(u"PreMatch");
  parser.AddMacro<DieselMacroBasePostMatch>(u"PostMatch");
  parser.AddMacro<DieselMacroBaseSubst>(u"Subst");
  parser.AddMacro<DieselMacroBaseTranslate>(u"Translate");
  parser.AddMacro<DieselMacroBaseJoin>(u"Join");
  parser.AddMacro<DieselMacroBaseSplit>(u"Split");
  parser.AddMacro<DieselMacroBaseTokenize>(u"Tokenize");
  parser.AddMacro<DieselMacroBaseTrim>(u"Trim");
  parser.AddMacro<DieselMacroBaseTrimLeft>(u"TrimLeft");
  parser.AddMacro<DieselMacroBaseTrimRight>(u"TrimRight");
  parser.AddMacro<DieselMacroBaseReverse>(u"Reverse");
}

}  // namespace Diesel
