// The catalogue's lists, entries, locations and metadata as a library page
// reads them.

// ---- Kind lists: entries in the catalogue's order, by sort title.
var bibles = Librarian.GetBibleResources();
assertEqual(bibles.Count, 2);
assertEqual(bibles.GetCount(), 2);
assertEqual(bibles.GetResourceID(0) + ' ' + bibles.GetResourceID(1), 'SAMPLE:ASV SAMPLE:KJV');
assertEqual(bibles.GetResourceTitle(1), 'King James Version');
assertEqual(bibles.GetItem(1).ResourceID, 'SAMPLE:KJV', 'an item is the catalogue entry');
assertEqual(bibles.GetItem(0).PreferredTitle, 'American Standard Version');
var sortable = bibles.GetSortableResourceTitle(0);
assertEqual(sortable.Title, 'American Standard Version');
assertEqual(sortable.SortTitle, Librarian.GetSortableResourceTitle('SAMPLE:ASV'));
assertEqual(Librarian.GetCommentaryResources().Count, 0, 'an empty list is still a list');

// Outside the list: titles and IDs read null, a sortable title empty, and
// GetItem fails its check.
[-1, 2].forEach(function (index) {
  assertEqual(bibles.GetResourceID(index), null, 'ID at ' + index);
  assertEqual(bibles.GetResourceTitle(index), null, 'title at ' + index);
  var none = bibles.GetSortableResourceTitle(index);
  assertEqual(none.Title, '', 'sortable title at ' + index);
  assertEqual(none.SortTitle, '', 'sort title at ' + index);
  assertThrows(function () { bibles.GetItem(index); }, 'Invalid parameter not satisfying: (unsigned)index < [resources count]');
});

// ---- Information
var information = Librarian.Information;
assertEqual(information.Resource('SAMPLE:StrongsGreek').PreferredTitle, "Strong's Greek Dictionary");
assertEqual(information.Resource('SAMPLE:NONE'), null);
assertThrows(function () { information.Resource(null); }, 'resourceID != nil');
assertThrows(function () { information.Resource(); }, 'resourceID != nil');

// ---- Locations: every file of the ID, asked again at each read.
var twice = information.Resource('SAMPLE:TWICE').Locations;
assertEqual(twice.Count, 2, 'installed in both folders');
// A file of the folder, whichever way the folder was written.
function isFileOf(path, folder, name) {
  return path.indexOf(folder) === 0 && path.slice(-name.length - 1) === '/' + name;
}
var paths = [twice.Item(0), twice.Item(1)].sort();
assert(isFileOf(paths[0], Host.Second, 'twice.qelhvr'), paths[0]);
assert(isFileOf(paths[1], Host.First, 'twice.qelhvr'), paths[1]);
assertThrows(function () { twice.Item(2); }, 'index < (int)[allResources count]');
assertThrows(function () { twice.Item(-1); }, 'index >= 0');

var missing = Host.Locations('SAMPLE:NONE');
assertEqual(missing.Count, 0, 'an ID with no file');
assertThrows(function () { missing.Item(0); }, 'index < (int)[allResources count]');

var kjv = information.Resource('SAMPLE:KJV').Locations;
assertEqual(kjv.Count, 1);
Host.Install('kjv-again.qelhvr', 'SAMPLE:KJV', 'King James Version');
assertEqual(kjv.Count, 2, 'an installation between two reads shows at once');
var late = Host.Locations('SAMPLE:LATE');
assertEqual(late.Count, 0);
Host.Install('late.qelhvr', 'SAMPLE:LATE', 'Late Bible');
assertEqual(late.Count, 1);
assert(isFileOf(late.Item(0), Host.Second, 'late.qelhvr'), late.Item(0));

// ---- Metadata
var metadata = Librarian.OpenResourceMetadata('SAMPLE:KJV');
assertEqual(metadata.ID, 'SAMPLE:KJV');
assertEqual(metadata.Owner, '', 'the document has no owner');
assertEqual(metadata.XML.tagName, 'metadata');
assertEqual(metadata.XML.selectSingleNode('dc-metadata/dc-element').text, 'King James Version');
var unknown = Librarian.OpenResourceMetadata('SAMPLE:NONE');
assertEqual(unknown.XML, null, 'no document: no element');
assertEqual(unknown.Owner + unknown.ID, '');

var two = Host.Metadata('<m owner="Vestamar"><metadata n="1"/><metadata n="2"/></m>');
assertEqual(two.XML.getAttribute('n'), '1', 'the first of two');
assertEqual(two.Owner, 'Vestamar');
assertEqual(two.ID, '');
assertEqual(Host.Metadata('<m><metadata').XML, null, 'unparseable');

assertEqual(Host.LogLines('Could not find metadata element for subtype: '), 0);
assertEqual(Host.MetadataOfSubtype('<m guid="G"><other/></m>', '').XML, null);
assertEqual(Host.LogLines('Could not find metadata element for subtype: '), 1, 'logged with the empty subtype');
