#pragma once

namespace Diesel {

class DieselParserBase;

// The six macro sets every template host offers, in the hosts' order: core,
// string, integer, loop, user-macro and character macros.
void AddDieselStandardMacros(DieselParserBase& parser);

}  // namespace Diesel
