#pragma once

// The macros of template-defined data types. They run only in a
// CSRDieselRenderer, whose fields, scheme and counters they read and update.

#include "diesel/interp/diesel_macro.h"

class CSRDieselRenderer;

namespace Diesel {

#define DIESEL_DATA_TYPE_MACRO(Class)                                      \
  class DieselMacroBase##Class final : public DieselMacroBase {            \
   public:                                                                 \
    using DieselMacroBase::DieselMacroBase;                                \
    void Evaluate(const DieselCallBase& call, string_type& out) override;  \
  };

// The choice of HasField and IfGroup in $(Name,subject,then,test,value,...,
// else), once the subject's condition is known: then when it holds, else
// the value of the first true test, else the else argument when one is left
// over after the pairs. Nothing after the chosen argument is evaluated.
class DieselMacroBaseSelection : public DieselMacroBase {
 public:
  using DieselMacroBase::DieselMacroBase;

 protected:
  void Select(const DieselCallBase& call, bool holds, string_type& out) const;
};

#define DIESEL_SELECTION_MACRO(Class)                                      \
  class DieselMacroBase##Class final : public DieselMacroBaseSelection {   \
   public:                                                                 \
    using DieselMacroBaseSelection::DieselMacroBaseSelection;              \
    void Evaluate(const DieselCallBase& call, string_type& out) override;  \
  };

// $(Table,name,number): the title of that number.
DIESEL_DATA_TYPE_MACRO(Table)
// $(Field,number): the field, "-1" when there is none.
DIESEL_DATA_TYPE_MACRO(Field)
// $(HasField,number,then[,test,value]...[,else]).
DIESEL_SELECTION_MACRO(HasField)
// $(Format,style,number) and $(UnFormat,style,text): see number_styles.h.
DIESEL_DATA_TYPE_MACRO(Format)
DIESEL_DATA_TYPE_MACRO(UnFormat)
// $(StNdRdTh,number): 1st, 2nd, 3rd, 4th, 11th ...
DIESEL_DATA_TYPE_MACRO(StNdRdTh)
// $(TableIndex,name,text): the number of the title text names.
DIESEL_DATA_TYPE_MACRO(TableIndex)
// $(IfGroup,group,then[,test,value]...[,else]): whether the last Match had
// that group, counted towards the parse attempt's score.
DIESEL_SELECTION_MACRO(IfGroup)
// $(SubType): the subtype of the data type's name.
DIESEL_DATA_TYPE_MACRO(SubType)

#undef DIESEL_DATA_TYPE_MACRO
#undef DIESEL_SELECTION_MACRO

// Adds the nine macros under their names.
void AddDieselDataTypeMacros(CSRDieselRenderer& renderer);

}  // namespace Diesel
