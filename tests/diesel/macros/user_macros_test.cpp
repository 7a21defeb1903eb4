#include "diesel/macros/user_macros.h"

#include <gtest/gtest.h>

#include <string>

#include "diesel/interp/diesel_exception.h"
#include "diesel/macros/macro_limits.h"
#include "host_parser.h"

namespace {

using diesel_host_test::ExpectErrors;
using diesel_host_test::ExpectExpansions;
using diesel_host_test::HostParser;

TEST(UserMacros, ArgumentsOfTheCall) {
  ExpectExpansions({
      {"$(Define,twice,$(Argv,1)$(Argv,1))$(twice,ab)$(TWICE,x)", "ababxx"},
      {"$(Define,n,$(Argc))$(n)/$(n,a,b)", "1/3"},
      {"$(Argc)/$(Argv,0)/$(Argv,1)", "0//"},
      {"$(Define,m,$(Argv,0))$(M)", "M"},  // the name as written in the call
      {"$(Define,m,[$(Argv,5)][$(Argv,-1)][$(Argv,x)])$(m,a,b)", "[][][m]"},
      {"$(Define,e,)[$(e,a)]", "[]"},
      {"$(Define,lit,plain)$(lit)", "plain"},
      // Argv evaluates the caller's argument when it runs, in the current state.
      {"$(Define,m,$(Set,v,1)$(Argv,1)$(Set,v,2)$(Argv,1))$(m,$(Get,v))", "12"},
      // An argument written in a body refers to the frame of that body.
      {"$(Define,inner,<$(Argv,1)>)$(Define,outer,$(inner,$(Argv,1)$(Argc)))$(outer,x)", "<x2>"},
      {"$(Define,outer,$(Define,inner,$(Argv,1))$(inner,b))$(outer,a)$(inner,c)", "bc"},
      {"$(Define,if,X)$(if)$(IsDefined,IF)", "X1"},
      {"$(Define,$(Cat,na,me),ok)$(name)", "ok"},
  });
}

TEST(UserMacros, LocalVariablesBelongToTheirFrame) {
  ExpectExpansions({
      {"$(Define,m,$(SetMy,x,1)$(IncrMy,x)$(GetMy,x))$(SetMy,x,outer)$(m)/$(GetMy,x)", "2/outer"},
      {"$(SetMy,x,1)$(GetMy,x)", "1"},
      {"$(Define,m,$(SetMy,x,5)$(DecrMy,x,2)$(GetMy,x))$(m)", "3"},
      {"$(Define,m,$(IncrMy,x)$(IncrMy,x,10)$(GetMy,x))$(m)", "11"},
      {"$(Define,m,$(ExistsMy,x)$(SetMy,x,)$(ExistsMy,x)$(DeleteMy,x)$(ExistsMy,x))$(m)", "010"},
      {"$(Define,m,$(AppendMy,s,a)$(AppendMy,s,b)$(GetMy,s))$(m)$(m)", "abab"},
      {"$(IncrMy,n)$(IncrMy,n,4)$(DecrMy,n)$(DecrMy,n,x)$(GetMy,n)", "4"},
      {"$(SetMy,n,2147483647)$(IncrMy,n)$(GetMy,n)", "-2147483648"},
      // Each call of a recursive macro has its own locals.
      {"$(Define,down,$(SetMy,k,$(Argv,1))$(If,$(Argv,1),$(down,$(-,$(Argv,1),1)))$(GetMy,k))$(down,3)", "0123"},
      // The global variables are shared by all frames.
      {"$(Define,m,$(Set,g,in))$(m)$(Get,g)", "in"},
  });
}

TEST(UserMacros, ExplicitMarkersAndComputedNames) {
  ExpectExpansions({
      // A frame that is not running gives the fallback results.
      {"$(SetMy,1\x07,x,v)$(GetMy,1\x07,x)$(Argc,1\x07)$(ExistsMy,1\x07,x)$(Argv,1\x07,0)", "00"},
      {"$(IncrMy,0\x07,n)$(AppendMy,0\x07,n,!)$(GetMy,n)", "1!"},
      // A call whose name is computed gets no marker, so it names its frame itself.
      {"$(SetMy,x,bottom)$(Define,m,$(SetMy,x,own)$($(Cat,Get,My),0\x07,x))$(m)", "bottom"},
      {"$(Define,m,$(SetMy,x,own)$($(Cat,Get,My),1\x07,x))$(m)", "own"},
  });
}

TEST(UserMacros, BadCountsAndMissingMarkersFail) {
  ExpectErrors({
      {"$(GetMy,a,b)", 3, "GetMy", 0},  // a is no marker
      {"$(Define,m,$(GetMy,a,b))$(m)", 3, "GetMy", 0},
      {"$(IncrMy,a,b,c)", 3, "IncrMy", 0},
      {"$(SetMy,x)", 3, "SetMy", 0},
      {"$(Argc,a,b)", 3, "Argc", 0},
      {"$(Argv)", 3, "Argv", 0},
      {"$(Define,m)", 3, "Define", 0},
  });
}

TEST(UserMacros, RunawayRecursionEndsWithADieselError) {
  for (const char* text : {"$(Define,self,$(self))$(self)", "$(Define,self,x$(If,1,$(self,$(Argv,1)))y)$(self,a)"}) {
    SCOPED_TRACE(text);
    HostParser parser;
    const auto error = parser.ErrorOf(text);
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->GetCode(), Diesel::kDieselNestingTooDeep);
    // The frame limit comes before the interpreter's general nesting limit
    // and names the macro.
    EXPECT_EQ(diesel_host_test::Utf8(error->GetText()), "self");
    // Every frame was popped on the way out.
    EXPECT_EQ(parser.Expand("$(Argc)"), "0");
    EXPECT_EQ(Diesel::DieselDefine::CallStack::Of(parser).FrameCount(), 1);
  }
}

TEST(UserMacros, DeepButBoundedRecursionWorks) {
  HostParser parser;
  const std::string depth = std::to_string(Diesel::kMaxUserMacroFrames / 4);
  EXPECT_EQ(parser.Expand("$(Define,count,$(If,$(Argv,1),$(count,$(-,$(Argv,1),1))x))$(Length,$(count," + depth +
                          "))"),
            depth);
}

TEST(UserMacros, ErrorsInABodyPassThroughAndPopTheFrame) {
  HostParser parser;
  const auto error = parser.ErrorOf("$(Define,m,$(SetMy,x,1)$(Nope))$(m)");
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->GetCode(), 2);
  EXPECT_EQ(diesel_host_test::Utf8(error->GetText()), "Nope");
  EXPECT_EQ(parser.Expand("$(Argc)$(ExistsMy,x)"), "00");
}

TEST(UserMacros, RedefiningAMacroWhileItRunsIsSafe) {
  ExpectExpansions({
      {"$(Define,m,a$(Define,m,b)$(Argv,1))$(m,1)$(m,2)", "a1b"},
  });
}

}  // namespace
