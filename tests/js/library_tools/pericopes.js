// The pericope sets as pages use them: sets by data type and by name,
// result lists asked again at every read, and what pages cannot see.

function names(strings) {
  var all = [];
  for (var i = 0; i < strings.Count; ++i) all.push(strings.Item(i));
  return all.join('|');
}

function titles(list) {
  var all = [];
  for (var i = 0; i < list.Count; ++i) all.push(list.Item(i).Title);
  return all.join('|');
}

// ---- Sets by data type: an empty list, never null, for a type no set has.
[['bible', false, 'Gospel Headings'],
 ['bible', true, 'Gospel Headings|Lectionary'],
 ['bible+kjv', false, 'Lectionary'],
 ['topic', true, 'Topics'],
 ['unused', true, ''],
 ['', false, '']].forEach(function (c) {
  var found = PericopeSets.FindDataType(c[0], c[1]);
  assert(found !== null, 'a list for ' + c[0]);
  assertEqual(names(found), c[2], c[0] + (c[1] ? ' with subtypes' : ''));
});
assertThrows(function () { PericopeSets.FindDataType(null, false); }, 'dataTypeString != nil');

// ---- One set by name, and its own reference search
assertEqual(PericopeSets.Item('Nobody'), null);
assertEqual(PericopeSets.Item('gospel headings'), null, 'names compare exactly');
assertThrows(function () { PericopeSets.Item(null); }, 'pericopeSetName != nil');
var gospels = PericopeSets.Item('Gospel Headings');
assertEqual(titles(gospels.FindReference('bible.43.3.16', 10, '')), 'Nicodemus Visits Jesus');
assertEqual(titles(gospels.FindReference('bible.43.3.16', 10, 'superset')), 'Nicodemus Visits Jesus');
assertEqual(titles(gospels.FindReference('bible.43.3.1-bible.43.3.21', 10, 'equal')), 'Nicodemus Visits Jesus');
assertEqual(titles(gospels.FindReference('bible.44.1', 10, '')), '', 'an empty list when nothing matches');
assertThrows(function () { gospels.FindReference('bible.43.3', -1, ''); }, 'maxResults >= 0');
assertThrows(function () { gospels.FindReference(null, 1, ''); }, 'referenceString != nil');

// ---- Result lists: Count asked of the engine at every read
var counted = Host.CountingList(2);
var calls = Host.CountCalls;
assertEqual(counted.Count, 2);
assertEqual(counted.Count, 2);
assertEqual(Host.CountCalls, calls + 2, 'each read of Count asks the engine');
assertThrows(function () { counted.Item(-1); }, 'index >= 0');
assertEqual(counted.Item(2), null, 'an index without a pericope');
assert(counted.Item(0) !== counted.Item(0), 'a new object each time');

// A pericope whose engine object gives no reference, set or index.
var untold = counted.Item(1);
assertEqual(untold.Title, 'Untold 1');
assertEqual(untold.Reference, null);
assertEqual(untold.PericopeSetName, null);
assertEqual(untold.PericopeSetIndex, -1);

// ---- Pages do not see the title search nor the engine objects.
['matchTitleInAllSets', 'MatchTitleInAllSets', 'MatchTitle', 'm_pericopeSets', 'm_pericopeSetStrings'].forEach(
    function (member) { assertEqual(PericopeSets[member], undefined, member); });
assertThrows(function () { PericopeSets.matchTitleInAllSets('Nicodemus', 15, 60, 'similar'); });
assertEqual(gospels.m_pericopeSet, undefined);
assertEqual(counted.m_pericopes, undefined);
assertEqual(untold.m_pericope, undefined);

// The guide and home pages reach it through the front end: best first, at
// most as many as asked, none below the minimum score.
assertEqual(titles(Host.MatchTitle('nicodemus visits jesus', 15, 60, 'similar')), 'Nicodemus Visits Jesus');
assertEqual(titles(Host.MatchTitle('Nicodemus Visits Jesus', 15, 0, 'full')).split('|')[0], 'Nicodemus Visits Jesus');
assertEqual(Host.MatchTitle('the', 1, 0, 'similar').Count, 1, 'at most as many as asked');
assertEqual(titles(Host.MatchTitle('Nothing like it', 15, 90, 'similar')), '');
assertThrows(function () { Host.MatchTitle('x', -1, 60, 'similar'); }, 'maxResults >= 0');
assertThrows(function () { Host.MatchTitle('x', 15, -1, 'similar'); }, 'minimumScore >= 0');
