// WordLink as a page of the program reaches it over the sample library: the
// handler the program made at start-up, its data types and a run that picks
// the Greek dictionary for a Strong's number, at the entry's own place.
var handler = Application.WordLinkHandler;
assert(handler !== null, 'the program made the handler');

var greek = handler.DataTypes('strongs+g.25');
assert(greek !== null, 'Strong\'s Greek is a WordLink data type');
// The dictionary, both Bibles and the shipped "Search My Library".
assertEqual(greek.VerbCount(), 4, 'its verbs');
assertEqual(greek.VerbAtIndex(0).ResourceID, 'SAMPLE:StrongsGreek', 'the dictionary first');
assertEqual(handler.DataTypes('nosuchtype.1'), null, 'no data type');

var entry = Application.Librarian.OpenResource('SAMPLE:StrongsGreek').References.ConvertReferenceToPosition(
    'strongs+g.25');
var found = handler.WordLink('strongs+g.25', '', 1, null);
assertEqual(found.length, 1, 'one command asked, one given');
assertEqual(found[0].Render(), 'jump|res=SAMPLE:StrongsGreek|ref=strongs+g.25|pos=' + entry, 'the command');

// No limit: every verb that can open the number.
assert(handler.WordLink('strongs+g.25', '', -1, null).length > 1, 'a negative count has no limit');
assertEqual(handler.WordLink('nosuchtype.1', '', 1, null), null, 'no data type, no run');
assertEqual(handler.MakeResourceVerb('SAMPLE:KJV'), 'SAMPLE:KJV', 'MakeResourceVerb gives back its argument');
