// Deferred calls on the fake clock.

var fired = [];
var start = Host.Now();
var first = Application.CallSoon(function () { fired.push('first'); });
var second = Application.CallSoon(function () { fired.push('second@' + (Host.Now() - start)); });
assertEqual(second, first + 1, 'cookies count up');
Application.CancelCallSoon(first);
Host.Advance(50);
assertEqual(fired.join(','), 'second@10', 'the second fires once, 0.01 s after its call; the first never');

// An object with a method "call" is called through it.
var holder = { call: function () { fired.push('holder'); } };
Application.CallSoon(holder);
Host.Advance(10);
assertEqual(fired[fired.length - 1], 'holder');

// Text and numbers are not called; the log names their kind.
Application.CallSoon('fired.push("text")');
Application.CallSoon(3);
Host.Advance(10);
assertEqual(fired.length, 2, 'nothing more was called');
assertEqual(Host.LogLines('Improper class in CallSoon callback: string'), 1);
assertEqual(Host.LogLines('Improper class in CallSoon callback: number'), 1);

// A window that closes runs every page's pending calls before it goes.
var flushed = [];
Host.Activate('window1');
Host.Activate('window2');
Application.CallSoon(function () { flushed.push(Application.Windows.Count); });
Application.CallSoon(function () { flushed.push('b'); });
Host.Close('window1');
assertEqual(flushed.join(','), '2,b', 'pending calls run at once, while the window is still listed');
Host.Advance(20);
assertEqual(flushed.length, 2, 'a flushed call ran again');

// A callback that throws is logged and the next still runs.
Application.CallSoon(function () { throw new Error('page bug'); });
Application.CallSoon(function () { flushed.push('after error'); });
Host.Advance(10);
assertEqual(flushed[flushed.length - 1], 'after error');
assertEqual(Host.LogLines('CallSoon callback failed'), 1);
