// The citations of a slice of a librarian list in one question: for each
// resource what a page gets asking a question at a time (its metadata
// element parsed, the MARC record converted, else the Dublin Core metadata,
// loaded into a renderer of the format, "bibliographic" rendered and made
// HTML by the script utilities); null where nothing renders.

var ids = ['MARC:DC', 'DC:ONLY', 'NO:CITATION', 'NO:METADATA', 'NOT:THERE'];
var list = Host.List(ids.join(','));
assertEqual(list.Count, 5, 'the record the catalogue lacks is held as none');

function oneAtATime(format, id) {
  var xml = Host.MetadataXml(id);
  if (!xml) return null;
  var document = MSXML.CreateDocument();
  if (!document.loadXML(xml)) return null;
  var data = null;
  var marc = document.selectSingleNode('//metadata//marc-record');
  if (marc) data = MetadataConverter.Convert('usmarc-base64', String(marc.text), 'citation-qel', 'basic');
  if (!data) {
    var dublinCore = document.selectSingleNode('//metadata//dc-metadata');
    if (dublinCore) data = MetadataConverter.Convert('dc-qel', dublinCore, 'citation-qel', 'basic');
  }
  if (!data) return null;
  var renderer = CitationFormats.Item(format).OpenRenderer();
  renderer.Load(data);
  var rendered = renderer.Render('bibliographic');
  return rendered ? HTML.RenderRichText(String(rendered)) : null;
}

['Alpha', 'Beta', 'Gamma'].forEach(function (format) {
  var all = CitationFormats.RenderCitationsAsHTML(format, list, 0, ids.length);
  assertEqual(all.length, ids.length, format);
  ids.forEach(function (id, i) { assertEqual(all[i], oneAtATime(format, id), format + ' ' + id); });
});

var alpha = CitationFormats.RenderCitationsAsHTML('Alpha', list, 0, 5);
assert(alpha[0].indexOf('Alpha: The Marc Title') === 0, 'the MARC record comes first: ' + alpha[0]);
assertEqual(alpha[1], 'Alpha: The Dublin Title');
assertEqual(alpha[2], null, 'neither MARC nor Dublin Core');
assertEqual(alpha[3], null, 'no metadata at all');
assertEqual(alpha[4], null, 'no record');

// Slices: from `start`, at most `count`, nothing past the end.
[[1, 2, ['Alpha: The Dublin Title', null]],
 [4, 10, [null]],
 [5, 1, []],
 [9, 1, []],
 [0, 0, []],
 ['1', '1', ['Alpha: The Dublin Title']],
 [null, 1, [alpha[0]]]].forEach(function (c) {
  var got = CitationFormats.RenderCitationsAsHTML('Alpha', list, c[0], c[1]);
  assertEqual(JSON.stringify(got), JSON.stringify(c[2]), 'slice ' + c[0] + ', ' + c[1]);
});

// A format no name has, or whose file is gone: none, logged.
var before = Host.LogLines('unable to get citation format with name: Nobody');
assertEqual(CitationFormats.RenderCitationsAsHTML('Nobody', list, 0, 5), null);
assertEqual(Host.LogLines('unable to get citation format with name: Nobody'), before + 1);
assertEqual(CitationFormats.RenderCitationsAsHTML('Gone', list, 0, 5), null);

// Arguments that are not what is asked fail their checks.
[[null, list, 0, 1, 'formatName != nil'],
 [undefined, list, 0, 1, 'formatName != nil'],
 ['Alpha', 'MARC:DC', 0, 1, '[resources isKindOfClass:[VLibrarianResources class]]'],
 ['Alpha', null, 0, 1, '[resources isKindOfClass:[VLibrarianResources class]]'],
 ['Alpha', {Count: 1}, 0, 1, '[resources isKindOfClass:[VLibrarianResources class]]'],
 ['Alpha', CitationFormats, 0, 1, '[resources isKindOfClass:[VLibrarianResources class]]'],
 ['Alpha', list, -1, 1, 'start >= 0'],
 ['Alpha', list, 0, -1, 'count >= 0']].forEach(function (c) {
  assertThrows(function () { CitationFormats.RenderCitationsAsHTML(c[0], c[1], c[2], c[3]); },
               'Invalid parameter not satisfying: ' + c[4], JSON.stringify([c[0], c[2], c[3], c[4]]));
});
assertEqual(CitationFormats.RenderCitationsAsHTML('Alpha', Host.List(''), 0, 5).length, 1, 'a list of one none');

// The list's records, null for the missing one.
var records = list.GetRecords(0, 5);
assertEqual(records.length, 5);
// Creators only, blank ones left out, their text trimmed; the first front
// cover; no files without a registered catalogue.
assertEqual(records[1][0], 'DC:ONLY');
assertEqual(records[1][4].join('|'), 'Doe, Jane|Roe, Richard');
assertEqual(records[1][5], 'covers/front.jpg');
assertEqual(records[1][6].length, 0);
assertEqual(records[2][4].length + records[2][5].length, 0, 'no metadata of either');
assertEqual(records[4], null, 'no record');
