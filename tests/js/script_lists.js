// VStrings and VIntegers.

var strings = Host.NewStrings();
assertEqual(strings.Join(', '), '', 'Join of none');
strings.Add('Genesis');
assertEqual(strings.Join(', '), 'Genesis', 'Join of one');
strings.Add('Exodus');
strings.Add(3);
assertEqual(strings.Join('; '), 'Genesis; Exodus; 3');
assertEqual(strings.Join(), 'GenesisExodus3', 'no separator');
assertEqual(strings.Item(1), 'Exodus');
assertEqual(strings.Item(1.9), 'Exodus', 'an index is the integer part of the number');
assertEqual(strings.Item('2'), '3', 'an index given as text');

var integers = Host.NewIntegers();
integers.Add(5);
integers.Add(-7.8);
integers.Add(4294967297);
assertEqual(integers.Count, 3);
assertEqual(integers.Item(0), 5);
assertEqual(integers.Item(1), -7, 'stored as a 32-bit integer');
assertEqual(integers.Item(2), 1, 'taken modulo 2^32');

assertThrows(function () { strings.Add(null); }, 'Invalid parameter not satisfying: newItem != nil');
assertThrows(function () { strings.Add(); }, 'Invalid parameter not satisfying: newItem != nil');
assertEqual(strings.Count, 3, 'a refused Add adds nothing');

// Item at Count and at -1 fail their check; the list answers afterwards.
var outside = [
  [strings, 'Invalid parameter not satisfying: [array count] > (unsigned)index'],
  [integers, 'Invalid parameter not satisfying: [integerArray count] > (unsigned)index'],
];
for (var i = 0; i < outside.length; ++i) {
  var list = outside[i][0];
  assertThrows(function () { list.Item(list.Count); }, outside[i][1], 'Item at Count');
  assertThrows(function () { list.Item(-1); }, outside[i][1], 'Item at -1');
  assertThrows(function () { list.Item(4294967295); }, outside[i][1], 'Item at 2^32 - 1');
  assertEqual(list.Count, 3);
}
assertEqual(strings.Item(0), 'Genesis', 'the list answers after a failed check');
assertThrows(function () { Host.NewStrings().Item(0); }, '[array count] > (unsigned)index', 'Item of an empty list');
