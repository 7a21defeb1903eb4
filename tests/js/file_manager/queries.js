// Queries of the library's file catalogue as a page makes them.

function pathsOf(results) {
  var paths = [];
  for (var i = 0; i < results.Count; ++i) paths.push(results.Item(i).FilePath);
  return paths.sort();
}

// ---- By category
var query = SystemFileManager.CreateQuery();
assert(query !== SystemFileManager.CreateQuery(), 'a new query each time');
assertEqual(query.Category, null, 'no category set');
query.Category = 'Notes';
assertEqual(query.Category, 'Notes');
var notes = query.Execute();
assertEqual(notes.Count, 2);
assertEqual(pathsOf(notes).join('|'), Host.DataRoot + '/Notes/a.qelcol|' + Host.DataRoot + '/Notes/b.qelcol');

// Each Item is a new object over the same file.
var one = notes.Item(0), two = notes.Item(0);
assert(one !== two, 'two objects');
assertEqual(one.FilePath, two.FilePath);
[2, 99, -1].forEach(function (index) { assertEqual(notes.Item(index), null, 'item ' + index); });

// Results are the engine's answer at Execute: a later category leaves them.
query.Category = 'Places';
assertEqual(notes.Count, 2);
var places = query.Execute();
assertEqual(pathsOf(places).join('|'), Host.DataRoot + '/Places/p.qelcol');

// ---- A category no file has
var none = SystemFileManager.CreateQuery();
none.Category = 'NoSuchCategory';
var empty = none.Execute();
assertEqual(empty.Count, 0);
assertEqual(empty.Item(0), null);

// ---- Without a category: every catalogued file, as many as all the
// categories hold.
var all = SystemFileManager.CreateQuery().Execute();
var total = 0;
Host.Categories().forEach(function (category) {
  var q = SystemFileManager.CreateQuery();
  q.Category = category;
  total += q.Execute().Count;
});
assertEqual(all.Count, total);
assert(all.Count >= 3, 'our three files at least');
var allPaths = pathsOf(all);
[Host.DataRoot + '/Notes/a.qelcol', Host.DataRoot + '/Notes/b.qelcol', Host.DataRoot + '/Places/p.qelcol'].forEach(
    function (path) { assert(allPaths.indexOf(path) >= 0, path); });

// ---- The category must be given.
assertThrows(function () { query.Category = null; }, 'Invalid parameter not satisfying: newCategory != nil');
assertThrows(function () { query.Category = undefined; }, 'newCategory != nil');
assertEqual(query.Category, 'Places', 'a refused value changes nothing');
