// VBaggage: entries of a data type file by name.

var baggage = Host.NewBaggage(Host.FixturePath);
assertEqual(baggage.OpenStream('greeting.txt'), 'Hello, \u03BA\u03CC\u03C3\u03BC\u03B5', 'decoded as UTF-8');
assertEqual(baggage.OpenStream('GREETING.TXT'), 'Hello, \u03BA\u03CC\u03C3\u03BC\u03B5', 'names ignore case');
assertEqual(baggage.OpenStream('main.xml'), '<data-type/>');

// A missing entry: null after one ERROR line naming entry and file.
var missingLine = 'VBaggage unable to load entry absent.txt from data type file ' + Host.FixturePath;
assertEqual(baggage.OpenStream('absent.txt'), null);
assertEqual(Host.LogLines(missingLine), 1, 'one line for the missing entry');

// Names of the file's own entries, sub-folders allowed; anything that could
// climb out of the file, or names it in another system's way, is refused as
// missing.
assertEqual(baggage.OpenStream('scripts/inner.js'), 'var inner = 1;', 'an entry in a sub-folder');
assertEqual(baggage.OpenStream('a..b'), null, 'two dots inside a name are no climb, but no entry either');
var refused = ['../x.js', '/x.js', 'a\\b.js', 'scripts\\inner.js', 'a\u0000b.js', '..', 'scripts/../greeting.txt',
               'scripts/..', ''];
for (var i = 0; i < refused.length; ++i) {
  assertEqual(baggage.OpenStream(refused[i]), null, JSON.stringify(refused[i]));
}
assertEqual(Host.LogLines('VBaggage unable to load entry ../x.js from data type file'), 1, 'a refused name is logged');

// An entry that is not UTF-8 text gives null too.
assertEqual(baggage.OpenStream('latin1.txt'), null, 'not UTF-8');

// A file that cannot be opened.
var gone = Host.NewBaggage(Host.FixturePath + '.missing');
assertEqual(gone.OpenStream('greeting.txt'), null);
assertEqual(Host.LogLines('VBaggage unable to load data type file at ' + Host.FixturePath + '.missing'), 1);

assertThrows(function () { baggage.OpenStream(); }, 'Invalid parameter not satisfying: internalPathString != nil');
assertThrows(function () { baggage.OpenStream(null); }, 'internalPathString != nil');
