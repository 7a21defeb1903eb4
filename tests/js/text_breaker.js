// VTextBreaker: word boundaries after a position.

var breaker = Host.NewTextBreaker('one two', 'en');
var cases = [
  [0, 3, 'from the start, the end of the first word'],
  [3, 4, 'from the end of a word, past the space'],
  [4, 7, 'the last word ends at the text length'],
  [6, 7, 'inside the last word'],
  [-1, -1, 'a position before the text comes back unchanged'],
  [7, 7, 'the text length comes back unchanged'],
  [100, 100, 'a position past the text comes back unchanged'],
];
for (var i = 0; i < cases.length; ++i) {
  assertEqual(breaker.GetNextWordBreak(cases[i][0]), cases[i][1], cases[i][2]);
}

// Positions count UTF-16 units, as the page's own strings do.
var hebrew = Host.NewTextBreaker('\u05D1\u05E8\u05D0\u05E9\u05D9\u05EA \u05D1\u05E8\u05D0', 'he');
assertEqual(hebrew.GetNextWordBreak(0), 6);
var astral = Host.NewTextBreaker('\uD835\uDC00b c', '');
assertEqual(astral.GetNextWordBreak(0), 3, 'a surrogate pair counts two units; an empty tag is the default locale');

assertEqual(Host.NewTextBreaker('', 'en').GetNextWordBreak(0), 0, 'an empty text');
