// How alike two texts are, as the script string functions report it.
#pragma once

// A percentage from 0 to 100: twice the units that the two texts have in
// common, found as the longest common run and then recursively left and
// right of it (the Ratcliff-Obershelp measure), over their total length,
// rounded to nearest. 0 when either text is null or empty.
int StringSimilarity(const char16_t* a, const char16_t* b);
