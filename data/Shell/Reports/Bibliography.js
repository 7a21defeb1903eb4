// The bibliography page (Bibliography.html) over the page kit: one entry per
// resource of the chosen collection, in the chosen style and order. The
// window tells the page each choice the user makes:
//   ActiveCollection:<ALL:all | ALL:open | a collection's title>
//   ActiveStyle:<styleCoverCatalog | styleTitlesOnly | styleLocations |
//                a citation format's name>
//   Bibliography.SortBy:<author | title>
// and asks "BibliographyHitCount", the number of resources listed. The page
// keeps its three choices in the page preferences
// "VZKT/UserInterface/Reports" under "Bibliography" and, when it starts,
// sets the window's pop-ups back with SetCollection, SetStyle and SetSortBy;
// a stored choice the window no longer offers falls back to no collection,
// the first style and author order.
//
// The model (Bibliography.*) needs no document; the drawing does, and is
// skipped where there is none, and so are the citations. Titles, authors
// and paths go in as text nodes; a rendered citation as the HTML the
// program made of it through the script utilities' sanitising conversion.
(function (global) {
  'use strict';

  var PREFERENCES = 'VZKT/UserInterface/Reports';
  var KEY = 'Bibliography';
  var NOT_CHOSEN = '*NotChosenYet*';
  var FIRST_STYLE = 'styleCoverCatalog';

  var state = {
    collection: NOT_CHOSEN,
    style: FIRST_STYLE,
    sort: 'author',
    // {index, id, title, titleSort, authors, authorSort, path, locations,
    //  cover, citations}
    entries: [],
    // The list object the entries were read from.
    list: null,
    // The collection changed since it was read.
    stale: false,
    // The reading under way: {list, count, at, entries, byIndex, fresh}, or
    // null. A fresh one reads the entries; the others only citations.
    reading: null
  };

  function external() { return global.external; }

  function stored(name, fallback) { return Kit.storedValue(PREFERENCES, KEY, name, fallback); }
  function store(name, value) { Kit.storeValue(PREFERENCES, KEY, name, value); }

  // The window's answer to a setter; false when it refuses or fails.
  function accepted(setter, value) {
    try {
      return !!external()[setter](value);
    } catch (e) {
      return false;
    }
  }

  // A text as it sorts: lower case, leading punctuation and surplus blanks
  // gone.
  function sortForm(text) {
    return String(text).toLowerCase().replace(/^[\s!-\/:-@\[-`{-~\u2018-\u201f]+/, '').replace(/\s+/g, ' ');
  }

  // The citations in the format of the list's resources from `start`, one
  // question for them all: each as HTML, or null where none renders; null
  // when the format renders nothing.
  function citations(format, list, start, count) {
    try {
      var formats = global.Application.CitationFormats;
      var rendered = formats ? formats.RenderCitationsAsHTML(format, list, start, count) : null;
      return rendered && typeof rendered.length === 'number' ? rendered : null;
    } catch (e) {
      return null;
    }
  }

  // "qelres://" + the file's path + "?" + the entry, as the program serves
  // a resource's pictures.
  function coverUrl(path, entry) {
    if (!path || !entry) return '';
    return 'qelres://' + encodeURI(path).replace(/[?#]/g, encodeURIComponent) + '?' + encodeURIComponent(entry);
  }

  // The collection's list object; null for none.
  function openList(collection) {
    if (collection === NOT_CHOSEN) return null;
    try {
      return external().GetResourceCollection(collection) || null;
    } catch (e) {
      return null;
    }
  }

  function texts(list) {
    var all = [];
    if (list && typeof list.length === 'number') {
      for (var i = 0; i < list.length; ++i) all.push(String(list[i]));
    }
    return all;
  }

  // The entries of the list's resources from `start`, read in one question:
  // each record is [ID, title, sort title, file, authors, cover, files].
  function readEntries(list, start, count) {
    var records = null;
    try {
      records = list.GetRecords(start, count);
    } catch (e) {
      // A list that cannot be read lists nothing.
    }
    var entries = [];
    for (var i = 0; records && i < records.length; ++i) {
      var record = records[i];
      if (!record) continue;
      var id = String(record[0]);
      var title = String(record[1] || id);
      var authors = texts(record[4]);
      var path = String(record[3] || '');
      entries.push({
        index: start + i,
        id: id,
        title: title,
        titleSort: sortForm(record[2] ? String(record[2]) : sortForm(title)),
        authors: authors,
        // Without authors a resource sorts before every author.
        authorSort: authors.length ? sortForm(authors.join('; ')) : ' ',
        path: path,
        locations: texts(record[6]),
        cover: coverUrl(path, String(record[5] || '')),
        // By citation format: the rendered citation's HTML, or null.
        citations: {}
      });
    }
    return entries;
  }

  function compareText(a, b) { return a < b ? -1 : a > b ? 1 : 0; }

  function sortEntries(entries, sort) {
    entries.sort(function (a, b) {
      var order = sort === 'title'
          ? compareText(a.titleSort, b.titleSort) || compareText(a.authorSort, b.authorSort)
          : compareText(a.authorSort, b.authorSort) || compareText(a.titleSort, b.titleSort);
      return order || compareText(a.id, b.id);
    });
    return entries;
  }

  // --- Drawing

  function element(tag, className, text) {
    var made = global.document.createElement(tag);
    if (className) made.className = className;
    if (text !== undefined) Kit.setText(made, text);
    return made;
  }

  function isCitationFormat(style) {
    return style !== 'styleCoverCatalog' && style !== 'styleTitlesOnly' && style !== 'styleLocations';
  }

  function drawEntry(entry, style) {
    var item = element('div', 'bibliography-entry');
    if (style === 'styleCoverCatalog') {
      if (entry.cover) {
        var picture = element('img', 'bibliography-cover');
        picture.alt = '';
        picture.src = entry.cover;
        item.appendChild(picture);
      }
      item.appendChild(element('div', 'bibliography-title', entry.title));
      if (entry.authors.length) item.appendChild(element('div', 'bibliography-authors', entry.authors.join('; ')));
    } else if (style === 'styleTitlesOnly') {
      item.appendChild(element('div', 'bibliography-title', entry.title));
    } else if (style === 'styleLocations') {
      item.appendChild(element('div', 'bibliography-title', entry.title));
      for (var i = 0; i < entry.locations.length; ++i) {
        item.appendChild(element('div', 'bibliography-location', entry.locations[i]));
      }
    } else {
      var rendered = entry.citations[style];
      if (typeof rendered === 'string') {
        var cited = element('div', 'bibliography-citation');
        // Already through the script utilities' sanitising conversion.
        cited.innerHTML = rendered;
        item.appendChild(cited);
      } else {
        item.appendChild(element('div', 'bibliography-citation kit-note', entry.title));
      }
    }
    return item;
  }

  function draw() {
    var document = global.document;
    var list = document ? Kit.byId('bibliography') : null;
    if (!list) return;
    while (list.firstChild) list.removeChild(list.firstChild);
    var empty = Kit.byId('empty');
    if (empty) empty.className = state.collection === NOT_CHOSEN ? 'kit-note' : 'kit-note kit-hidden';
    var fragment = document.createDocumentFragment();
    for (var i = 0; i < state.entries.length; ++i) fragment.appendChild(drawEntry(state.entries[i], state.style));
    list.appendChild(fragment);
  }

  function tellWindow() {
    try {
      external().UpdateCommandBars();
    } catch (e) {
      // A window without command bars.
    }
  }

  // The list brought in line with the choices: the collection read again
  // when it changed, the citations of a format rendered when the style
  // asks for them, then sorted and drawn, and the window told. In a real
  // page this runs after the window's call has returned, and a collection
  // is read SLICE resources a turn (one question for their records, one for
  // their citations), so the page keeps answering the window however large
  // the collection.
  var SLICE = 200;
  var pending = null;
  function deferred() { return !!global.document && typeof global.setTimeout === 'function'; }
  // The format of the style, when it is one and there is a document to draw
  // its citations in.
  function drawnFormat() {
    return global.document && isCitationFormat(state.style) ? state.style : null;
  }
  // The style's format, when the listed entries lack its citations.
  function missingCitations(entries) {
    if (!drawnFormat()) return null;
    for (var i = 0; i < entries.length; ++i) {
      if (!Object.prototype.hasOwnProperty.call(entries[i].citations, state.style)) return state.style;
    }
    return null;
  }
  function refresh() {
    pending = null;
    if (state.stale) {
      state.stale = false;
      var list = openList(state.collection);
      begin({list: list, count: list ? Number(list.Count) || 0 : 0, at: 0, entries: [], byIndex: {}, fresh: true});
    } else if (!state.reading) {
      finish();
    }
    // Else the reading under way finishes with the choices then in force.
  }
  function begin(reading) {
    state.reading = reading;
    if (!reading.fresh) {
      for (var i = 0; i < reading.entries.length; ++i) reading.byIndex[reading.entries[i].index] = reading.entries[i];
    }
    readSlice(reading);
  }
  function readSlice(reading) {
    // A later choice has replaced this reading.
    if (state.reading !== reading) return;
    var end = deferred() ? Math.min(reading.count, reading.at + SLICE) : reading.count;
    if (end > reading.at) {
      var count = end - reading.at;
      if (reading.fresh) {
        var read = readEntries(reading.list, reading.at, count);
        for (var i = 0; i < read.length; ++i) {
          reading.entries.push(read[i]);
          reading.byIndex[read[i].index] = read[i];
        }
      }
      // The format of the style in force now; a change of style later is
      // made good when the reading ends.
      var format = drawnFormat();
      if (format) {
        var cited = citations(format, reading.list, reading.at, count) || [];
        for (var at = reading.at; at < end; ++at) {
          var entry = reading.byIndex[at];
          if (!entry) continue;
          var rendered = cited[at - reading.at];
          entry.citations[format] = typeof rendered === 'string' ? rendered : null;
        }
      }
      reading.at = end;
    }
    if (reading.at < reading.count) {
      global.setTimeout(function () { readSlice(reading); }, 0);
      return;
    }
    state.reading = null;
    state.list = reading.list;
    state.entries = reading.entries;
    finish();
  }
  function finish() {
    if (state.list && missingCitations(state.entries)) {
      var list = state.list;
      begin({list: list, count: Number(list.Count) || 0, at: 0, entries: state.entries, byIndex: {}, fresh: false});
      return;
    }
    sortEntries(state.entries, state.sort);
    draw();
    tellWindow();
  }
  function schedule() {
    if (!deferred()) {
      refresh();
    } else if (pending === null) {
      pending = global.setTimeout(refresh, 0);
    }
  }

  var Bibliography = {
    // Reads the stored choices, sets the pop-ups back and lists.
    start: function () {
      var collection = stored('Collection', NOT_CHOSEN);
      if (!accepted('SetCollection', collection)) {
        collection = NOT_CHOSEN;
        accepted('SetCollection', collection);
      }
      var style = stored('Style', FIRST_STYLE);
      if (!accepted('SetStyle', style)) {
        style = FIRST_STYLE;
        accepted('SetStyle', style);
      }
      var sort = stored('SortBy', 'author');
      if (!accepted('SetSortBy', sort)) {
        sort = 'author';
        accepted('SetSortBy', sort);
      }
      state.collection = collection;
      state.style = style;
      state.sort = sort;
      state.stale = true;
      schedule();
    },
    setCollection: function (collection) {
      state.collection = String(collection);
      store('Collection', state.collection);
      state.stale = true;
      schedule();
    },
    setStyle: function (style) {
      state.style = String(style);
      store('Style', state.style);
      schedule();
    },
    setSortBy: function (sort) {
      state.sort = sort === 'title' ? 'title' : 'author';
      store('SortBy', state.sort);
      schedule();
    },
    hitCount: function () { return state.entries.length; },
    // The listed resources' IDs in order, and the choices in force.
    shownIDs: function () {
      var ids = [];
      for (var i = 0; i < state.entries.length; ++i) ids.push(state.entries[i].id);
      return ids;
    },
    choices: function () { return {collection: state.collection, style: state.style, sort: state.sort}; }
  };

  UI.onAction('ActiveCollection', function (argument) { Bibliography.setCollection(argument); });
  UI.onAction('ActiveStyle', function (argument) { Bibliography.setStyle(argument); });
  UI.onAction('Bibliography.SortBy', function (argument) { Bibliography.setSortBy(argument); });
  UI.onText('BibliographyHitCount', function () { return String(Bibliography.hitCount()); });
  ReportUI.onLinkCommand(function () { return 'report|name=Bibliography'; });

  global.Bibliography = Bibliography;
})(this);
