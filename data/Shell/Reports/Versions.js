// What the version reports share (the parallel versions, the compared
// versions and the passage in all versions pages), over the page kit:
// choosing the passage, reading a version's text of a verse through its
// text ranges, the passage box's answers, and the word comparison.
//
//   var report = Versions.report({ key: 'ParallelVerses', report: 'ReportParallelVerses',
//                                  versions: 'kept', draw: function (report) { ... } });
//   report.start();
//
// Options of Versions.report:
//   key        the page preferences' key under "VZKT/UserInterface/Reports"
//              (the passage, the recent passages, the kept versions)
//   report     the report name of the link command
//   versions   'kept': the window's list, kept under "ActiveVersions" (a new
//              user gets the installed Bibles, at most four), answered and
//              set by "ActiveVersions"; or a function answering the IDs
//   draw       fn(report), after each generation; skipped without a document
//
// The passage is the report parameter "passage", else the reference of the
// front Bible window, else the last one shown. What the window asks and
// tells the page, besides a report's own:
//   ActiveReference:<ref>          a new passage
//   ActiveReference: (text)        the passage shown
//   Commands.GoButtonMenuList      the last ten passages, newest first
//   Commands.GoToPrevious / Next   the passage before or after, by the
//                                  passage's own unit (verse, verses of one
//                                  chapter, chapter, book)
// and ReportUI.OnGetLinkCommand() gives "report|name=<report>|passage=<ref>".
//
// The model needs no document. Every text from a resource goes in as a text
// node, or as rich text through the script utilities' sanitising conversion.
(function (global) {
  'use strict';

  var PREFERENCES = 'VZKT/UserInterface/Reports';
  var VERSIONS = 'ActiveVersions';
  var PASSAGE = 'Passage';
  var HISTORY = 'History';
  var NEW_USER_VERSIONS = 4;
  // What the preferences answer while nothing is kept (a kept empty list
  // stays empty).
  var NOTHING_KEPT = '\u0001';
  var HISTORY_LENGTH = 10;
  var DEFAULT_PASSAGE = 'bible.64.3.16';
  // No chapter has more verses, no book more chapters.
  var MAX_VERSES = 200;
  var MAX_CHAPTERS = 160;

  function application() { return global.Application || null; }
  function external() { return global.external || null; }

  // --- References ---

  // "bible.B.C.V", "bible.B.C", "bible.B", or a range of them joined by
  // "-" (the end may leave out what it shares with the start).
  function parsePassage(reference) {
    var text = String(reference || '');
    var match = /^bible\.([0-9.]+)(?:-([0-9.]+))?$/.exec(text);
    if (!match) return null;
    var start = match[1].split('.').map(Number);
    if (start.length > 3 || start.some(function (n) { return !(n >= 1); })) return null;
    var end = start.slice();
    if (match[2]) {
      var tail = match[2].split('.').map(Number);
      if (tail.length > start.length || tail.some(function (n) { return !(n >= 1); })) return null;
      end = start.slice(0, start.length - tail.length).concat(tail);
    }
    return { start: start, end: end, unit: start.length };
  }

  function verseReference(book, chapter, verse) { return 'bible.' + book + '.' + chapter + '.' + verse; }

  function splitIds(text) {
    return String(text || '').split(';').filter(function (id) { return id.length > 0; });
  }

  function catalogueBibles() {
    var ids = [];
    try {
      var list = application().Librarian.GetBibleResources();
      var count = list ? Number(list.GetCount()) : 0;
      for (var i = 0; i < count; ++i) ids.push(String(list.GetResourceID(i)));
    } catch (e) {
      return [];
    }
    return ids;
  }

  // --- The word comparison ---

  var PUNCTUATION = /[\p{P}\p{S}]/gu;
  var MARKS = /\p{M}/gu;

  // A word as the options compare it.
  function comparable(word, options) {
    var text = String(word);
    if (options && options.marks) text = text.normalize('NFD').replace(MARKS, '');
    if (options && options.punctuation) text = text.replace(PUNCTUATION, '');
    if (options && options.caseless) text = text.toLowerCase();
    return text.normalize('NFC');
  }

  function words(text) {
    return String(text || '').split(/\s+/).filter(function (word) { return word.length > 0; });
  }

  // The other text's words against the base's, in reading order: each
  // {word, mark}, mark '' for a word both have, 'added' for one only the
  // other has, 'lacking' for one of the base the other leaves out (shown
  // before the other's words at that place). Longest common subsequence
  // over the words as the options compare them; a word that compares as
  // nothing (a dash when punctuation is ignored) is never marked.
  function compareWords(baseText, otherText, options) {
    var base = words(baseText);
    var other = words(otherText);
    var a = base.map(function (w) { return comparable(w, options); });
    var b = other.map(function (w) { return comparable(w, options); });
    var n = a.length;
    var m = b.length;
    // lengths[i][j]: the longest common run of a[i..] and b[j..].
    var lengths = [];
    for (var i = 0; i <= n; ++i) {
      lengths.push(new Array(m + 1).fill(0));
    }
    for (i = n - 1; i >= 0; --i) {
      for (var j = m - 1; j >= 0; --j) {
        lengths[i][j] = a[i] === b[j] ? lengths[i + 1][j + 1] + 1 : Math.max(lengths[i + 1][j], lengths[i][j + 1]);
      }
    }
    var out = [];
    i = 0;
    j = 0;
    while (i < n || j < m) {
      if (i < n && j < m && a[i] === b[j]) {
        out.push({ word: other[j], mark: '' });
        ++i;
        ++j;
      } else if (i < n && a[i] === '') {
        ++i;
      } else if (j < m && b[j] === '') {
        out.push({ word: other[j], mark: '' });
        ++j;
      } else if (i < n && (j >= m || lengths[i + 1][j] >= lengths[i][j + 1])) {
        out.push({ word: base[i], mark: 'lacking' });
        ++i;
      } else {
        out.push({ word: other[j], mark: 'added' });
        ++j;
      }
    }
    return out;
  }

  // The comparison as text: added words as "[+word]", left-out ones as
  // "[-word]" (how the pages write them for readers that see no colour).
  function comparisonText(baseText, otherText, options) {
    return compareWords(baseText, otherText, options).map(function (entry) {
      if (entry.mark === 'added') return '[+' + entry.word + ']';
      if (entry.mark === 'lacking') return '[-' + entry.word + ']';
      return entry.word;
    }).join(' ');
  }

  // --- A report ---

  function report(config) {
    var key = config.key;
    var state = {
      passage: '',
      versions: null,
      // {id, title, ranges}
      opened: {},
      rows: [],
      drawn: 0
    };

    function stored(name, fallback) { return Kit.storedValue(PREFERENCES, key, name, fallback); }

    function store(name, value) {
      try {
        Kit.storeValue(PREFERENCES, key, name, value);
      } catch (e) {
        // An unwritable preference costs only the memory of the choice.
      }
    }

    function activeVersions() {
      if (typeof config.versions === 'function') return config.versions();
      if (state.versions === null) {
        var kept = stored(VERSIONS, NOTHING_KEPT);
        state.versions = kept === NOTHING_KEPT ? catalogueBibles().slice(0, NEW_USER_VERSIONS) : splitIds(kept);
      }
      return state.versions;
    }

    function setActiveVersions(text) {
      state.versions = splitIds(text);
      store(VERSIONS, state.versions.join(';'));
    }

    function version(id) {
      if (Object.prototype.hasOwnProperty.call(state.opened, id)) return state.opened[id];
      var entry = { id: id, title: id, name: id, ranges: null };
      try {
        var app = application();
        var record = app.Librarian.Information.Resource(id);
        var title = record ? String(record.AbbreviatedResourceTitle || record.PreferredTitle || '') : '';
        if (title) entry.title = title;
        var name = record ? String(record.PreferredTitle || '') : '';
        entry.name = name || entry.title;
        var resource = app.Librarian.OpenResource(id);
        entry.ranges = resource ? resource.TextRanges || null : null;
      } catch (e) {
        entry.ranges = null;
      }
      state.opened[id] = entry;
      return entry;
    }

    // The version's text of one verse; null when it has no such verse.
    function verseText(entry, reference) {
      if (!entry.ranges) return null;
      try {
        var range = entry.ranges.CreateRangeFromReference(reference);
        if (!range) return null;
        var text = String(range.Text('plain') || '').replace(/\s+/g, ' ').trim();
        // The verse's own number leads its text; the row shows it once.
        var verse = reference.substring(reference.lastIndexOf('.') + 1);
        if (text.substring(0, verse.length + 1) === verse + ' ') text = text.substring(verse.length + 1);
        return text;
      } catch (e) {
        return null;
      }
    }

    // The version's rich text of a whole passage (headings, notes), as
    // markup for Kit.setRichText; '' when it has none.
    function passageMarkup(entry, passage) {
      if (!entry.ranges) return '';
      try {
        var range = entry.ranges.CreateRangeFromReference(passage);
        return range ? String(range.Text('html-fragment-unicode') || '') : '';
      } catch (e) {
        return '';
      }
    }

    // --- The rows ---

    // Verses of one chapter from `first` to `last` (null: while any version
    // has them).
    function chapterRows(book, chapter, first, last, entries, rows) {
      for (var verse = first; last === null ? verse <= MAX_VERSES : verse <= last; ++verse) {
        var reference = verseReference(book, chapter, verse);
        var texts = entries.map(function (entry) { return verseText(entry, reference); });
        var any = texts.some(function (text) { return text !== null; });
        if (!any && last === null) break;
        rows.push({ reference: reference, chapter: chapter, verse: verse, texts: texts.map(function (t) { return t || ''; }) });
      }
    }

    function buildRows(passage, ids) {
      var parsed = parsePassage(passage);
      var entries = ids.map(version);
      var rows = [];
      if (!parsed) return rows;
      var book = parsed.start[0];
      if (parsed.end[0] !== book) return rows;
      var firstChapter = parsed.unit >= 2 ? parsed.start[1] : 1;
      var lastChapter = parsed.unit >= 2 ? parsed.end[1] : MAX_CHAPTERS;
      for (var chapter = firstChapter; chapter <= lastChapter; ++chapter) {
        var first = chapter === firstChapter && parsed.unit === 3 ? parsed.start[2] : 1;
        var last = chapter === lastChapter && parsed.unit === 3 ? parsed.end[2] : null;
        var before = rows.length;
        chapterRows(book, chapter, first, last, entries, rows);
        // A whole book ends at its first chapter no version has.
        if (parsed.unit === 1 && rows.length === before) break;
      }
      return rows;
    }

    // --- Stepping ---

    function hasVerse(reference) {
      return activeVersions().some(function (id) { return verseText(version(id), reference) !== null; });
    }

    function lastVerse(book, chapter) {
      var verse = 0;
      while (verse < MAX_VERSES && hasVerse(verseReference(book, chapter, verse + 1))) ++verse;
      return verse;
    }

    // The passage one unit before (-1) or after (+1), or '' at an end.
    function stepped(passage, direction) {
      var parsed = parsePassage(passage);
      if (!parsed) return '';
      var book = parsed.start[0];
      if (parsed.unit === 1) {
        var nextBook = book + direction;
        return nextBook >= 1 && hasVerse(verseReference(nextBook, 1, 1)) ? 'bible.' + nextBook : '';
      }
      if (parsed.unit === 2 || parsed.start[1] !== parsed.end[1]) {
        var chapter = (direction > 0 ? parsed.end[1] : parsed.start[1]) + direction;
        return chapter >= 1 && hasVerse(verseReference(book, chapter, 1)) ? 'bible.' + book + '.' + chapter : '';
      }
      var count = parsed.end[2] - parsed.start[2] + 1;
      var from = parsed.start[2] + direction * count;
      var to = from + count - 1;
      chapter = parsed.start[1];
      if (from < 1) {
        if (chapter <= 1) return '';
        chapter -= 1;
        to = lastVerse(book, chapter);
        from = Math.max(1, to - count + 1);
      } else if (!hasVerse(verseReference(book, chapter, from))) {
        if (!hasVerse(verseReference(book, chapter + 1, 1))) return '';
        chapter += 1;
        from = 1;
        to = count;
      }
      var reference = verseReference(book, chapter, from);
      return to > from ? reference + '-' + to : reference;
    }

    // --- The passage ---

    function history() { return splitIds(stored(HISTORY, '')); }

    function remember(passage) {
      var list = history().filter(function (entry) { return entry !== passage; });
      list.unshift(passage);
      store(HISTORY, list.slice(0, HISTORY_LENGTH).join(';'));
      store(PASSAGE, passage);
    }

    // The front Bible window's reference (the windows the user used last come
    // first), or ''.
    function frontBibleReference() {
      try {
        var windows = application().RecentWindows;
        var count = windows ? Number(windows.Count) : 0;
        for (var i = 0; i < count; ++i) {
          var window = windows.Item(i);
          if (!window || String(window.Type) !== 'resource') continue;
          var reference = String(window.QueryActionText('ActiveReference') || '');
          if (parsePassage(reference)) return reference;
        }
      } catch (e) {
        return '';
      }
      return '';
    }

    function firstPassage() {
      var given = Kit.parameter('passage');
      if (parsePassage(given)) return given;
      var front = frontBibleReference();
      if (front) return front;
      var last = stored(PASSAGE, '');
      return parsePassage(last) ? last : DEFAULT_PASSAGE;
    }

    function linkCommand() {
      var app = application();
      if (!app || !state.passage) return '';
      var command = app.CreateParameters();
      command.SetValue('report', '');
      command.SetValue(config.report, 'name');
      command.SetValue(state.passage, 'passage');
      return String(command.Render());
    }

    // --- Generating ---

    function generate(passage) {
      var window = external();
      try {
        if (window) window.SetProgress(0);
      } catch (e) {
        window = null;
      }
      try {
        if (parsePassage(passage)) {
          state.passage = String(passage);
          remember(state.passage);
        }
        state.rows = buildRows(state.passage, activeVersions());
        if (global.document && config.draw) config.draw(model);
        try {
          if (window) window.LinkCommandChanged(0);
        } catch (e) {
          // The window only redraws later.
        }
        try {
          // Steps and the go menu move the passage without the field.
          if (window) window.UpdateCommandBars();
        } catch (e) {
          // A window without a command bar.
        }
      } finally {
        if (window) window.HideProgress();
      }
      state.drawn += 1;
    }

    if (config.versions === 'kept') {
      UI.onText(VERSIONS, function () { return activeVersions().join(';'); });
      UI.onAction(VERSIONS, function (argument) {
        setActiveVersions(argument);
        generate(state.passage);
      });
    }
    UI.onAction('ActiveReference', function (argument) { generate(argument); });
    UI.onText('ActiveReference:', function () { return state.passage || undefined; });
    UI.onList('Commands.GoButtonMenuList', function () {
      var list = history();
      if (list.length === 0) return [{ Caption: 'No recent passages', Disabled: true }];
      return list.map(function (reference) { return { Caption: Kit.renderReference(reference), Disabled: false }; });
    });
    UI.onAction('Commands.GoToPrevious', function () {
      var before = stepped(state.passage, -1);
      if (before) generate(before);
    });
    UI.onAction('Commands.GoToNext', function () {
      var after = stepped(state.passage, 1);
      if (after) generate(after);
    });
    ReportUI.onLinkCommand(linkCommand);

    var model = {
      start: function () { generate(firstPassage()); },
      // Draws the passage again (the versions or the options changed).
      redraw: function () { generate(state.passage); },
      stored: stored,
      store: store,
      version: version,
      passageMarkup: passageMarkup,
      // For tests and the window: the model as it stands.
      passage: function () { return state.passage; },
      versions: function () { return activeVersions().slice(); },
      rows: function () { return state.rows; },
      rowsText: function () {
        return state.rows.map(function (row) { return [row.verse].concat(row.texts).join('|'); }).join('\n');
      },
      parsePassage: parsePassage,
      stepped: stepped,
      history: history,
      generations: function () { return state.drawn; }
    };
    return model;
  }

  // --- Drawing helpers ---

  function cell(tag, text, className) {
    var element = global.document.createElement(tag);
    if (className) element.className = className;
    Kit.setText(element, text);
    return element;
  }

  // The verse numbers as the rows show them: "16", or "3:16" when the rows
  // span chapters.
  function verseLabels(rows) {
    var chapters = {};
    rows.forEach(function (row) { chapters[row.chapter] = true; });
    var many = Object.keys(chapters).length > 1;
    return rows.map(function (row) { return many ? row.chapter + ':' + row.verse : String(row.verse); });
  }

  global.Versions = {
    report: report,
    parsePassage: parsePassage,
    splitIds: splitIds,
    compareWords: compareWords,
    comparisonText: comparisonText,
    cell: cell,
    verseLabels: verseLabels
  };
})(this);
