#pragma once

// The classes of the string set, shared by the files that define them and
// the one that registers them. Each differs from DieselMacroBase only in
// Evaluate.

#include "diesel/interp/diesel_macro.h"

namespace Diesel {

#define DIESEL_STRING_MACRO(Class)                                          \
  class DieselMacroBase##Class final : public DieselMacroBase {             \
   public:                                                                  \
    using DieselMacroBase::DieselMacroBase;                                 \
    void Evaluate(const DieselCallBase& call, string_type& out) override;   \
  };

// Measuring and comparing (string_compare_macros.cpp).
DIESEL_STRING_MACRO(Length)
DIESEL_STRING_MACRO(IsVoid)
DIESEL_STRING_MACRO(Lt)
DIESEL_STRING_MACRO(Gt)
DIESEL_STRING_MACRO(Le)
DIESEL_STRING_MACRO(Ge)
DIESEL_STRING_MACRO(Cmp)
DIESEL_STRING_MACRO(EqI)
DIESEL_STRING_MACRO(NeI)
DIESEL_STRING_MACRO(LtI)
DIESEL_STRING_MACRO(GtI)
DIESEL_STRING_MACRO(LeI)
DIESEL_STRING_MACRO(GeI)
DIESEL_STRING_MACRO(CmpI)
DIESEL_STRING_MACRO(SwitchI)
DIESEL_STRING_MACRO(InSetI)

// Searching, cutting and editing (string_edit_macros.cpp).
DIESEL_STRING_MACRO(Find)
DIESEL_STRING_MACRO(ReverseFind)
DIESEL_STRING_MACRO(FindOneOf)
DIESEL_STRING_MACRO(Mid)
DIESEL_STRING_MACRO(Left)
DIESEL_STRING_MACRO(Right)
DIESEL_STRING_MACRO(Lower)
DIESEL_STRING_MACRO(Upper)
DIESEL_STRING_MACRO(Insert)
DIESEL_STRING_MACRO(Remove)
DIESEL_STRING_MACRO(Replace)
DIESEL_STRING_MACRO(ReplaceAll)
DIESEL_STRING_MACRO(Translate)
DIESEL_STRING_MACRO(Join)
DIESEL_STRING_MACRO(Trim)
DIESEL_STRING_MACRO(TrimLeft)
DIESEL_STRING_MACRO(TrimRight)
DIESEL_STRING_MACRO(Reverse)

// Regular expressions and the match groups (string_match_macros.cpp).
DIESEL_STRING_MACRO(Group)
DIESEL_STRING_MACRO(Groups)
DIESEL_STRING_MACRO(DeleteGroups)
DIESEL_STRING_MACRO(Match)
DIESEL_STRING_MACRO(PreMatch)
DIESEL_STRING_MACRO(PostMatch)
DIESEL_STRING_MACRO(Subst)
DIESEL_STRING_MACRO(Split)
DIESEL_STRING_MACRO(Tokenize)

#undef DIESEL_STRING_MACRO

}  // namespace Diesel
