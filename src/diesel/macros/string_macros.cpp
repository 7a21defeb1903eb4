#include "diesel/macros/string_macros.h"

#include <memory>

#include "diesel/interp/diesel_parser.h"
#include "diesel/macros/string_macro_classes.h"

namespace Diesel {
namespace {

template <class Macro>
void Add(DieselParserBase& parser, const char16_t* name) {
  parser.AddMacro(std::make_unique<Macro>(unicode::ustring(name)));
}

}  // namespace

void AddDieselStringMacros(DieselParserBase& parser) {
  Add<DieselMacroBaseLength>(parser, u"Length");
  Add<DieselMacroBaseIsVoid>(parser, u"IsVoid");
  Add<DieselMacroBaseLt>(parser, u"Lt");
  Add<DieselMacroBaseGt>(parser, u"Gt");
  Add<DieselMacroBaseLe>(parser, u"Le");
  Add<DieselMacroBaseGe>(parser, u"Ge");
  Add<DieselMacroBaseCmp>(parser, u"Cmp");
  Add<DieselMacroBaseEqI>(parser, u"EqI");
  Add<DieselMacroBaseNeI>(parser, u"NeI");
  Add<DieselMacroBaseLtI>(parser, u"LtI");
  Add<DieselMacroBaseGtI>(parser, u"GtI");
  Add<DieselMacroBaseLeI>(parser, u"LeI");
  Add<DieselMacroBaseGeI>(parser, u"GeI");
  Add<DieselMacroBaseCmpI>(parser, u"CmpI");
  Add<DieselMacroBaseSwitchI>(parser, u"SwitchI");
  Add<DieselMacroBaseInSetI>(parser, u"InSetI");
  Add<DieselMacroBaseFind>(parser, u"Find");
  Add<DieselMacroBaseReverseFind>(parser, u"ReverseFind");
  Add<DieselMacroBaseFindOneOf>(parser, u"FindOneOf");
  Add<DieselMacroBaseMid>(parser, u"Mid");
  Add<DieselMacroBaseLeft>(parser, u"Left");
  Add<DieselMacroBaseRight>(parser, u"Right");
  Add<DieselMacroBaseLower>(parser, u"Lower");
  Add<DieselMacroBaseUpper>(parser, u"Upper");
  Add<DieselMacroBaseInsert>(parser, u"Insert");
  Add<DieselMacroBaseRemove>(parser, u"Remove");
  Add<DieselMacroBaseReplace>(parser, u"Replace");
  Add<DieselMacroBaseReplaceAll>(parser, u"ReplaceAll");
  Add<DieselMacroBaseGroup>(parser, u"Group");
  Add<DieselMacroBaseGroups>(parser, u"Groups");
  Add<DieselMacroBaseDeleteGroups>(parser, u"DeleteGroups");
  Add<DieselMacroBaseMatch>(parser, u"Match");
  Add<DieselMacroBasePreMatch>(parser, u"PreMatch");
  Add<DieselMacroBasePostMatch>(parser, u"PostMatch");
  Add<DieselMacroBaseSubst>(parser, u"Subst");
  Add<DieselMacroBaseTranslate>(parser, u"Translate");
  Add<DieselMacroBaseJoin>(parser, u"Join");
  Add<DieselMacroBaseSplit>(parser, u"Split");
  Add<DieselMacroBaseTokenize>(parser, u"Tokenize");
  Add<DieselMacroBaseTrim>(parser, u"Trim");
  Add<DieselMacroBaseTrimLeft>(parser, u"TrimLeft");
  Add<DieselMacroBaseTrimRight>(parser, u"TrimRight");
  Add<DieselMacroBaseReverse>(parser, u"Reverse");
}

}  // namespace Diesel
