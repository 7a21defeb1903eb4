// How values cross between pages and host objects, in both directions.

// In: what a host method receives for each kind of page value.
var received = [
  ['text', 'Genesis', 'string Genesis'],
  ['a number where text is expected arrives as a number', 5, 'number 5'],
  ['true is a number flagged as a truth value', true, 'boolean 1'],
  ['false likewise', false, 'boolean 0'],
  ['undefined', undefined, 'undefined'],
  ['null', null, 'null'],
  ['a host object', Host.NewStrings(), 'host VStrings'],
  ['a function', function () {}, 'object function'],
  ['an array', ['a'], 'object array'],
  ['any other object', {a: 1}, 'object object'],
];
for (var i = 0; i < received.length; ++i) {
  assertEqual(Probe.Describe(received[i][1]), received[i][2], received[i][0]);
}

// An omitted last argument is the undefined marker, as undefined is; null
// stays apart from both. Arguments past the method's own are dropped.
assertEqual(Probe.DescribeTwo('a'), 'string a|undefined', 'omitted last argument');
assertEqual(Probe.DescribeTwo('a', undefined), 'string a|undefined', 'undefined last argument');
assertEqual(Probe.DescribeTwo('a', null), 'string a|null', 'null last argument');
assertEqual(Probe.DescribeTwo(), 'undefined|undefined', 'no arguments');
assertEqual(Probe.DescribeTwo(1, 2, 3), 'number 1|number 2', 'an extra argument');

// Out: what a page receives for each kind of host value.
assertEqual(Probe.Give('text'), 'Genesis');
assertEqual(Probe.Give('number'), 2.5);
assertEqual(Probe.Give('true'), true, 'a truth value comes back as true, not 1');
assertEqual(Probe.Give('false'), false);
assertEqual(Probe.Give('none'), undefined);
assertEqual(Probe.Give('null'), null);
assertEqual(typeof Probe.Give('host').Item, 'function', 'a host object shows its class tables');

// Round trips keep the kind: a truth value stays one, a number stays one.
assertEqual(Probe.Echo(true), true);
assertEqual(Probe.Echo(0), 0);
assertEqual(Probe.Echo('7'), '7');
assertEqual(Probe.Echo(undefined), undefined);
assertEqual(Probe.Echo(null), null);

// A host object handed back is the same object, in the host and in the page.
assert(Probe.IsSelf(Probe), 'the host gets its own object back');
assert(!Probe.IsSelf(Host), 'and not another');
var strings = Host.NewStrings();
assert(Probe.Echo(strings) === strings, 'the page gets the same script object back');
var dressed = Object.create(Object.getPrototypeOf(Probe));
assert(!Probe.IsSelf(dressed), 'a page object dressed as a host object is not one');

// A page object kept by the host comes back as the page's own object.
var page = {name: 'mine'};
Probe.Keep(page);
assert(Probe.GiveKept() === page, 'a kept page object comes back as itself');
var array = [1, 2];
assert(Probe.Echo(array) === array, 'a page array comes back as itself');

// A page function kept as a handle, called later by the host; its own `this`
// when called as a method.
Probe.Keep(function (n) { return n + 1; });
assertEqual(Probe.CallKept(41), 42, 'kept function called by the host');
var counter = {base: 10, add: function (n) { return this.base + n; }};
Probe.Keep(counter);
assertEqual(Probe.CallKept(5, 'add'), 15, 'method of a kept object with the object as this');
assertEqual(Probe.ReadKept('base'), 10, 'property of a kept object');
Probe.Keep(['zero', 'one']);
assertEqual(Probe.ReadKept(1), 'one', 'item of a kept array');
assertEqual(Probe.ReadKept('length'), 2);
Probe.Keep(function () { throw new Error('inside'); });
assertThrows(function () { Probe.CallKept(0); }, 'inside', 'a kept function that throws');

// A plain array out: an array-like object with a length and converted items.
var list = Probe.Give('list');
assertEqual(list.length, 7);
assertEqual(list[0], 'a');
assertEqual(list[1], 2);
assertEqual(list[2], true);
assertEqual(list[3], null);
assertEqual(list[4], undefined);
assertEqual(list[5].Item(0), 'x', 'a host object inside a list');
assertEqual(list[6][0], 'inner', 'a list inside a list');
assertEqual(Probe.Give('empty list').length, 0);

// A host object used as text gives its description.
assertEqual(String(strings), '<VStrings>');
assertEqual('' + Host.NewIntegers(), '<VIntegers>');
assertEqual(`${Probe}`, '<Probe>');
