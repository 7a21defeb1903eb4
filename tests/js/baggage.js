// VBaggage: entries of a data type file by name.

var baggage = Host.NewBaggage(Host.FixturePath);
assertEqual(baggage.OpenStream('greeting.txt'), 'Hello, \u03BA\u03CC\u03C3\u03BC\u03B5', 'decoded as UTF-8');
assertEqual(baggage.OpenStream('GREETING.TXT'), 'Hello, \u03BA\u03CC\u03C3\u03BC\u03B5', 'names ignore case');
assertEqual(baggage.OpenStream('main.xml'), '<data-type/>');

// A missing entry: null after one ERROR line naming entry and file.
var missingLine = 'VBaggage unable to load entry absent.txt from data type file ' + Host.FixturePath;
assertEqual(baggage.OpenStream('absent.txt'), null);
assertEqual(Host.LogLines(missingLine), 1, 'one line for the missing entry');

// Only plain names of this file's own entries: anything that could reach
// into a folder or beyond the file is refused as missing.
var refused = ['scripts/inner.js', '/greeting.txt', 'scripts\\inner.js', '..', '../baggage.dtf', 'a..b'];
for (var i = 0; i < refused.length; ++i) {
  assertEqual(baggage.OpenStream(refused[i]), null, refused[i]);
  assertEqual(Host.LogLines('VBaggage unable to load entry ' + refused[i] + ' from data type file'), 1, refused[i]);
}

// An entry that is not UTF-8 text gives null too.
assertEqual(baggage.OpenStream('latin1.txt'), null, 'not UTF-8');

// A file that cannot be opened.
var gone = Host.NewBaggage(Host.FixturePath + '.missing');
assertEqual(gone.OpenStream('greeting.txt'), null);
assertEqual(Host.LogLines('VBaggage unable to load data type file at ' + Host.FixturePath + '.missing'), 1);

assertThrows(function () { baggage.OpenStream(); }, 'Invalid parameter not satisfying: internalPathString != nil');
assertThrows(function () { baggage.OpenStream(null); }, 'internalPathString != nil');
