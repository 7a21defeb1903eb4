// The Bible speed search page (BibleSpeedSearch.html) over the page kit.
// The window (VBibleSpeedSearchController on the page's window object)
// calls:
//   FastBibleSearchReport.prototype.OnSearchChanged()        a search is due
//   FastBibleSearchReport.prototype.OnSearchStatusChanged()  the agent paused
//                                                            (3) or is done (4)
// The page reads the text and the Bible from the window, has the text
// parsed and translated there, builds the "qel-search-query" (verse level,
// the one Bible), and runs it on an agent the window makes. At status 4 it
// lists the verses, each hit's word in its term's colour; a click on a verse
// runs "jump" to it. Resource text goes in as text nodes.
//
// The model (FastBibleSearchReport.*) needs no document; the drawing skips
// what it cannot do without one.
(function (global) {
  'use strict';

  // Results read from the agent at a time.
  var BATCH = 1000;
  var DATA_NAMES = ['article', 'reference', 'hits', 'term-ids'];
  // Rows whose verse is read while the list is drawn; the rest follow on
  // page timers, a few at a time.
  var FIRST_ROWS = 60;
  var ROWS_PER_TURN = 60;

  var state = {
    bible: '',
    text: '',
    // {article, reference, hits: [], terms: []}
    rows: [],
    message: '',
    resource: null,
    ranges: null,
    colors: {},
    timer: null,
    next: 0
  };

  function controller() { return global.VBibleSpeedSearchController || null; }
  function application() { return global.VApplication || global.Application || null; }
  function agent() { return global.VSearchAgent || null; }
  function document() { return global.document || null; }

  function split(value) { return value ? String(value).split('\t') : []; }

  function FastBibleSearchReport() {}

  // The query document for the text over one Bible, or null when the text
  // is no query.
  FastBibleSearchReport.buildQuery = function (text, bible) {
    var window = controller();
    var app = application();
    if (!window || !app) return null;
    var parsed = window.Parse(text, 'en');
    if (!parsed) return null;
    var document = app.MSXML.CreateDocument();
    var query = window.TranslateAdvancedQuery(parsed, 'en', document);
    if (!query) return null;
    return Kit.verseSearch(document, query, bible);
  };

  FastBibleSearchReport.prototype.OnSearchChanged = function () {
    var window = controller();
    if (!window) return;
    var text = String(window.SearchString() || '');
    var bible = String(window.SelectedBibleID() || '');
    stopTurns();
    state.rows = [];
    state.text = text;
    // The Bible stays open while searches over it follow one another: its
    // text ranges share the articles already read.
    if (bible !== state.bible) {
      state.resource = null;
      state.ranges = null;
    }
    state.bible = bible;
    state.colors = {};
    if (!text.replace(/\s+/g, '') || !bible) {
      show('');
      return;
    }
    var query = FastBibleSearchReport.buildQuery(text, bible);
    if (!query) {
      show('Not a search: ' + text);
      return;
    }
    if (!window.CreateSearchAgent()) {
      show('The search cannot run.');
      return;
    }
    show('Searching\u2026');
    window.SetQuery(query);
    window.StartSearch();
  };

  FastBibleSearchReport.prototype.OnSearchStatusChanged = function () {
    var window = controller();
    if (!window) return;
    var status = Number(window.Status());
    if (status === 3) {
      show('The search is paused.');
    } else if (status === 4) {
      FastBibleSearchReport.read();
      show(summary());
    }
  };

  // The agent's results for the Bible, read in batches.
  FastBibleSearchReport.read = function () {
    state.rows = [];
    var source = agent();
    if (!source || !state.bible) return;
    var count = Number(source.GetResourceResultCount(state.bible)) || 0;
    var names = new global.ActiveXObject('Utility.QelStrings');
    for (var n = 0; n < DATA_NAMES.length; ++n) names.Add(DATA_NAMES[n]);
    while (state.rows.length < count) {
      var start = state.rows.length;
      var take = Math.min(BATCH, count - start);
      var values = Kit.strings(source.GetResultData(state.bible, names, start, take));
      var got = Math.floor(values.length / DATA_NAMES.length);
      for (var r = 0; r < got; ++r) {
        var at = r * DATA_NAMES.length;
        state.rows.push({
          article: values[at],
          reference: values[at + 1],
          hits: split(values[at + 2]),
          terms: split(values[at + 3])
        });
      }
      if (got < take) break;
    }
  };

  function summary() {
    var count = state.rows.length;
    if (!count) return 'No verses found.';
    return count === 1 ? '1 verse' : count + ' verses';
  }

  // --- A verse's text and its hits ---

  function textRanges() {
    if (state.ranges !== null) return state.ranges;
    state.ranges = false;
    try {
      // Kept with its ranges: the program closes a resource whose object
      // the page lets go, and each reopening starts with no article read.
      state.resource = application().Librarian.OpenResource(state.bible) || null;
      state.ranges = (state.resource && state.resource.TextRanges) || false;
    } catch (e) {
      state.ranges = false;
    }
    return state.ranges;
  }

  function termColor(terms) {
    var first = String(terms || '').split(/[ ,]/)[0];
    if (!first) return '';
    if (!Object.prototype.hasOwnProperty.call(state.colors, first)) {
      var color = '';
      try {
        color = String(agent().GetTermColor(first) || '');
      } catch (e) {
        color = '';
      }
      state.colors[first] = /^#[0-9a-fA-F]{6}$/.test(color) ? color : '';
    }
    return state.colors[first];
  }

  // The verse of a row as pieces: plain text, and the hits' words with
  // their colours. Null when the verse cannot be read.
  FastBibleSearchReport.versePieces = function (row) {
    var ranges = textRanges();
    if (!ranges || !row.article || !row.hits.length) return null;
    try {
      var marks = [];
      var verse = null;
      for (var h = 0; h < row.hits.length; ++h) {
        var hit = ranges.CreateRangeFromSearchArticle(row.article, row.hits[h]);
        var word = hit ? String(hit.Text('plain') || '') : '';
        if (word) marks.push({ word: word.replace(/^\s+|\s+$/g, ''), color: termColor(row.terms[h]) });
        // The first hit's range, once read, grows into its verse: one
        // question fewer to the program for every row.
        if (h === 0) verse = hit;
      }
      if (!verse || !verse.Expand('sr:bible:3')) return null;
      var text = String(verse.Text('plain') || '').replace(/\s+/g, ' ').replace(/^ | $/g, '');
      return pieces(Kit.withoutVerseNumber(text, row.reference), marks);
    } catch (e) {
      return null;
    }
  };

  function isLetter(c) { return !!c && c.toLowerCase() !== c.toUpperCase(); }

  // Each whole-word occurrence of a mark's word (case ignored) becomes a
  // coloured piece.
  function pieces(text, marks) {
    var out = [];
    var lower = text.toLowerCase();
    var at = 0;
    while (at < text.length) {
      var best = -1;
      var chosen = null;
      for (var m = 0; m < marks.length; ++m) {
        var word = marks[m].word.toLowerCase();
        for (var found = lower.indexOf(word, at); found >= 0; found = lower.indexOf(word, found + 1)) {
          if (isLetter(lower.charAt(found - 1)) || isLetter(lower.charAt(found + word.length))) continue;
          if (best < 0 || found < best) {
            best = found;
            chosen = marks[m];
          }
          break;
        }
      }
      if (!chosen) break;
      if (best > at) out.push({ text: text.substring(at, best) });
      out.push({ text: text.substr(best, chosen.word.length), color: chosen.color });
      at = best + chosen.word.length;
    }
    if (at < text.length) out.push({ text: text.substring(at) });
    return out;
  }

  // --- What a click runs ---

  FastBibleSearchReport.jumpCommand = function (index) {
    var row = state.rows[index];
    var app = application();
    if (!row || !app) return null;
    var command = app.CreateParameters();
    command.SetValue('jump', '');
    command.SetValue(state.bible, 'res');
    command.SetValue(row.article, 'art');
    if (row.hits.length) command.SetValue(row.hits[0], 'hit');
    return command;
  };

  FastBibleSearchReport.jump = function (index) {
    var command = FastBibleSearchReport.jumpCommand(index);
    return command ? !!application().ExecuteCommandParamsObject(command) : false;
  };

  // --- Drawing ---

  function label(row) {
    if (row.label === undefined) row.label = row.reference ? Kit.renderReference(row.reference) : '';
    return row.label;
  }

  function stopTurns() {
    if (state.timer !== null) global.clearTimeout(state.timer);
    state.timer = null;
  }

  function show(message) {
    state.message = message;
    var doc = document();
    if (!doc) return;
    var note = Kit.byId('summary');
    var list = Kit.byId('verses');
    if (note) Kit.setText(note, message);
    if (!list) return;
    while (list.firstChild) list.removeChild(list.firstChild);
    stopTurns();
    state.next = 0;
    drawRows(FIRST_ROWS);
  }

  function drawRows(limit) {
    var list = Kit.byId('verses');
    if (!list) return;
    var end = Math.min(state.rows.length, state.next + limit);
    for (; state.next < end; ++state.next) list.appendChild(drawRow(state.next));
    if (state.next < state.rows.length) {
      state.timer = global.setTimeout(function () {
        state.timer = null;
        drawRows(ROWS_PER_TURN);
      }, 0);
    }
  }

  function drawRow(index) {
    var doc = document();
    var row = state.rows[index];
    var element = doc.createElement('div');
    element.className = 'verse';
    element.setAttribute('role', 'link');
    element.tabIndex = 0;
    var reference = doc.createElement('span');
    reference.className = 'reference';
    Kit.setText(reference, label(row));
    element.appendChild(reference);
    Kit.appendText(element, ' ');
    var text = doc.createElement('span');
    text.className = 'text';
    var verse = FastBibleSearchReport.versePieces(row) || [];
    for (var i = 0; i < verse.length; ++i) {
      if (verse[i].color === undefined) {
        Kit.appendText(text, verse[i].text);
        continue;
      }
      var mark = doc.createElement('span');
      mark.className = 'hit';
      if (verse[i].color) mark.style.backgroundColor = verse[i].color;
      Kit.setText(mark, verse[i].text);
      text.appendChild(mark);
    }
    element.appendChild(text);
    element.addEventListener('click', function () { FastBibleSearchReport.jump(index); });
    element.addEventListener('keydown', function (event) {
      if (event.key === 'Enter') FastBibleSearchReport.jump(index);
    });
    return element;
  }

  // --- For tests and the page's own use ---

  FastBibleSearchReport.message = function () { return state.message; };
  FastBibleSearchReport.count = function () { return state.rows.length; };
  // The rows as text, one a line: "reference|verse", hits in brackets with
  // their colours ("[love#cc0000]").
  FastBibleSearchReport.rowsText = function () {
    var lines = [];
    for (var i = 0; i < state.rows.length; ++i) {
      var verse = FastBibleSearchReport.versePieces(state.rows[i]) || [];
      var shown = '';
      for (var p = 0; p < verse.length; ++p) {
        shown += verse[p].color === undefined ? verse[p].text : '[' + verse[p].text + verse[p].color + ']';
      }
      lines.push(state.rows[i].reference + '|' + shown);
    }
    return lines.join('\n');
  };

  global.FastBibleSearchReport = FastBibleSearchReport;
})(this);
