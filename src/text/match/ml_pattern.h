// Multilingual search patterns (a CMLString whose runs say the language of
// each part) turned into one plain pattern for the term searchers.
#pragma once

class CLString;
class CMLString;

// Whether the pattern can become one plain pattern: its text, simplified,
// is not empty and uses one language, or two of which one is 1033.
bool CanCreateRegExpFromML(const char16_t* pattern);

// out becomes the pattern without its run markers, as UTF-16 text in the
// pattern's language (the last run language other than 1033, else 1033).
// A backslash keeps the unit after it unless that unit is a marker.
CLString& CreateRegExpWFromML(const CMLString& pattern, CLString& out);

// Writes the plain form of an in-band pattern into out (room for every unit
// of pattern and a 0) and answers the pattern's language.
int ConvertMLPattern(const char16_t* pattern, char16_t* out);

// The display text of a search key or word: not provided on this platform
// (logs the port notice; out is left alone).
void BuildPatternDisplayText(const CMLString& pattern, CLString& out);
