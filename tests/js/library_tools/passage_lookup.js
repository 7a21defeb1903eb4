// What the guide and home pages do with a typed passage that parses as a
// reference: every set's pericopes of John 3, at most 15, each with its title
// and reference.

var found = PericopeSets.FindReferenceInAllSets('bible.43.3', 15, '');
assert(found !== null, 'a list');
assert(found.Count <= 15, 'at most 15: ' + found.Count);
var lines = [];
for (var i = 0; i < found.Count; ++i) {
  var pericope = found.Item(i);
  lines.push(pericope.PericopeSetName + ' ' + pericope.PericopeSetIndex + ': ' + pericope.Title + ' (' +
             pericope.Reference + ')');
}
assertEqual(lines.join('\n'),
            ['Gospel Headings 1: Nicodemus Visits Jesus (bible.43.3.1-bible.43.3.21)',
             'Gospel Headings 2: John the Baptist Exalts Christ (bible.43.3.22-bible.43.3.36)',
             'Lectionary 1: Trinity Sunday (bible+kjv.43.3.1-bible+kjv.43.3.17)'].join('\n'));

// A passage no set covers gives an empty list; a negative count is refused.
assertEqual(PericopeSets.FindReferenceInAllSets('bible.1.1', 15, '').Count, 0);
assertThrows(function () { PericopeSets.FindReferenceInAllSets('bible.43.3', -1, ''); }, 'maxResults >= 0');
assertThrows(function () { PericopeSets.FindReferenceInAllSets(null, 15, ''); }, 'referenceString != nil');
