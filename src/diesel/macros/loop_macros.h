#pragma once

namespace Diesel {

class DieselParserBase;

// While, DoWhile, Until, DoUntil, For and Repeat. Each loop yields the
// values it evaluates, joined; a loop that runs more than
// kMaxLoopIterations times fails with kDieselTooManyIterations.
void AddDieselLoopMacros(DieselParserBase& parser);

}  // namespace Diesel
