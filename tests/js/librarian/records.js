// A listing page's records: a slice of a list in one question, each record
// [ID, title, sort title, file, authors, cover, files] as the catalogue entry
// and its metadata say.

var information = Librarian.Information;
var list = Host.List('SAMPLE:TWICE,SAMPLE:KJV,SAMPLE:StrongsGreek');
assertEqual(list.Count, 3);

var all = list.GetRecords(0, 3);
assertEqual(all.length, 3);
var twice = all[0];
assertEqual(twice.length, 7);
assertEqual(twice[0], 'SAMPLE:TWICE');
assertEqual(twice[1], information.Resource('SAMPLE:TWICE').PreferredTitle);
assertEqual(twice[2], list.GetSortableResourceTitle(0).SortTitle);
assertEqual(twice[3], information.Resource('SAMPLE:TWICE').PathToFile);
// No creators, no cover (library_tools/citations_in_slices.js reads some).
assertEqual(twice[4].length, 0);
assertEqual(twice[5], '');
// Every file of the ID, as its Locations lists them.
var locations = information.Resource('SAMPLE:TWICE').Locations;
assertEqual(twice[6].length, 2);
assertEqual(twice[6].join('|'), locations.Item(0) + '|' + locations.Item(1));

// Metadata without creators or a cover.
var kjv = all[1];
assertEqual(kjv[0] + ' ' + kjv[1], 'SAMPLE:KJV King James Version');
assertEqual(kjv[4].length, 0);
assertEqual(kjv[5], '');
assertEqual(kjv[6].join('|'), information.Resource('SAMPLE:KJV').Locations.Item(0));
assertEqual(all[2][0], 'SAMPLE:StrongsGreek');

// Slices: from `start`, at most `count`, nothing past the end; numbers are
// read as the other list methods read them.
[[0, 3, 'SAMPLE:TWICE SAMPLE:KJV SAMPLE:StrongsGreek'],
 [1, 1, 'SAMPLE:KJV'],
 [2, 5, 'SAMPLE:StrongsGreek'],
 [0, 0, ''],
 [3, 1, ''],
 [9, 2, ''],
 [2147483647, 2147483647, ''],
 ['1', 1, 'SAMPLE:KJV'],
 [1.9, 1, 'SAMPLE:KJV'],
 [null, 2, 'SAMPLE:TWICE SAMPLE:KJV'],
 [undefined, 1, 'SAMPLE:TWICE'],
 [{}, 'many', '']].forEach(function (c) {
  var ids = list.GetRecords(c[0], c[1]).map(function (record) { return record[0]; }).join(' ');
  assertEqual(ids, c[2], 'GetRecords(' + c[0] + ', ' + c[1] + ')');
});

// A negative start or count fails its check.
[[-1, 1, 'start >= 0'], [0, -1, 'count >= 0'], [4294967295, 1, 'start >= 0'], [0, -2147483648, 'count >= 0']]
    .forEach(function (c) {
      assertThrows(function () { list.GetRecords(c[0], c[1]); }, 'Invalid parameter not satisfying: ' + c[2]);
    });

assertEqual(Host.List('').GetRecords(0, 10).length, 0, 'an empty list');
