// A page's tables of a search: its own agent searches the sample KJV and WEB
// for "love" verse by verse; the results grid gets a row per hit, in 0 ms
// slices of one result each, is sorted into canonical order and grouped by
// verse; the reference grid reads each verse once, with both Bibles as its
// columns. Host gives the translated query and what the importer's oracle
// finds (the hits of both Bibles, and each one's verses).

var kjv = 'SAMPLE:KJV', web = 'SAMPLE:WEB';
var agent = Application.CreateSearchAgent();
var query = Application.MSXML.CreateDocument();
assert(query.loadXML('<qel-search-query><options><document-level name="verse"/></options>' + Host.Query +
                     '<range><resource resource-id="' + kjv + '"/><resource resource-id="' + web +
                     '"/></range></qel-search-query>'));
agent.Query = query.documentElement;
agent.Start();
for (var turns = 0; agent.Status != 4 && turns < 20000; ++turns) Application.Sleep(10);
assertEqual(agent.Status, 4, 'the search ends');

function list(kind, items) {
  var made = new ActiveXObject(kind);
  for (var i = 0; i < items.length; ++i) made.Add(items[i]);
  return made;
}
function strings(items) { return list('Utility.QelStrings', items); }
function integers(items) { return list('Utility.QelIntegers', items); }
function array(made) {
  var items = [];
  for (var i = 0; i < made.Count; ++i) items.push(made.Item(i));
  return items;
}

// The results grid: a row per hit.
var grid = new ActiveXObject('LibraryTools.QelSearchResultsGrid');
assert(grid !== null, 'the program makes the grid');
var columns = ['ResourceID', 'Reference', 'SearchHit', 'SearchArticle'];
var slices = 1;
for (var done = grid.ProcessResults(agent, 'en', strings(columns), 0); !done; done = grid.ContinueProcessing(0)) {
  ++slices;
}
assertEqual(slices, agent.ResultCount, 'a 0 ms slice takes one result');
assertEqual(grid.GetRowCount(), Host.Hits, 'a row per hit the oracle finds');
assertEqual(grid.ContinueProcessing(0), true, 'done stays done');
var rows = grid.GetRowCount();

// Canonical order, each verse's Bibles together; grouped by verse.
grid.Sort(integers([1, 0]), integers([1, 1]));
var cells = array(grid.GetCells(integers([1, 0]), 0, rows));
assertEqual(cells.length, 2 * rows);
var starts = [0].concat(array(grid.FindUniqueRows(integers([1]), 0, rows)));
var sortedVerses = [];
for (var s = 0; s < starts.length; ++s) sortedVerses.push(cells[2 * starts[s]]);
for (var r = 1; r < rows; ++r) {
  assert(grid.CompareRows(integers([1]), r - 1, r) <= 0, 'rows ' + (r - 1) + ' and ' + r + ' are in order');
}

// The reference grid: each verse once, both Bibles as columns.
var byReference = new ActiveXObject('LibraryTools.QelSearchResultsReferenceGrid');
for (done = byReference.ProcessResults(agent, 'bible', strings([]), 0); !done;
     done = byReference.ContinueProcessing(0)) {
}
assertEqual(array(byReference.GetResourceIDs()).join(','), kjv + ',' + web);
var verses = array(byReference.GetReferences());
assertEqual(verses.join(','), sortedVerses.join(','), 'the grid\'s verse groups are the reference grid\'s rows');
var inKjv = [], inWeb = [], hits = 0;
for (var v = 0; v < verses.length; ++v) {
  for (var c = 0; c < 2; ++c) {
    var article = byReference.GetReferenceArticle(v, c);
    if (article === '') continue;
    assert(/^HVR-AOL:\d+\.\d+\.0$/.test(article), article);
    (c == 0 ? inKjv : inWeb).push(verses[v]);
    var verseHits = byReference.GetReferenceArticleHits(v, c);
    hits += verseHits.Count;
    assertEqual(byReference.GetReferenceArticleTermIds(v, c).Count, verseHits.Count, 'term IDs per hit');
  }
}
assertEqual(hits, Host.Hits, 'every hit once');
function sortedText(items) { return items.slice().sort().join(','); }
assertEqual(sortedText(inKjv), sortedText(Host.KjvVerses.split(',')), 'the KJV\'s verses');
assertEqual(sortedText(inWeb), sortedText(Host.WebVerses.split(',')), 'the WEB\'s verses');

// Indexes a page gets wrong fail the call and change nothing.
assertThrows(function () { grid.GetCells(integers([4]), 0, 1); }, 'Invalid parameter not satisfying');
assertThrows(function () { grid.CompareRows(integers([0]), 0, rows); }, 'nRightRowIndex < nTotalRowCount');
assertThrows(function () { byReference.GetReferenceArticle(verses.length, 0); }, 'referenceIndex');
assertThrows(function () { byReference.ProcessResults(agent, 'bible', strings(['bible.1']), 0); },
             'Filter Strings handling not ported');
assertEqual(grid.GetRowCount(), rows);
