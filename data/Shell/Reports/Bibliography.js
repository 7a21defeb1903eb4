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
// skipped where there is none. Titles, authors and paths go in as text
// nodes; a rendered citation through the kit's sanitising conversion.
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
    // {id, title, titleSort, authors, authorSort, path, resource, document, cover}
    entries: [],
    // The collection changed since it was read.
    stale: false,
    // The reading under way: {list, count, at, entries}, or null.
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

  // The resource's metadata, parsed; null without any. The librarian
  // answers its "metadata" element (whose "xml" is its text), so the paths
  // below start anywhere.
  function metadataDocument(id) {
    try {
      var app = global.Application;
      var metadata = app.Librarian.OpenResourceMetadata(id);
      var root = metadata ? metadata.XML : null;
      var xml = !root ? '' : typeof root === 'string' ? root : String(root.xml || '');
      if (!xml) return null;
      var document = app.MSXML.CreateDocument();
      return document.loadXML(xml) ? document : null;
    } catch (e) {
      return null;
    }
  }

  // What the metadata document says of the authors and the cover.
  function readMetadata(document) {
    var found = {authors: [], cover: ''};
    if (!document) return found;
    try {
      var elements = document.selectNodes('//dc-metadata/dc-element');
      for (var i = 0; i < elements.length; ++i) {
        var element = elements.item(i);
        var name = String(element.getAttribute('name') || '');
        var text = String(element.text || '');
        if (name.indexOf('dc.creator') === 0 && text) found.authors.push(text);
      }
      var cover = document.selectSingleNode("//image[@type='front-cover']");
      if (cover) found.cover = String(cover.getAttribute('path') || '');
    } catch (e) {
      // A resource without readable metadata lists by its title alone.
    }
    return found;
  }

  // A renderer of the citation format; null when there is none.
  function openRenderer(format) {
    try {
      var item = global.Application.CitationFormats.Item(format);
      return item ? item.OpenRenderer() : null;
    } catch (e) {
      return null;
    }
  }

  // The resource's citation through the renderer: from its MARC record,
  // else its Dublin Core metadata; '' when neither renders.
  function citation(renderer, document) {
    if (!renderer || !document) return '';
    try {
      var app = global.Application;
      var data = null;
      var marc = document.selectSingleNode('//marc-record');
      if (marc) data = app.MetadataConverter.Convert('usmarc-base64', String(marc.text), 'citation-qel', 'basic');
      if (!data) {
        var dublinCore = document.selectSingleNode('//dc-metadata');
        if (dublinCore) data = app.MetadataConverter.Convert('dc-qel', dublinCore, 'citation-qel', 'basic');
      }
      if (!data) return '';
      renderer.Load(data);
      var rendered = renderer.Render('bibliographic');
      return rendered ? String(rendered) : '';
    } catch (e) {
      return '';
    }
  }

  function locationsOf(resource) {
    var paths = [];
    try {
      paths = Kit.strings(resource.Locations);
    } catch (e) {
      // None known.
    }
    return paths;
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

  // The entry of the list's resource at the index; null for none.
  function readEntry(list, i) {
    var resource = list.GetItem(i);
    if (!resource) return null;
    var id = String(resource.ResourceID);
    var title = String(resource.PreferredTitle || id);
    var sortable = list.GetSortableResourceTitle(i);
    var titleSort = sortable && sortable.SortTitle ? String(sortable.SortTitle) : sortForm(title);
    var document = metadataDocument(id);
    var metadata = readMetadata(document);
    var path = String(resource.PathToFile || '');
    return {
      id: id,
      title: title,
      titleSort: sortForm(titleSort),
      authors: metadata.authors,
      // Without authors a resource sorts before every author.
      authorSort: metadata.authors.length ? sortForm(metadata.authors.join('; ')) : ' ',
      path: path,
      resource: resource,
      document: document,
      cover: coverUrl(path, metadata.cover)
    };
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

  function drawEntry(entry, style, renderer) {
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
      var paths = locationsOf(entry.resource);
      for (var i = 0; i < paths.length; ++i) item.appendChild(element('div', 'bibliography-location', paths[i]));
    } else {
      var rendered = citation(renderer, entry.document);
      if (rendered) {
        var cited = element('div', 'bibliography-citation');
        Kit.setRichText(cited, rendered);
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
    // One renderer for the whole list: each entry loads its data into it.
    var fixed = state.style === 'styleCoverCatalog' || state.style === 'styleTitlesOnly' ||
        state.style === 'styleLocations';
    var renderer = fixed || !state.entries.length ? null : openRenderer(state.style);
    for (var i = 0; i < state.entries.length; ++i) {
      list.appendChild(drawEntry(state.entries[i], state.style, renderer));
    }
  }

  function tellWindow() {
    try {
      external().UpdateCommandBars();
    } catch (e) {
      // A window without command bars.
    }
  }

  // The list brought in line with the choices: the collection read again
  // when it changed, then sorted and drawn, and the window told. In a real
  // page this runs after the window's call has returned, and a collection
  // is read SLICE resources a turn, so the page keeps answering the window
  // however large the collection.
  var SLICE = 100;
  var pending = null;
  function deferred() { return !!global.document && typeof global.setTimeout === 'function'; }
  function refresh() {
    pending = null;
    if (!state.stale) {
      finish();
      return;
    }
    state.stale = false;
    var list = openList(state.collection);
    var reading = {list: list, count: list ? Number(list.Count) || 0 : 0, at: 0, entries: []};
    state.reading = reading;
    readSlice(reading);
  }
  function readSlice(reading) {
    // A later choice has replaced this reading.
    if (state.reading !== reading) return;
    var end = deferred() ? Math.min(reading.count, reading.at + SLICE) : reading.count;
    for (; reading.at < end; ++reading.at) {
      var entry = readEntry(reading.list, reading.at);
      if (entry) reading.entries.push(entry);
    }
    if (reading.at < reading.count) {
      global.setTimeout(function () { readSlice(reading); }, 0);
      return;
    }
    state.reading = null;
    state.entries = reading.entries;
    finish();
  }
  function finish() {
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
