// A WordLink data type and its verbs as pages see them: the four methods,
// the two actions and the verb's three properties; an index outside its list
// answers null with one log line; nothing else is visible.

var dataType = Host.WordLinkDataType();

assertEqual(dataType.VerbCount(), 2, 'VerbCount');
assertEqual(dataType.UserVerbNameCount(), 1, 'UserVerbNameCount');
assertEqual(dataType.HoverAction, 'tip|name=Fixture', 'HoverAction');
assertEqual(dataType.OverAction, null, 'OverAction without one');

var first = dataType.VerbAtIndex(0);
assertEqual(first.Name, 'R:A', 'a resource verb first');
assertEqual(first.ResourceID, 'R:A', 'its resource');
assertEqual(first.Enabled, true, 'enabled');

var second = dataType.VerbAtIndex(1);
assertEqual(second.Name, 'SearchLibrary', 'then the non-resource verb');
assertEqual(second.ResourceID, null, 'no resource');
assertEqual(second.Enabled, false, 'disabled');

assertEqual(dataType.UserVerbNames(0).Name, 'R:A', 'the promoted verb');
assertEqual(dataType.UserVerbNames('0').Name, 'R:A', 'an index given as text');

// Outside the lists: null and one log line each, nothing changed.
var before = Host.LogLines('WordLink');
assertEqual(dataType.VerbAtIndex(2), null, 'VerbAtIndex past the end');
assertEqual(dataType.VerbAtIndex(-1), null, 'VerbAtIndex(-1)');
assertEqual(dataType.UserVerbNames(1), null, 'UserVerbNames past the end');
assertEqual(Host.LogLines('WordLink') - before, 3, 'one line per index outside');
assertEqual(dataType.VerbCount(), 2, 'still two verbs');
assertEqual(dataType.UserVerbNameCount(), 1, 'still one promoted');

// Nothing else of the classes.
var hidden = ['name', 'title', 'addVerb', 'promoteVerbAtDefaultIndex', 'disableAllDefaultVerbs', 'textColor',
              'isHyperlink', 'verbNamed', 'DefaultVerbOrder', 'Title', 'IsHyperlink', 'TextColor'];
for (var i = 0; i < hidden.length; ++i) assertEqual(dataType[hidden[i]], undefined, 'data type ' + hidden[i]);
var hiddenVerb = ['name', 'title', 'Title', 'SortTitle', 'Priority', 'Command', 'Score', 'priority', 'command'];
for (var j = 0; j < hiddenVerb.length; ++j) assertEqual(first[hiddenVerb[j]], undefined, 'verb ' + hiddenVerb[j]);

// The properties are read only.
first.Enabled = false;
assertEqual(dataType.VerbAtIndex(0).Enabled, true, 'Enabled cannot be set');
