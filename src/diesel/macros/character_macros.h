#pragma once

#include "diesel/interp/diesel_macro.h"

namespace Diesel {

class DieselParserBase;

// A macro without arguments that yields one fixed unit: the named
// characters below, and the core set's Sp, Tab and Endl.
class DieselMacroBaseCharacter : public DieselMacroBase {
 public:
  DieselMacroBaseCharacter(string_type name, char16_t unit);
  void Evaluate(const DieselCallBase& call, string_type& out) override;

 private:
  char16_t unit_;
};

// Characters that the syntax would take as its own, or that are awkward in
// a template: GetChar looks one up by an entity-style name, and one macro
// per name ($(comma), $(rpar) ...) yields its character directly.
void AddDieselCharacterMacros(DieselParserBase& parser);

}  // namespace Diesel
