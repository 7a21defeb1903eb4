// ScriptUtil.HTML, XML, Stream, Locale and Windows: escaping, rich text made
// safe for pages, text for XML, language matching, string streams, fonts and
// GUIDs.

var util = Host.ScriptUtil;
var H = util.HTML, X = util.XML, St = util.Stream, L = util.Locale, W = util.Windows;
var MSXML = Host.MSXML;
var DE = '\udb40\udc01\udb40\udc64\udb40\udc65';
var CANCEL = '\udb40\udc01\udb40\udc7f';

// ---- URL and HTML text

[
  ['a b(x):y', 'a%20b%28x%29%3Ay'],
  ['caf\u00e9', 'caf%C3%A9'],
  ['a/b?c=d&e#f', 'a/b?c=d&e#f'],
  ['100% "q" <t> {x} |', '100%25%20%22q%22%20%3Ct%3E%20%7Bx%7D%20%7C'],
  ['', ''],
].forEach(function (row) {
  assertEqual(H.EscapeURLText(row[0]), row[1], row[0]);
});
assertEqual(H.RenderText('a < b & "c"'), 'a &lt; b &amp; &quot;c&quot;');
assertEqual(H.RenderText(DE + 'Hund' + CANCEL), '<span xml:lang="de">Hund</span>');
assertEqual(H.RenderText('e\u0301\u200b!'), '\u00e9!', 'NFC, no zero-width space');

// ---- Rich text as HTML

assertEqual(H.RenderRichText('plain & simple'.replace('&', 'and')), 'plain and simple');
assertEqual(H.RenderRichText('<b>bold</b> and <i>italic</i>'), '<b>bold</b> and <i>italic</i>');
assertEqual(H.RenderRichText('<b>unclosed'), '', 'markup that does not parse');
assertEqual(H.RenderRichText(5), null, 'neither text nor node list');
assert(Host.LogLines('Invalid parameter type passed to VHtmlUtil -renderRichText') === 1);
assertThrows(function () { H.RenderRichText(null); }, 'content != nil');

// Hostile markup from a resource or a company file comes out inert.
[
  ['<span>a</span><script>Application.Quit()</script>', '<span>a</span>'],
  ['<span onclick="Application.Quit()" class="k">a</span>', '<span class="k">a</span>'],
  ['<a href="javascript:Application.Quit()">a</a>', '<a>a</a>'],
  ['<a href=" JaVa&#x09;Script:x()">a</a>', '<a>a</a>'],
  ['<a href="qelres:KJV#1">a</a>', '<a href="qelres:KJV#1">a</a>'],
  ['<a href="https://example.org/x">a</a>', '<a href="https://example.org/x">a</a>'],
  ['<img src="vtxtimg:1" onerror="x()"/>', '<img src="vtxtimg:1">'],
  ['<iframe src="vshell:///x"></iframe><object data="x"></object>b', 'b'],
  ['<style>body{}</style><p style="color: red">p</p>', '<p style="color: red">p</p>'],
  ['<p style="background: url(javascript:x())">p</p>', '<p>p</p>'],
  ['<blink>kept text</blink>', 'kept text'],
  ['<SCRIPT>x()</SCRIPT><B>b</B>', '<b>b</b>'],
  ['</div><script>x()</script><b>b</b>', '', 'a stray end tag: no rich text at all'],
  ['<svg onload="x()"><circle/></svg>c', 'c'],
  ['<form action="x"><input value="v"/></form>f', 'f'],
].forEach(function (row) {
  assertEqual(H.RenderRichText(row[0]), row[1], row[2] || row[0]);
});

// A node list renders from its cursor to the end.
var doc = MSXML.CreateDocument();
assert(doc.loadXML('<r><p>one</p><p>two</p><p onclick="x()">three</p></r>'));
var list = doc.selectNodes('/r/p');
list.nextNode();
assertEqual(H.RenderRichText(list), '<p>two</p><p>three</p>', 'all but the first, made safe');
assertEqual(H.RenderRichText(list), '', 'the cursor stands at the end');

// ---- XML text

assertEqual(X.PrepareTextForXML('<a & "b" \'c\'>'), '&lt;a &amp; &quot;b&quot; &#39;c&#39;&gt;');
assertEqual(X.PrepareTextForXML(DE + 'Hund' + CANCEL + ' dog'), 'Hund dog');
assertEqual(X.PrepareTextForXML2(DE + 'Hund' + CANCEL + ' dog', 'w'), '<w xml:lang="de">Hund</w> dog');
assertEqual(X.PrepareTextForXML2(DE + 'Hund', 'w'), '<w xml:lang="de">Hund</w>', 'closed at the end');
assertThrows(function () { X.PrepareTextForXML2('x', null); }, 'langElement != nil');

// ---- Language matching

[
  ['en-US', 'en-US', 6], ['en-US', 'en', 5], ['en', 'en-US', 4], ['en-US', 'en-GB', 3], ['en', '', 2],
  ['en', 'de', 1], ['x-tl-ab', 'x-tl', 5], ['EN', 'en', 6], ['', '', 6], ['x-tl', 'x-tl', 6],
  ['x-tl', 'x-tk', 1], ['', 'en', 1],
].forEach(function (row) {
  assertEqual(L.CompareLanguageCodes(row[0], row[1]), row[2], row[0] + ' / ' + row[1]);
});

function nodes(langs) {
  var d = MSXML.CreateDocument();
  var xml = '<r>' + langs.map(function (lang, i) {
    return lang === null ? '<t n="' + i + '"/>' : '<t n="' + i + '" xml:lang="' + lang + '"/>';
  }).join('') + '</r>';
  assert(d.loadXML(xml));
  return d.selectNodes('/r/t');
}
[
  ['de en', ['en', 'de-CH'], '0'],
  ['en', ['en-GB', 'en'], '1'],
  ['en', ['fr', 'de'], '0'],
  ['en', ['fr', null, 'de'], '1'],
  ['  de   en  ', ['en', 'de-CH'], '0'],
  ['', ['fr', null], '1'],
].forEach(function (row) {
  var match = X.MatchLanguage(row[0], nodes(row[1]));
  assertEqual(match.getAttribute('n'), row[2], row[0] + ' over ' + row[1].join(','));
  assertEqual(match.parentNode, null, 'a copy, not attached');
});
var empty = MSXML.CreateDocument();
assert(empty.loadXML('<r/>'));
assertEqual(X.MatchLanguage('en', empty.selectNodes('/r/t')), null, 'an empty list');

// ---- Streams

var stream = St.CreateStringStream(16);
St.WriteStringToStream(stream, 'a');
St.WriteStringToStream(stream, 3);
St.WriteStringToStream(stream, 2.5);
St.WriteStringToStream(stream, Host.NewStrings());
assertEqual(St.ReadStringFromStream(stream), 'a32.5');
assertEqual(St.ReadStringFromStream(stream), 'a32.5', 'reading keeps the text');
assert(Host.LogLines('Attempted to write unknown data type to string stream') === 1);
assertThrows(function () { St.WriteStringToStream('not a stream', 'x'); }, 'stringStream != nil');
assertThrows(function () { St.WriteStringToStream(stream, null); }, 'newItem != nil');
assertEqual(St.ReadStringFromStream(St.CreateStringStream(-5)), '', 'a negative size is no size');

// ---- Windows

assertEqual(W.RenderRichText('<p>one <b>two</b></p><p>three</p>'), 'one twothree');
assertEqual(W.RenderRichText('no markup'), 'no markup');
assertEqual(W.RenderRichText(['x']), null);
assert(Host.LogLines('Invalid parameter type passed to VWindowsUtil -renderRichText') === 1);
[
  ['greek', '', 'Gentium Plus'], ['hebrew', 'bold', 'Ezra SIL'], ['syriac', 7, 'Noto Sans Syriac'],
  ['latin', '', 'Gentium Plus'],
].forEach(function (row) {
  assertEqual(W.GetDefaultTextScriptFont(row[0], row[1]), row[2], row[0] + ' ' + row[1]);
});
var first = W.CreateGUID(), second = W.CreateGUID();
assert(/^[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}$/.test(first), first);
assert(first !== second, 'two GUIDs differ');
