// The data type manager pages see: the engine's manager with the Bible data
// type, and a manager that fails every call, whose stand-in answers must
// still be usable and never pass junk off as a reference.

var real = Host.DataTypeManager('real');
var failing = Host.DataTypeManager('failing');

// ---- Parse

var verse = real.Parse('bible', 'John 3:16', 'en');
assertEqual(verse.Reference, 'bible.64.3.16');
assert(verse.Score > 0, 'a reading has a score');

[real, failing].forEach(function (manager) {
  var junk = manager.Parse('nosuchtype', 'xyzzy', 'en');
  assertEqual(junk.Reference, 'xyzzy', 'a failed parse keeps the input');
  assertEqual(junk.Score, 0, 'a failed parse is no match');
});
assert(Host.LogLines('VDataTypeManager unable to parse (dataType: nosuchtype; input: xyzzy; language: en)') >= 2);
assertThrows(function () { real.Parse(null, 'x', 'en'); }, 'dataTypeString != nil');
assertThrows(function () { real.Parse('bible', 'x'); }, 'languageString != nil');

// ---- Render and MultiRender

assertEqual(real.Render('bible.64.3.16', 'en', 'long'), 'John 3:16');
[real, failing].forEach(function (manager) {
  assertEqual(manager.Render('nosuchtype.1', 'en', 'long'), 'nosuchtype.1', 'an unrenderable reference comes back');
  assertEqual(manager.MultiRender(['bible.1.1.1'], 'en', 'long'), null, 'a plain array is not a VStrings');
});
assert(Host.LogLines('Unsupported input class to VDataTypeManager multiRenderForJavaScript') >= 2);
var both = Host.NewStrings();
both.Add('nosuchtype.1');
both.Add('nosuchtype.2');
assertEqual(failing.MultiRender(both, 'en', 'long'), 'nosuchtype.1 nosuchtype.2', 'joined by one space');

// ---- Compare

var C = real.Constants;
[real, failing].forEach(function (manager) {
  // References of no data type the engine knows: the code-unit order.
  var table = [
    ['zz.1', 'zz.2', 0x242, 'left first'],
    ['zz.2', 'zz.1', 0x904, 'left last'],
    ['zz.1', 'zz.1', 0x4B9, 'equal'],
    ['zz.1', 'zz.10', 0x242, 'a prefix sorts first'],
    ['zz.\u00e9', 'zz.\uff21', 0x242, 'units compare unsigned'],
  ];
  table.forEach(function (row) {
    assertEqual(manager.Compare(row[0], row[1], 0x0FFF), row[2], row[3]);
  });
  assertEqual(manager.Compare('zz.1', 'zz.2', C.dtCompareLessThan | C.dtCompareEqual), C.dtCompareLessThan,
              'only the flags asked for');
  assertThrows(function () { manager.Compare('zz.1', 'zz.2', 0); }, 'flags > 0');
  assertThrows(function () { manager.Compare('zz.1', 'zz.2', -4); }, 'flags > 0');
});
assertEqual(real.Compare('bible.64.3.16', 'bible.64.3', C.dtCompareLeftInRight), C.dtCompareLeftInRight,
            'the engine compares what it knows');

// ---- Data types

[real, failing].forEach(function (manager) {
  assertEqual(manager.DataTypes('nosuchtype'), null, 'an unknown name');
  assertThrows(function () { manager.DataTypes(null); }, 'dataTypeString != nil');
});
var bible = real.DataTypes('bible');
assertEqual(bible.Name, 'bible');
assertEqual(bible.Title(null), 'Bible', 'a null language asks for English');
assert(bible.Parent.Compare !== undefined, 'a data type leads back to its manager');
// The definition's metadata: the element of the data type's own subtype.
var metadata = bible.Metadata;
assertEqual(metadata.XML.tagName, 'metadata');
assertEqual(metadata.XML.hasAttribute('subtype'), false, 'no subtype: the first metadata element');
assertEqual(metadata.Owner, '', 'a definition without owner');
assertEqual(metadata.ID, '');
var greek = real.DataTypes('strongs+g').Metadata;
assertEqual(greek.XML.getAttribute('subtype'), 'g', 'the element of subtype g');
assertEqual(greek.XML.selectSingleNode('title').text, "Strong's Greek");
assertEqual(greek.Owner, 'Vestamar');
assertEqual(greek.ID, '{5760A0B1-0000-4000-8000-000000000001}');
assertEqual(real.DataTypes('strongs').Metadata.XML.hasAttribute('subtype'), false);
var kjv = real.DataTypes('bible+kjv');
assertEqual(kjv.Name, 'bible+kjv', 'a subtype keeps its whole name');
assertEqual(kjv.Title('en'), 'King James Version');
assertEqual(real.Parent, null, 'no application object here');

// ---- Constants

var constants = {
  dtCompareEqual: 1, dtCompareLessThan: 2, dtCompareGreaterThan: 4, dtCompareLeftInRight: 8,
  dtCompareRightInLeft: 16, dtCompareIntersect: 32, dtCompareStartsBefore: 64, dtCompareStartsEqual: 128,
  dtCompareStartsAfter: 256, dtCompareEndsBefore: 512, dtCompareEndsEqual: 1024, dtCompareEndsAfter: 2048,
  dtCompareCrossSubtype: 4096,
};
var count = 0;
for (var name in constants) {
  assertEqual(failing.Constants[name], constants[name], name);
  ++count;
}
assertEqual(count, 13);
