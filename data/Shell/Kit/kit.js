// The page kit: what every page of ours builds on. A page loads it first:
//   <link rel="stylesheet" href="vshell:///Kit/kit.css">
//   <script src="vshell:///Kit/kit.js"></script>
//
// What windows call in a page (each answers undefined for an action no
// handler takes):
//   UI.OnExecuteAction(action)        runs the action
//   UI.OnQueryActionText(action)      the action's text
//   UI.OnQueryActionObject(list)      the named list, an array
//   UI.OnIsActionEnabled(action)      whether the action may run now
//   ReportUI.OnGetLinkCommand()       the page's link command
//
// What a page registers. An action text is a name, or a name, a colon and an
// argument ("ActiveReference:bible.43.3.16"): a handler registered under the
// whole text wins, else the one under the name gets the argument.
//   UI.onAction(name, fn(argument, action))
//   UI.onText(name, fn(argument, action))      answers a string
//   UI.onList(name, fn(name))                  answers an array; a list
//                                              asked as "name:argument"
//                                              goes to the handler of the
//                                              name, given the whole text
//   UI.onEnabled(name, fn(argument, action))   answers a truth value
//   ReportUI.onLinkCommand(fn())               answers a command string
//
// Helpers (Kit.*):
//   parameters()                 external.Parameters, or null without one
//   parameter(key, params?)      one value of the set, "" when absent
//   references(params?)          its "ref", "ref2", "ref3" ... in order
//   byId(id)                     document.getElementById
//   setText(element, text)       the element's content becomes one text node
//   appendText(element, text)    adds a text node
//   setRichText(element, rich)   rich text rendered by the script utilities,
//                                whose HTML conversion sanitises it
//   menuCommand(refs, x?, y?)    the "menu" command as a parameter set, its
//                                values escaped by the set itself
//   openReferenceMenu(refs, x?, y?)  runs that command
//   strings(list)                a program's list of strings (Count, Item,
//                                Join) as an array, asked for in one Join
//                                where it can be: each Item is a question
//                                to the program's process
//   renderReference(ref)         the reference as the data types write it in
//                                English ("long"); the reference itself when
//                                none renders it
//   resourceTitle(params?)       the title of the set's "res", "" when none
//   wordLinkResource(ref)        the resource WordLink offers first for the
//                                reference: the user's first enabled
//                                resource verb, else the first of the data
//                                type's order; "" when none
//   coverAddress(id)             the qelres address of the resource's front
//                                cover; "" when it has none
//   showCommand(element, params?)  the element shows the set: its references
//                                rendered, its resource's title and its rich
//                                "text"; answers how many references
//   fitWindowTo(element, margin) a tip or pop-up window (external Width and
//                                Height) fitted to the element: narrower
//                                only, as tall as it; the element wraps at
//                                the window's width
//   runCommandAs(verb, params?)  runs a copy of the set with another verb
//   storedValue(path, key, name, fallback)
//                                a page preference (Application.UserPreferences
//                                of the path) as text; the fallback when
//                                there is none or it cannot be read
//   storeValue(path, key, name, value)
//                                keeps one; nothing where the preferences
//                                cannot be reached
//   fieldExists(id), fieldValue(id, field), setFieldValue(id, field, value)
//                                what a window reads and writes of an element
//                                for another page (a properties sheet's):
//                                only "value", "checked" and "textContent";
//                                undefined for anything else
//   setMarkup(id, markup)        the element of that id shows the markup
//                                (the program's own, e.g. news items);
//                                false when no element has the id
//   commandValue(text)           the text as a command-string value: "%",
//                                "=" and "|" written "%25", "%3D", "%7C"
//   pericopeChoice(argument)     the argument of "ActivePericope:" as
//                                {ref, title, set, index}; each field's
//                                "%25", "%3D" and "%7C" read back as "%",
//                                "=" and "|", so a title holding them comes
//                                whole; a missing field is "" (index -1)
//   frontBibleReference()        the reference the most recently used Bible
//                                window shows; "" for none
//   siblingReference(resource, reference, direction)
//                                the resource object's next (direction > 0)
//                                or previous reference of the same unit; ""
//                                for none
//   recentPassages(path)         a passage report's last ten passages, kept
//                                in its page preferences ("Page/History"):
//                                {list: newest first, remember(reference)}
//   strongsNumber(reference)     "strongs+g.25" (a data type's tag after "@"
//                                allowed) as {reference: "strongs+g.25",
//                                label: "G0025"}; null for anything else
//   runSearch(query, limitMs?)   a search agent (Application.CreateSearchAgent)
//                                run over the query document to its end,
//                                waiting in short sleeps; null when none can
//                                be made or it does not finish in time
//                                (60 s unless given), which stops it
//   runSearches(queries, limitMs?)  the same for several queries at once: all
//                                start before any is waited for, so their
//                                waits overlap; an agent or null per query
//   startSearches(queries)       only the start: an agent or null per query,
//                                running while the page does other work
//   finishSearches(agents, limitMs?)  only the wait, as runSearches waits
//   verseQuery(terms, resourceId, options?)
//                                a "qel-search-query" document: a verse-level
//                                search of any of the terms over the
//                                resource. Options: reference (the terms are
//                                references, e.g. Strong's numbers, else
//                                whole words), within (a reference the range
//                                keeps to), numbered (each term gets the id
//                                "t" and its place, which the agent's
//                                "term-ids" then tell)
//   verseSearch(document, query, resourceId, within?)
//                                the document's "qel-search-query" element
//                                (not yet placed) of a verse-level search of
//                                the query element over the resource, kept
//                                to the reference `within` when given
//   resultsGrid(agent, columns, limitMs?)
//                                the finished agent's hits as a results grid
//                                (LibraryTools.QelSearchResultsGrid) of the
//                                named columns, processed to its end; null
//                                when none can be made or it does not end in
//                                time (60 s unless given)
//   gridRows(grid, columnCount)  the grid's rows in their order, each an
//                                array of its first columns' cells, read in
//                                one call
//
// Text from resources and users never goes in as markup: setText for plain
// text, setRichText for rich text.
(function (global) {
  'use strict';

  // A table of handlers by action name.
  function Handlers() { this.byName = {}; }
  Handlers.prototype.add = function (name, fn) {
    if (typeof fn !== 'function') throw new TypeError('a handler must be a function: ' + name);
    this.byName[String(name)] = fn;
  };
  // Calls the handler of an action text; undefined when none takes it.
  Handlers.prototype.dispatch = function (action) {
    var text = action === undefined || action === null ? '' : String(action);
    var table = this.byName;
    if (Object.prototype.hasOwnProperty.call(table, text)) return table[text]('', text);
    var colon = text.indexOf(':');
    if (colon < 0) return undefined;
    var name = text.substring(0, colon);
    if (!Object.prototype.hasOwnProperty.call(table, name)) return undefined;
    return table[name](text.substring(colon + 1), text);
  };

  var actions = new Handlers();
  var texts = new Handlers();
  var lists = new Handlers();
  var enabled = new Handlers();
  var linkCommand = null;

  var UI = {
    onAction: function (name, fn) { actions.add(name, fn); },
    onText: function (name, fn) { texts.add(name, fn); },
    onList: function (name, fn) { lists.add(name, fn); },
    onEnabled: function (name, fn) { enabled.add(name, fn); },

    OnExecuteAction: function (action) { return actions.dispatch(action); },
    OnQueryActionText: function (action) {
      var answer = texts.dispatch(action);
      return answer === undefined || answer === null ? undefined : String(answer);
    },
    OnQueryActionObject: function (name) {
      var key = name === undefined || name === null ? '' : String(name);
      if (Object.prototype.hasOwnProperty.call(lists.byName, key)) return lists.byName[key](key);
      // "MorphDataTypes:<id>": the handler of the name gets the whole text.
      var colon = key.indexOf(':');
      var named = colon < 0 ? '' : key.substring(0, colon);
      if (!named || !Object.prototype.hasOwnProperty.call(lists.byName, named)) return undefined;
      return lists.byName[named](key);
    },
    OnIsActionEnabled: function (action) {
      var answer = enabled.dispatch(action);
      return answer === undefined ? undefined : !!answer;
    }
  };

  var ReportUI = {
    onLinkCommand: function (fn) {
      if (typeof fn !== 'function') throw new TypeError('a link command must come from a function');
      linkCommand = fn;
    },
    OnGetLinkCommand: function () {
      if (!linkCommand) return undefined;
      var command = linkCommand();
      return typeof command === 'string' && command.length > 0 ? command : undefined;
    }
  };

  function hasValue(params, key) {
    try {
      return !!params.HasValue(key);
    } catch (e) {
      return false;
    }
  }

  var dataTypes = null;
  // The fields other pages may reach (fieldValue, setFieldValue).
  var FIELDS = { value: true, checked: true, textContent: true };

  function preferences(path) {
    try {
      var app = global.Application;
      return app ? app.UserPreferences(path) : null;
    } catch (e) {
      return null;
    }
  }

  var LIST_SEPARATOR = '\u001f';

  var Kit = {
    parameters: function () {
      try {
        var external = global.external;
        var params = external ? external.Parameters : null;
        return params || null;
      } catch (e) {
        return null;
      }
    },
    parameter: function (key, params) {
      var set = params || Kit.parameters();
      if (!set || !hasValue(set, key)) return '';
      return String(set.Value(key));
    },
    references: function (params) {
      var set = params || Kit.parameters();
      var found = [];
      if (!set) return found;
      for (var n = 1; ; ++n) {
        var key = n === 1 ? 'ref' : 'ref' + n;
        if (!hasValue(set, key)) break;
        found.push(String(set.Value(key)));
      }
      return found;
    },
    byId: function (id) { return global.document.getElementById(id); },
    setText: function (element, text) {
      while (element.firstChild) element.removeChild(element.firstChild);
      Kit.appendText(element, text);
    },
    appendText: function (element, text) {
      var value = text === undefined || text === null ? '' : String(text);
      element.appendChild(global.document.createTextNode(value));
    },
    setRichText: function (element, rich) {
      var html = global.Application.ScriptUtil.HTML.RenderRichText(rich === undefined || rich === null ? '' : String(rich));
      element.innerHTML = typeof html === 'string' ? html : '';
    },
    menuCommand: function (references, x, y) {
      var command = global.Application.CreateParameters();
      command.SetValue('menu', '');
      command.SetValue(String(global.external.Name), 'source');
      var refs = references || [];
      for (var i = 0; i < refs.length; ++i) command.SetValue(String(refs[i]), i === 0 ? 'ref' : 'ref' + (i + 1));
      if (typeof x === 'number' && isFinite(x)) command.SetValue(x, 'x');
      if (typeof y === 'number' && isFinite(y)) command.SetValue(y, 'y');
      return command;
    },
    openReferenceMenu: function (references, x, y) {
      return global.Application.ExecuteCommandParamsObject(Kit.menuCommand(references, x, y));
    },
    strings: function (list) {
      var items = [];
      if (!list) return items;
      var count = Number(list.Count) || 0;
      if (!count) return items;
      try {
        var joined = list.Join(LIST_SEPARATOR);
        if (typeof joined === 'string') {
          // A text holding the separator itself is read item by item.
          var parts = joined.split(LIST_SEPARATOR);
          if (parts.length === count) return parts;
        }
      } catch (e) {
        // A list that cannot join is read item by item.
      }
      for (var i = 0; i < count; ++i) items.push(String(list.Item(i)));
      return items;
    },
    // A verse's text without the number that opens it (the reference
    // shows it): `text` with its blanks made single, `reference` the
    // verse's ("bible.83.2.15"). Other texts come back as they are.
    withoutVerseNumber: function (text, reference) {
      var number = String(reference || '').split('.').pop();
      if (/^\d+$/.test(number) && text.indexOf(number + ' ') === 0) return text.substring(number.length + 1);
      return text;
    },
    renderReference: function (reference) {
      var text = String(reference);
      try {
        // Each question to the program crosses to its process: a list of
        // references asks for the manager once.
        if (!dataTypes) dataTypes = global.Application.DataTypeManager;
        var shown = dataTypes.Render(text, 'en', 'long');
        if (shown) return String(shown);
      } catch (e) {
        dataTypes = null;
      }
      return text;
    },
    resourceTitle: function (params) {
      var id = Kit.parameter('res', params);
      if (!id) return '';
      try {
        var librarian = global.Application.Librarian;
        var title = librarian ? librarian.GetResourceTitle(id) : null;
        return title ? String(title) : '';
      } catch (e) {
        return '';
      }
    },
    wordLinkResource: function (reference) {
      try {
        var handler = global.Application.WordLinkHandler;
        var type = handler ? handler.DataTypes(String(reference)) : null;
        if (!type) return '';
        var lists = [[type.UserVerbNameCount(), 'UserVerbNames'], [type.VerbCount(), 'VerbAtIndex']];
        for (var l = 0; l < lists.length; ++l) {
          for (var i = 0; i < lists[l][0]; ++i) {
            var verb = type[lists[l][1]](i);
            var id = verb && verb.Enabled ? verb.ResourceID : null;
            if (id) return String(id);
          }
        }
      } catch (e) {
        // No WordLink here: no resource.
      }
      return '';
    },
    coverAddress: function (id) {
      if (!id) return '';
      try {
        var librarian = global.Application.Librarian;
        var metadata = librarian.OpenResourceMetadata(String(id));
        var element = metadata ? metadata.XML : null;
        var cover = element ? element.selectSingleNode("image[@type='front-cover']") : null;
        var entry = cover ? cover.getAttribute('path') : '';
        var path = entry ? librarian.GetEscapedResourcePath(String(id)) : '';
        if (!path) return '';
        return 'qelres://' + String(path) + '?' + encodeURIComponent(String(entry)).replace(/%2F/g, '/');
      } catch (e) {
        return '';
      }
    },
    showCommand: function (element, params) {
      var set = params || Kit.parameters();
      var document = global.document;
      while (element.firstChild) element.removeChild(element.firstChild);
      var refs = Kit.references(set);
      for (var i = 0; i < refs.length; ++i) {
        var reference = document.createElement('div');
        reference.className = 'kit-command-reference';
        Kit.setText(reference, Kit.renderReference(refs[i]));
        element.appendChild(reference);
      }
      var title = Kit.resourceTitle(set);
      if (title) {
        var resource = document.createElement('div');
        resource.className = 'kit-note';
        Kit.setText(resource, title);
        element.appendChild(resource);
      }
      if (set && hasValue(set, 'text')) {
        var rich = document.createElement('div');
        Kit.setRichText(rich, set.Value('text'));
        element.appendChild(rich);
      }
      return refs.length;
    },
    fitWindowTo: function (element, margin) {
      var window = global.external;
      var edge = typeof margin === 'number' && isFinite(margin) ? margin : 0;
      // Wrapped at the window's width whatever size the view has while the
      // window is hidden.
      element.style.maxWidth = Math.max(1, Math.floor(window.Width) - 2 * edge) + 'px';
      var drawn = element.getBoundingClientRect();
      var width = Math.ceil(drawn.width) + 2 * edge;
      if (width < window.Width) window.Width = width;
      window.Height = Math.ceil(drawn.height) + 2 * edge;
    },
    runCommandAs: function (verb, params) {
      var set = params || Kit.parameters();
      var command = global.Application.CreateParameters();
      command.Parse(set.Render());
      command.SetValue(String(verb), '');
      return global.Application.ExecuteCommandParamsObject(command);
    },
    storedValue: function (path, key, name, fallback) {
      var prefs = preferences(path);
      if (!prefs) return fallback;
      try {
        return String(prefs.GetValue(key, name, fallback));
      } catch (e) {
        return fallback;
      }
    },
    storeValue: function (path, key, name, value) {
      var prefs = preferences(path);
      if (prefs) prefs.SetValue(key, name, value);
    },
    fieldExists: function (id) { return !!global.document.getElementById(String(id)); },
    fieldValue: function (id, field) {
      var element = global.document.getElementById(String(id));
      if (!element || !Object.prototype.hasOwnProperty.call(FIELDS, field)) return undefined;
      return field === 'checked' ? !!element.checked : String(element[field]);
    },
    setFieldValue: function (id, field, value) {
      var element = global.document.getElementById(String(id));
      if (!element || !Object.prototype.hasOwnProperty.call(FIELDS, field)) return;
      if (field === 'checked') element.checked = !!value;
      else element[field] = value === undefined || value === null ? '' : String(value);
    },
    setMarkup: function (id, markup) {
      var element = global.document.getElementById(String(id));
      if (!element) return false;
      element.innerHTML = markup === undefined || markup === null ? '' : String(markup);
      return true;
    },
    commandValue: function (text) {
      return String(text === undefined || text === null ? '' : text)
        .replace(/%/g, '%25').replace(/=/g, '%3D').replace(/\|/g, '%7C');
    },
    strongsNumber: function (reference) {
      var match = /^strongs\+([gh])\.0*(\d+)$/i.exec(String(reference || '').split('@')[0]);
      if (!match) return null;
      var digits = match[2];
      while (digits.length < 4) digits = '0' + digits;
      var letter = match[1].toLowerCase();
      return { reference: 'strongs+' + letter + '.' + Number(match[2]), label: letter.toUpperCase() + digits };
    },
    runSearch: function (query, limitMs) { return Kit.runSearches([query], limitMs)[0]; },
    runSearches: function (queries, limitMs) { return Kit.finishSearches(Kit.startSearches(queries), limitMs); },
    startSearches: function (queries) {
      var app = global.Application;
      var agents = [];
      for (var i = 0; i < queries.length; ++i) {
        var agent = app.CreateSearchAgent();
        if (agent) {
          agent.Query = queries[i];
          agent.Start();
        }
        agents.push(agent || null);
      }
      return agents;
    },
    finishSearches: function (agents, limitMs) {
      var app = global.Application;
      var limit = typeof limitMs === 'number' && isFinite(limitMs) ? limitMs : 60000;
      function running(agent) { return agent && Number(agent.Status) !== 4 && Number(agent.Status) !== 0; }
      // Short turns: a verse-level search of one number ends in a few.
      var turn = 5;
      for (var waited = 0; agents.some(running) && waited < limit; waited += turn) app.Sleep(turn);
      return agents.map(function (agent) {
        if (!agent || Number(agent.Status) === 4) return agent;
        agent.Stop();
        return null;
      });
    },
    verseQuery: function (terms, resourceId, options) {
      var chosen = options || {};
      var document = global.Application.MSXML.CreateDocument();
      var query = document.createElement('query');
      query.setAttribute('type', 'vestamar');
      var list = [].concat(terms);
      var parent = query;
      if (list.length > 1) {
        parent = document.createElement('or');
        query.appendChild(parent);
      }
      list.forEach(function (text, index) {
        var term = document.createElement('term');
        if (chosen.reference) term.setAttribute('type', 'reference');
        else term.setAttribute('match', 'full');
        if (chosen.numbered) term.setAttribute('id', 't' + index);
        term.appendChild(document.createTextNode(String(text)));
        parent.appendChild(term);
      });
      document.appendChild(Kit.verseSearch(document, query, resourceId, chosen.within));
      return document;
    },
    verseSearch: function (document, query, resourceId, within) {
      var root = document.createElement('qel-search-query');
      var settings = document.createElement('options');
      var level = document.createElement('document-level');
      level.setAttribute('name', 'verse');
      settings.appendChild(level);
      root.appendChild(settings);
      root.appendChild(query);
      var range = document.createElement('range');
      var resource = document.createElement('resource');
      resource.setAttribute('resource-id', String(resourceId));
      if (within) {
        var span = document.createElement('reference');
        span.setAttribute('ref', String(within));
        span.appendChild(resource);
        range.appendChild(span);
      } else {
        range.appendChild(resource);
      }
      root.appendChild(range);
      return root;
    },
    resultsGrid: function (agent, columns, limitMs) {
      var limit = typeof limitMs === 'number' && isFinite(limitMs) ? limitMs : 60000;
      var grid = agent ? new global.ActiveXObject('LibraryTools.QelSearchResultsGrid') : null;
      if (!grid) return null;
      var names = new global.ActiveXObject('Utility.QelStrings');
      for (var i = 0; i < columns.length; ++i) names.Add(columns[i]);
      var turn = 100;
      var done = grid.ProcessResults(agent, 'en', names, turn);
      for (var waited = 0; !done && waited < limit; waited += turn) done = grid.ContinueProcessing(turn);
      return done ? grid : null;
    },
    gridRows: function (grid, columnCount) {
      var count = grid ? Number(grid.GetRowCount()) || 0 : 0;
      if (!count) return [];
      var indexes = new global.ActiveXObject('Utility.QelIntegers');
      for (var c = 0; c < columnCount; ++c) indexes.Add(c);
      var cells = Kit.strings(grid.GetCells(indexes, 0, count));
      var rows = [];
      for (var at = 0; at + columnCount <= cells.length; at += columnCount) rows.push(cells.slice(at, at + columnCount));
      return rows;
    },
    frontBibleReference: function () {
      try {
        var windows = global.Application.RecentWindows;
        for (var i = 0, n = windows ? windows.Count : 0; i < n; ++i) {
          var window = windows.Item(i);
          if (!window || String(window.Type) !== 'resource') continue;
          if (String(window.QueryActionText('ActiveDataType') || '') !== 'bible') continue;
          var reference = String(window.QueryActionText('ActiveReference') || '');
          if (reference) return reference;
        }
      } catch (e) { /* no windows */ }
      return '';
    },
    siblingReference: function (resource, reference, direction) {
      if (!resource || !reference) return '';
      try {
        var next = direction < 0 ? resource.References.GetPreviousSibling(reference)
                                 : resource.References.GetNextSibling(reference);
        return next ? String(next) : '';
      } catch (e) {
        return '';
      }
    },
    recentPassages: function (path) {
      var most = 10;
      var stored = String(Kit.storedValue(path, 'Page/History', 'Passages', '') || '');
      var recent = {
        list: stored.split('\n').filter(function (r) { return r.length > 0; }).slice(0, most),
        remember: function (reference) {
          recent.list = [reference].concat(recent.list.filter(function (r) { return r !== reference; }))
            .slice(0, most);
          try {
            Kit.storeValue(path, 'Page/History', 'Passages', recent.list.join('\n'));
          } catch (e) { /* kept for this page only */ }
        }
      };
      return recent;
    },
    pericopeChoice: function (argument) {
      var fields = {};
      String(argument === undefined || argument === null ? '' : argument).split('|').forEach(function (field) {
        var equals = field.indexOf('=');
        if (equals < 0) return;
        fields[field.substring(0, equals)] = field.substring(equals + 1).replace(/%(25|3D|7C)/gi, function (all, code) {
          return String.fromCharCode(parseInt(code, 16));
        });
      });
      function text(key) { return Object.prototype.hasOwnProperty.call(fields, key) ? fields[key] : ''; }
      var index = parseInt(text('index'), 10);
      return { ref: text('ref'), title: text('title'), set: text('set'), index: isNaN(index) ? -1 : index };
    }
  };

  global.UI = UI;
  global.ReportUI = ReportUI;
  global.Kit = Kit;
})(this);
