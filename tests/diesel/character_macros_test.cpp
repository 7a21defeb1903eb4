/*
 * Checks the macros that yield single characters, both by their own names and through GetChar,
 * each in a fresh parser. Names match in either case. GetChar yields nothing for a name it cannot
 * match, such as "comma" with a trailing blank, while an unknown macro name is an error.
 */
#include <gtest/gtest.h>

#include "diesel_test_util.h"

using namespace diesel_test;

namespace {

TEST(DieselCharacterMacros, NamedCharacters) {
  ExpectExpansions({
      {"$(comma)$(COMMA)$(lpar)$(rpar)$(dollar)", ",,()$"},
      {"$(plussign)$(ltsign)$(equalsign)$(gtsign)$(num)$(percnt)$(amp)$(ast)", "+<=>#%&*"},
      {"$(commat)$(lsqb)$(bsol)$(rsqb)$(lcub)$(verbar)$(rcub)$(brvbar)", "@[\\]{|}|"},
      {"$(excl)$(quot)$(apos)$(lowbar)$(hyphen)$(period)$(sol)$(colon)$(semi)$(quest)$(dash)",
       "!\"'_-./:;?-"},
      {"$(Cat,a$(comma)b)", "a,b"},  // a produced comma is a value, not a delimiter
      {"$(GetChar,comma)$(GetChar,Comma)$(GetChar,LPAR)", ",,("},
      {"$(GetChar,curren)$(GetChar,plus)$(GetChar,lt)$(GetChar,equals)$(GetChar,gt)", "$+<=>"},
      {"[$(GetChar,nbsp)][$(GetChar,)][$(GetChar,comma )]", "[][][]"},
  });
}

// "plus" is a name for GetChar only; the macro itself is "plussign". The -1 means that no trace
// entry is expected.
TEST(DieselCharacterMacros, Errors) {
  ExpectErrors({
      {"$(plus)", Diesel::kDieselUnknownMacro, "plus", -1},
      {"$(lpar,x)", Diesel::kDieselArgumentCount, "lpar", 0},
      {"$(GetChar)", Diesel::kDieselArgumentCount, "GetChar", 0},
      {"$(GetChar,a,b)", Diesel::kDieselArgumentCount, "GetChar", 0},
  });
}

}  // namespace
