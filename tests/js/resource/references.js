// References and search articles of the KJV and of Strong's Greek.

var kjv = Application.Librarian.OpenResource('SAMPLE:KJV');
var references = kjv.References;
assert(kjv.References === references, 'kept');

var cases = [
  // [operation, reference, result, log line expected]
  ['GetNextSibling', 'bible.64.3.17', '', null],
  ['GetFirstChild', 'bible.64.3.16', '', 'VResourceReferences unable to perform getFirstChild for reference: bible.64.3.16'],
];
cases.forEach(function (c) {
  var before = c[3] ? Host.LogLines(c[3]) : Host.LogLines('VResourceReferences unable to perform');
  assertEqual(references[c[0]](c[1]), c[2], c[0] + '(' + c[1] + ')');
  if (c[3]) {
    assertEqual(Host.LogLines(c[3]), before + 1, c[0] + ' logs');
  } else {
    assertEqual(Host.LogLines('VResourceReferences unable to perform'), before, c[0] + ' logs nothing');
  }
});
assertEqual(references.GetNextSibling('bible.64.3.16'), 'bible.64.3.17', 'John 3:17 follows 3:16');
assertEqual(references.GetFirstChild('bible.64.3'), 'bible.64.3.16', 'the excerpt\'s first verse of John 3');
assertThrows(function () { references.Test(null); }, 'referenceString != nil');

// References to positions: in the engine's order, empty when none.
var position = references.ConvertReferenceToPosition('bible.64.3.16');
assert(/^HVR-AOL:/.test(position), 'a position: ' + position);
var positions = references.ConvertReferenceToPositions('bible.64.3.16');
assert(positions.Count >= 1, 'one position at least');
assertEqual(positions.Item(0), position, 'the first is the one position');
var none = references.ConvertReferenceToPositions('bible.1.50.26');
assertEqual(none.Count, 0, 'a verse outside the excerpt');
assertEqual(references.ConvertReferenceToPosition('bible.1.50.26'), '');

// Test of a reference the lexicon lacks, and one it has.
var greek = Application.Librarian.OpenResource('SAMPLE:StrongsGreek').References;
assert(greek.Test('strongs+g.25') > 0, 'an entry of the excerpt: ' + greek.Test('strongs+g.25'));
assertEqual(greek.Test('strongs+g.99999'), 0, 'an entry the excerpt lacks');

// Search articles: the engine joins the article and the hit into a position,
// and gives that position's references of a data type.
var articles = kjv.SearchArticles;
var parts = /^(HVR-AOL:\d+)(\.\d+\.\d+)$/.exec(position);
assert(parts !== null, position);
assertEqual(articles.ConvertSearchArticleToPosition(parts[1], parts[2]), position);
var found = articles.ConvertSearchArticleToReferences(parts[1], parts[2], 'bible');
assert(found.Count >= 1, 'the verse\'s reference at least');
assertEqual(found.Item(0), 'bible.64.3.16');
