#pragma once

namespace Diesel {

class DieselParserBase;

// Characters that the syntax would take as its own, or that are awkward in
// a template: GetChar looks one up by an entity-style name, and one macro
// per name ($(comma), $(rpar) ...) yields its character directly.
void AddDieselCharacterMacros(DieselParserBase& parser);

}  // namespace Diesel
