// ScriptUtil.String: title case, similarity, collation keys that sort as the
// collator does, word extraction options, transliteration.

var util = Host.ScriptUtil;
assert(util.String === util.String, 'every read gives the same object');
assert(util.Date === util.Date && util.Windows === util.Windows);
var S = util.String;

// ---- Title case

[
  ['the end of the day', 'The End of the Day', 'minor words stay low inside'],
  ['seventh-day adventist', 'Seventh-day Adventist', '"-day" stays low'],
  ['a tale: of two', 'A Tale: Of Two', 'a minor word after a colon'],
  ['pH', 'pH', 'a capital after the start'],
  ['mp3 files', 'mp3 Files', 'a digit after the start'],
  ['war and peace (novel)', 'War and Peace (Novel)', 'after an opening bracket'],
  ['', '', 'empty'],
].forEach(function (row) {
  assertEqual(S.ConvertToTitleCase(row[0]), row[1], row[2]);
});
assertThrows(function () { S.ConvertToTitleCase(null); }, 'strText != nil');

// ---- Similarity

[
  ['abc', 'abc', 100],
  ['abc', 'xyz', 0],
  ['', 'abc', 0],
  ['abc', '', 0],
  ['aab', 'aaab', 86],
  ['abba', 'bbbab', 45],
].forEach(function (row) {
  assertEqual(S.CalculateSimilarity(row[0], row[1]), row[2], row[0] + ' / ' + row[1]);
});
assertThrows(function () { S.CalculateSimilarity('a', null); }, 'string2 != nil');

// ---- Collation: keys sort exactly as Collate does

function sortedByCollate(list, language, strength) {
  return list.slice().sort(function (a, b) { return S.Collate(a, b, language, strength); });
}

function sortedByKeys(list, language, strength) {
  var keyed = list.map(function (word) { return [S.CreateCollationKey(word, language, strength), word]; });
  // Both sorts are stable: equal words keep their order.
  keyed.sort(function (a, b) { return S.CompareCollationKeys(a[0], b[0]); });
  return keyed.map(function (pair) { return pair[1]; });
}

[
  [['\u00e9t\u00e9', 'ete', 'Ete', '\u00c9t\u00e9', 'etre', '\u00eatre', 'zoo', 'apple'], 'fr'],
  [['\u03bb\u03cc\u03b3\u03bf\u03c2', '\u03b1\u03b3\u03ac\u03c0\u03b7', '\u03c9\u03c1\u03b1', '\u0391\u03b3\u03b1\u03b8\u03cc\u03c2',
    '\u03b8\u03b5\u03cc\u03c2'], 'el'],
  [['\u05e9\u05c1\u05b8\u05dc\u05d5\u05b9\u05dd', '\u05d0\u05b8\u05d1', '\u05d1\u05bc\u05b0\u05e8\u05b5\u05d0\u05e9\u05c1\u05b4\u05d9\u05ea',
    '\u05ea\u05bc\u05d5\u05b9\u05e8\u05b8\u05d4', '\u05de\u05b6\u05dc\u05b6\u05da\u05b0'], 'he'],
].forEach(function (row) {
  [1, 2, 3, 4].forEach(function (strength) {
    var byCollate = sortedByCollate(row[0], row[1], strength);
    var byKeys = sortedByKeys(row[0], row[1], strength);
    assertEqual(byKeys.join(' '), byCollate.join(' '), row[1] + ' strength ' + strength);
  });
});
// Each pair: the relation at primary, secondary, tertiary and identical
// strength (5 is tertiary too).
[
  ['a', '\u00e1', [0, -1, -1, -1, -1]],
  ['a', 'A', [0, 0, -1, -1, -1]],
  ['\u00e5', 'a\u030a', [0, 0, 0, 0, 0]],
].forEach(function (row) {
  [1, 2, 3, 4, 5].forEach(function (strength, i) {
    assertEqual(S.Collate(row[0], row[1], 'en', strength), row[2][i], row[0] + ' ' + row[1] + ' strength ' + strength);
    assertEqual(S.CompareCollationKeys(S.CreateCollationKey(row[0], 'en', strength),
                                       S.CreateCollationKey(row[1], 'en', strength)),
                row[2][i], 'keys of ' + row[0] + ' ' + row[1] + ' strength ' + strength);
  });
});
assertEqual(S.Collate('', '', 'en', 3), 0);
assertEqual(S.Collate('', 'a', 'en', 3), -1);
assertEqual(S.Collate('a', '', 'en', 3), 1);
assertEqual(S.CreateCollationKey('', 'en', 3), null, 'no key for an empty source');
assert(Host.LogLines('VStringUtil could not create collation key for:  (en; 3)') > 0);
assertThrows(function () { S.CreateCollationKey('a', null, 3); }, 'languageString != nil');

// ---- Words

function words(text, options) {
  var list = S.ExtractWords(text, options);
  var out = [];
  for (var i = 0; i < list.Count; ++i) out.push(list.Item(i).Word);
  return out.join(' ');
}
[
  ['Der Hund, der Hund 7', '', 'Der Hund der Hund 7'],
  ['Der Hund, der Hund 7', 'unique=yes', '7 Der Hund der'],
  ['Der Hund, der Hund 7', 'case=lower|unique=yes', '7 der hund'],
  ['Der Hund, der Hund 7', 'numbers=omit', 'Der Hund der Hund'],
  ['Der Hund, der Hund 7', 'numbers=only', '7'],
  ['zebra apple Mango', 'lang=en|sort=yes', 'apple Mango zebra'],
  ['zebra apple Mango', 'lang=en|sort=no', 'zebra apple Mango'],
  ['caf\u00e9', 'marks=strip', 'cafe'],
  ['running dogs', 'lang=en|stem=yes', 'run dog'],
  ['a, b', 'non-words=yes', 'a ,   b'],
].forEach(function (row) {
  assertEqual(words(row[0], row[1]), row[2], row[1]);
});

// ---- Transliteration

assertEqual(S.Transliterate('\u03bb\u03cc\u03b3\u03bf\u03c2', 'Greek-Latin'), 'l\u00f3gos');
assertEqual(S.Transliterate('', 'Greek-Latin'), '');
assertEqual(S.Transliterate('abc', 'No-Such-Transliterator'), 'abc', 'an unknown transliterator changes nothing');
assert(Host.LogLines("Failed to create transliterator 'No-Such-Transliterator'! Returning string unchanged.") === 1);
