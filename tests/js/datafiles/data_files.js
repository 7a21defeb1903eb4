// The XML data files of one category folder as a page reads them.

var lists = DataFileManager.DataFiles('Lists');
// Readable files in name order; the junk, the short file, the volume without
// Index.xml, the XML that does not parse and the sub-folder are left out.
assertEqual(lists.Count, 5);
var names = [];
for (var i = 0; i < lists.Count; ++i) names.push(String(lists.ItemAtIndex(i).XML.documentElement.getAttribute('name')));
assertEqual(names.join(','), 'alpha,beta,alpha,Gamma,');
assertEqual(lists.ItemAtIndex(1).XML.documentElement.tagName, 'list', 'the packed file reads through its volume');

// The unrecognised signature is logged with the path, once per file.
assertEqual(Host.LogLines('VVestamarFile unrecognized signature (1263424842). Path: ' + Host.DataFiles + '/Lists/d.bin'), 1);
assertEqual(Host.LogLines('VVestamarFile unrecognized signature (16188). Path: ' + Host.DataFiles + '/Lists/f.xml'), 1,
            'a file of two bytes');
assertEqual(Host.LogLines('VVestamarFile'), 5, 'one line for each file left out');

// ItemWithName: exact, first in listing order.
assertEqual(lists.ItemWithName('alpha').XML.documentElement.getAttribute('n'), 'first');
assertEqual(lists.ItemWithName('Gamma').XML.documentElement.getAttribute('name'), 'Gamma');
assertEqual(lists.ItemWithName('gamma'), null, 'case counts');
assertEqual(lists.ItemWithName('ALPHA'), null);
assertEqual(lists.ItemWithName(''), null, 'a file without name has none, not the empty one');
assertThrows(function () { lists.ItemWithName(null); }, 'Invalid parameter not satisfying: itemName != nil');
assertThrows(function () { lists.ItemWithName(); }, 'itemName != nil');

// Each item is a new object; the document is the file's, the same each time.
var first = lists.ItemAtIndex(0), again = lists.ItemAtIndex(0);
assert(first !== again, 'a new data file object each time');
assert(first.XML === first.XML, 'the file keeps its document');
assertEqual(first.XML.documentElement.getAttribute('n'), again.XML.documentElement.getAttribute('n'));

// Outside the list the check fails.
[-1, 5, 99].forEach(function (index) {
  assertThrows(function () { lists.ItemAtIndex(index); }, 'Invalid parameter not satisfying: [fileArray count] > (unsigned)index');
});

// A missing folder, and refused categories: an empty list.
assertEqual(DataFileManager.DataFiles('NoSuchCategory').Count, 0);
['../Companies', '/etc', 'a/../../b'].forEach(function (category) {
  var none = DataFileManager.DataFiles(category);
  assertEqual(none.Count, 0, category);
  assertThrows(function () { none.ItemAtIndex(0); }, '[fileArray count] > (unsigned)index');
});
assertThrows(function () { DataFileManager.DataFiles(null); }, 'Invalid parameter not satisfying: categoryString != nil');
assertThrows(function () { DataFileManager.DataFiles(); }, 'categoryString != nil');
