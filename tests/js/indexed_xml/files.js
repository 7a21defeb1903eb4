// Application.IndexedXml: opening indexed XML files of the library and
// reading their name, metadata and articles.

var IndexedXml = Application.IndexedXml;
assert(IndexedXml !== null && IndexedXml !== undefined, 'the application hands out the indexed XML object');

// ---- Opening

var file = IndexedXml.OpenFilePath(Host.Path('study.qelixml'));
assert(file, 'a package of the data root opens');
assertEqual(IndexedXml.OpenFilePath(Host.Path('plain.txt')), null, 'a file that is no package gives null');
assertEqual(IndexedXml.OpenFilePath(Host.Path('missing.qelixml')), null, 'a missing file gives null');
assertEqual(IndexedXml.OpenFilePath(Host.DataRoot() + '/../outside/secret.qelixml'), null,
            'nothing outside the data roots');
assertEqual(Host.LogLines('VIndexedXml unable to get indexed file at path: ' + Host.Path('plain.txt')), 1);
assertThrows(function () { IndexedXml.OpenFilePath(null); }, 'Invalid parameter not satisfying: filePath != nil');
assertThrows(function () { IndexedXml.OpenFilePath(); }, 'Invalid parameter not satisfying');

// ---- Name and metadata

assertEqual(file.Name, 'Study Notes');
var metadata = file.Metadata;
assertEqual(metadata.XML.tagName, 'metadata', 'the metadata element of the package');
assertEqual(metadata.XML.selectSingleNode('indexed-nodes').getAttribute('max-offset'), '1000');
assertEqual(metadata.Owner, '', 'an element alone carries no owner');
assertEqual(metadata.ID, '');
assert(Host.LogLines('VMetadata initializer is not storing owner nor guid') >= 1, 'which is logged');
assert(file.Metadata !== metadata, 'a new metadata object at every read');

// ---- Articles

var articles = file.Articles;
var again = file.Articles;
assert(articles !== again, 'two reads give two objects');
assertEqual(articles.Count, 6);
assertEqual(again.Count, articles.Count, 'over the same articles');
var psalm = articles.Item(1);
var xml = psalm.XML;
assertEqual(xml.documentElement.tagName, 'article');
assertEqual(xml.selectNodes('p').length, 3);
assertEqual(xml.selectNodes('p').item(2).text, 'xx xx xx xx xx xx xx xx xx xx xx yyy still waters');
assert(psalm.XML !== xml, 'a new document at every read');
assertEqual(articles.Item(6), null, 'past the end: null');
assertEqual(articles.Item(-1), null, 'before the start: null');
assertEqual(articles.Item(1000000), null);
assertEqual(articles.Item(5).XML.documentElement.text, 'nothing here', 'the last article');

// ---- What pages cannot see

assertEqual(file.Close, undefined, 'only the listed members');
assertEqual(articles.GetItemByName, undefined);
assertEqual(psalm.Name, undefined);
