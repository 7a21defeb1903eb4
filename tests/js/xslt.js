// VXslTemplate and VXslProcessor: processors of one template share its
// stylesheet document and keep parameters of their own, always as text.

var MSXML = Host.MSXML;

function doc(text) {
  var d = MSXML.CreateDocument();
  assert(d.loadXML(text), 'parses: ' + text);
  return d;
}

var style = doc('<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">' +
                '<xsl:output method="text"/><xsl:param name="who" select="\'nobody\'"/>' +
                '<xsl:template match="/"><xsl:value-of select="concat(name(*), \':\', $who)"/></xsl:template>' +
                '</xsl:stylesheet>');
var input = doc('<greeting/>');

var template = MSXML.CreateXSLTemplate();
assertEqual(template.stylesheet, null, 'none until set');
var bare = template.createProcessor();
assertEqual(bare.stylesheet, null, 'a template without a stylesheet gives a processor without one');
bare.input = input;
assertThrows(function () { bare.transform(); }, 'xsltDoc != nil');

template.stylesheet = style;
var p1 = template.createProcessor();
var p2 = template.createProcessor();
p1.input = input;
p2.input = input;
p1.addParameter('who', 'Ann');
p2.addParameter('who', 'Ben');
assertEqual(p1.output, null, 'no output before the first transform');
p1.transform();
p2.transform();
assertEqual(p1.output, 'greeting:Ann', 'parameters stay with their processor');
assertEqual(p2.output, 'greeting:Ben');
p1.transform();
assertEqual(p1.output, 'greeting:Ann', 'transform twice, same output');
assertEqual(input.transformNode(style), 'greeting:nobody', 'the page\'s own document has no parameters');

// Values are text: a number stays a string, an apostrophe or an expression
// is never read as XPath.
var values = [
  ['007', 'greeting:007'],
  ['O\'Brien', 'greeting:O\'Brien'],
  ['\'x\') or (1=1', 'greeting:\'x\') or (1=1'],
  ['name(/*)', 'greeting:name(/*)'],
  ['"both\' quotes"', 'greeting:"both\' quotes"'],
];
for (var i = 0; i < values.length; ++i) {
  p1.addParameter('who', values[i][0]);
  p1.transform();
  assertEqual(p1.output, values[i][1], values[i][0]);
}

// The stylesheet document is shared: a change reaches existing processors,
// which keep their parameters.
style.registerNamespace('xsl', 'http://www.w3.org/1999/XSL/Transform');
style.selectSingleNode('xsl:template/xsl:value-of').setAttribute('select', 'concat($who, \'!\')');
p2.transform();
assertEqual(p2.output, 'Ben!', 'the changed stylesheet, the kept parameter');

// Without input there is no output.
var p3 = template.createProcessor();
p3.transform();
assertEqual(p3.output, null);
assertThrows(function () { p3.addParameter(null, 'v'); }, 'parameterString != nil');
assertThrows(function () { p3.addParameter('n'); }, 'valueString != nil');
assertThrows(function () { input.transformNode(null); }, 'xsltDoc != nil');
var empty = MSXML.CreateDocument();
assert(!empty.loadXML('broken'));
assertThrows(function () { empty.transformNode(style); }, 'XmlDocument is Null.');

// A stylesheet that does not compile gives none, logged.
assertEqual(input.transformNode(doc('<not-a-stylesheet/>')), null);

// Stylesheets may not read files nor write documents.
var outside = Host.MakeShellFixture();
var reader = doc('<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">' +
                 '<xsl:output method="text"/><xsl:template match="/">[<xsl:value-of select="document(\'' +
                 outside + '\')"/>]</xsl:template></xsl:stylesheet>');
var read = input.transformNode(reader);
assert(read === null || read.indexOf('outside') < 0, 'the file stays unread: ' + read);
assert(Host.LogLines('read rights for') >= 1, 'the refusal is logged');
var writer = doc('<xsl:stylesheet version="1.1" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">' +
                 '<xsl:template match="/"><xsl:document href="' + outside + '.written">x</xsl:document>' +
                 '</xsl:template></xsl:stylesheet>');
input.transformNode(writer);
assert(Host.LogLines('write rights for') >= 1, 'writing is refused and logged');
assertEqual(Host.FileExists(outside + '.written'), false, 'nothing was written');
