// Searching an indexed XML file from a page: the query element, Start, the
// status, and the results with their hits and nodes.

var file = Application.IndexedXml.OpenFilePath(Host.Path('study.qelixml'));
var MSXML = Application.MSXML;

function query(inner) {
  var document = MSXML.CreateDocument();
  assert(document.loadXML('<qel-search-query><options/><query type="vestamar">' + inner + '</query></qel-search-query>'));
  return document;
}

// Every result as the nodes of its hits, "|" between results.
function walk(search) {
  var results = search.Results;
  var out = [];
  for (var r = 0; r < results.Count; ++r) {
    var hits = results.Item(r).Hits;
    var nodes = [];
    for (var h = 0; h < hits.Count; ++h) nodes.push(hits.Item(h).Node);
    assertEqual(hits.Item(hits.Count), null, 'no hit past the end');
    out.push(nodes.join(','));
  }
  assertEqual(results.Item(results.Count), null, 'no result past the end');
  return out.join('|');
}

// ---- Status and the query property

var search = file.CreateSearch();
assertEqual(search.Status, 0, 'a new search has not started');
assertEqual(search.Results.Count, 0, 'nor found anything');
var grace = query('<term match="full">grace</term>');
search.Query = grace.documentElement;
assertEqual(search.Query, null, 'the query reads as null once set');
assertEqual(search.Start(), undefined);
assertEqual(search.Status, 4, 'finished when Start returns');
assertEqual(walk(search), '0|0|0,0|1|0', 'grace: in five articles, twice in the third');

// ---- Two terms, and Start again

var both = query('<or><term match="full">grace</term><term match="full">still</term></or>');
search.Query = both.documentElement;
search.Start();
assertEqual(search.Status, 4);
assertEqual(walk(search), '0|0,2|0,0|1|0', 'the psalm holds both');
search.Start();
assertEqual(walk(search), '0|0,2|0,0|1|0', 'a second Start answers afresh, not twice over');

// ---- The element is read when Start runs

var late = file.CreateSearch();
var changing = query('<term match="full">zebra</term>');
late.Query = changing.documentElement;
changing.documentElement.selectSingleNode('query/term').text = 'still';
late.Start();
assertEqual(walk(late), '2', 'the changed term is searched');

// A document object the page lets go of before Start.
var dropped = file.CreateSearch();
dropped.Query = query('<term match="full">shepherd</term>').documentElement;
dropped.Start();
assertEqual(walk(dropped), '0');

// ---- Objects made afresh

var results = search.Results;
assert(results !== search.Results, 'two reads of Results give two objects');
assert(results.Item(0) !== results.Item(0));
assertEqual(results.Item(-1), null);
assertEqual(search.Stop, undefined, 'only the listed members');
assertEqual(results.Item(0).Document, undefined);
