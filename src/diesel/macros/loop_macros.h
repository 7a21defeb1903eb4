#pragma once

namespace Diesel {

class DieselParserBase;

// While, DoWhile, Until, DoUntil, For and Repeat. Each loop yields the
// values it evaluates, joined; every turn spends one call of the
// expansion's budget, so a loop that never ends fails with
// kDieselTooManyIterations.
void AddDieselLoopMacros(DieselParserBase& parser);

}  // namespace Diesel
