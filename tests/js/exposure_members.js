// Only the members a class lists are visible; properties run their accessor
// at every read and their setter on assignment; a failed parameter check is
// a script exception that leaves the object usable.

// A field the class does not list reads as undefined, though it exists.
assertEqual(Probe.secret, undefined, 'hidden field');
assertEqual(Probe.engine, undefined);
assertEqual('secret' in Probe, false);
// A method the class does not list is a script error.
assertThrows(function () { Probe.keptValue(); }, '', 'unlisted method');
assertThrows(function () { Host.NewStrings().itemAtIndex(0); }, '', 'a selector of the list, not its script name');

// An accessor property follows the underlying list.
var strings = Host.NewStrings();
assertEqual(strings.Count, 0);
strings.Add('a');
assertEqual(strings.Count, 1, 'Count after Add');
strings.Add('b');
assertEqual(strings.Count, 2);

// A setter runs on assignment; a property without one ignores writes.
var before = Probe.SetterCalls;
Probe.Value = 7;
assertEqual(Probe.SetterCalls, before + 1, 'setter ran');
assertEqual(Probe.Value, 7);
Probe.SetterCalls = 100;
assertEqual(Probe.SetterCalls, before + 1, 'read-only property kept its value');

// Any value may be assigned: host objects, script objects and functions too.
var held = [Host.NewStrings(), {name: 'page object'}, function () { return 1; }, 'text', null];
for (var h = 0; h < held.length; ++h) {
  Probe.Held = held[h];
  assertEqual(Probe.Held, held[h], 'assigned value ' + h);
}
// The accessors reach only the class's writable properties.
assertThrows(function () { Probe.__vestamarSetProperty('SetterCalls', 5); }, 'no such property');
assertEqual(Probe.SetterCalls, before + 1);

// A failed parameter check reaches the script with its text, writes a log
// line, and the next call works.
var logged = Host.LogLines('Invalid parameter not satisfying: value != nil');
assertThrows(function () { Probe.Require(null); }, 'Invalid parameter not satisfying: value != nil');
assertThrows(function () { Probe.Require(); }, 'Invalid parameter not satisfying: value != nil', 'omitted');
assertEqual(Host.LogLines('Invalid parameter not satisfying: value != nil'), logged + 2, 'one log line per failure');
assertEqual(Probe.Require(0), 'ran', 'the next call works');
