#pragma once

namespace Diesel {

class DieselParserBase;

// Measuring, comparing (also without regard to case), searching, cutting,
// editing and converting texts; regular-expression matches and the match
// groups that later calls read.
void AddDieselStringMacros(DieselParserBase& parser);

}  // namespace Diesel
