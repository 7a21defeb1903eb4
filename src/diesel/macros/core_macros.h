#pragma once

namespace Diesel {

class DieselParserBase;

// Syntax and control characters, character codes, concatenation, quoting
// and re-evaluation, conditionals, Boolean operators, equality, radix
// conversion and the parser's variables.
void AddDieselCoreMacros(DieselParserBase& parser);

}  // namespace Diesel
