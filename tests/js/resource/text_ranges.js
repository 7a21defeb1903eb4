// Text ranges of the KJV excerpt as pages move, compare, read, save and
// restore them; ranges of the WEB excerpt stand for another resource.

var kjv = Application.Librarian.OpenResource('SAMPLE:KJV');
var ranges = kjv.TextRanges;
assert(kjv.TextRanges === ranges, 'TextRanges is kept');
assert(ranges.Constants === ranges.Constants, 'Constants is kept');
var web = Application.Librarian.OpenResource('SAMPLE:WEB').TextRanges;
var c = ranges.Constants;
assertEqual([c.rdTextRangeStartToStart, c.rdTextRangeStartToEnd, c.rdTextRangeEndToStart, c.rdTextRangeEndToEnd].join(),
            '1,2,4,8', 'the four constants');

var verse = ranges.CreateRangeFromReference('bible.64.3.16');
assert(verse !== null, 'John 3:16 has a range');
assert(verse.Parent === kjv, 'a range belongs to the resource object that made it');
assert(/For God so loved the world/.test(verse.Text('plain')), verse.Text('plain'));
var position = ranges.ConvertRangeToPosition(verse);
assert(/^HVR-AOL:\d+\.\d+\.\d+$/.test(position), position);

// A range of the first words of the verse, from its start.
function words(count, from) {
  var range = verse.Duplicate();
  range.Collapse(true);
  if (from) range.MoveStart('word', from);
  range.MoveEnd('word', count);
  return range;
}
function text(range) { return range.Text('plain'); }
function at(range) { return ranges.ConvertRangeToPosition(range); }

// End points: x covers words 0-2, y words 1-5 of the verse, so x starts
// before y, and x's end lies inside y.
var x = words(3);
var y = words(5, 1);
[
  // [constant, CompareEndPoints(x, y)]
  ['rdTextRangeStartToStart', -1],
  ['rdTextRangeStartToEnd', -1],
  ['rdTextRangeEndToStart', 1],
  ['rdTextRangeEndToEnd', -1],
].forEach(function (row) {
  assertEqual(x.CompareEndPoints(c[row[0]], y), row[1], 'CompareEndPoints ' + row[0]);
  assertEqual(y.CompareEndPoints(c[row[0]], y), row[0] === 'rdTextRangeStartToEnd' ? -1 : row[0] === 'rdTextRangeEndToStart' ? 1 : 0,
              'a range against itself, ' + row[0]);
});
[
  // [constant, start of the result, end of the result]: SetEndPoint on a
  // copy of x with y.
  ['rdTextRangeStartToStart', 'y start', 'x end'],
  ['rdTextRangeStartToEnd', 'y end', 'y end'],  // the start passes the end, which follows it
  ['rdTextRangeEndToStart', 'x start', 'y start'],
  ['rdTextRangeEndToEnd', 'x start', 'y end'],
].forEach(function (row) {
  var changed = x.Duplicate();
  changed.SetEndPoint(c[row[0]], y);
  function point(name) {
    var end = (name[0] === 'x' ? x : y).Duplicate();
    end.Collapse(/start$/.test(name));
    return end;
  }
  assertEqual(changed.CompareEndPoints(c.rdTextRangeStartToStart, point(row[1])), 0, row[0] + ': start at ' + row[1]);
  assertEqual(changed.CompareEndPoints(c.rdTextRangeEndToEnd, point(row[2])), 0, row[0] + ': end at ' + row[2]);
});
assertThrows(function () { x.CompareEndPoints(0, y); }, 'comparisonType != 0');
assertThrows(function () { x.CompareEndPoints(1, null); }, 'otherRange != nil');
assertThrows(function () { x.SetEndPoint(8, 'not a range'); }, 'otherRange != nil');

// Moves by word: the two extreme counts go to the bounds, one less moves
// word by word (to the same place here, but counting the words).
var first = verse.Duplicate();
first.Collapse(true);
first.MoveStart('word', -2000000000);
assertEqual(at(first).replace(/\.\d+$/, ''), 'HVR-AOL:0.0', 'the first position of the resource');
var last = verse.Duplicate();
last.MoveEnd('word', 2000000000);
var byWords = verse.Duplicate();
var moved = byWords.MoveEnd('word', 1999999999);
assert(moved > 100, 'every word to the end was counted: ' + moved);
assertEqual(byWords.CompareEndPoints(c.rdTextRangeEndToEnd, last), 0, 'word by word ends where the bound is');
assert(/Amen\.\s*$/.test(text(last)), 'the end of the excerpt: ' + text(last).slice(-20));
var back = verse.Duplicate();
assert(back.MoveStart('word', -1999999999) > 100, 'every word back to the start');
assertEqual(back.CompareEndPoints(c.rdTextRangeStartToStart, first), 0);
assertEqual(verse.Duplicate().MoveStart('word', 0), 0, 'a count of 0 moves nothing');
assertThrows(function () { verse.MoveEnd(null, 1); }, 'unit != nil');
assertEqual(verse.Duplicate().MoveEnd('no-such-unit', 1), 0, 'an unknown unit: the engine refuses');

// Move when the end sits at a word start: 1, an empty range there, no
// further.
var three = words(3);
var endOfThree = three.Duplicate();
endOfThree.Collapse(false);
assertEqual(three.Move('word'), 1);
assert(three.IsEmpty(), 'Move leaves the range empty');
assert(three.IsEqualTo(endOfThree), 'where the end was: ' + at(three) + ' vs ' + at(endOfThree));

// Next: the word after, the range itself unchanged; null after the last.
var firstWords = words(3);
var before = at(firstWords);
var following = firstWords.Next('word');
assertEqual(text(following).replace(/\s+$/, ''), 'so');
assertEqual(at(firstWords), before, 'Next leaves the range');
var lastWord = last.Duplicate();
lastWord.Collapse(false);
lastWord.MoveStart('word', -1);
var lastBefore = at(lastWord);
assert(/Amen/.test(text(lastWord)), text(lastWord));
assertEqual(lastWord.Next('word'), null, 'no word after the last');
assertEqual(at(lastWord), lastBefore, 'the last word stays');

// Equal and inside: the same object at once, another resource's range
// counts as equal after both its failed comparisons are logged.
var otherBible = web.CreateRangeFromReference('bible.64.3.16');
[
  // [operation, other, expected, log lines]
  ['IsEqualTo', verse, true, 0],
  ['InRange', verse, true, 0],
  ['IsEqualTo', otherBible, true, 2],
  ['InRange', otherBible, true, 2],
  ['IsEqualTo', words(3), false, 0],
  ['InRange', words(3), false, 0],
  ['IsEqualTo', verse.Duplicate(), true, 0],
].forEach(function (row) {
  var logged = Host.LogLines('VResourceTextRange unable to call CompareRanges');
  assertEqual(verse[row[0]](row[1]), row[2], row[0]);
  assertEqual(Host.LogLines('VResourceTextRange unable to call CompareRanges') - logged, row[3], row[0] + ' logs');
});
assertEqual(words(3).InRange(verse), true, 'the first words lie in the verse');
assertEqual(verse.CompareEndPoints(c.rdTextRangeEndToEnd, otherBible), 0, 'another resource: counted as equal');

// Saved form: no leading "|", "pos" first; it loads back to an equal
// range; another resource's saved form loads nothing and says so.
var saved = ranges.SaveRangeToString(verse);
assert(/^pos=HVR-AOL:/.test(saved), saved);
assert(saved.indexOf('|id=SAMPLE:KJV') > 0, saved);
var loaded = ranges.LoadRangeFromString(saved);
assert(loaded.IsEqualTo(verse), 'loaded equal');
assert(ranges.LoadRangeFromString(position).IsEqualTo(verse), 'a bare position loads too');
var foreign = web.SaveRangeToString(otherBible);
var loadFailures = Host.LogLines('VResourceTextRanges unable to load range from string: ' + foreign);
assertEqual(ranges.LoadRangeFromString(foreign), null, 'another resource\'s saved range');
assertEqual(Host.LogLines('VResourceTextRanges unable to load range from string: ' + foreign), loadFailures + 1);
assertThrows(function () { ranges.LoadRangeFromString(null); }, 'inputString != nil');
assertThrows(function () { ranges.SaveRangeToString(null); }, 'inputRange != nil');

// Factory failures answer nothing with their log lines.
[
  ['CreateRangeFromPosition', 'HVR-AOL:nowhere', 'VResourceTextRanges unable to create range from position: HVR-AOL:nowhere'],
  ['CreateRangeFromReference', 'bible.1.50.26', 'VResourceTextRanges unable to create range from reference: bible.1.50.26'],
].forEach(function (row) {
  var before = Host.LogLines(row[2]);
  assertEqual(ranges[row[0]](row[1]), null, row[0]);
  assertEqual(Host.LogLines(row[2]), before + 1, row[0] + ' logs');
});
assertEqual(ranges.ConvertRangeToReference(verse, 'bible'), 'bible.64.3.16');

// Fields: John 3:16 is in the words of Jesus, Genesis 1:1 in no field.
assertEqual(verse.Fields, 'jesus');
assertEqual(ranges.CreateRangeFromReference('bible.1.1.1').Fields, '', 'no fields: empty');

// Elements: null options are the defaults, as the property gives them; a
// left-out argument is no text and fails.
var elements = verse.Elements;
var again = verse.GetElements(null);
assert(elements.Count > 10, 'a word and its number each: ' + elements.Count);
assertEqual(again.Count, elements.Count);
for (var i = 0; i < elements.Count; ++i) {
  assertEqual(again.Item(i).Reference, elements.Item(i).Reference, 'element ' + i);
  assertEqual(again.Item(i).Fields, elements.Item(i).Fields, 'element ' + i);
  assert(again.Item(i).Range.IsEqualTo(elements.Item(i).Range), 'element ' + i + ' range');
}
assertEqual(elements.Item(1).Reference.split('@')[0], 'strongs+g.2316');
assertEqual(text(elements.Item(1).Range), 'God');
assertThrows(function () { verse.GetElements(); }, 'options is a string or null');
assertThrows(function () { elements.Item(elements.Count); }, 'nIndex < [m_elementArray count]');
assertThrows(function () { elements.Item(-1); }, 'nIndex < [m_elementArray count]');

// Expand and Collapse.
var word = words(1, 2);
word.Collapse(true);
assert(word.IsEmpty());
assertEqual(word.Expand('word'), true);
assertEqual(text(word).replace(/\s+$/, ''), 'God');
assertEqual(word.Collapse(false), 1);
assert(word.IsEmpty());

// Cross references through the program's search agent: the sample library
// refers to John 3:16, and no line says the agent is missing.
var noAgent = Host.LogLines('VResourceTextRanges has no search agent');
assert(ranges.FindCrossReferenceRanges('bible.64.3.16', '').Count > 0, 'ranges referring to John 3:16');
assertEqual(Host.LogLines('VResourceTextRanges has no search agent'), noAgent);
assertThrows(function () { ranges.FindCrossReferenceRanges('topic+x', ''); },
             'Invalid referenceString passed to VResourceTextRanges findCrossReferenceRanges');
assertThrows(function () { ranges.FindCrossReferenceRanges('bible.1.1.1', null); }, 'optionsString != nil');

// Positions and the application's description of a jump.
var described = kjv.Positions.Describe(position);
assert(/^John 3/.test(described), described);
assertEqual(Application.DescribeCommand('jump|res=SAMPLE:KJV|pos=' + position), 'King James Version: ' + described);
