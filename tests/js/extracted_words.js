// VExtractedWords and VExtractedWord over a list the word extractor fills.

var words = Host.ExtractWords('In the beginning God created', 'en');
assertEqual(words.Count, 5);
var texts = [];
for (var i = 0; i < words.Count; ++i) texts.push(words.Item(i).Word);
assertEqual(texts.join('|'), 'In|the|beginning|God|created');

// Each Item is a new word object; the word outlives the expression that made it.
var first = words.Item(0);
assert(first !== words.Item(0), 'a new script object for each Item');
assertEqual(first.Word, 'In');
assertEqual(first.language, undefined, 'the language is not visible to scripts');

// Item outside the list fails its check, as the string list's does.
assertThrows(function () { words.Item(words.Count); }, 'Invalid parameter not satisfying');
assertThrows(function () { words.Item(-1); }, 'Invalid parameter not satisfying');
assertEqual(words.Item(4).Word, 'created', 'the list answers afterwards');

var none = Host.ExtractWords('', 'en');
assertEqual(none.Count, 0);
assertThrows(function () { none.Item(0); }, 'Invalid parameter not satisfying');

// Non-Latin text and its words.
var greek = Host.ExtractWords('\u1F10\u03BD \u1F00\u03C1\u03C7\u1FC7', 'grc');
assertEqual(greek.Count, 2);
assertEqual(greek.Item(1).Word, '\u1F00\u03C1\u03C7\u1FC7');
