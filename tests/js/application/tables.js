// The Shell folder's tables as pages see them.

assertEqual(Application.StringTable('Title'), 'Vestamar Library', 'a repeated name keeps its last text');
assertEqual(Application.StringTable('Spaced'), '  two spaces  ', 'xml:space="preserve" keeps the blanks');
assertEqual(Application.StringTable('Nowhere'), '', 'a miss gives the empty text, never null');
assertEqual(Host.LogLines('Could not find item in string table: Nowhere'), 1);
assertEqual(Application.StringTable('Blank'), '', 'a text of spaces is no entry');

var files = Application.NamedFileTable;
assertEqual(files.Item('Search'), 'Reports/Search.html');
assertEqual(files.Item('Grid'), 'Scripts/grid2.js', 'the last entry of a name wins');
assertEqual(files.Item('Empty'), null, 'an empty path registers nothing');
assertEqual(files.Item('Util'), null, 'an entry with depends but no path');
assertEqual(files.Item('Nobody'), null);

var data = Application.UserInterfaceData;
assertEqual(data.GetDepends('Util'), 'Core', 'depends without a path still answers');
assertEqual(data.GetDepends('Grid'), 'Util Xml');
assertEqual(data.GetDepends('X'), null, 'an entry without a name is skipped');
assertEqual(data.selectNodes('info-window-plugin').length, 1, 'relative expressions start at the root');
assertEqual(data.selectNodes('/qel-user-interface/toolbar').length, 1, 'other children stay visible');
assertEqual(data.selectSingleNode('report').getAttribute('name'), 'Search');
assertEqual(data.selectSingleNode('nothing-here'), null);
assertEqual(data.selectNodes('][').length, 0, 'a bad expression selects nothing');

assertEqual(Application.Options.Language, 'en');
assertEqual(Application.Options.DefaultCitationFormat, null, 'no citation style set');
Host.SetCitationStyle('Chicago');
assertEqual(Application.Options.DefaultCitationFormat, 'Chicago', 'read at every access');

// Hidden fields stay hidden; shared objects not built yet read as null.
assertEqual(Application.stringTable, undefined);
assertEqual(Application.callSoonCallbacks, undefined);
assertEqual(Application.DataTypeManager.Parent.StringTable('Title'), 'Vestamar Library',
            'the data type manager leads back to the application');
assert(Application.ScriptUtil !== null, 'the script utilities are there');
assertEqual(Application.Companies.Item('vestamar'), null, 'the companies are there, over an empty data root');
assertEqual(Application.DataFileManager.DataFiles('Lists').Count, 0, 'so are the data files');
assertEqual(Application.BibleTools.HasGrammarResources(), false, 'the Bible tools are there, over no catalogue');
assert(Application.Application.StringTable('Title') === 'Vestamar Library', 'Application.Application is itself');
assert(Application.MSXML.CreateDocument().loadXML('<a/>'), 'the XML factory is there');
