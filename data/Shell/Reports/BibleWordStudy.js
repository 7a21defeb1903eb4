// The Bible word study page (BibleWordStudy.html) over the page kit. For a
// word it shows which Strong's numbers one Bible translates with it: per
// number the dictionary's headword and first line, how often the word
// stands for it, the other words that translate it in the same Bible, and
// the first verses, each a link that opens the Bible there.
//
// The word: the report parameter "ActiveWord" (the home page's word study),
// else the window's word box when Go is pressed (ProcessWord). The study
// runs two searches through Application.CreateSearchAgent, each read
// through a results grid: the word itself (columns Reference, SurfaceWord,
// StrongsNumber), then every number found at once (StrongsNumber and
// SurfaceWord, grouped with FindUniqueRows). Query documents are built as XML objects, so a word is
// always a text node, never markup.
//
// Properties (the window's sheet): the Bible, the testaments and how many
// verses to list per number, kept in the page preferences
// "VZKT/Addins/BibleStudy/BibleWordStudy". The sheet's page is filled on the
// render action and read back on the apply action, through the window's
// GetPropertiesDocument.
//
// Text from resources and users goes in as text nodes only.
var WordStudy = (function (global) {
  'use strict';

  var REPORT = 'Vestamar.BibleStudy.BibleWordStudy';
  var PREFERENCES = 'VZKT/Addins/BibleStudy/BibleWordStudy';
  var KEY = 'Properties';
  var MAX_VERSES = 200;
  var DEFAULT_VERSES = 10;
  var RANGES = { both: '', old: 'bible.1-39', 'new': 'bible.61-87' };
  // A search that never ends is given up after this long.
  var SEARCH_LIMIT_MS = 60000;

  function application() { return global.Application || null; }
  function external() { return global.external || null; }

  // --- Properties ---

  function verseCount(value) {
    var count = parseInt(String(value), 10);
    if (isNaN(count)) return DEFAULT_VERSES;
    return Math.max(1, Math.min(MAX_VERSES, count));
  }

  function testaments(value) {
    var text = String(value);
    return Object.prototype.hasOwnProperty.call(RANGES, text) ? text : 'both';
  }

  function settings() {
    return {
      bible: String(Kit.storedValue(PREFERENCES, KEY, 'Bible', '')),
      testaments: testaments(Kit.storedValue(PREFERENCES, KEY, 'Testaments', 'both')),
      verses: verseCount(Kit.storedValue(PREFERENCES, KEY, 'Verses', String(DEFAULT_VERSES)))
    };
  }

  function storeSettings(chosen) {
    Kit.storeValue(PREFERENCES, KEY, 'Bible', chosen.bible);
    Kit.storeValue(PREFERENCES, KEY, 'Testaments', chosen.testaments);
    Kit.storeValue(PREFERENCES, KEY, 'Verses', String(chosen.verses));
  }

  // The installed Bibles tagged with Strong's numbers, [{id, title}].
  function strongsBibles() {
    var found = [];
    try {
      var app = application();
      var list = app.Librarian.GetBibleResources();
      var tools = app.BibleTools;
      for (var i = 0, n = list ? Number(list.Count) : 0; i < n; ++i) {
        var record = list.GetItem(i);
        var id = String(record.ResourceID);
        if (!tools.ResourceHasStrongsNumbers(id)) continue;
        var short = String(record.AbbreviatedResourceTitle || '');
        found.push({ id: id, title: short || String(record.PreferredTitle || id) });
      }
    } catch (e) {
      return found;
    }
    return found;
  }

  // The chosen Bible if it is still there, else the first tagged one.
  function bibleFor(chosen) {
    var bibles = strongsBibles();
    for (var i = 0; i < bibles.length; ++i) if (bibles[i].id === chosen.bible) return bibles[i];
    return bibles.length ? bibles[0] : null;
  }

  // --- Searching ---

  // A "qel-search-query" document: a verse-level search of the term over
  // one Bible, within the testaments. `reference` true searches Strong's
  // numbers rather than a word; an array of terms searches any of them.
  function queryDocument(term, bible, which, reference) {
    return Kit.verseQuery(term, bible, { reference: reference, within: RANGES[testaments(which)] });
  }

  var counts = { searches: 0, grids: 0 };

  // Runs the query to its end; the agent, or null when none could be made
  // or it did not finish.
  function search(query) {
    var agent = Kit.runSearch(query, SEARCH_LIMIT_MS);
    if (agent) ++counts.searches;
    return agent;
  }

  function integers(items) {
    var list = new global.ActiveXObject('Utility.QelIntegers');
    for (var i = 0; i < items.length; ++i) list.Add(items[i]);
    return list;
  }

  // The agent's results as a grid of the columns, every row processed.
  function grid(agent, columns) {
    var made = Kit.resultsGrid(agent, columns, SEARCH_LIMIT_MS);
    if (made) ++counts.grids;
    return made;
  }

  // The grid's rows as arrays of the columns' cells.
  function rows(table, columnCount) { return Kit.gridRows(table, columnCount); }

  var strongsNumber = Kit.strongsNumber;

  // The other words for each of the numbers in the Bible, from one search of
  // them all (every search waits for its agent to settle, so one per number
  // cost the study most of its time): {label: [{word, count}]}, most used
  // first, the studied word left out.
  function otherWordsByNumber(numbers, bible, which, word) {
    var found = {};
    var counted = {};
    numbers.forEach(function (entry) {
      found[entry.label] = [];
      counted[entry.label] = {};
    });
    if (!numbers.length) return found;
    var references = numbers.map(function (entry) { return entry.number.reference; });
    var agent = search(queryDocument(references, bible, which, true));
    var table = agent ? grid(agent, ['StrongsNumber', 'SurfaceWord']) : null;
    var total = table ? Number(table.GetRowCount()) || 0 : 0;
    if (!total) return found;
    // Rows sorted by number and word; each group of equal rows starts at
    // row 0 or at a row FindUniqueRows gives.
    table.Sort(integers([0, 1]), null);
    var starts = [0].concat(listOfIntegers(table.FindUniqueRows(integers([0, 1]), 0, total)));
    var cells = rows(table, 2);
    var studied = word.toLowerCase();
    for (var i = 0; i < starts.length && starts[i] < cells.length; ++i) {
      var end = Math.min(i + 1 < starts.length ? starts[i + 1] : total, cells.length);
      // A word tagged with several numbers has a row for each: it counts
      // under each of those studied.
      var number = strongsNumber(cells[starts[i]][0]);
      if (!number || !Object.prototype.hasOwnProperty.call(found, number.label)) continue;
      var key = bareWord(cells[starts[i]][1]).toLowerCase();
      if (!key || key === studied) continue;
      var words = counted[number.label];
      if (!Object.prototype.hasOwnProperty.call(words, key)) {
        words[key] = { word: key, count: 0 };
        found[number.label].push(words[key]);
      }
      words[key].count += end - starts[i];
    }
    Object.keys(found).forEach(function (label) {
      found[label].sort(function (a, b) {
        return b.count - a.count || (a.word < b.word ? -1 : a.word > b.word ? 1 : 0);
      });
    });
    return found;
  }

  // A surface word without the language tag characters it may carry.
  function bareWord(text) {
    return String(text || '').replace(/\udb40[\udc00-\udc7f]/g, '').replace(/^\s+|\s+$/g, '');
  }

  function listOfIntegers(values) {
    var items = [];
    for (var i = 0, n = values ? Number(values.Count) : 0; i < n; ++i) items.push(Number(values.Item(i)));
    return items;
  }

  // --- Reading resources ---

  var opened = {};
  function ranges(id) {
    if (Object.prototype.hasOwnProperty.call(opened, id)) return opened[id];
    var found = null;
    try {
      var resource = application().Librarian.OpenResource(id);
      found = resource ? resource.TextRanges || null : null;
    } catch (e) {
      found = null;
    }
    opened[id] = found;
    return found;
  }

  function plainText(id, reference) {
    try {
      var list = ranges(id);
      var range = list ? list.CreateRangeFromReference(reference) : null;
      return range ? String(range.Text('plain') || '') : '';
    } catch (e) {
      return '';
    }
  }

  // The verse's text without its own number in front.
  function verseText(bible, reference) {
    var text = plainText(bible, reference).replace(/\s+/g, ' ').trim();
    var verse = reference.substring(reference.lastIndexOf('.') + 1);
    if (text.substring(0, verse.length + 1) === verse + ' ') text = text.substring(verse.length + 1);
    return text;
  }

  // The dictionary WordLink opens for the number (not a Bible): its
  // headword and the line after it. Dictionaries rank above the Bibles that
  // merely hold a number, so the first answer is asked for alone; more only
  // when it is no dictionary.
  function dictionaryEntry(number, bibles) {
    var first = dictionaryEntryAmong(number, bibles, 1);
    return first.found ? first : dictionaryEntryAmong(number, bibles, 8);
  }

  function dictionaryEntryAmong(number, bibles, answers) {
    var entry = { headword: '', gloss: '', found: false };
    try {
      var commands = application().WordLinkHandler.WordLink(number.reference, '', answers, null);
      for (var i = 0; commands && i < commands.length; ++i) {
        var id = commands[i].HasValue('res') ? String(commands[i].Value('res')) : '';
        if (!id || bibles[id]) continue;
        var lines = plainText(id, number.reference).split(/\r?\n/)
            .map(function (line) { return line.replace(/\s+/g, ' ').trim(); })
            .filter(function (line) { return line.length > 0; });
        if (!lines.length) continue;
        // The label the page shows already may lead the headword line.
        var label = new RegExp('^' + number.label.charAt(0) + '0*' + number.label.substring(1).replace(/^0+/, '') +
                               '(?![0-9])\\s*', 'i');
        entry.headword = lines[0].replace(label, '') || lines[0];
        entry.gloss = lines.length > 1 ? lines[1] : '';
        entry.found = true;
        return entry;
      }
    } catch (e) {
      return entry;
    }
    return entry;
  }

  // --- The study ---

  function progress(fraction) {
    try {
      external().SetProgress(fraction);
    } catch (e) { /* no window */ }
  }

  // What the word stands for in the chosen Bible, without the DOM:
  //   {word, bible: {id, title}, numbers: [{number, label, count, headword,
  //    gloss, words: [{word, count}], verses: [{reference, text}]}]}
  // or {word, error} when it cannot be studied.
  function study(word, chosen) {
    var result = { word: word, bible: null, numbers: [] };
    var bible = bibleFor(chosen);
    if (!bible) {
      result.error = 'No Bible with Strong\u2019s numbers is installed.';
      return result;
    }
    result.bible = bible;
    opened = {};
    progress(0.05);
    var agent = search(queryDocument(word, bible.id, chosen.testaments, false));
    if (!agent) {
      result.error = 'The search cannot run.';
      return result;
    }
    var table = grid(agent, ['Reference', 'SurfaceWord', 'StrongsNumber']);
    var hits = table ? rows(table, 3) : [];
    var byNumber = {};
    hits.forEach(function (row) {
      var number = strongsNumber(row[2]);
      if (!number) return;
      if (!Object.prototype.hasOwnProperty.call(byNumber, number.label)) {
        byNumber[number.label] = { number: number, label: number.label, count: 0, verses: [], seen: {} };
        result.numbers.push(byNumber[number.label]);
      }
      var entry = byNumber[number.label];
      entry.count += 1;
      var reference = String(row[0]);
      if (reference && !entry.seen[reference] && entry.verses.length < chosen.verses) {
        entry.seen[reference] = true;
        entry.verses.push({ reference: reference, text: '' });
      }
    });
    result.numbers.sort(function (a, b) { return b.count - a.count || (a.label < b.label ? -1 : 1); });
    // WordLink names Bibles that hold a number too; only dictionaries explain it.
    var bibleIds = {};
    try {
      var list = application().Librarian.GetBibleResources();
      for (var b = 0, n = list ? Number(list.Count) : 0; b < n; ++b) bibleIds[String(list.GetItem(b).ResourceID)] = true;
    } catch (e) {
      bibleIds[bible.id] = true;
    }
    var others = otherWordsByNumber(result.numbers, bible.id, chosen.testaments, word);
    progress(0.2);
    result.numbers.forEach(function (entry, index) {
      var found = dictionaryEntry(entry.number, bibleIds);
      entry.headword = found.headword;
      entry.gloss = found.gloss;
      entry.words = others[entry.label];
      entry.verses.forEach(function (verse) { verse.text = verseText(bible.id, verse.reference); });
      delete entry.seen;
      progress(0.2 + 0.8 * (index + 1) / result.numbers.length);
    });
    return result;
  }

  // --- The page ---

  var shown = { word: '', generation: 0 };

  function doc() { return global.document; }

  function element(tag, className, text) {
    var made = doc().createElement(tag);
    if (className) made.className = className;
    if (text !== undefined) Kit.setText(made, text);
    return made;
  }

  function jumpCommand(bible, reference) {
    var command = application().CreateParameters();
    command.SetValue('jump', '');
    command.SetValue(bible, 'res');
    command.SetValue(reference, 'ref');
    return command;
  }

  function verseLink(bible, reference) {
    var a = element('a', 'study-link', Kit.renderReference(reference));
    a.href = '#';
    a.addEventListener('click', function (event) {
      event.preventDefault();
      application().ExecuteCommandParamsObject(jumpCommand(bible, reference));
    });
    a.addEventListener('contextmenu', function (event) {
      event.preventDefault();
      Kit.openReferenceMenu([reference], event.clientX, event.clientY);
    });
    return a;
  }

  function times(count) { return count === 1 ? '1 time' : count + ' times'; }

  function render(result) {
    var root = Kit.byId('study');
    while (root.firstChild) root.removeChild(root.firstChild);
    root.appendChild(element('h1', '', result.word));
    if (result.error) {
      root.appendChild(element('div', 'study-note', result.error));
      return;
    }
    root.appendChild(element('div', 'study-note', 'In ' + result.bible.title));
    if (!result.numbers.length) {
      root.appendChild(element('div', 'study-note', 'No Strong\u2019s numbers found for this word.'));
      return;
    }
    result.numbers.forEach(function (entry) {
      var section = element('div', 'study-number');
      var heading = element('h2', '');
      heading.appendChild(element('span', 'study-label', entry.label));
      if (entry.headword) {
        heading.appendChild(doc().createTextNode(' '));
        heading.appendChild(element('span', 'study-headword', entry.headword));
      }
      section.appendChild(heading);
      if (entry.gloss) section.appendChild(element('div', 'study-gloss', entry.gloss));
      section.appendChild(element('div', 'study-count', '\u201c' + result.word + '\u201d stands for it ' +
                                                         times(entry.count) + '.'));
      var words = entry.words.map(function (other) { return other.word + ' (' + other.count + ')'; });
      section.appendChild(element('div', 'study-words',
                                  words.length ? 'Also translated: ' + words.join(', ') : 'No other translations.'));
      entry.verses.forEach(function (verse) {
        var line = element('div', 'study-verse');
        line.appendChild(verseLink(result.bible.id, verse.reference));
        line.appendChild(doc().createTextNode(' '));
        line.appendChild(element('span', 'study-text', verse.text));
        section.appendChild(line);
      });
      root.appendChild(section);
    });
  }

  function run(word) {
    var text = String(word || '').replace(/\s+/g, ' ').trim();
    if (!text) return;
    shown.word = text;
    var generation = ++shown.generation;
    counts = { searches: 0, grids: 0 };
    try {
      external().LinkCommandChanged();
    } catch (e) { /* no window */ }
    var result;
    try {
      result = study(text, settings());
    } catch (e) {
      // The window logs alerts: the page says the study failed, the log why.
      global.alert('the study of "' + text + '" failed: ' + (e && e.message ? e.message : e) +
                   (e && e.stack ? ' at ' + e.stack : ''));
      result = { word: text, error: 'The study failed.', numbers: [] };
    }
    if (generation !== shown.generation) return;
    render(result);
    try {
      external().HideProgress();
    } catch (e) { /* no window */ }
  }

  function linkCommand() {
    var command = application().CreateParameters();
    command.SetValue('report', '');
    command.SetValue(REPORT, 'name');
    command.SetValue(shown.word, 'ActiveWord');
    return String(command.Render());
  }

  // The sheet's page shows the stored choices.
  function renderProperties() {
    var sheet = external().GetPropertiesDocument();
    var chosen = settings();
    var bible = bibleFor(chosen);
    var fields = { bible: bible ? bible.id : '', testaments: chosen.testaments, verseCount: String(chosen.verses) };
    for (var id in fields) {
      if (!Object.prototype.hasOwnProperty.call(fields, id)) continue;
      var field = sheet ? sheet.getElementById(id) : null;
      if (field) field.value = fields[id];
    }
  }

  // What the sheet's page shows becomes the choices; the study runs again.
  function applyProperties() {
    var sheet = external().GetPropertiesDocument();
    function value(id, fallback) {
      var field = sheet ? sheet.getElementById(id) : null;
      return field ? String(field.value) : fallback;
    }
    var before = settings();
    storeSettings({
      bible: value('bible', before.bible),
      testaments: testaments(value('testaments', before.testaments)),
      verses: verseCount(value('verseCount', String(before.verses)))
    });
    if (shown.word) run(shown.word);
  }

  function start() {
    UI.onAction(REPORT + '.ProcessWord', function () { run(external().GetWordBoxControlText()); });
    UI.onAction(REPORT + '.MacRenderReportProperties', renderProperties);
    UI.onAction(REPORT + '.MacApplyReportProperties', applyProperties);
    UI.onAction(REPORT + '.MacCancelReportProperties', function () {});
    UI.onAction('ProgressStop', function () { ++shown.generation; });
    ReportUI.onLinkCommand(function () { return shown.word ? linkCommand() : ''; });
    var word = Kit.parameter('ActiveWord');
    if (word) {
      external().SetWordBoxControlText(word);
      run(word);
    } else {
      external().SetWordBoxControlFocus();
    }
  }

  return {
    start: start,
    run: run,
    study: study,
    queryDocument: queryDocument,
    strongsNumber: strongsNumber,
    settings: settings,
    counts: function () { return counts; },
    shownWord: function () { return shown.word; }
  };
})(this);
