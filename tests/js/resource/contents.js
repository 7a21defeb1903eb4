// The KJV's table of contents as a contents page walks it, and the resource
// object's own properties.

var kjv = Application.Librarian.OpenResource('SAMPLE:KJV');
assertEqual(kjv.ResourceID, 'SAMPLE:KJV');
assert(/^\d{4}-\d\d-\d\d/.test(kjv.ResourceVersion), 'the catalogue\'s version: ' + kjv.ResourceVersion);
assertEqual(kjv.MetadataXML.tagName, 'metadata');
assertEqual(Application.Librarian.OpenResource('SAMPLE:NONE'), null, 'no record, no object');

// The root entries are the books in order; John's child is its chapter.
var contents = kjv.Contents;
assert(kjv.Contents === contents, 'Contents twice: the same object');
var books = contents.RootEntry.Children;
var labels = [];
for (var i = 0; i < books.Count; ++i) labels.push(books.Item(i).Label);
assertEqual(labels.join(','), 'Genesis,Exodus,Psalm,John,Romans,Philemon,Revelation');
assert(books.Item(0) === books.Item(0), 'Item twice: the same entry');
assertThrows(function () { books.Item(books.Count); }, 'index < count');
assertThrows(function () { books.Item(-1); }, 'index >= 0');

var john = books.Item(3);
var chapters = john.Children;
assertEqual(chapters.Count, 1);
assertEqual(chapters.Item(0).Label, 'John 3');
assert(/^HVR-AOL:\d+\.\d+\.\d+$/.test(chapters.Item(0).Position), 'a position: ' + chapters.Item(0).Position);
assert(/^HVR-AOL:/.test(john.Position), 'a book has a position too: ' + john.Position);
assertEqual(chapters.Item(0).Children.Count, 0, 'a chapter has no entries below it');
assert(john.Children === chapters, 'children are kept');

// The page's command names the chapter's place.
assertEqual(Application.DescribeCommand('jump|res=SAMPLE:KJV|pos=' + chapters.Item(0).Position).indexOf('King James Version: '),
            0);

// After Close a new contents object, its title opened again; the old one
// still answers.
var opened = Host.LogLines('VResourceImpl: Opening resource to get Title object: SAMPLE:KJV');
kjv.Close();
var again = kjv.Contents;
assert(again !== contents, 'a new contents object after Close');
assertEqual(Host.LogLines('VResourceImpl: Opening resource to get Title object: SAMPLE:KJV'), opened + 1);
assertEqual(again.RootEntry.Children.Count, 7);
assertEqual(contents.RootEntry.Children.Item(6).Label, 'Revelation', 'a contents object kept past Close');
assertEqual(books.Item(1).Children.Item(1).Label, 'Exod 20', 'and its entries');

// Close on a fresh object changes nothing visible.
var fresh = Application.Librarian.OpenResource('SAMPLE:KJV');
fresh.Close();
assertEqual(fresh.References.Test('bible.64.3.16') !== undefined, true);
assertEqual(fresh.ResourceID, 'SAMPLE:KJV');

// A lexicon has no metadata element when its document lacks one? It has:
// every catalogue entry's document holds "/qel-resource/metadata".
assertEqual(Application.Librarian.OpenResource('SAMPLE:StrongsGreek').MetadataXML.tagName, 'metadata');
