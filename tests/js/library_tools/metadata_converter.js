// Metadata conversions as pages ask for them: text forms take text, element
// forms an XML element; anything else gives null without a conversion.

function xml(text) {
  var document = MSXML.CreateDocument();
  assert(document.loadXML(text), 'the fixture parses');
  return document;
}

function field(citation, name) {
  var node = citation.selectSingleNode('field[@name="' + name + '"]');
  return node === null ? null : node.text;
}

var dublinCore = xml('<dc-metadata><dc-element name="dc.title">The Dublin Title</dc-element>' +
                     '<dc-element name="dc.publisher">Clarendon Press</dc-element></dc-metadata>').documentElement;

// ---- The two roads of a citation
var fromDc = MetadataConverter.Convert('dc-qel', dublinCore, 'citation-qel', 'basic');
assertEqual(fromDc.tagName, 'citation-data');
assertEqual(field(fromDc, 'bt'), 'The Dublin Title');
assertEqual(field(fromDc, 'pr'), 'Clarendon Press');
assert(fromDc !== MetadataConverter.Convert('dc-qel', dublinCore, 'citation-qel', 'basic'), 'a new element each time');
// The result is a document of its own: changing it leaves the source alone.
fromDc.setAttribute('changed', 'yes');
assertEqual(dublinCore.hasAttribute('changed'), false);

var fromMarc = MetadataConverter.Convert('usmarc-base64', Host.MarcRecord, 'citation-qel', 'basic');
assertEqual(fromMarc.tagName, 'citation-data');
assert(field(fromMarc, 'bt').indexOf('The Marc Title') === 0, 'the title of field 245: ' + field(fromMarc, 'bt'));

// Other forms of the same data.
var keyed = MetadataConverter.Convert('dc-qel', dublinCore, 'dc-qel', 'basic');
assertEqual(keyed.selectSingleNode('dc-element[@name="dc.title"]').text, 'The Dublin Title');
var marcXml = MetadataConverter.Convert('usmarc-base64', Host.MarcRecord, 'qel-marc-xml', 'basic');
assert(marcXml !== null, 'MARC as XML');

// ---- Source data of another kind: null, and nothing asked of the engine
[42, true, null, undefined, {}, MSXML.CreateDocument()].forEach(function (value, i) {
  assertEqual(MetadataConverter.Convert('dc-qel', value, 'citation-qel', 'basic'), null, 'value ' + i);
});
assertEqual(Host.LogLines('VMetadataConverter failed'), 0, 'none of them reached the converter');

// Text for an element form, or an element for a text form, would be read by
// the engine as the other kind: refused and logged.
assertEqual(MetadataConverter.Convert('dc-qel', '<dc-metadata/>', 'citation-qel', 'basic'), null);
assertEqual(MetadataConverter.Convert('usmarc-base64', dublinCore, 'citation-qel', 'basic'), null);
assertEqual(Host.LogLines('VMetadataConverter failed to Convert: (sourceFormat: dc-qel; destFormat: citation-qel)'), 1);
assertEqual(Host.LogLines('VMetadataConverter failed to Convert: (sourceFormat: usmarc-base64; destFormat: citation-qel)'), 1);

// ---- Pairs the converter does not make give null; names compare exactly.
assertEqual(MetadataConverter.Convert('dc-qel', dublinCore, 'usmarc', 'basic'), null);
assertEqual(MetadataConverter.Convert('DC-QEL', dublinCore, 'citation-qel', 'basic'), null);
assertEqual(MetadataConverter.Convert(null, dublinCore, null, null), null, 'null names are empty names');
