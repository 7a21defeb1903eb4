// The search results pages (SearchResultsStandard.html, SearchResultsBible.html)
// over the page kit. The window's agent is external.SearchAgent; the page
// lists its results per resource and answers the window's calls:
//   SearchUI.OnResultsChanged(count, hits)   a resource reported: refresh
//   DisplayResources()                       the search is complete
//   SearchUI.OnGoToNextResult(), OnGoToPreviousResult()
//   SearchUI.CanGoToNextResult(), CanGoToPreviousResult()   1 or 0
//   SearchUI.SetResultsView(view), SetResultsSortMethod(method)
// The view and sort choices are kept in the page preferences
// "VZKT/UserInterface/SearchResults" under "Standard" or "SearchBible".
// The page's own words come from the application's string table
// (Shell/StringTable.xml), by the names in TEXTS.
//
// The model (SearchResults.*) needs no document; the drawing does, and is
// skipped where there is none. Text from resources goes in as text nodes.
(function (global) {
  'use strict';

  var PREFERENCES = 'VZKT/UserInterface/SearchResults';
  var VIEW_SIMPLE = 'SearchResults.ViewSimple';
  var VIEW_IN_CONTEXT = 'SearchResults.ViewInContext';
  var SORT_BY_RANK = 'SearchResults.SortByRank';
  var SORT_BY_POSITION = 'SearchResults.SortByPosition';
  // Results read from the agent at a time.
  var BATCH = 1000;
  // Characters of context around a result's first hit.
  var CONTEXT = 400;
  var DATA_NAMES = ['article', 'score', 'reference', 'title', 'hits', 'term-ids'];
  // Hits of one result whose words are marked in its context.
  var MARKED_HITS = 8;
  // Rows drawn at once: about a screenful. The other rows follow a few at a
  // time on page timers, so the first rows show without waiting for every
  // row. A row's context is read on a timer once the row comes near the
  // view (every row's, where the page cannot tell): a verse read while the
  // window waits for the page's answer costs several times what it costs on
  // a timer, and the verses of rows never scrolled to are never needed.
  var FIRST_ROWS = 40;
  var ROWS_PER_TURN = 100;
  // Milliseconds of contexts a turn: short enough that the page answers the
  // window between turns.
  var CONTEXT_TURN_MS = 30;

  // The English texts by their names in the string table; "%d" stands for
  // a number.
  var TEXTS = {
    'SearchResults.NoOccurrences': '0 Occurrences',
    'SearchResults.OneResult': '1 result',
    'SearchResults.Results': '%d results'
  };

  var state = {
    bible: false,
    view: VIEW_IN_CONTEXT,
    sort: '',
    // {id, title, count, rows: [{index, article, score, reference, title, hit, terms}]}
    resources: [],
    byId: {},
    // The shown order: [resource index, row index] pairs.
    order: [],
    current: -1,
    opened: {},
    // Rows near the view drawn without their context yet: [{element, shown}].
    waiting: [],
    // Rows drawn without their context, away from the view, by element id;
    // and what tells when one comes near it.
    distant: {},
    observer: null,
    // Distant rows the watcher has not placed yet (it places each once,
    // after the row is laid out).
    unplaced: 0,
    // The rows still to draw: {list, next, lastResource, section}.
    drawing: null,
    // The page timer of the next turn (-1 while a frame is awaited), and
    // the frame awaited.
    timer: null,
    frame: null,
    // Per resource: its text ranges; per term: its colour.
    ranges: {},
    colors: {}
  };

  function agent() {
    try {
      return global.external ? global.external.SearchAgent : null;
    } catch (e) {
      return null;
    }
  }

  function application() { return global.Application || null; }

  var translated = {};

  // The named text, its "%d" filled with the number; the English text when
  // the table has none.
  function text(name, number) {
    if (!Object.prototype.hasOwnProperty.call(translated, name)) {
      var found = '';
      try {
        var app = application();
        found = app ? String(app.StringTable(name) || '') : '';
      } catch (e) {
        found = '';
      }
      translated[name] = found || TEXTS[name] || name;
    }
    return number === undefined ? translated[name] : translated[name].replace('%d', String(number));
  }

  function summaryText() {
    if (!state.order.length) return text('SearchResults.NoOccurrences');
    var total = 0;
    for (var i = 0; i < state.resources.length; ++i) total += state.resources[i].count;
    return total === 1 ? text('SearchResults.OneResult') : text('SearchResults.Results', total);
  }

  function preferenceKey() { return state.bible ? 'SearchBible' : 'Standard'; }

  function readChoice(name, fallback) { return Kit.storedValue(PREFERENCES, preferenceKey(), name, fallback); }
  function keepChoice(name, value) { Kit.storeValue(PREFERENCES, preferenceKey(), name, value); }

  function resourceTitle(id) {
    try {
      var librarian = application() ? application().Librarian : null;
      var title = librarian ? librarian.GetResourceTitle(id) : null;
      if (title) return String(title);
    } catch (e) {
      // The ID stands in.
    }
    return String(id);
  }

  function namesObject() {
    var names = new global.ActiveXObject('Utility.QelStrings');
    for (var i = 0; i < DATA_NAMES.length; ++i) names.Add(DATA_NAMES[i]);
    return names;
  }

  // Reads what the agent holds that the page has not read yet.
  function refresh() {
    var source = agent();
    if (!source) return false;
    var ids = Kit.strings(source.GetResultResources());
    var names = null;
    var changed = false;
    for (var i = 0; i < ids.length; ++i) {
      var id = ids[i];
      var entry = state.byId[id];
      if (!entry) {
        entry = { id: id, title: resourceTitle(id), count: 0, rows: [] };
        state.byId[id] = entry;
        state.resources.push(entry);
        changed = true;
      }
      var count = Number(source.GetResourceResultCount(id)) || 0;
      while (entry.rows.length < count) {
        var start = entry.rows.length;
        var take = Math.min(BATCH, count - start);
        if (!names) names = namesObject();
        var values = Kit.strings(source.GetResultData(id, names, start, take));
        var width = DATA_NAMES.length;
        var got = Math.floor(values.length / width);
        for (var r = 0; r < got; ++r) {
          var at = r * width;
          var hits = values[at + 4] ? values[at + 4].split('\t') : [];
          entry.rows.push({
            index: start + r,
            article: values[at],
            score: Number(values[at + 1]) || 0,
            reference: values[at + 2],
            title: values[at + 3],
            hit: hits.length ? hits[0] : '',
            hits: hits,
            terms: values[at + 5] ? values[at + 5].split('\t') : []
          });
        }
        changed = true;
        if (got < take) break;
      }
      entry.count = count;
    }
    // Resources in the order the agent gives them (by name, ignoring case).
    state.resources.sort(function (a, b) { return ids.indexOf(a.id) - ids.indexOf(b.id); });
    return changed;
  }

  function sortedRows(entry) {
    var rows = entry.rows.slice();
    if (!state.bible && state.sort !== SORT_BY_POSITION) {
      rows.sort(function (a, b) { return b.score - a.score || a.index - b.index; });
    }
    return rows;
  }

  // The shown order anew; the current result stays on its result.
  function reorder() {
    var keep = currentRow();
    state.order = [];
    state.current = -1;
    for (var i = 0; i < state.resources.length; ++i) {
      var rows = sortedRows(state.resources[i]);
      for (var r = 0; r < rows.length; ++r) {
        if (keep && rows[r] === keep) state.current = state.order.length;
        state.order.push({ resource: state.resources[i], row: rows[r] });
      }
    }
  }

  function currentRow() {
    var shown = state.order[state.current];
    return shown ? shown.row : null;
  }

  // Rendered once per row: a redraw asks the data types again for nothing.
  function shownLabel(entry, row) {
    if (row.label === undefined) row.label = row.reference ? Kit.renderReference(row.reference) : row.title || '';
    return row.label;
  }

  // --- The text around a result ---

  function openResource(id) {
    if (Object.prototype.hasOwnProperty.call(state.opened, id)) return state.opened[id];
    var opened = null;
    try {
      opened = application().Librarian.OpenResource(id) || null;
    } catch (e) {
      opened = null;
    }
    state.opened[id] = opened;
    return opened;
  }

  function textRanges(id) {
    if (Object.prototype.hasOwnProperty.call(state.ranges, id)) return state.ranges[id];
    var resource = openResource(id);
    var ranges = null;
    try {
      ranges = resource ? resource.TextRanges || null : null;
    } catch (e) {
      ranges = null;
    }
    state.ranges[id] = ranges;
    return ranges;
  }

  // The result's text (its verse, else its sentence) cut to CONTEXT
  // characters around the first hit, and the words of its hits with their
  // terms' colours.
  function contextOf(entry, row) {
    if (row.context !== undefined) return row.context;
    row.context = null;
    if (!row.article) return null;
    try {
      var ranges = textRanges(entry.id);
      if (!ranges) return null;
      var words = [];
      var firstHit = null;
      for (var h = 0; h < row.hits.length && h < MARKED_HITS; ++h) {
        var hitRange = ranges.CreateRangeFromSearchArticle(row.article, row.hits[h]);
        if (h === 0) firstHit = hitRange;
        var word = hitRange ? String(hitRange.Text('plain') || '').trim() : '';
        if (word) words.push({ word: word, color: termColor(row.terms[h]) });
      }
      // The first hit's range, its word read, grows to the verse.
      var whole = row.hit ? (row.hit === row.hits[0] && firstHit) || ranges.CreateRangeFromSearchArticle(row.article, row.hit)
                          : ranges.CreateRangeFromPosition(row.article);
      if (!whole) return null;
      var verse = whole.Expand('sr:bible:3');
      if (!verse && !whole.Expand('sentence')) whole.Expand('article');
      var text = String(whole.Text('plain') || '').replace(/\s+/g, ' ').trim();
      // A verse opens with its number, which the row's reference shows.
      if (verse) text = Kit.withoutVerseNumber(text, row.reference);
      if (text.length > CONTEXT) {
        var at = words.length ? Math.max(0, text.indexOf(words[0].word)) : 0;
        var from = Math.max(0, at - CONTEXT / 2);
        text = (from > 0 ? '\u2026' : '') + text.substring(from, from + CONTEXT) + '\u2026';
      }
      row.context = { text: text, words: words };
    } catch (e) {
      row.context = null;
    }
    return row.context;
  }

  function termColor(terms) {
    var first = String(terms || '').split(/[ ,]/)[0];
    if (!first) return '';
    if (Object.prototype.hasOwnProperty.call(state.colors, first)) return state.colors[first];
    var color = '';
    try {
      color = String(agent().GetTermColor(first) || '');
    } catch (e) {
      color = '';
    }
    state.colors[first] = color;
    return color;
  }

  // --- Drawing ---

  function document() { return global.document || null; }

  var LETTER = (function () {
    try {
      return new RegExp('[\\p{L}\\p{N}\\p{M}]', 'u');
    } catch (e) {
      return /[0-9A-Za-z\u00C0-\uFFFF]/;
    }
  })();

  // Where the word stands whole in the text from `at` on; -1 for nowhere.
  function findWhole(lower, word, at) {
    for (var found = lower.indexOf(word, at); found >= 0; found = lower.indexOf(word, found + 1)) {
      var before = found > 0 ? lower.charAt(found - 1) : '';
      var after = lower.charAt(found + word.length);
      if (!(before && LETTER.test(before)) && !(after && LETTER.test(after))) return found;
    }
    return -1;
  }

  // The text in pieces: plain ones, and every whole occurrence of a hit's
  // word (letter case ignored) with its colour.
  function markedPieces(text, words) {
    var pieces = [];
    var lower = text.toLowerCase();
    var at = 0;
    while (at < text.length) {
      var best = -1;
      var chosen = null;
      for (var w = 0; w < words.length; ++w) {
        var found = findWhole(lower, words[w].word.toLowerCase(), at);
        if (found >= 0 && (best < 0 || found < best)) {
          best = found;
          chosen = words[w];
        }
      }
      if (!chosen) break;
      if (best > at) pieces.push({ text: text.substring(at, best) });
      pieces.push({ text: text.substr(best, chosen.word.length), color: chosen.color || '' });
      at = best + chosen.word.length;
    }
    if (at < text.length) pieces.push({ text: text.substring(at) });
    return pieces;
  }

  function appendMarked(element, text, words) {
    var doc = document();
    var pieces = markedPieces(text, words);
    for (var i = 0; i < pieces.length; ++i) {
      if (pieces[i].color === undefined) {
        Kit.appendText(element, pieces[i].text);
        continue;
      }
      var mark = doc.createElement('span');
      mark.className = 'hit';
      if (/^#[0-9a-fA-F]{6}$/.test(pieces[i].color)) mark.style.backgroundColor = pieces[i].color;
      Kit.setText(mark, pieces[i].text);
      element.appendChild(mark);
    }
  }

  function draw() {
    var doc = document();
    if (!doc) return;
    var list = Kit.byId('results');
    var summary = Kit.byId('summary');
    if (!list) return;
    while (list.firstChild) list.removeChild(list.firstChild);
    stopLaterTurns();
    state.drawing = { list: list, next: 0, lastResource: null, section: null };
    drawRows(FIRST_ROWS);
    if (summary) Kit.setText(summary, summaryText());
    showCurrent(false);
    scheduleAfterFrame();
  }

  // The next `limit` rows of the list being drawn.
  function drawRows(limit) {
    var drawing = state.drawing;
    if (!drawing) return;
    var doc = document();
    var end = Math.min(state.order.length, drawing.next + limit);
    for (; drawing.next < end; ++drawing.next) {
      var shown = state.order[drawing.next];
      if (shown.resource !== drawing.lastResource) {
        drawing.lastResource = shown.resource;
        drawing.section = doc.createElement('section');
        var heading = doc.createElement('h2');
        Kit.setText(heading, shown.resource.title);
        var count = doc.createElement('span');
        count.className = 'count';
        Kit.setText(count, ' (' + shown.resource.count + ')');
        heading.appendChild(count);
        drawing.section.appendChild(heading);
        drawing.list.appendChild(drawing.section);
      }
      drawing.section.appendChild(drawRow(shown, drawing.next));
    }
    if (drawing.next >= state.order.length) state.drawing = null;
  }

  function pendingRows() {
    return state.drawing ? state.order.length - state.drawing.next : 0;
  }

  function stopLaterTurns() {
    state.drawing = null;
    state.waiting = [];
    state.distant = {};
    state.unplaced = 0;
    if (state.observer) state.observer.disconnect();
    if (state.timer !== null && state.timer !== -1) global.clearTimeout(state.timer);
    state.timer = null;
    state.frame = null;
  }

  function scheduleLaterTurn() {
    if (state.timer === null && (state.drawing || state.waiting.length)) {
      state.timer = global.setTimeout(laterTurn, 0);
    }
  }

  // The first turn after a drawing waits for the page's next frame, so the
  // first rows are shown before any later work; a hidden page has no
  // frames and goes on at once.
  function scheduleAfterFrame() {
    var doc = document();
    if (typeof global.requestAnimationFrame !== 'function' || (doc && doc.visibilityState === 'hidden')) {
      scheduleLaterTurn();
      return;
    }
    var frame = state.frame = {};
    state.timer = -1;
    global.requestAnimationFrame(function () {
      if (state.frame !== frame) return;
      state.frame = null;
      state.timer = null;
      scheduleLaterTurn();
    });
  }

  // One turn of the page timer: more rows, then more contexts.
  function laterTurn() {
    state.timer = null;
    drawRows(ROWS_PER_TURN);
    var start = Date.now();
    while (state.waiting.length && Date.now() - start < CONTEXT_TURN_MS) {
      var next = state.waiting.shift();
      appendContext(next.element, next.shown);
    }
    scheduleLaterTurn();
  }

  function appendContext(element, shown) {
    var context = contextOf(shown.resource, shown.row);
    if (!context || !context.text) return;
    var text = document().createElement('div');
    text.className = 'context';
    appendMarked(text, context.text, context.words);
    element.appendChild(text);
  }

  // Tells when a drawn row comes within a screen of the view; null where
  // the page has no such watcher.
  function nearViewWatcher() {
    if (state.observer || typeof global.IntersectionObserver !== 'function') return state.observer;
    state.observer = new global.IntersectionObserver(function (entries) {
      for (var i = 0; i < entries.length; ++i) {
        var element = entries[i].target;
        var pending = state.distant[element.id];
        if (!pending || pending.element !== element) {
          state.observer.unobserve(element);
          continue;
        }
        if (!pending.placed) {
          pending.placed = true;
          --state.unplaced;
        }
        if (!entries[i].isIntersecting) continue;
        state.observer.unobserve(element);
        delete state.distant[element.id];
        state.waiting.push(pending);
      }
      scheduleLaterTurn();
    }, { rootMargin: '100% 0px' });
    return state.observer;
  }

  function drawRow(shown, position) {
    var doc = document();
    var row = doc.createElement('div');
    row.className = position === state.current ? 'result current' : 'result';
    row.id = 'result' + position;
    // A link, so the keyboard and screen readers reach each result.
    var label = doc.createElement('a');
    label.href = '#';
    label.className = 'reference';
    label.addEventListener('click', function (event) { event.preventDefault(); });
    Kit.setText(label, shownLabel(shown.resource, shown.row));
    row.appendChild(label);
    if (state.view === VIEW_IN_CONTEXT) {
      if (shown.row.context !== undefined) {
        appendContext(row, shown);
      } else if (nearViewWatcher()) {
        state.distant[row.id] = { element: row, shown: shown, placed: false };
        ++state.unplaced;
        state.observer.observe(row);
      } else {
        state.waiting.push({ element: row, shown: shown });
      }
    }
    row.addEventListener('click', function () {
      SearchResults.select(position);
      SearchResults.jump(position);
    });
    row.addEventListener('contextmenu', function (event) {
      event.preventDefault();
      SearchResults.openMenu(position, event.clientX, event.clientY);
    });
    return row;
  }

  function showCurrent(scroll) {
    var doc = document();
    if (!doc) return;
    var old = doc.querySelector('.result.current');
    if (old) old.className = 'result';
    var now = Kit.byId('result' + state.current);
    if (!now) return;
    now.className = 'result current';
    if (scroll && now.scrollIntoView) now.scrollIntoView({ block: 'nearest' });
    if (scroll && now.focus) now.focus();
  }

  // --- What the window and the rows call ---

  var SearchResults = {
    // The page's start: its summary line and list, the stored choices, and
    // what the agent holds already.
    start: function (bible) {
      var doc = document();
      if (doc && doc.body) {
        var summary = doc.createElement('div');
        summary.id = 'summary';
        summary.className = 'kit-note';
        Kit.setText(summary, text('SearchResults.NoOccurrences'));
        var list = doc.createElement('div');
        list.id = 'results';
        list.setAttribute('role', 'list');
        doc.body.appendChild(summary);
        doc.body.appendChild(list);
      }
      SearchResults.init(bible);
      SearchResults.update();
    },
    init: function (bible) {
      state.bible = !!bible;
      state.view = readChoice('ResultsView', VIEW_IN_CONTEXT) === VIEW_IN_CONTEXT ? VIEW_IN_CONTEXT : VIEW_SIMPLE;
      state.sort = state.bible ? '' : readChoice('SearchResultsSortMethod', '');
    },
    update: function () {
      if (refresh()) {
        reorder();
        draw();
      }
    },
    // The context's pieces as text, marked ones in brackets with their
    // colour ("[love#cc0000]").
    markedText: function (text, words) {
      var pieces = markedPieces(String(text), words || []);
      var out = '';
      for (var i = 0; i < pieces.length; ++i) {
        out += pieces[i].color === undefined ? pieces[i].text : '[' + pieces[i].text + pieces[i].color + ']';
      }
      return out;
    },
    // The line above the rows.
    summary: function () { return summaryText(); },
    // Rows near the view whose context is still to be read (with those not
    // yet placed), and rows still to draw.
    waitingContexts: function () { return state.waiting.length + state.unplaced; },
    pendingRows: function () { return pendingRows(); },
    view: function () { return state.view; },
    sort: function () { return state.sort; },
    current: function () { return state.current; },
    count: function () { return state.order.length; },
    // The shown rows as text, one a line: "resource title|label", the
    // current one marked "*".
    rowsText: function () {
      var lines = [];
      for (var i = 0; i < state.order.length; ++i) {
        var shown = state.order[i];
        lines.push((i === state.current ? '*' : '') + shown.resource.title + '|' + shownLabel(shown.resource, shown.row));
      }
      return lines.join('\n');
    },
    select: function (position) {
      if (position < 0 || position >= state.order.length) return false;
      if (pendingRows() && position >= state.drawing.next) drawRows(position + 1 - state.drawing.next);
      state.current = position;
      showCurrent(true);
      return true;
    },
    move: function (step) {
      if (!state.order.length) return false;
      var next = state.current < 0 ? (step > 0 ? 0 : state.order.length - 1) : state.current + step;
      return SearchResults.select(next);
    },
    canMove: function (step) {
      if (!state.order.length) return false;
      if (state.current < 0) return true;
      var next = state.current + step;
      return next >= 0 && next < state.order.length;
    },
    // The "jump" command of a row: resource, article and first hit, each a
    // value of its own.
    jumpCommand: function (position) {
      var shown = state.order[position];
      if (!shown) return null;
      var command = application().CreateParameters();
      command.SetValue('jump', '');
      command.SetValue(shown.resource.id, 'res');
      command.SetValue(shown.row.article, 'art');
      if (shown.row.hit) command.SetValue(shown.row.hit, 'hit');
      return command;
    },
    jump: function (position) {
      var command = SearchResults.jumpCommand(position === undefined ? state.current : position);
      return command ? application().ExecuteCommandParamsObject(command) : false;
    },
    openMenu: function (position, x, y) {
      var shown = state.order[position];
      if (!shown || !shown.row.reference) return false;
      return Kit.openReferenceMenu([shown.row.reference], x, y);
    },
    setView: function (view) {
      state.view = view === VIEW_SIMPLE ? VIEW_SIMPLE : VIEW_IN_CONTEXT;
      keepChoice('ResultsView', state.view);
      draw();
    },
    setSort: function (method) {
      if (state.bible) return;
      state.sort = method === SORT_BY_POSITION ? SORT_BY_POSITION : SORT_BY_RANK;
      keepChoice('SearchResultsSortMethod', state.sort);
      reorder();
      draw();
    }
  };

  var SearchUI = {
    OnResultsChanged: function () { SearchResults.update(); },
    OnGoToNextResult: function () { SearchResults.move(1); },
    OnGoToPreviousResult: function () { SearchResults.move(-1); },
    CanGoToNextResult: function () { return SearchResults.canMove(1) ? 1 : 0; },
    CanGoToPreviousResult: function () { return SearchResults.canMove(-1) ? 1 : 0; },
    SetResultsView: function (view) { SearchResults.setView(String(view)); },
    SetResultsSortMethod: function (method) { SearchResults.setSort(String(method)); }
  };

  global.SearchResults = SearchResults;
  global.SearchUI = SearchUI;
  global.DisplayResources = function () { SearchResults.update(); };

  // Return on the page jumps to the current result.
  if (global.document) {
    global.document.addEventListener('keydown', function (event) {
      // A focused link takes Return itself (its click jumps).
      var onLink = event.target && event.target.tagName === 'A';
      if (event.key === 'Enter' && state.current >= 0 && !onLink) SearchResults.jump();
      else if (event.key === 'ArrowDown') SearchResults.move(1);
      else if (event.key === 'ArrowUp') SearchResults.move(-1);
    });
  }
})(this);
