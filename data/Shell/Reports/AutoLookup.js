// The auto-lookup page (AutoLookup.html) over the page kit: it reads what
// the chosen resource window shows and looks it up. For a Bible verse it
// shows the verse and, for each Strong's number in it, the word, the number
// and the opening of the dictionary entry WordLink opens for it; for a
// selection, the entries of the Strong's numbers in it and the dictionary
// articles whose headword is the selected text. Show Context adds
// two verses on each side. Once Go was pressed the page follows the window:
// when the window moves on, the page looks up the new place.
//
// What the window tells and asks:
//   SetToResource:<key>, SelectedWindow:<key>   the window to read
//   SetToResource:*NoSelection*                 no window to read
//   ReadFromResource                            look up what it shows now
//   ShowContext                                 the verses around, on or off
//   Commands.GoToPrevious / GoToNext            the page's earlier look-ups
//   Commands.CanGoToPrevious / CanGoToNext      whether there are any
// and ReportUI.OnGetLinkCommand() gives "report|name=ReportAutoLookup".
//
// Every text from a resource goes in as a text node.
(function (global) {
  'use strict';

  var PREFERENCES = 'VZKT/UserInterface/Reports';
  var KEY = 'AutoLookup';
  var NO_SELECTION = '*NoSelection*';
  var CONTEXT_VERSES = 2;
  var FOLLOW_MS = 700;
  var MAX_LOOKUPS = 50;
  var STRONGS = /^strongs\+[gh]\.\d+$/i;
  // A headword search walks each dictionary's contents once per page; the
  // caps keep a huge or looping outline from holding the page.
  var MAX_HEADWORDS = 20000;
  var MAX_MATCHES = 20;
  var WALK_STEP = 250;
  // Longer selections are passages, not words to look up.
  var MAX_HEADWORD_LENGTH = 80;

  var state = {
    window: '',
    showContext: Kit.storedValue(PREFERENCES, KEY, 'ShowContext', 'false') === 'true',
    lookups: [],
    index: -1,
    following: false,
    followed: '',
    timer: null,
    drawn: 0,
    generation: 0
  };

  function application() { return global.Application || null; }

  function parseVerse(reference) {
    var match = /^bible\.(\d+)\.(\d+)\.(\d+)$/.exec(String(reference || ''));
    if (!match) return null;
    return { book: Number(match[1]), chapter: Number(match[2]), verse: Number(match[3]) };
  }

  // --- Reading the window ---

  function chosenWindow() {
    if (!state.window) return null;
    try {
      return application().GetWindow(state.window) || null;
    } catch (e) {
      return null;
    }
  }

  function windowReference(window) {
    try {
      return String(window.QueryActionText('ActiveReference') || '');
    } catch (e) {
      return '';
    }
  }

  // The window's selection as a range, or null when nothing is selected.
  function selectionRange(window) {
    try {
      if (!window.HasSelection()) return null;
      var selected = window.View.TextRanges.CreateRangeFromSelection();
      return selected && !selected.IsEmpty() ? selected : null;
    } catch (e) {
      return null;
    }
  }

  function plainText(range) {
    try {
      return String(range.Text('plain') || '').replace(/\s+/g, ' ').trim();
    } catch (e) {
      return '';
    }
  }

  var opened = {};
  function resourceRanges(id) {
    if (Object.prototype.hasOwnProperty.call(opened, id)) return opened[id];
    var ranges = null;
    try {
      var resource = application().Librarian.OpenResource(id);
      ranges = resource ? resource.TextRanges || null : null;
    } catch (e) {
      ranges = null;
    }
    opened[id] = ranges;
    return ranges;
  }

  function rangeOf(id, reference) {
    var ranges = resourceRanges(id);
    if (!ranges) return null;
    try {
      return ranges.CreateRangeFromReference(reference) || null;
    } catch (e) {
      return null;
    }
  }

  // The verse's text without its own number in front.
  function verseText(id, reference) {
    var range = rangeOf(id, reference);
    if (!range) return null;
    var text = plainText(range);
    var verse = reference.substring(reference.lastIndexOf('.') + 1);
    if (text.substring(0, verse.length + 1) === verse + ' ') text = text.substring(verse.length + 1);
    return text || null;
  }

  // Whether a selection holds the whole verse at the reference, as the
  // window selects a verse it jumped to: that is the verse, not a choice.
  function coversVerse(selected, id, reference) {
    if (!parseVerse(reference)) return false;
    var verse = rangeOf(id, reference);
    var wanted = verse ? bare(plainText(verse)) : '';
    return wanted.length > 0 && bare(plainText(selected)).indexOf(wanted) >= 0;
  }

  // Text without its verse number, marks and spacing.
  function bare(text) { return String(text).replace(/^[\s\d\u00b6]+/, '').replace(/\s+/g, ' ').trim(); }

  // Each Strong's number in the range once, with the words that carry it.
  function strongsIn(range) {
    var found = [];
    var byNumber = {};
    try {
      // Each element's reference, with its data type's tag after "@".
      var elements = range.GetElements(null);
      var count = Number(elements.Count) || 0;
      for (var i = 0; i < count; ++i) {
        var element = elements.Item(i);
        var reference = String(element.Reference || '').split('@')[0];
        if (!STRONGS.test(reference)) continue;
        var word = element.Range ? plainText(element.Range) : '';
        if (!Object.prototype.hasOwnProperty.call(byNumber, reference)) {
          byNumber[reference] = { reference: reference, words: [] };
          found.push(byNumber[reference]);
        }
        if (word && byNumber[reference].words.indexOf(word) < 0) byNumber[reference].words.push(word);
      }
    } catch (e) {
      return found;
    }
    return found;
  }

  // The dictionary WordLink opens for the number, and its entry's opening:
  // the headword line and the line after it.
  // The installed Bibles by ID, asked once: WordLink names Bibles that hold
  // a number too, and only dictionaries explain it.
  var bibleList = null;
  function bibleIds() {
    if (bibleList) return bibleList;
    bibleList = {};
    try {
      var list = application().Librarian.GetBibleResources();
      var count = list ? Number(list.GetCount()) : 0;
      for (var i = 0; i < count; ++i) bibleList[String(list.GetResourceID(i))] = true;
    } catch (e) {
      return bibleList;
    }
    return bibleList;
  }

  // The first resource of WordLink's answer that is neither the text looked
  // up nor a Bible; '' when none of `count` is.
  function dictionaryNamed(reference, lookedUp, count) {
    var commands = application().WordLinkHandler.WordLink(reference, '', count, null);
    var bibles = bibleIds();
    for (var i = 0; commands && i < commands.length; ++i) {
      var named = commands[i].HasValue('res') ? String(commands[i].Value('res')) : '';
      if (named && named !== lookedUp && !bibles[named]) return named;
    }
    return '';
  }

  // The text looked up is left out: WordLink may name it too.
  function dictionaryEntry(reference, lookedUp) {
    var entry = { number: Kit.renderReference(reference), title: '', headword: '', line: '' };
    try {
      // WordLink stops at the count asked, and scoring opens resources: one
      // answer first, and a longer run (with the same first answers) only
      // when that one names no dictionary.
      var id = dictionaryNamed(reference, lookedUp, 1) || dictionaryNamed(reference, lookedUp, 8);
      if (!id) return entry;
      var record = application().Librarian.Information.Resource(id);
      entry.title = record ? String(record.PreferredTitle || '') : '';
      var range = rangeOf(id, reference);
      var lines = range ? String(range.Text('plain') || '').split(/\r?\n/) : [];
      lines = lines.map(function (line) { return line.replace(/\s+/g, ' ').trim(); })
                   .filter(function (line) { return line.length > 0; });
      entry.headword = lines.length > 0 ? lines[0] : '';
      entry.line = lines.length > 1 ? lines[1] : '';
      // A dictionary without the entry names nothing.
      if (!entry.headword) entry.title = '';
    } catch (e) {
      return entry;
    }
    return entry;
  }

  // --- Headwords ---

  // Text as headwords compare: without accents, case, final-sigma form,
  // surrounding punctuation and extra spacing.
  function foldHeadword(text) {
    var folded = String(text || '');
    if (typeof folded.normalize === 'function') folded = folded.normalize('NFD');
    return folded.replace(/[\u0300-\u036f]/g, '')
        .toLowerCase()
        .replace(/\u03c2/g, '\u03c3')
        .replace(/\s+/g, ' ')
        .replace(/^[\s.,;:!?'"\u2018\u2019\u201c\u201d()\[\]\u00b6-]+|[\s.,;:!?'"\u2018\u2019\u201c\u201d()\[\]\u00b6-]+$/g, '');
  }

  // The keys a contents label answers to: the whole label and, for
  // numbered dictionaries ("G0025 ἀγαπάω"), the label after its number.
  function labelKeys(label) {
    var whole = foldHeadword(label);
    var keys = whole ? [whole] : [];
    var numbered = /^[a-z]?\d+ (.+)$/.exec(whole);
    if (numbered) keys.push(numbered[1]);
    return keys;
  }

  // The libraries' resources that are not Bibles, in the librarian's order.
  function dictionaryIds() {
    var ids = [];
    try {
      var found = application().Librarian.GetResourceIDsWithTypePrefix('') || [];
      var bibles = bibleIds();
      for (var i = 0; i < found.length; ++i) {
        var id = String(found[i]);
        if (id && !bibles[id] && ids.indexOf(id) < 0) ids.push(id);
      }
    } catch (e) {
      return ids;
    }
    return ids;
  }

  // Per dictionary, its contents labels walked so far: {entries: [{keys,
  // entry}], pending: [{list, next, count}], done}.
  var headwordIndexes = {};
  function headwordIndex(id) {
    if (Object.prototype.hasOwnProperty.call(headwordIndexes, id)) return headwordIndexes[id];
    var index = { entries: [], pending: [], done: false, walked: 0 };
    try {
      var resource = application().Librarian.OpenResource(id);
      var root = resource ? resource.Contents.RootEntry : null;
      var children = root ? root.Children : null;
      var count = children ? Number(children.Count) || 0 : 0;
      if (count > 0) index.pending.push({ list: children, next: 0, count: count });
    } catch (e) {
      index.pending = [];
    }
    index.done = index.pending.length === 0;
    headwordIndexes[id] = index;
    return index;
  }

  // Walks up to `budget` more entries, depth first; returns those walked.
  function walkHeadwords(index, budget) {
    var walked = 0;
    while (!index.done && walked < budget) {
      var level = index.pending[index.pending.length - 1];
      if (!level || index.walked >= MAX_HEADWORDS) {
        index.done = true;
        break;
      }
      if (level.next >= level.count) {
        index.pending.pop();
        index.done = index.pending.length === 0;
        continue;
      }
      walked += 1;
      index.walked += 1;
      try {
        var entry = level.list.Item(level.next++);
        var keys = labelKeys(entry.Label);
        if (keys.length > 0) index.entries.push({ keys: keys, entry: entry });
        var children = entry.Children;
        var count = children ? Number(children.Count) || 0 : 0;
        if (count > 0) index.pending.push({ list: children, next: 0, count: count });
      } catch (e) {
        // An entry the outline cannot give is left out.
      }
    }
    return walked;
  }

  // The opening of the article at a contents entry: its first line and the
  // next one.
  function articleOpening(id, entry) {
    var ranges = resourceRanges(id);
    if (!ranges) return null;
    try {
      var range = ranges.CreateRangeFromPosition(String(entry.Position || ''));
      if (!range) return null;
      range.Expand('article');
      var lines = String(range.Text('plain') || '').split(/\r?\n/)
                      .map(function (line) { return line.replace(/\s+/g, ' ').trim(); })
                      .filter(function (line) { return line.length > 0; });
      if (lines.length === 0) return null;
      return { headword: lines[0], line: lines.length > 1 ? lines[1] : '' };
    } catch (e) {
      return null;
    }
  }

  function resourceTitle(id) {
    try {
      var record = application().Librarian.Information.Resource(id);
      return record ? String(record.PreferredTitle || '') : '';
    } catch (e) {
      return '';
    }
  }

  // Calls `done` with the articles whose headword is the text: [{headword,
  // line, title, resource}], at most MAX_MATCHES. The walk goes on over
  // later turns, so the page keeps drawing while a large dictionary is read.
  function findHeadwords(text, done) {
    var wanted = foldHeadword(text);
    var matches = [];
    if (!wanted || String(text).length > MAX_HEADWORD_LENGTH) {
      done(matches);
      return;
    }
    var ids = dictionaryIds();
    var at = 0;
    var scanned = 0;
    function collect(id, index) {
      for (; scanned < index.entries.length && matches.length < MAX_MATCHES; ++scanned) {
        var found = index.entries[scanned];
        if (found.keys.indexOf(wanted) < 0) continue;
        var opening = articleOpening(id, found.entry);
        if (!opening) continue;
        matches.push({ headword: opening.headword, line: opening.line, title: resourceTitle(id), resource: id });
      }
    }
    function step() {
      while (at < ids.length && matches.length < MAX_MATCHES) {
        var index = headwordIndex(ids[at]);
        var walked = walkHeadwords(index, WALK_STEP);
        collect(ids[at], index);
        if (index.done) {
          at += 1;
          scanned = 0;
        }
        if (walked > 0 && typeof global.setTimeout === 'function') {
          global.setTimeout(function () { guarded(step); }, 0);
          return;
        }
      }
      done(matches);
    }
    step();
  }

  // What the window shows now, as a look-up; null when it shows nothing to
  // look up.
  function readWindow() {
    var window = chosenWindow();
    if (!window) return null;
    var id = '';
    var title = '';
    try {
      id = String(window.GetResourceID() || '');
      title = String(window.Caption || '');
    } catch (e) {
      return null;
    }
    var reference = windowReference(window);
    var selected = selectionRange(window);
    if (selected && !coversVerse(selected, id, reference))
      return { kind: 'selection', resource: id, title: title, text: plainText(selected), range: selected };
    if (parseVerse(reference)) return { kind: 'verse', resource: id, title: title, reference: reference };
    return { kind: 'other', resource: id, title: title, reference: reference };
  }

  function sameLookup(a, b) {
    return !!a && !!b && a.kind === b.kind && a.resource === b.resource &&
           (a.kind === 'selection' ? a.text === b.text : a.reference === b.reference);
  }

  function remember(lookup) {
    if (sameLookup(lookup, state.lookups[state.index])) return;
    state.lookups = state.lookups.slice(0, state.index + 1);
    state.lookups.push(lookup);
    if (state.lookups.length > MAX_LOOKUPS) state.lookups.shift();
    state.index = state.lookups.length - 1;
  }

  // --- Drawing ---

  function document() { return global.document || null; }

  function element(tag, text, className) {
    var made = document().createElement(tag);
    if (className) made.className = className;
    if (text !== undefined) Kit.setText(made, text);
    return made;
  }

  function clear(node) { while (node.firstChild) node.removeChild(node.firstChild); }

  function note(text) {
    var shown = Kit.byId('note');
    if (!shown) return;
    Kit.setText(shown, text);
    shown.className = text ? 'kit-note' : 'kit-hidden';
  }

  function drawVerses(lookup, verses) {
    var parsed = parseVerse(lookup.reference);
    var first = state.showContext ? Math.max(1, parsed.verse - CONTEXT_VERSES) : parsed.verse;
    var last = state.showContext ? parsed.verse + CONTEXT_VERSES : parsed.verse;
    for (var verse = first; verse <= last; ++verse) {
      var reference = 'bible.' + parsed.book + '.' + parsed.chapter + '.' + verse;
      var text = verseText(lookup.resource, reference);
      if (text === null) continue;
      var row = element('p', undefined, verse === parsed.verse ? 'lookup-verse lookup-focus' : 'lookup-verse');
      row.appendChild(element('span', Kit.renderReference(reference), 'lookup-reference'));
      row.appendChild(document().createTextNode(' '));
      row.appendChild(element('span', text, 'lookup-text'));
      verses.appendChild(row);
    }
  }

  // A selection's look-up as data: `strongs` gets [{words, entry}] at once,
  // `articles` the headword matches when the walk ends (maybe a turn later).
  function lookUpSelection(lookup, strongs, articles) {
    var numbers = lookup.range ? strongsIn(lookup.range) : [];
    strongs(numbers.map(function (number) {
      return { words: number.words, entry: dictionaryEntry(number.reference, lookup.resource) };
    }));
    findHeadwords(lookup.text, articles);
  }

  function drawArticles(matches, entries) {
    matches.forEach(function (match) {
      var row = element('div', undefined, 'lookup-entry');
      row.appendChild(element('p', match.headword, 'lookup-entry-head lookup-headword'));
      if (match.line) row.appendChild(element('p', match.line, 'lookup-line'));
      if (match.title) row.appendChild(element('p', match.title, 'lookup-source'));
      entries.appendChild(row);
    });
  }

  function drawEntries(numbers, entries, lookedUp) {
    drawLookedUp(numbers.map(function (number) {
      return { words: number.words, entry: dictionaryEntry(number.reference, lookedUp) };
    }), entries);
  }

  function drawLookedUp(found, entries) {
    found.forEach(function (item) {
      var entry = item.entry;
      var row = element('div', undefined, 'lookup-entry');
      var head = element('p', undefined, 'lookup-entry-head');
      head.appendChild(element('span', item.words.join(', '), 'lookup-word'));
      head.appendChild(document().createTextNode(' '));
      head.appendChild(element('span', entry.number, 'lookup-number'));
      if (entry.headword) {
        head.appendChild(document().createTextNode(' '));
        head.appendChild(element('span', entry.headword, 'lookup-headword'));
      }
      row.appendChild(head);
      if (entry.line) row.appendChild(element('p', entry.line, 'lookup-line'));
      if (entry.title) row.appendChild(element('p', entry.title, 'lookup-source'));
      entries.appendChild(row);
    });
  }

  function draw() {
    var doc = document();
    if (!doc) return;
    var heading = Kit.byId('heading');
    var verses = Kit.byId('verses');
    var entries = Kit.byId('entries');
    if (!heading || !verses || !entries) return;
    clear(verses);
    clear(entries);
    state.generation += 1;
    var lookup = state.lookups[state.index];
    if (!state.window) {
      Kit.setText(heading, '');
      note('Open a resource window to look up what it shows.');
      return;
    }
    if (!lookup) {
      Kit.setText(heading, '');
      note('Press Go to look up what the chosen window shows.');
      return;
    }
    note('');
    if (lookup.kind === 'verse') {
      Kit.setText(heading, Kit.renderReference(lookup.reference) + ' \u2014 ' + lookup.title);
      drawVerses(lookup, verses);
      var range = rangeOf(lookup.resource, lookup.reference);
      var numbers = range ? strongsIn(range) : [];
      drawEntries(numbers, entries, lookup.resource);
      if (numbers.length === 0) note('No Strong\u2019s numbers in this verse.');
    } else if (lookup.kind === 'selection') {
      Kit.setText(heading, '\u201c' + lookup.text + '\u201d \u2014 ' + lookup.title);
      var generation = state.generation;
      var numbered = 0;
      lookUpSelection(lookup, function (found) {
        numbered = found.length;
        drawLookedUp(found, entries);
        note('Looking for dictionary articles\u2026');
      }, function (matches) {
        // A later look-up has drawn over this one.
        if (generation !== state.generation) return;
        drawArticles(matches, entries);
        note(numbered === 0 && matches.length === 0 ? 'No dictionary entry was found for the selection.' : '');
      });
    } else {
      Kit.setText(heading, lookup.title);
      note(lookup.reference ? 'Only Bible verses and selections are looked up.' : 'The window shows nothing to look up.');
    }
  }

  function show() {
    draw();
    state.drawn += 1;
    try {
      var window = global.external;
      if (window) {
        window.LinkCommandChanged(0);
        window.UpdateCommandBars();
      }
    } catch (e) {
      // A window without a command bar.
    }
  }

  // --- Following the window ---

  // Cheap to ask every tick: the reference and whether text is selected
  // (reading the selection itself opens the resource).
  function placeOf(window) {
    var selected = false;
    try {
      selected = !!window.HasSelection();
    } catch (e) {
      selected = false;
    }
    return windowReference(window) + (selected ? '|selected' : '');
  }

  function follow() {
    if (!state.following) return;
    var window = chosenWindow();
    if (!window) return;
    var place = placeOf(window);
    if (place === state.followed) return;
    state.followed = place;
    guarded(function () {
      var lookup = readWindow();
      if (lookup) {
        remember(lookup);
        show();
      }
    });
  }

  function startFollowing() {
    state.following = true;
    var window = chosenWindow();
    state.followed = window ? placeOf(window) : '';
    if (state.timer === null && typeof global.setInterval === 'function')
      state.timer = global.setInterval(follow, FOLLOW_MS);
  }

  function stopFollowing() {
    state.following = false;
    if (state.timer !== null && typeof global.clearInterval === 'function') global.clearInterval(state.timer);
    state.timer = null;
  }

  function choose(key) {
    var next = key === NO_SELECTION ? '' : String(key || '');
    if (next === state.window) return;
    state.window = next;
    stopFollowing();
    show();
  }

  // Says what went wrong instead of failing silently.
  function guarded(work) {
    try {
      work();
    } catch (e) {
      note('The look-up failed: ' + String(e && e.message ? e.message : e));
      if (global.console) global.console.error('AutoLookup: ' + String(e && e.stack ? e.stack : e));
    }
  }

  // Out of the window's call: a look-up asks the library many questions.
  function later(work) {
    if (typeof global.setTimeout === 'function') {
      global.setTimeout(function () { guarded(work); }, 0);
    } else {
      guarded(work);
    }
  }

  function readFromResource() {
    var lookup = readWindow();
    if (!lookup) return;
    remember(lookup);
    startFollowing();
    show();
  }

  function linkCommand() {
    var app = application();
    if (!app) return '';
    var command = app.CreateParameters();
    command.SetValue('report', '');
    command.SetValue('ReportAutoLookup', 'name');
    return String(command.Render());
  }

  UI.onAction('SetToResource', function (argument) { choose(argument); });
  UI.onAction('SelectedWindow', function (argument) { choose(argument); });
  UI.onAction('ReadFromResource', function () { later(readFromResource); });
  UI.onAction('ShowContext', function () {
    state.showContext = !state.showContext;
    later(show);
  });
  UI.onAction('Commands.GoToPrevious', function () {
    if (state.index <= 0) return;
    state.index -= 1;
    stopFollowing();
    show();
  });
  UI.onAction('Commands.GoToNext', function () {
    if (state.index >= state.lookups.length - 1) return;
    state.index += 1;
    stopFollowing();
    show();
  });
  UI.onEnabled('Commands.CanGoToPrevious', function () { return state.index > 0; });
  UI.onEnabled('Commands.CanGoToNext', function () { return state.index < state.lookups.length - 1; });
  ReportUI.onLinkCommand(linkCommand);

  global.AutoLookup = {
    start: function () { show(); },
    // For tests: the model as it stands.
    window: function () { return state.window; },
    showContext: function () { return state.showContext; },
    lookups: function () { return state.lookups.length; },
    index: function () { return state.index; },
    following: function () { return state.following; },
    follow: follow,
    draws: function () { return state.drawn; },
    // A selection's look-up, one line per entry: "strongs|words|number|
    // headword|line|title" or "article|headword|line|title".
    lookUpSelection: function (text, range, resource) {
      var lines = [];
      lookUpSelection({ text: String(text), range: range || null, resource: String(resource || '') },
                      function (found) {
                        found.forEach(function (item) {
                          var e = item.entry;
                          lines.push(['strongs', item.words.join(', '), e.number, e.headword, e.line, e.title].join('|'));
                        });
                      },
                      function (matches) {
                        matches.forEach(function (m) { lines.push(['article', m.headword, m.line, m.title].join('|')); });
                      });
      return lines;
    }
  };
})(this);
