/*
 * Expands templates that use the core macros and compares the resulting text, or the code, text
 * and trace of the error. Each table entry runs in its own parser, so variables do not leak from
 * one entry to the next. Many templates end in Exists or Get on a variable that an earlier
 * argument would have set, which shows whether that argument was evaluated.
 */
#include <gtest/gtest.h>

#include "diesel_test_util.h"

using namespace diesel_test;

namespace {

// Chr yields a character for 127 but nothing for 0, -1, 128 or 200, and "x" reads as 0. Asc looks
// at the first character only and gives 0 for empty text.
TEST(DieselCoreMacros, CharactersAndCodes) {
  ExpectExpansions({
      {"$(MS)$(MO)$(MC)$(MD)", "$(),"},
      {"[$(Sp)][$(Tab)][$(Endl)]", "[ ][\t][\n]"},
      {"$(Asc,)", "0"},
      {"$(Asc,A)", "65"},
      {"$(Asc,Abc)", "65"},
      {"$(Chr,65)", "A"},
      {"$(Chr,127)$(Chr,128)$(Chr,200)$(Chr,-1)", "\x7f"},
      {"$(Chr,$(Asc,z))", "z"},
      // A 0 unit never enters the text, wherever the call stands.
      {"$(Chr,x)", ""},
      {"a$(Chr,0)b", "ab"},
      {"$(Asc,$(Chr,0))", "0"},
  });
}

// Quote joins its arguments unexpanded, dropping its own commas but keeping those inside nested
// calls. Eval expands the joined result once more: x$(Cat,1,2)y becomes x12y. Void evaluates its
// arguments and discards the text, while Comment does not evaluate them at all.
TEST(DieselCoreMacros, QuoteCatEvalVoidComment) {
  ExpectExpansions({
      {"$(Cat)", ""},
      {"$(Cat,a,$(Cat,b,c),d)", "abcd"},
      {"$(Quote,a,b)", "ab"},
      {"$(Quote,$(Get,x))", "$(Get,x)"},
      {"$(Quote,x$(Cat,a,,$(Sp)b)y,z)", "x$(Cat,a,,$(Sp)b)yz"},
      {"$(Set,t,$(Quote,$(Cat,a,b)))$(Eval,$(Get,t))", "ab"},
      {"$(Eval,x,$(Quote,$(Cat,1,2)),y)", "x12y"},
      {"$(Void,$(Set,a,1),$(Set,b,2))$(Get,a)$(Get,b)", "12"},
      {"$(Comment,$(Set,a,9))[$(Get,a)]$(Exists,a)", "[]0"},
      {"$(Comment)$(Void)$(Quote)$(Eval)", ""},
  });
}

// Only empty text and exactly "0" are false, so "00", "-0" and "false" count as true. If takes
// pairs of condition and value, with an odd last argument as the default; Unless inverts every
// condition, not just the first. Nth counts from 1 and yields nothing outside its range.
TEST(DieselCoreMacros, Conditionals) {
  ExpectExpansions({
      {"$(If,0,a,b)", "b"},
      {"$(If,00,a,b)", "a"},
      {"$(If,$(Sp),a,b)", "a"},
      {"$(If,-0,a,b)", "a"},
      {"$(If,false,a,b)", "a"},
      {"$(If,0,a)", ""},
      {"$(If,1,a)", "a"},
      {"$(If,0,a,1,b,c)", "b"},
      {"$(If,0,a,0,b,c)", "c"},
      {"$(If,0,a,0,b)", ""},
      {"$(Unless,,a,b)", "a"},
      {"$(Unless,1,a,b)", "b"},
      {"$(Unless,1,a,0,b,c)", "b"},
      // Only the chosen branch is evaluated.
      {"$(If,1,$(Set,t,1),$(Set,e,1))$(Exists,t)$(Exists,e)", "10"},
      {"$(If,0,x,$(Set,c,1),y,z)$(Get,c)", "z1"},
      {"$(Nth,2,a,b,c)", "b"},
      {"$(Nth,3,a,b,c)", "c"},
      {"$(Nth,0,a)", ""},
      {"$(Nth,3,a,b)", ""},
      {"$(Nth,-1,a,b)", ""},
      {"$(Nth,x,a)", ""},
      {"$(Nth,1,$(Set,v,1),$(Set,w,1))$(Exists,v)$(Exists,w)", "10"},
      {"$(Switch,b,a,1,b,2,3)", "2"},
      {"$(Switch,z,a,1,3)", "3"},
      {"$(Switch,z,a,1)", ""},
      {"$(Switch,A,a,1)", ""},
      {"$(Switch,v,d)", "d"},
      {"$(Switch,,,empty,x)", "empty"},
  });
}

// And gives the first false value or else the last one; Or gives the first true value or else the
// last one. Both stop there, so the Set after the deciding value never runs.
TEST(DieselCoreMacros, BooleanOperatorsReturnValues) {
  ExpectExpansions({
      {"$(And,1,x)", "x"},
      {"$(And,1,0,$(Set,v,1))$(Exists,v)", "00"},
      {"$(And,a,,b)", ""},
      {"$(And,a)", "a"},
      {"$(&&,a,b)", "b"},
      {"$(Or,,b)", "b"},
      {"$(Or,a,$(Set,v,1))$(Exists,v)", "a0"},
      {"$(Or,,0)", "0"},
      {"$(||,0,,c)", "c"},
      {"$(Not,)", "1"},
      {"$(Not,x)", "0"},
      {"$(Not,0)", "1"},
      {"$(Not,0,b)", "b"},
      {"$(Not,1,b)", "0"},
      {"$(Not,,b,c)", "b"},
      {"$(!,0)", "1"},
  });
}

// The first argument is compared with each later one. Ne does not ask whether all differ from each
// other, only whether none equals the first. InSet gives the position counted from 1, so "b" in
// a,b,c is 2.
TEST(DieselCoreMacros, Equality) {
  ExpectExpansions({
      {"$(Eq,a)", "1"},
      {"$(Eq,a,a)", "1"},
      {"$(Eq,a,A)", "0"},
      {"$(Eq,a,a,b)", "0"},
      {"$(Eq,,)", "1"},
      {"$(Eq,a,b,$(Set,v,1))$(Exists,v)", "00"},
      {"$(Ne,a)", "0"},
      {"$(Ne,a,b)", "1"},
      {"$(Ne,a,a)", "0"},
      {"$(Ne,a,b,a)", "0"},
      {"$(Ne,a,b,c)", "1"},
      {"$(Ne,a,a,$(Set,v,1))$(Exists,v)", "00"},
      {"$(InSet,b,a,b,c)", "2"},
      {"$(InSet,z,a,b)", "0"},
      {"$(InSet,a)", "0"},
      {"$(InSet,a,a,$(Set,v,1))$(Exists,v)", "10"},
  });
}

// Reading stops at the first character that is not a digit of the radix, and neither a leading
// blank nor "+" is skipped. Values wrap at 32 bits: ffffffff is -1.
TEST(DieselCoreMacros, RadixConversion) {
  ExpectExpansions({
      {"$(Hex,1F)", "31"},
      {"$(Hex,ff)", "255"},
      {"$(Hex,-10)", "-16"},
      {"$(Hex,ffffffff)", "-1"},
      {"$(Hex,g)", "0"},
      {"$(Oct,17)", "15"},
      {"$(Oct,9)", "0"},
      {"$(Dec,12abc)", "12"},
      {"$(Dec,-)", "0"},
      {"$(Dec,007)", "7"},
      {"$(Dec, 7)", "0"},
      {"$(Dec,+7)", "0"},
      {"$(Dec,4294967297)", "1"},  // too many digits wrap around
      {"$(Dec,2147483648)", "-2147483648"},
      {"$(Dec,-5)", "-5"},
      {"$(Dec,0x10)", "0"},
      {"$(Dec,7 )", "7"},
      {"$(Dec,)", "0"},
  });
}

// In the Append case the argument first sets s to "x" and then leaves "y", so the append gives
// "xy". In the same way Incr finds n at 5 and adds 2.
TEST(DieselCoreMacros, Variables) {
  ExpectExpansions({
      {"$(Set,a,1)$(Get,a)$(Exists,a)$(Delete,a)[$(Get,a)]$(Exists,a)", "11[]0"},
      {"$(Set,a,)$(Exists,a)", "1"},
      {"$(Delete,missing)", ""},
      {"$(Incr,n)$(Get,n)", "1"},
      {"$(Incr,n)$(Incr,n,5)$(Get,n)", "6"},
      {"$(Set,n,6)$(Decr,n,x)$(Get,n)", "6"},
      {"$(Set,n,6)$(Decr,n)$(Decr,n,10)$(Get,n)", "-5"},
      {"$(Set,n,abc)$(Incr,n)$(Get,n)", "1"},
      {"$(Set,n,2147483647)$(Incr,n)$(Get,n)", "-2147483648"},
      {"$(Append,s,a)$(Append,s,b)$(Get,s)", "ab"},
      {"$(Set,$(Cat,a,b),v)$(Get,ab)", "v"},
      // Arguments are evaluated before the variable is read.
      {"$(Append,s,$(Set,s,x)y)$(Get,s)", "xy"},
      {"$(Incr,n,$(Set,n,5)2)$(Get,n)", "7"},
      {"$(IsDefined,cat)$(IsDefined,IF)$(IsDefined,nope)$(IsDefined,)", "1101"},
  });
}

// An empty argument still counts, so $(Sp,) is one too many. Errors carry the macro's own
// spelling: "unless" is reported as "Unless".
TEST(DieselCoreMacros, ArgumentCountErrors) {
  ExpectErrors({
      {"$(MS,x)", Diesel::kDieselArgumentCount, "MS", 0},
      {"$(Sp,)", Diesel::kDieselArgumentCount, "Sp", 0},
      {"$(Asc)", Diesel::kDieselArgumentCount, "Asc", 0},
      {"$(Chr,1,2)", Diesel::kDieselArgumentCount, "Chr", 0},
      {"$(,x)", Diesel::kDieselArgumentCount, "", 0},
      {"$(If,a)", Diesel::kDieselArgumentCount, "If", 0},
      {"$(unless,a)", Diesel::kDieselArgumentCount, "Unless", 0},
      {"$(Nth,1)", Diesel::kDieselArgumentCount, "Nth", 0},
      {"$(Switch,a)", Diesel::kDieselArgumentCount, "Switch", 0},
      {"$(And)", Diesel::kDieselArgumentCount, "And", 0},
      {"$(||)", Diesel::kDieselArgumentCount, "||", 0},
      {"$(Not)", Diesel::kDieselArgumentCount, "Not", 0},
      {"$(!)", Diesel::kDieselArgumentCount, "!", 0},
      {"$(Eq)", Diesel::kDieselArgumentCount, "Eq", 0},
      {"$(Hex,1,2)", Diesel::kDieselArgumentCount, "Hex", 0},
      {"$(Set,a)", Diesel::kDieselArgumentCount, "Set", 0},
      {"$(Incr,a,1,2)", Diesel::kDieselArgumentCount, "Incr", 0},
      {"$(Message)", Diesel::kDieselArgumentCount, "Message", 0},
      {"$(IsDefined)", Diesel::kDieselArgumentCount, "IsDefined", 0},
  });
}

TEST(DieselCoreMacros, CountIsCheckedBeforeAnyArgumentIsEvaluated) {
  TestParser parser;
  // Both templates share one parser, so the second can see whether the Set nested in the rejected
  // call ran.
  EXPECT_EQ(ExpansionError(parser, "$(Get,$(Set,v,1),x)").GetCode(), Diesel::kDieselArgumentCount);
  EXPECT_EQ(parser.Expand("$(Exists,v)"), "0");
}

}  // namespace
