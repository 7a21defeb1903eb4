// VXmlDocument.load: files of the Shell folder only, read in the encoding
// they declare; text beginning with "<" is parsed as it is.

var outside = Host.MakeShellFixture();
var MSXML = Host.MSXML;

function loaded(argument) {
  var d = MSXML.CreateDocument();
  return d.load(argument) ? d.documentElement.xml : null;
}

var cases = [
  ['Reports/sample.xml', '<r><c>1</c><c>2</c></r>', 'a Shell-relative file'],
  ['/Reports/sample.xml', '<r><c>1</c><c>2</c></r>', 'a leading "/" stays inside the Shell folder'],
  ['utf16.xml', '<t>\u03A9x</t>', 'UTF-16 with a byte-order mark'],
  ['greek.xml', '<t>\u03BB\u03CC\u03B3\u03BF\u03C2</t>', 'UTF-8 without a byte-order mark'],
  ['<inline a="1"/>', '<inline a="1"/>', 'text beginning with "<" is XML'],
  ['missing.xml', null, 'a missing file'],
  ['../outside.xml', null, 'out through ".."'],
  ['Reports/../../outside.xml', null, '".." inside the path'],
  ['Reports/../sample.xml', null, '".." even where it would stay inside'],
  [outside, null, 'an absolute path'],
  ['link.xml', null, 'a symbolic link out of the Shell folder'],
  ['folder.xml', null, 'a folder'],
  ['', null, 'nothing'],
];
for (var i = 0; i < cases.length; ++i) assertEqual(loaded(cases[i][0]), cases[i][1], cases[i][2]);

// A refused load keeps the document as it was.
var kept = MSXML.CreateDocument();
assert(kept.loadXML('<kept/>'));
var refused = ['missing.xml', '../outside.xml', outside, 'link.xml'];
for (var j = 0; j < refused.length; ++j) {
  assertEqual(kept.load(refused[j]), false, refused[j]);
  assertEqual(kept.documentElement.xml, '<kept/>', refused[j] + ' leaves the document');
}

assertThrows(function () { kept.load(); }, 'loadPath != nil');
assertThrows(function () { kept.load(null); }, 'loadPath != nil');
