// The program's own application object, with the KJV and the WEB catalogued:
// parameter sets, commands that open windows, the catalogue, the windows.

// Parameter sets from both makers: each fresh and empty.
var made = Application.CreateParameters();
var fromName = new ActiveXObject('Utility.QelParameters');
assert(made !== null && fromName !== null, 'both makers give a set');
assertEqual(made.Render(), '');
made.SetValue('jump', '');
assertEqual(fromName.Render(), '', 'sets are not shared');

// A jump from a page opens the KJV at John 3:16 (checked by the host).
assertEqual(Application.ExecuteCommand('jump|res=SAMPLE:KJV|ref=bible.64.3.16'), true);
assertEqual(Application.ExecuteCommand('nosuchverb|res=SAMPLE:KJV'), false, 'no handler takes it');

var kjv = Application.GetWindow('window1');
assert(kjv !== null, 'the new window is listed');
assertEqual(kjv.GetResourceID(), 'SAMPLE:KJV');
assertEqual(Application.GetWindow('window2'), null);

// A set answers as its string does; what is no set, false.
fromName.Parse('jump|res=SAMPLE:WEB|ref=bible.64.3.16');
assertEqual(Application.ExecuteCommandParamsObject(fromName), true);
var unknown = Application.CreateParameters();
unknown.Parse('nosuchverb|res=SAMPLE:WEB');
assertEqual(Application.ExecuteCommandParamsObject(unknown), false);
assertEqual(Application.ExecuteCommandParamsObject(3), false, 'a number is no set');
assertEqual(Application.ExecuteCommandParamsObject('jump|res=SAMPLE:WEB'), false, 'nor is text');
assertEqual(Application.ExecuteCommandParamsObject(Application.CreateActiveXObject('Utility.QelStrings')), false,
            'nor another object');
assertThrows(function () { Application.ExecuteCommandParamsObject(null); }, 'params != nil');

assertEqual(Application.GetWindow('window2').GetResourceID(), 'SAMPLE:WEB');

// The catalogue.
assertEqual(Application.Librarian.GetResourceTitle('SAMPLE:KJV'), 'King James Version');
assertEqual(Application.Librarian.GetResourceTitle('SAMPLE:NONE'), null);
assertEqual(Application.DescribeCommand('jump|res=SAMPLE:KJV'), 'King James Version');
assertEqual(Application.DescribeCommand('jump|res=SAMPLE:WEB|ref=bible.1.1.1'), 'World English Bible');
assertEqual(Application.DescribeCommand('wordlink|res=SAMPLE:KJV'), '', 'only a jump is described');
assertEqual(Application.DescribeCommand('jump|res=SAMPLE:NONE'), null, 'a resource the catalogue lacks');

// The windows: first activation order, and the latest first.
var windows = Application.Windows, recent = Application.RecentWindows;
assertEqual(windows.Count, 2);
assertEqual(windows.Name(0) + ' ' + windows.Name(1), 'window1 window2');
assertEqual(recent.Name(0) + ' ' + recent.Name(1), 'window2 window1');
assertEqual(windows.Item(0).GetResourceID(), 'SAMPLE:KJV', 'Item gives the window\'s own object');
assertEqual(windows.Caption(1).indexOf('World English Bible'), 0, 'the window\'s title');

// A jump to a window already open uses it.
assertEqual(Application.ExecuteCommand('jump|res=SAMPLE:WEB|ref=bible.64.3.17'), true);
assertEqual(windows.Count, 2, 'no new window');
