// The passage guide page: what the library holds on one passage, in the
// sections the window's properties switch on (page preferences
// "VZKT/Addins/BibleTools/PassageGuide", read at every generation):
//   Compare Versions   the passage in every Bible, under its short title
//   Parallel Passages  the sections of the pericope sets holding it, each
//                      with the sections of the same title in its set
//   Commentaries       commentaries (of the chosen collection, else all)
//                      whose reference index holds it
//   Cross References, Maps, Music, Topics   resources of those kinds that do
//   Collections        per marked collection that exists, its resources
//                      that do
// Every entry is a link that runs "jump" with "res" and "ref" as a parameter
// set; a right click opens the reference menu. Text from resources goes in
// as text nodes. Progress goes to the window after each section; HideProgress
// tells that the page is complete.
//
// The passage: the report parameter "passage", else the reference of the
// most recent Bible window, else the last one studied (the page's own
// preference), else the page asks for one.
var PassageGuide = (function (global) {
  'use strict';

  var PREFERENCES = 'VZKT/Addins/BibleTools/PassageGuide';
  var OUTPUT = 'Passage/PgsPassageVerses/Verse/PgsPassageVerse/Output/';
  var MARKS = OUTPUT + 'PgsCollections/Collections';
  var WHOLE_BIBLE = 'bible.1-87';

  var SECTIONS = [
    { key: 'PgsCompareVersions', title: 'Compare Versions', none: 'No Bible holds this passage.', build: compareVersions },
    { key: 'PgsParallelPassages', title: 'Parallel Passages', none: 'No sections hold this passage.', build: parallelPassages },
    { key: 'PgsCommentaries', title: 'Commentaries', none: 'No commentaries on this passage.', build: commentaries },
    { key: 'PgsCrossReferences', title: 'Cross References', none: 'No cross references for this passage.',
      build: kindBuilder(function (librarian) { return idsOf(librarian.GetCrossReferenceResources()); }) },
    { key: 'PgsMaps', title: 'Maps', none: 'No maps for this passage.',
      build: kindBuilder(prefixes(['text.monograph.atlas', 'image.map'])) },
    { key: 'PgsMusic', title: 'Music', none: 'No music for this passage.',
      build: kindBuilder(prefixes(['text.monograph.hymnal', 'audio.music'])) },
    { key: 'PgsCollections', title: 'Collections', none: 'No marked collection holds this passage.', build: collections },
    { key: 'PgsTopics', title: 'Topics', none: 'No topics cite this passage.',
      build: kindBuilder(prefixes(['text.monograph.topical'])) }
  ];

  var state = {
    passage: '',
    history: Kit.recentPassages(PREFERENCES),
    bibles: null,    // [{id, title}] of the library, read once
    opened: {},      // resource ID: resource object, for one generation
    generation: 0
  };

  function application() { return global.Application; }
  function external() { return global.external; }
  function doc() { return global.document; }
  function preferences() { return application().UserPreferences(PREFERENCES); }

  function enabled(key) {
    try {
      return String(preferences().GetValue(OUTPUT + key, 'Enabled', 'true')) !== 'false';
    } catch (e) {
      return true;
    }
  }

  function idsOf(list) {
    var ids = [];
    if (!list) return ids;
    for (var i = 0, n = list.Count; i < n; ++i) ids.push(String(list.GetResourceID(i)));
    return ids;
  }

  function prefixes(list) {
    return function (librarian) {
      var ids = [];
      list.forEach(function (prefix) {
        var found = librarian.GetResourceIDsWithTypePrefix(prefix) || [];
        for (var i = 0; i < found.length; ++i) if (ids.indexOf(String(found[i])) < 0) ids.push(String(found[i]));
      });
      return ids;
    };
  }

  function open(id) {
    if (Object.prototype.hasOwnProperty.call(state.opened, id)) return state.opened[id];
    var resource = null;
    try {
      resource = application().Librarian.OpenResource(id);
    } catch (e) {
      resource = null;
    }
    state.opened[id] = resource;
    return resource;
  }

  function closeAll() {
    for (var id in state.opened) {
      if (!Object.prototype.hasOwnProperty.call(state.opened, id)) continue;
      try {
        if (state.opened[id]) state.opened[id].Close();
      } catch (e) { /* gone already */ }
    }
    state.opened = {};
  }

  function title(id) {
    try {
      var shown = application().Librarian.GetResourceTitle(id);
      return shown ? String(shown) : id;
    } catch (e) {
      return id;
    }
  }

  // Whether the resource's reference index holds the passage.
  function holds(id, reference) {
    var resource = open(id);
    if (!resource) return false;
    try {
      return Number(resource.References.Test(reference)) > 0;
    } catch (e) {
      return false;
    }
  }

  function bibles() {
    if (state.bibles) return state.bibles;
    var found = [];
    try {
      var list = application().Librarian.GetBibleResources();
      for (var i = 0, n = list ? list.Count : 0; i < n; ++i) {
        var record = list.GetItem(i);
        var short = String(record.AbbreviatedResourceTitle || '');
        found.push({ id: String(record.ResourceID), title: short || String(record.PreferredTitle) });
      }
    } catch (e) { /* no catalogue */ }
    state.bibles = found;
    return found;
  }

  // --- Entries ---

  function jumpCommand(id, reference) {
    var command = application().CreateParameters();
    command.SetValue('jump', '');
    command.SetValue(id, 'res');
    command.SetValue(reference, 'ref');
    return command;
  }

  function link(text, id, reference) {
    var a = doc().createElement('a');
    a.href = '#';
    a.className = 'guide-link';
    Kit.setText(a, text);
    a.addEventListener('click', function (event) {
      event.preventDefault();
      application().ExecuteCommandParamsObject(jumpCommand(id, reference));
    });
    a.addEventListener('contextmenu', function (event) {
      event.preventDefault();
      Kit.openReferenceMenu([reference], event.clientX, event.clientY);
    });
    return a;
  }

  function entry(list, text, id, reference, detail) {
    var item = doc().createElement('div');
    item.className = 'guide-entry';
    item.appendChild(link(text, id, reference));
    if (detail) {
      var more = doc().createElement('span');
      more.className = 'guide-detail';
      Kit.setText(more, detail);
      item.appendChild(doc().createTextNode(' '));
      item.appendChild(more);
    }
    list.appendChild(item);
  }

  // --- Sections: each fills `list` and answers how many entries it made ---

  function compareVersions(list, reference) {
    var made = 0;
    bibles().forEach(function (bible) {
      var resource = open(bible.id);
      if (!resource) return;
      var text = '';
      try {
        var range = resource.TextRanges.CreateRangeFromReference(reference);
        text = range ? String(range.Text('plain') || '').replace(/\s+/g, ' ').trim() : '';
      } catch (e) {
        text = '';
      }
      if (!text) return;
      var item = doc().createElement('div');
      item.className = 'guide-version';
      item.appendChild(link(bible.title, bible.id, reference));
      var body = doc().createElement('div');
      body.className = 'guide-text';
      Kit.setText(body, text);
      item.appendChild(body);
      list.appendChild(item);
      ++made;
    });
    return made;
  }

  function readPericopes(found) {
    var read = [];
    for (var i = 0, n = found ? found.Count : 0; i < n; ++i) {
      var p = found.Item(i);
      if (!p) continue;
      read.push({ title: String(p.Title || ''), reference: String(p.Reference || ''),
                  set: String(p.PericopeSetName || '') });
    }
    return read;
  }

  function parallelPassages(list, reference) {
    var sets = application().PericopeSets;
    var found = readPericopes(sets.FindReferenceInAllSets(reference, 15, ''));
    var first = bibles()[0];
    var target = first ? first.id : '';
    var seen = {};
    var made = 0;
    found.forEach(function (pericope) {
      var key = pericope.set + '\u0000' + pericope.title + '\u0000' + pericope.reference;
      if (seen[key]) return;
      seen[key] = true;
      var group = doc().createElement('div');
      group.className = 'guide-pericope';
      entry(group, pericope.title, target, pericope.reference, Kit.renderReference(pericope.reference));
      // Parallel accounts carry the same title in the same set.
      var set = null;
      try {
        set = sets.Item(pericope.set);
      } catch (e) {
        set = null;
      }
      var others = set ? readTitled(set, pericope.title) : [];
      others.forEach(function (other) {
        if (other.reference === pericope.reference) return;
        var parallel = doc().createElement('div');
        parallel.className = 'guide-parallel';
        entry(parallel, Kit.renderReference(other.reference), target, other.reference);
        group.appendChild(parallel);
      });
      list.appendChild(group);
      ++made;
    });
    return made;
  }

  // The sections of one title in a set, read with titles only first.
  function readTitled(set, wanted) {
    var all = set.FindReference(WHOLE_BIBLE, 100000, '');
    var matches = [];
    for (var i = 0, n = all ? all.Count : 0; i < n; ++i) {
      var p = all.Item(i);
      if (p && String(p.Title || '') === wanted) matches.push({ reference: String(p.Reference || '') });
    }
    return matches;
  }

  function listHolding(list, ids, reference) {
    var made = 0;
    ids.forEach(function (id) {
      if (!holds(id, reference)) return;
      entry(list, title(id), id, reference);
      ++made;
    });
    return made;
  }

  function commentaries(list, reference) {
    var chosen = '';
    try {
      chosen = String(preferences().GetValue(OUTPUT + 'PgsCommentaries', 'Collection', '') || '');
    } catch (e) {
      chosen = '';
    }
    var ids;
    if (chosen && external().CollectionExists(chosen)) {
      ids = idsOf(external().GetCollectionResources(chosen));
    } else {
      ids = idsOf(application().Librarian.GetCommentaryResources());
    }
    return listHolding(list, ids, reference);
  }

  function kindBuilder(idsOfLibrary) {
    return function (list, reference) { return listHolding(list, idsOfLibrary(application().Librarian), reference); };
  }

  // The marks are the Title values of the keys below MARKS at any depth: a
  // title holding "/" is stored deeper than one level.
  function markedCollections() {
    var titles = [];
    function below(key, depth) {
      var names = preferences().GetKeyNames(key);
      for (var i = 0, n = names ? names.Count : 0; i < n; ++i) {
        var inner = key + '/' + String(names.Item(i));
        var shown = String(preferences().GetValue(inner, 'Title', '') || '');
        if (shown) titles.push(shown);
        if (depth < 32) below(inner, depth + 1);
      }
    }
    try {
      below(MARKS, 0);
    } catch (e) { /* none */ }
    return titles;
  }

  function collections(list, reference) {
    var made = 0;
    markedCollections().forEach(function (name) {
      if (!external().CollectionExists(name)) return;
      var group = doc().createElement('div');
      group.className = 'guide-collection';
      var heading = doc().createElement('div');
      heading.className = 'guide-collection-title';
      Kit.setText(heading, name);
      var inner = doc().createElement('div');
      var count = listHolding(inner, idsOf(external().GetCollectionResources(name)), reference);
      if (!count) return;
      group.appendChild(heading);
      group.appendChild(inner);
      list.appendChild(group);
      made += count;
    });
    return made;
  }

  // --- The passage ---

  // The unit the passage has: a verse, else a chapter.
  function step(direction) {
    var first = bibles()[0];
    return first ? Kit.siblingReference(open(first.id), state.passage, direction) : '';
  }

  // --- Drawing ---

  function clear() {
    var body = Kit.byId('guide');
    while (body.firstChild) body.removeChild(body.firstChild);
    return body;
  }

  function progress(fraction) {
    try {
      external().SetProgress(fraction);
    } catch (e) { /* no window */ }
  }

  function done() {
    try {
      external().HideProgress();
    } catch (e) { /* no window */ }
  }

  function generate() {
    var generation = ++state.generation;
    var body = clear();
    if (!state.passage) {
      var ask = doc().createElement('div');
      ask.className = 'kit-note';
      Kit.setText(ask, 'Type a passage in the box above and press Go.');
      body.appendChild(ask);
      done();
      return;
    }
    var heading = doc().createElement('h1');
    Kit.setText(heading, Kit.renderReference(state.passage));
    body.appendChild(heading);
    var shown = SECTIONS.filter(function (section) { return enabled(section.key); });
    shown.forEach(function (section, index) {
      if (generation !== state.generation) return;
      var part = doc().createElement('div');
      part.className = 'guide-section';
      part.id = section.key;
      var title = doc().createElement('h2');
      Kit.setText(title, section.title);
      part.appendChild(title);
      var list = doc().createElement('div');
      var made = 0;
      try {
        made = section.build(list, state.passage);
      } catch (e) {
        made = 0;
      }
      if (made) {
        part.appendChild(list);
      } else {
        var none = doc().createElement('div');
        none.className = 'kit-note';
        Kit.setText(none, section.none);
        part.appendChild(none);
      }
      body.appendChild(part);
      progress((index + 1) / shown.length);
    });
    closeAll();
    done();
  }

  // Generation runs after the window's call has returned.
  function generateSoon() {
    global.setTimeout(generate, 0);
  }

  function go(reference) {
    if (!reference) return;
    state.passage = String(reference);
    state.history.remember(state.passage);
    try {
      external().UpdateCommandBars();
    } catch (e) { /* no window */ }
    try {
      external().LinkCommandChanged();
    } catch (e) { /* no window */ }
    generateSoon();
  }

  UI.onAction('ActiveReference', function (argument) { go(argument); });
  UI.onAction('ActivePericope', function (argument) { go(Kit.pericopeChoice(argument).ref); });
  UI.onAction('Commands.GoToPrevious', function () { go(step(-1)); });
  UI.onAction('Commands.GoToNext', function () { go(step(1)); });
  UI.onAction('PropertiesUpdated', function () { generateSoon(); });
  UI.onText('ActiveReference:', function () { return state.passage || undefined; });
  UI.onList('Commands.GoButtonMenuList', function () {
    if (!state.history.list.length) return [{ Caption: 'No recent passages', Disabled: 1 }];
    return state.history.list.map(function (reference) { return { Caption: Kit.renderReference(reference), Disabled: 0 }; });
  });
  ReportUI.onLinkCommand(function () {
    if (!state.passage) return '';
    var command = application().CreateParameters();
    command.SetValue('report', '');
    command.SetValue('ReportPassageGuide', 'name');
    command.SetValue(state.passage, 'passage');
    return String(command.Render());
  });

  return {
    start: function () {
      state.history = Kit.recentPassages(PREFERENCES);
      var passage = Kit.parameter('passage') || Kit.frontBibleReference();
      if (!passage && state.history.list.length) passage = state.history.list[0];
      if (passage) {
        go(passage);
      } else {
        generateSoon();
      }
    },
    passage: function () { return state.passage; },
    generate: generate,
    markedCollections: markedCollections
  };
})(this);
