// VXmlDocument, VXmlElement and VXmlNodeList: documents made, loaded, walked,
// changed and searched the way pages written for a COM XML parser use them.

var MSXML = Host.MSXML;

function parsed(text) {
  var d = MSXML.CreateDocument();
  assert(d.loadXML(text), 'parses: ' + text);
  return d;
}

// ---- Making and parsing

var fresh = MSXML.CreateDocument();
assertEqual(fresh.documentElement, null, 'a new document has no root');
assertEqual(fresh.nodeType, 9);
assertEqual(fresh.selectNodes('*'), null, 'no root: no selection at all');
var root = fresh.createElement('root');
assertEqual(root.parentNode, null, 'a new element is not attached');
assertEqual(fresh.appendChild(root).tagName, 'root', 'the first element becomes the root');
assertEqual(fresh.appendChild(fresh.createElement('child')).tagName, 'root', 'the next goes under the root');
assertEqual(fresh.documentElement.xml, '<root><child/></root>');

var bad = parsed('<r/>');
assertEqual(bad.loadXML('<r><unclosed></r>'), false, 'not well formed');
assertEqual(bad.documentElement, null, 'a failed parse leaves no document element');
assertEqual(bad.selectNodes('*'), null);
assertEqual(bad.selectSingleNode('*'), null);
assertThrows(function () { bad.createElement('x'); }, 'XmlDocument is Null.');
assert(bad.loadXML('<again/>'), 'a later parse brings a document back');

// ---- Selections: the document's start at the root element

var rc = parsed('<r><c n="1"><g/></c><c n="2"/><d/></r>');
assertEqual(rc.selectNodes('c').length, 2, 'relative to the root');
assertEqual(rc.selectNodes('r').length, 0, 'the root is not its own child');
assertEqual(rc.selectNodes('/r').length, 1, 'absolute expressions still reach the root');
assertEqual(rc.selectSingleNode('c').getAttribute('n'), '1');
assertEqual(rc.selectSingleNode('nothing'), null);
assertEqual(rc.selectNodes('count(c)').length, 0, 'a number is no node list');
assertEqual(rc.selectNodes('c[').length, 0, 'an expression that does not parse selects nothing');

var top = rc.documentElement;
assertEqual(top.getElementsByTagName('c').length, 2, 'children by name');
assertEqual(top.getElementsByTagName('g').length, 0, 'no grandchildren');
assertEqual(top.getElementsByTagName('*').length, 3, 'the wildcard gives every child element');
assertEqual(top.selectNodes('c/g').length, 1, 'a node\'s expressions start at the node');
assertEqual(top.selectSingleNode('c[@n="2"]').getAttribute('n'), '2');

// ---- Attributes

var first = top.firstChild;
assertEqual(first.getAttribute('missing'), '', 'a missing attribute is the empty text');
assertEqual(first.hasAttribute('missing'), false);
assertEqual(first.hasAttribute('n'), true);
first.setAttribute('n', 'one');
first.setAttribute('added', 5);
assertEqual(first.getAttribute('n'), 'one', 'replaced');
assertEqual(first.getAttribute('added'), '5', 'a number is stored as its digits');
first.removeAttribute('added');
assertEqual(first.hasAttribute('added'), false);
first.removeAttribute('never there');
assertThrows(function () { first.getAttribute(); }, 'attributeString != nil');
assertThrows(function () { first.setAttribute('x'); }, 'valueString != nil');

var spaced = parsed('<r xmlns:a="urn:a" xmlns:b="urn:b"><e v="plain" a:v="in a" b:v="in b" xml:lang="grc"/></r>');
var e = spaced.selectSingleNode('e');
assertEqual(e.getAttribute('v'), 'plain', 'the first of that name, whatever its namespace');
assertEqual(e.getAttribute('p:v'), 'plain', 'an unregistered prefix reads the attribute without a namespace');
spaced.registerNamespace('p', 'urn:b');
assertEqual(e.getAttribute('p:v'), 'in b', 'a registered prefix reads that namespace');
assertEqual(e.getAttribute('xml:lang'), 'grc');
assert(e.hasAttribute('xml:lang'), 'hasAttribute reads a prefixed name by its local name');
assert(e.hasAttribute('unregistered:v'));
assert(!e.hasAttribute('xml:space'));
assertEqual(spaced.selectNodes('p:x').length, 0);
spaced.registerNamespace('q', 'urn:a');
assertEqual(spaced.selectNodes('*[@q:v]').length, 1, 'registrations serve selections too');
assertEqual(e.selectNodes('self::*[@p:v="in b"]').length, 1, 'and a node\'s selections');

// ---- Names, kinds and links

var mixed = parsed('<pre:r xmlns:pre="urn:p"><pre:e/>text<!--note--><![CDATA[raw]]></pre:r>');
var r = mixed.documentElement;
assertEqual(r.tagName, 'r', 'a prefixed element\'s tagName is its local name');
assertEqual(r.firstChild.tagName, 'e');
var kinds = [];
for (var n = r.firstChild; n !== null; n = n.nextSibling) kinds.push(n.tagName + '/' + n.nodeType);
assertEqual(kinds.join(' '), 'e/1 #text/3 #comment/8 #cdata-section/4', 'siblings of every kind');
assertEqual(r.firstChild.nextSibling.previousSibling.tagName, 'e');
assertEqual(r.firstChild.previousSibling, null);
assertEqual(r.parentNode.nodeType, 9, 'the root\'s parent is the document node');
assertEqual(r.parentNode.tagName, '#document');
assertEqual(r.parentNode.parentNode, null);
assertEqual(String(r.firstChild), '<pre:e/>', 'a node used as text is its XML');
assert(r.firstChild.isSameElementAs(r.selectSingleNode('*')), 'two wrappers, one node');
assert(!r.isSameElementAs(r.firstChild));
assertThrows(function () { r.isSameElementAs(null); }, 'compareElement != nil');
assertThrows(function () { r.firstChild.nextSibling.getAttribute('x'); }, 'needs an element');

// ---- Text

var t = parsed('<r><a>  one <b>two</b>  </a><blank>   </blank><empty/></r>');
assertEqual(t.selectSingleNode('a').text, 'one two', 'all descendant text, trimmed');
var warning = 'Result of elementText method is nil. Now changing to empty string';
var before = Host.LogLines(warning);
assertEqual(t.selectSingleNode('blank').text, '', 'a blank element reads as empty');
assertEqual(t.selectSingleNode('empty').text, '');
assertEqual(Host.LogLines(warning), before + 2, 'each with the warning');
var a = t.selectSingleNode('a');
a.text = 'new <text>';
assertEqual(a.childNodes.length, 1, 'assigning text replaces every child');
assertEqual(a.xml, '<a>new &lt;text&gt;</a>');
assertEqual(t.selectNodes('a/b').length, 0, 'the old children are gone');
assertThrows(function () { a.text = null; }, 'newText != nil');

// ---- Tree changes

var doc = parsed('<r><x/><y/></r>');
var y = doc.selectSingleNode('y');
var z = doc.createElement('z');
doc.documentElement.insertBefore(z);
assertEqual(doc.documentElement.xml, '<r><x/><y/><z/></r>', 'no reference: appended');
doc.documentElement.insertBefore(doc.createElement('w'), undefined);
assertEqual(doc.documentElement.xml, '<r><x/><y/><z/><w/></r>', 'the undefined marker counts as absent');
doc.documentElement.insertBefore(z, y);
assertEqual(doc.documentElement.xml, '<r><x/><z/><y/><w/></r>', 'before the reference, moved');
var x = doc.selectSingleNode('x');
assertEqual(y.appendChild(x), x, 'appendChild gives its argument back');
assertEqual(doc.documentElement.xml, '<r><z/><y><x/></y><w/></r>', 'a node with a parent moves');
y.appendChild(doc.createTextNode('t'));
assertEqual(y.xml, '<y><x/>t</y>');
assertThrows(function () { y.appendChild(null); }, 'child != nil');
assertThrows(function () { y.insertBefore(); }, 'newNode != nil');

// Each refused change names the model's error and leaves the tree as it was.
var other = parsed('<o/>');
var textNode = y.selectSingleNode('text()');
var refused = [
  [function () { x.appendChild(doc.documentElement); }, 'XmlNode::AppendChild: You cannot add an ancestor node'],
  [function () { x.appendChild(x); }, 'XmlNode::AppendChild: You cannot add an ancestor node'],
  [function () { x.appendChild(other.documentElement); }, 'XmlNode::AppendChild: That node is from a different document'],
  [function () { textNode.appendChild(doc.createElement('q')); },
   'XmlNode::AppendChild: This operation is not supported on node type 3'],
  [function () { y.insertBefore(doc.createElement('q'), doc.selectSingleNode('w')); },
   'XmlNode::InsertBefore: That node cannot be found in this context.'],
  [function () { y.insertBefore(other.documentElement, x); }, 'XmlNode::InsertBefore: That node is from a different'],
  [function () { doc.appendChild(doc.createTextNode('loose')); }, 'takes an element'],
  [function () { y.insertBefore(doc.createTextNode('loose'), x); }, 'takes elements only'],
  [function () { y.appendChild('text'); }, 'not an XML node object'],
];
for (var i = 0; i < refused.length; ++i) assertThrows(refused[i][0], refused[i][1], 'refusal ' + i);
assertEqual(doc.documentElement.xml, '<r><z/><y><x/>t</y><w/></r>', 'the tree is unchanged and well formed');
assert(parsed(doc.documentElement.xml), 'and parses again');

// ---- Sharing: clones, owner documents and kept wrappers

var owner = x.ownerDocument;
owner.documentElement.appendChild(owner.createElement('v'));
assertEqual(doc.selectNodes('v').length, 1, 'ownerDocument shares the document');

// ---- Node lists

var list = parsed('<r><a/><b/><c/></r>').selectNodes('*');
assertEqual(list.length, 3);
assertEqual(list.item(2).tagName, 'c');
assertEqual(list.item(3), null, 'item(length) is none');
assertThrows(function () { list.item(-1); }, 'index >= 0');
var walked = [];
for (var node = list.nextNode(); node !== null; node = list.nextNode()) walked.push(node.tagName);
assertEqual(walked.join(''), 'abc');
assertEqual(list.nextNode(), null, 'still none after the end');
list.reset();
assertEqual(list.nextNode().tagName, 'a', 'until reset');

// A snapshot keeps what it found; a children list walks the current chain
// from the child that was first, with its length fixed when made.
var live = parsed('<r><a/><b/></r>');
var snapshot = live.selectNodes('*');
var children = live.documentElement.childNodes;
live.documentElement.insertBefore(live.createElement('n'), live.selectSingleNode('b'));
assertEqual(snapshot.item(1).tagName, 'b', 'the snapshot is unchanged');
assertEqual(children.item(1).tagName, 'n', 'the children list sees the new sibling');
assertEqual(children.length, 2, 'its length is the one counted when it was made');
assertEqual(live.documentElement.childNodes.length, 3);
assertEqual(parsed('<r/>').documentElement.childNodes.length, 0, 'childNodes is never none');
