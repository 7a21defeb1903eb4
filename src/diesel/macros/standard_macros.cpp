/*
 * Installs the complete standard macro library on one parser by running the registration function
 * of each set in turn, so that a host needs only a single call.
 */
#include "diesel/macros/standard_macros.h"

#include "diesel/macros/character_macros.h"
#include "diesel/macros/core_macros.h"
#include "diesel/macros/integer_macros.h"
#include "diesel/macros/loop_macros.h"
#include "diesel/macros/string_macros.h"
#include "diesel/macros/user_macros.h"

namespace Diesel {

void AddDieselStandardMacros(DieselParserBase& parser) {
  AddDieselCoreMacros(parser);
  AddDieselStringMacros(parser);
  AddDieselIntegerMacros(parser);
  AddDieselLoopMacros(parser);
  AddDieselDefineMacros(parser);
  AddDieselCharacterMacros(parser);
}

}  // namespace Diesel
