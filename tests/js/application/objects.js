// Objects by class name, commands, windows and script imports.

var strings = Application.CreateActiveXObject('Utility.QelStrings');
strings.Add('x');
var again = Application.CreateActiveXObject('Utility.QelStrings');
assertEqual(again.Count, 0, 'every call gives a fresh list');
assertEqual(Application.CreateActiveXObject('Utility.QelIntegers').Count, 0);
assertEqual(Application.CreateActiveXObject('utility.qelstrings'), null, 'names compare exactly');
assertEqual(Host.LogLines('Attempt to create ActiveXObject(utility.qelstrings) failed!'), 1);
assertEqual(Application.CreateActiveXObject('LibraryTools.QelSearchResultsGrid').Key,
            'LibraryTools.QelSearchResultsGrid', 'the search windows make the results grids');
assertEqual(Application.CreateActiveXObject('LibraryTools.QelSearchResultsReferenceGrid').Key,
            'LibraryTools.QelSearchResultsReferenceGrid');
assertEqual(Application.CreateActiveXObject('LibraryTools.QelSearchResultsTable'), null);
assertEqual(Host.LogLines('Attempt to create ActiveXObject(LibraryTools.QelSearchResultsTable) failed!'), 1);
assertThrows(function () { Application.CreateActiveXObject(null); }, 'objectString != nil');

// Commands go to the executor.
assertEqual(Application.ExecuteCommand('jump|res=ESV|ref=Gen 1:1'), true);
assertEqual(Application.ExecuteCommand('nothing'), false);
assertEqual(Host.Commands(), 'jump|res=ESV|ref=Gen 1:1\nnothing\n');
assertThrows(function () { Application.ExecuteCommand(); }, 'commandString != nil');

assertEqual(Application.DescribeCommand('jump|res=ESV'), 'English Standard Version', 'no position: the title');
assertEqual(Application.DescribeCommand('jump|res=ESV|pos=HVR-AOL:1.0.5'), 'English Standard Version: Genesis 1:1');
assertEqual(Application.DescribeCommand('jump|res=ESV|pos=HVR-AOL:9.9.9'), 'English Standard Version');
assertEqual(Application.DescribeCommand('wordlink|res=ESV'), '', 'another verb');
assertEqual(Host.LogLines('Cannot describe command: wordlink|res=ESV'), 1);
assertEqual(Application.DescribeCommand('jump|res=Unknown'), null, 'a resource the catalogue lacks');

// Window lists.
Host.Activate('window1');
Host.Activate('Search');
Host.Activate('window3');
Host.Activate('window1');
var windows = Application.Windows, recent = Application.RecentWindows;
assertEqual(windows.Count, 3);
assertEqual(windows.Name(0) + ',' + windows.Name(1) + ',' + windows.Name(2), 'window1,Search,window3',
            'Windows keeps the order of first activation');
assertEqual(recent.Name(0) + ',' + recent.Name(1) + ',' + recent.Name(2), 'window1,window3,Search',
            'RecentWindows puts the last activated first');
assertEqual(windows.Item(1).Key, 'Search', 'Item gives the window\'s own object');
assertEqual(windows.Caption(0), '', 'a window not made yet has no title');
assertEqual(Application.GetWindow('Search').Key, 'Search');
Host.Close('Search');
assertEqual(windows.Count, 2, 'Count follows the list');
assertEqual(windows.Name(1), 'window3', 'later windows shift down');
assertEqual(Application.GetWindow('Search'), null, 'a closed window is gone');
assertThrows(function () { windows.Name(2); }, 'beyond bounds');
assertThrows(function () { recent.Item(-1); }, 'beyond bounds');

// ImportScript reads named scripts from the Shell folder only.
Application.ImportScript('Grid', this);
assertEqual(imported, 1);
Application.ImportScript('Missing', this);
assertEqual(Host.LogLines('Could not fild script to import: ' + Host.ShellFolder + '/Scripts/missing.js'), 1,
            'the full path is logged');
Application.ImportScript('Outside', this);
assertEqual(typeof outside, 'undefined', 'a path leading out of the Shell folder is refused');
Application.ImportScript('Nobody', this);
assertEqual(Host.LogLines('No script file for requested name to import: Nobody'), 1);
Application.ImportScript('Broken', this);
assertEqual(Host.LogLines('Imported script Scripts/broken.js failed'), 1);
assertThrows(function () { Application.ImportScript('Grid'); }, 'wso != nil');
assertEqual(imported, 1, 'a failed check imports nothing');
