// The citation formats as pages and windows use them: formats by name and
// position, renderers, and the bibliographic citation of a resource.

assertEqual(Host.SplashTexts, 'Initializing COM...', 'making the collection shows the splash text');

// ---- Formats by name and by position (name order)
assertEqual(CitationFormats.Item('Nobody'), null, 'a name no format has');
assertEqual(Host.LogLines('VCitationFormats unable to get citation format with name: Nobody'), 1);
assertEqual(CitationFormats.Item('alpha'), null, 'names compare exactly');
assert(CitationFormats.Item('Alpha') !== CitationFormats.Item('Alpha'), 'a new object each time');
assertThrows(function () { CitationFormats.Item(null); }, 'Invalid parameter not satisfying');
assertThrows(function () { CitationFormats.ItemAtIndex(-1); }, 'index >= 0');
// The fourth format is catalogued but its file is gone.
assertEqual(CitationFormats.ItemAtIndex(3), null);
assertEqual(CitationFormats.ItemAtIndex(4), null, 'past the end');
assertEqual(CitationFormats.Item('Gone'), null);

// Only OpenRenderer is seen by pages: the name and title are the windows'.
var alpha = CitationFormats.ItemAtIndex(0);
assertEqual(alpha.Name, undefined);
assertEqual(alpha.Title, undefined);

// ---- Rendering citation data
var data = xml('<citation-data><field name="bt">The Book of Psalms</field></citation-data>');
var renderer = alpha.OpenRenderer();
renderer.Load(data.documentElement);
assertEqual(renderer.Render('bibliographic'), 'Alpha: The Book of Psalms');
// What is no citation data is refused and logged.
var before = Host.LogLines('VCitationRenderer unable to load XML data');
renderer.Load('<citation-data/>');
renderer.Load(null);
assertEqual(Host.LogLines('VCitationRenderer unable to load XML data'), before + 2);

// ---- The maps of the preferences window: every readable format, and of two
// formats with one title the later one.
assertEqual(Host.NameToTitle('Alpha'), 'Alpha Style');
assertEqual(Host.NameToTitle('Beta'), 'Shared Title');
assertEqual(Host.NameToTitle('Gone'), null);
assertEqual(Host.TitleToName('Shared Title'), 'Gamma');
assertEqual(Host.TitleToName('Alpha Style'), 'Alpha');
assertEqual(Host.LogLines('VCitationFormats unable to get citation format at index: 3'), 2,
            'once while the maps were made, once above');

// ---- The bibliographic citation of a resource: the user's style, else the
// first format; from the MARC record, else the Dublin Core metadata.
[[null, 'Alpha'], ['Beta', 'Beta'], ['Gone', 'Alpha'], ['Nobody', 'Alpha'], ['', 'Alpha']].forEach(function (c) {
  Host.SetCitationStyle(c[0]);
  assertEqual(Host.Cite('DC:ONLY'), c[1] + ': The Dublin Title', 'style ' + c[0]);
});
Host.SetCitationStyle('Gamma');
assert(Host.Cite('MARC:DC').indexOf('Gamma: The Marc Title') === 0, 'the MARC record comes first: ' + Host.Cite('MARC:DC'));
assertEqual(Host.Cite('NO:CITATION'), '', 'neither MARC nor Dublin Core');
assertEqual(Host.Cite('NO:METADATA'), '', 'no metadata at all');
assertEqual(Host.Cite('NOT:THERE'), '', 'a resource the catalogue lacks');

function xml(text) {
  var document = MSXML.CreateDocument();
  assert(document.loadXML(text), 'the fixture parses');
  return document;
}
