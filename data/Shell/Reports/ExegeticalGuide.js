// The exegetical guide page: a passage word by word in a resource tagged
// with Strong's numbers or morphology, with the options the window's
// properties keep in the page preferences
// "VZKT/Addins/OriginalLanguage/ExegeticalGuide" (read at every generation):
//   Grammar search       the grammars of the library that cite the passage
//   Word by word         each tagged word with its Strong's numbers and
//                        morphology, the dictionary's headword and first
//                        line; the passage text above when asked; numbers in
//                        more verses than a count left out when asked; only
//                        some parts of speech when morphology tells them
//   Root word analysis   per Strong's number: verses per book as bars, the
//                        first resources WordLink offers, and the details
//
// The resource and morphology: the window's properties hand them over as
// "ResourceUpdated:<id>;<data type>"; the page keeps them in its own
// preferences ("Page"), else takes the first tagged resource. The numbers'
// verses are counted by one search of them all, kept for the page's life.
//
// Every number and resource is a link that runs its command as a parameter
// set; a right click opens the reference menu. Text from resources goes in
// as text nodes. Progress goes to the window; HideProgress tells that the
// page is complete.
var ExegeticalGuide = (function (global) {
  'use strict';

  var REPORT = 'ReportExegeticalGuide';
  var PREFERENCES = 'VZKT/Addins/OriginalLanguage/ExegeticalGuide';
  var PREFIX = 'Passage/ExPassageVerses/Verse/ExPassageVerse/VerseOutput/';
  var WORD = PREFIX + 'ExWordByWord';
  var POS = PREFIX + 'ExWordByWord/POSFilter';
  var LEMMA = PREFIX + 'ExWordByWord/WordByWord/ExLemma';
  var LEMMA_ANALYSIS = LEMMA + '/LemmaAnalysis';
  var STRONGS_ANALYSIS = LEMMA + '/StrongsNumberAnalysis';
  var PAGE = 'Page';
  var SEARCH_LIMIT_MS = 60000;
  var WORDLINK_ASKED = 50;
  // Parts of speech by the first letters of a morphology code.
  var PARTS = [
    { name: 'conjunction', pattern: /^(CONJ|Hc)/ },
    { name: 'verb', pattern: /^(V-|Hv)/ },
    { name: 'noun', pattern: /^(N-|Hn)/ },
    { name: 'adjective', pattern: /^(A-|Ha)/ },
    { name: 'pronoun', pattern: /^([PRCDKIXQFS]-|Hp)/ }
  ];

  var state = {
    passage: '',
    history: Kit.recentPassages(PREFERENCES),
    resource: '',
    morphology: '',
    counts: {},      // resource and number: {verses, books: [{book, count}]}
    dictionary: {},  // number: {id, headword, gloss} or null
    wordLink: {},    // number: WordLink's commands that open a resource
    generation: 0,
    searches: 0,
    counting: null   // the search started for numbers: {id, numbers, agent}
  };

  function application() { return global.Application || null; }
  function external() { return global.external || null; }
  function doc() { return global.document; }

  // --- Options ---

  function on(key, name, fallback) {
    return String(Kit.storedValue(PREFERENCES, key, name, fallback ? 'true' : 'false')) !== 'false';
  }

  function count(key, name, fallback, most) {
    var value = parseInt(String(Kit.storedValue(PREFERENCES, key, name, String(fallback))), 10);
    if (isNaN(value)) return fallback;
    return Math.max(1, Math.min(most, value));
  }

  function settings() {
    return {
      grammars: on(PREFIX + 'ExGrammarSearch', 'Enabled', true),
      wordByWord: on(WORD, 'Enabled', true),
      verseText: on(WORD, 'RerenderVerses', true),
      commonFilter: on(WORD, 'CommonLemmaFilter', false),
      commonCount: count(WORD, 'CommonLemmaFilter.Value', 50, 9999),
      posFilter: on(WORD, 'POSFilter', true),
      parts: {
        verb: on(POS, 'verb', true),
        noun: on(POS, 'noun', true),
        adjective: on(POS, 'adjective', false),
        pronoun: on(POS, 'pronoun', false),
        conjunction: on(POS, 'conjunction', false)
      },
      rootWords: on(LEMMA, 'Enabled', true),
      density: on(LEMMA, 'DoLemmaCount', true),
      wordLink: on(LEMMA, 'DoWordLink', true),
      wordLinkLimit: count(LEMMA, 'DoWordLink.Value', 5, 999),
      alternate: on(LEMMA_ANALYSIS, 'DoShowAlternateReference', true),
      roots: on(LEMMA_ANALYSIS, 'DoShowRoots', true),
      lemmaGloss: on(LEMMA_ANALYSIS, 'DoGlossLemma', true),
      lemmaMorphology: on(LEMMA_ANALYSIS, 'DoMorphLemma', true),
      strongsGloss: on(STRONGS_ANALYSIS, 'DoGlossStrongs', true),
      strongsMorphology: on(STRONGS_ANALYSIS, 'DoMorphStrongs', true)
    };
  }

  // --- The library ---

  function bibles() {
    var found = [];
    try {
      var list = application().Librarian.GetBibleResources();
      for (var i = 0, n = list ? Number(list.Count) : 0; i < n; ++i) {
        var record = list.GetItem(i);
        var short = String(record.AbbreviatedResourceTitle || '');
        found.push({ id: String(record.ResourceID), title: short || String(record.PreferredTitle || record.ResourceID) });
      }
    } catch (e) { /* no catalogue */ }
    return found;
  }

  var opened = {};
  function open(id) {
    if (Object.prototype.hasOwnProperty.call(opened, id)) return opened[id];
    var resource = null;
    try {
      resource = application().Librarian.OpenResource(id);
    } catch (e) {
      resource = null;
    }
    opened[id] = resource;
    return resource;
  }

  // A data type names morphology when the data type manager defines it so:
  // its name, or a parent's, is a morphology type.
  function isMorphology(name) {
    try {
      var type = application().DataTypeManager.DataTypes(name);
      for (var depth = 0; type && depth < 8; ++depth) {
        if (/morph/i.test(String(type.Name || ''))) return true;
        type = type.Parent;
      }
    } catch (e) { /* unknown */ }
    return false;
  }

  // The morphology data types of the resource's metadata.
  function morphTypes(id) {
    var found = [];
    try {
      var metadata = open(id) ? open(id).MetadataXML : null;
      var nodes = metadata ? metadata.selectNodes('.//data-type') : null;
      for (var i = 0, n = nodes ? Number(nodes.length) : 0; i < n; ++i) {
        var name = String(nodes.item(i).getAttribute('name') || '');
        if (name && found.indexOf(name) < 0 && isMorphology(name)) found.push(name);
      }
    } catch (e) { /* no metadata */ }
    return found;
  }

  // The Bibles a guide can analyse: tagged with Strong's numbers or with a
  // morphology data type. [{id, title}]
  var offered = null;
  function resources() {
    if (offered) return offered;
    var tools = null;
    try {
      tools = application().BibleTools;
    } catch (e) {
      tools = null;
    }
    offered = bibles().filter(function (bible) {
      var tagged = false;
      try {
        tagged = !!(tools && tools.ResourceHasStrongsNumbers(bible.id));
      } catch (e) {
        tagged = false;
      }
      return tagged || morphTypes(bible.id).length > 0;
    });
    return offered;
  }

  function chosenResource() {
    var list = resources();
    for (var i = 0; i < list.length; ++i) if (list[i].id === state.resource) return list[i];
    return list.length ? list[0] : null;
  }

  // --- Searching ---

  // The verses of the resource holding each number, and how many lie in
  // each book, counted once per number and resource for the page's life.
  // The numbers not yet counted are found by one search of them all, whose
  // terms carry their places as ids: a verse's hits tell which numbers it
  // holds, and a verse counts once under each. The search may have been
  // started earlier (startCounting) and ran meanwhile: it is finished first.
  // Null for a number whose search cannot run.
  function countVerses(numbers, id) {
    finishCounting();
    startCounting(numbers, id);
    finishCounting();
    return numbers.map(function (number) { return state.counts[id + '\u0000' + number]; });
  }

  // Starts the search of the numbers not yet counted, unless one runs: an
  // agent settles some time after its last result, which the page spends on
  // other work.
  function startCounting(numbers, id) {
    if (state.counting) return;
    var wanted = numbers.filter(function (number, index) {
      return numbers.indexOf(number) === index && !Object.prototype.hasOwnProperty.call(state.counts, id + '\u0000' + number);
    });
    if (!wanted.length) return;
    var agent = null;
    try {
      agent = Kit.startSearches([Kit.verseQuery(wanted, id, { reference: true, numbered: true })])[0];
    } catch (e) {
      agent = null;
    }
    state.counting = { id: id, numbers: wanted, agent: agent };
  }

  function finishCounting() {
    var counting = state.counting;
    if (!counting) return;
    state.counting = null;
    var agent = counting.agent ? Kit.finishSearches([counting.agent], SEARCH_LIMIT_MS)[0] : null;
    if (agent) ++state.searches;
    var rows = agent ? resultRows(agent, counting.id) : null;
    var verses = counting.numbers.map(function () { return { seen: {}, list: [] }; });
    (rows || []).forEach(function (row) {
      row.terms.forEach(function (term) {
        var found = /^t\d+$/.test(term) ? verses[Number(term.substring(1))] : null;
        if (!found || Object.prototype.hasOwnProperty.call(found.seen, row.reference)) return;
        found.seen[row.reference] = true;
        found.list.push(row.reference);
      });
    });
    counting.numbers.forEach(function (number, index) {
      var found = verses[index].list;
      state.counts[counting.id + '\u0000' + number] = rows ? { verses: found.length, books: books(found) } : null;
    });
  }

  // The agent's verses in the resource, read in one call: [{reference,
  // terms}], the ids of the terms its hits matched; null when they cannot
  // be read.
  function resultRows(agent, id) {
    try {
      var count = Number(agent.GetResourceResultCount(id)) || 0;
      if (!count) return [];
      var names = new global.ActiveXObject('Utility.QelStrings');
      names.Add('reference');
      names.Add('term-ids');
      var values = Kit.strings(agent.GetResultData(id, names, 0, count));
      var rows = [];
      for (var at = 0; at + 1 < values.length; at += 2)
        rows.push({ reference: values[at], terms: values[at + 1].split(/[\t ]+/).filter(function (t) { return t; }) });
      return rows;
    } catch (e) {
      return null;
    }
  }

  function verseCounts(number, id) { return countVerses([number], id)[0]; }

  // [{book: "bible.64", count}] in the order of the books.
  function books(references) {
    var byBook = {};
    var order = [];
    references.forEach(function (reference) {
      var match = /^(bible(?:\+[^.@]*)?\.\d+)/.exec(String(reference).split('@')[0]);
      if (!match) return;
      var book = match[1].replace(/\+[^.]*/, '');
      if (!Object.prototype.hasOwnProperty.call(byBook, book)) {
        byBook[book] = { book: book, count: 0 };
        order.push(byBook[book]);
      }
      ++byBook[book].count;
    });
    order.sort(function (a, b) { return Number(a.book.split('.')[1]) - Number(b.book.split('.')[1]); });
    return order;
  }

  // --- Words ---

  var strongsNumber = Kit.strongsNumber;

  function plain(range) {
    try {
      return String(range.Text('plain') || '').replace(/\s+/g, ' ').trim();
    } catch (e) {
      return '';
    }
  }

  // The passage's words in the resource, each with the numbers and
  // morphology codes its elements give: [{word, numbers, morphology}], and
  // the passage's text.
  function passageWords(id, passage, morphType) {
    var result = { text: '', words: [] };
    var resource = open(id);
    var range = null;
    try {
      range = resource ? resource.TextRanges.CreateRangeFromReference(passage) : null;
    } catch (e) {
      range = null;
    }
    if (!range) return null;
    result.text = plain(range);
    var elements = null;
    try {
      elements = range.GetElements(null);
    } catch (e) {
      elements = null;
    }
    var last = null;
    for (var i = 0, n = elements ? Number(elements.Count) : 0; i < n; ++i) {
      var element = elements.Item(i);
      var reference = String(element.Reference || '').split('@')[0];
      var number = strongsNumber(reference);
      var code = '';
      if (!number && morphType && reference.indexOf(morphType + '.') === 0) code = reference.substring(morphType.length + 1);
      if (!number && !code) continue;
      // Each read of a property is a question to the program: once each.
      var range = element.Range;
      var word = range ? plain(range) : '';
      if (!word) continue;
      var same = false;
      try {
        same = !!(last && last.word === word && last.range && last.range.IsEqualTo(range));
      } catch (e) {
        same = false;
      }
      if (!same) {
        last = { word: word, range: range, numbers: [], morphology: [] };
        result.words.push(last);
      }
      if (number && !last.numbers.some(function (known) { return known.reference === number.reference; }))
        last.numbers.push(number);
      if (code && last.morphology.indexOf(code) < 0) last.morphology.push(code);
    }
    result.words.forEach(function (entry) { delete entry.range; });
    return result;
  }

  function allNumbers(words) {
    var found = [];
    words.forEach(function (entry) {
      entry.numbers.forEach(function (number) { found.push(number.reference); });
    });
    return found;
  }

  function partOfSpeech(code) {
    for (var i = 0; i < PARTS.length; ++i) if (PARTS[i].pattern.test(code)) return PARTS[i].name;
    return '';
  }

  // Whether the word passes the part-of-speech filter: a word without
  // morphology, or with a part of speech it cannot tell, always does.
  function passesParts(entry, parts) {
    var told = entry.morphology.map(partOfSpeech).filter(function (part) { return part; });
    if (!told.length) return true;
    return told.some(function (part) { return !!parts[part]; });
  }

  // --- Dictionaries ---

  var bibleIds = null;
  function isBible(id) {
    if (!bibleIds) {
      bibleIds = {};
      bibles().forEach(function (bible) { bibleIds[bible.id] = true; });
    }
    return !!bibleIds[id];
  }

  // The commands WordLink answers for the number that open a resource, each
  // with the resource's ID ({command, id}), asked once for the page's life:
  // scoring opens every resource.
  function wordLink(number) {
    if (Object.prototype.hasOwnProperty.call(state.wordLink, number.reference)) return state.wordLink[number.reference];
    var found = [];
    try {
      var commands = application().WordLinkHandler.WordLink(number.reference, '', WORDLINK_ASKED, null);
      for (var i = 0; commands && i < commands.length; ++i) {
        var id = resourceOf(commands[i]);
        if (id) found.push({ command: commands[i], id: id });
      }
    } catch (e) {
      found = [];
    }
    state.wordLink[number.reference] = found;
    return found;
  }

  function resourceOf(command) {
    try {
      return command.HasValue('res') ? String(command.Value('res')) : '';
    } catch (e) {
      return '';
    }
  }

  // A definition's gloss: the words before the translations (":--"), else
  // its first line.
  function gloss(lines) {
    for (var i = 0; i < lines.length; ++i) {
      var at = lines[i].indexOf(':--');
      if (at > 0) return lines[i].substring(0, at).trim();
    }
    return lines.length ? lines[0] : '';
  }

  // The dictionary WordLink opens for the number (not a Bible): its
  // headword and the first line of its definition; null when none has it.
  function dictionaryEntry(number) {
    if (Object.prototype.hasOwnProperty.call(state.dictionary, number.reference)) return state.dictionary[number.reference];
    var entry = null;
    var commands = wordLink(number);
    for (var i = 0; i < commands.length && !entry; ++i) {
      var id = commands[i].id;
      if (!id || isBible(id)) continue;
      var resource = open(id);
      var range = null;
      try {
        range = resource ? resource.TextRanges.CreateRangeFromReference(number.reference) : null;
      } catch (e) {
        range = null;
      }
      var text = '';
      try {
        text = range ? String(range.Text('plain') || '') : '';
      } catch (e) {
        text = '';
      }
      var lines = text.split(/\r?\n/).map(function (line) { return line.replace(/\s+/g, ' ').trim(); })
        .filter(function (line) { return line.length > 0; });
      if (!lines.length) continue;
      // The number may lead the headword line.
      var label = new RegExp('^' + number.label.charAt(0) + '0*' + number.label.substring(1).replace(/^0+/, '') +
                             '(?![0-9])\\s*', 'i');
      entry = { id: id, command: commands[i].command, headword: lines[0].replace(label, '') || lines[0],
                gloss: gloss(lines.slice(1)) };
    }
    state.dictionary[number.reference] = entry;
    return entry;
  }

  // --- Analysis without the DOM ---

  // What the guide shows for the passage:
  //   {passage, resource: {id, title}, text, note, grammars: [{id, title}],
  //    words: [{word, numbers: [{reference, label, headword, gloss}],
  //             morphology}], partsNote, numbers: [{reference, label,
  //    headword, gloss, verses, books, resources: [{id, title, command}]}]}
  // or {passage, error}.
  function analyse(passage, chosen) {
    var result = analyseWords(passage, chosen);
    return result.error ? result : analyseRoots(result, chosen);
  }

  // The word list alone (no root words yet).
  function analyseWords(passage, chosen) {
    var result = { passage: passage, words: [], numbers: [], grammars: null };
    var resource = chosenResource();
    if (!resource) {
      result.error = 'No resource tagged with Strong\u2019s numbers or morphology is installed.';
      return result;
    }
    result.resource = resource;
    var morphType = state.morphology && morphTypes(resource.id).indexOf(state.morphology) >= 0 ? state.morphology : '';
    if (chosen.grammars) result.grammars = grammars(passage);
    var read = passageWords(resource.id, passage, morphType);
    if (!read) {
      result.error = 'The passage is not in ' + resource.title + '.';
      return result;
    }
    result.text = read.text;
    var words = read.words;
    // The root words' counts search while the dictionaries are read.
    if (chosen.wordByWord && chosen.rootWords && chosen.density) startCounting(allNumbers(words), resource.id);
    if (chosen.commonFilter) {
      countVerses(allNumbers(words), resource.id);
      words = words.map(function (entry) {
        var kept = entry.numbers.filter(function (number) {
          var counted = verseCounts(number.reference, resource.id);
          return !counted || counted.verses <= chosen.commonCount;
        });
        return { word: entry.word, numbers: kept, morphology: entry.morphology, dropped: kept.length < entry.numbers.length };
      }).filter(function (entry) { return entry.numbers.length > 0 || (!entry.dropped && entry.morphology.length > 0); });
    }
    if (chosen.posFilter) {
      var anyMorphology = words.some(function (entry) { return entry.morphology.length > 0; });
      if (!anyMorphology) result.partsNote = 'The part-of-speech filter needs morphology; these words have none.';
      words = words.filter(function (entry) { return passesParts(entry, chosen.parts); });
    }
    words.forEach(function (entry) {
      entry.numbers = entry.numbers.map(function (number) {
        var found = dictionaryEntry(number);
        return { reference: number.reference, label: number.label, headword: found ? found.headword : '',
                 gloss: found ? found.gloss : '', found: !!found };
      });
      delete entry.dropped;
    });
    result.words = words;
    return result;
  }

  // The root words of the word list: each number once, counted.
  function analyseRoots(result, chosen) {
    if (!chosen.rootWords) return result;
    var resource = result.resource;
    var seen = {};
    result.words.forEach(function (entry) {
      entry.numbers.forEach(function (number) {
        if (seen[number.reference]) return;
        seen[number.reference] = true;
        result.numbers.push({ reference: number.reference, label: number.label, headword: number.headword,
                              gloss: number.gloss, found: number.found,
                              morphology: entry.morphology.slice(0) });
      });
    });
    if (chosen.density) countVerses(result.numbers.map(function (number) { return number.reference; }), resource.id);
    result.numbers.forEach(function (number, index) {
      if (chosen.density) {
        var counted = verseCounts(number.reference, resource.id);
        // Null when the search could not run: no count is shown as none.
        number.verses = counted ? counted.verses : null;
        number.books = counted ? counted.books : null;
      }
      if (chosen.wordLink) {
        number.resources = wordLink(number).slice(0, chosen.wordLinkLimit).map(function (offered) {
          return { id: offered.id, title: title(offered.id), command: offered.command };
        });
      }
      progress(0.3 + 0.7 * (index + 1) / result.numbers.length);
    });
    return result;
  }

  // Titles and book names are asked of the program once each: every
  // number's WordLink list and bars repeat them.
  var titles = {};
  function title(id) {
    if (Object.prototype.hasOwnProperty.call(titles, id)) return titles[id];
    var shown = '';
    try {
      shown = application().Librarian.GetResourceTitle(id);
    } catch (e) {
      shown = '';
    }
    titles[id] = shown ? String(shown) : id;
    return titles[id];
  }

  var bookNames = {};
  function bookName(book) {
    if (!Object.prototype.hasOwnProperty.call(bookNames, book)) bookNames[book] = Kit.renderReference(book);
    return bookNames[book];
  }

  // The grammars of the library whose reference index holds the passage.
  function grammars(passage) {
    var found = [];
    try {
      if (!application().BibleTools.HasGrammarResources()) return found;
      var ids = application().Librarian.GetResourceIDsWithTypePrefix('text.monograph.grammar') || [];
      for (var i = 0; i < ids.length; ++i) {
        var resource = open(String(ids[i]));
        if (resource && Number(resource.References.Test(passage)) > 0)
          found.push({ id: String(ids[i]), title: title(String(ids[i])) });
      }
    } catch (e) { /* none */ }
    return found;
  }

  // --- Drawing ---

  function element(tag, className, text) {
    var made = doc().createElement(tag);
    if (className) made.className = className;
    if (text !== undefined) Kit.setText(made, text);
    return made;
  }

  function commandLink(text, command, reference) {
    var a = element('a', 'eg-link', text);
    a.href = '#';
    a.addEventListener('click', function (event) {
      event.preventDefault();
      if (command) application().ExecuteCommandParamsObject(command);
    });
    a.addEventListener('contextmenu', function (event) {
      event.preventDefault();
      if (reference) Kit.openReferenceMenu([reference], event.clientX, event.clientY);
    });
    return a;
  }

  function jumpCommand(id, reference) {
    var command = application().CreateParameters();
    command.SetValue('jump', '');
    command.SetValue(id, 'res');
    command.SetValue(reference, 'ref');
    return command;
  }

  // A number's link opens the dictionary that explains it, else what
  // WordLink offers first.
  function numberLink(number) {
    var found = state.dictionary[number.reference];
    var first = wordLink(number)[0];
    var command = found ? found.command : first ? first.command : null;
    return commandLink(number.label, command, number.reference);
  }

  function section(body, heading) {
    var part = element('div', 'eg-section');
    part.appendChild(element('h2', '', heading));
    body.appendChild(part);
    return part;
  }

  function note(parent, text) { parent.appendChild(element('div', 'kit-note', text)); }

  function drawHeading(body, result) {
    body.appendChild(element('h1', '', Kit.renderReference(result.passage)));
    if (result.resource) note(body, 'In ' + result.resource.title);
  }

  function drawGrammars(body, result) {
    if (!result.grammars) return;
    var part = section(body, 'Grammar Search');
    if (!result.grammars.length) {
      note(part, 'No grammar in the library cites this passage.');
      return;
    }
    result.grammars.forEach(function (grammar) {
      var line = element('div', 'eg-entry');
      line.appendChild(commandLink(grammar.title, jumpCommand(grammar.id, result.passage), result.passage));
      part.appendChild(line);
    });
  }

  function drawWords(body, result, chosen) {
    var part = section(body, 'Word by Word');
    if (chosen.verseText && result.text) {
      var verse = element('div', 'eg-verse');
      verse.appendChild(commandLink(Kit.renderReference(result.passage), jumpCommand(result.resource.id, result.passage),
                                    result.passage));
      verse.appendChild(doc().createTextNode(' '));
      verse.appendChild(element('span', 'eg-text', result.text));
      part.appendChild(verse);
    }
    if (result.partsNote) note(part, result.partsNote);
    if (!result.words.length) {
      note(part, 'No tagged words to show.');
      return;
    }
    result.words.forEach(function (entry) {
      var line = element('div', 'eg-word');
      line.appendChild(element('span', 'eg-surface', entry.word));
      entry.numbers.forEach(function (number) {
        line.appendChild(doc().createTextNode(' '));
        line.appendChild(numberLink(number));
        if (number.found) {
          line.appendChild(doc().createTextNode(' '));
          line.appendChild(element('span', 'eg-lemma', number.headword));
          if (number.gloss) {
            line.appendChild(doc().createTextNode(' '));
            line.appendChild(element('span', 'eg-gloss', '\u2014 ' + number.gloss));
          }
        } else {
          line.appendChild(doc().createTextNode(' '));
          line.appendChild(element('span', 'eg-gloss', '(not in the library\u2019s dictionaries)'));
        }
      });
      if (entry.morphology.length) {
        line.appendChild(doc().createTextNode(' '));
        line.appendChild(element('span', 'eg-detail', '[' + entry.morphology.join(', ') + ']'));
      }
      part.appendChild(line);
    });
  }

  function drawBars(parent, number) {
    parent.appendChild(element('div', 'eg-detail', number.verses === 1 ? 'In 1 verse' : 'In ' + number.verses + ' verses'));
    var most = 0;
    number.books.forEach(function (book) { most = Math.max(most, book.count); });
    var bars = element('div', 'eg-bars');
    number.books.forEach(function (book) {
      var row = element('div', 'eg-bar-row');
      row.appendChild(element('span', 'eg-bar-label', bookName(book.book)));
      row.appendChild(doc().createTextNode(' '));
      var bar = element('span', 'eg-bar');
      bar.style.width = Math.max(1, Math.round(200 * book.count / most)) + 'px';
      row.appendChild(bar);
      row.appendChild(doc().createTextNode(String(book.count)));
      bars.appendChild(row);
    });
    parent.appendChild(bars);
  }

  function drawRootWords(body, result, chosen) {
    if (!chosen.rootWords) return;
    var part = section(body, 'Root Word Analysis');
    if (!result.numbers.length) {
      note(part, 'No Strong\u2019s numbers to analyse.');
      return;
    }
    result.numbers.forEach(function (number) {
      var heading = element('h3', '');
      heading.appendChild(numberLink(number));
      if (number.found) {
        heading.appendChild(doc().createTextNode(' '));
        heading.appendChild(element('span', 'eg-lemma', number.headword));
      }
      part.appendChild(heading);
      var details = [];
      if (chosen.alternate) details.push('Strong\u2019s number: ' + number.label);
      if (chosen.lemmaGloss || chosen.strongsGloss)
        details.push(number.found ? 'Gloss: ' + (number.gloss || number.headword)
                                  : 'Gloss: not in the library\u2019s dictionaries');
      if (chosen.roots) details.push('Roots: need morphology with lemmas, which this resource lacks.');
      if (chosen.lemmaMorphology)
        details.push(number.morphology.length ? 'Morphology: ' + number.morphology.join(', ')
                                              : 'Morphology: none in this resource.');
      if (chosen.strongsMorphology)
        details.push(number.morphology.length ? 'Tense, voice and mood: ' + number.morphology.join(', ')
                                              : 'Tense, voice and mood: need morphology.');
      details.forEach(function (detail) { part.appendChild(element('div', 'eg-detail', detail)); });
      if (chosen.density && number.books) drawBars(part, number);
      else if (chosen.density) part.appendChild(element('div', 'eg-detail', 'Verses: the search could not run.'));
      if (chosen.wordLink && number.resources) {
        var list = element('div', 'eg-resources');
        list.appendChild(doc().createTextNode('WordLink: '));
        number.resources.forEach(function (resource, index) {
          if (index) list.appendChild(doc().createTextNode(', '));
          list.appendChild(commandLink(resource.title, resource.command, number.reference));
        });
        if (!number.resources.length) list.appendChild(doc().createTextNode('no resources.'));
        part.appendChild(list);
      }
    });
  }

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

  function failed(e) {
    global.alert('the guide of ' + state.passage + ' failed: ' + (e && e.message ? e.message : e));
    return { passage: state.passage, error: 'The guide failed.' };
  }

  // The word list is drawn first; the root words, which count each number's
  // verses, follow in a later turn so that the list shows meanwhile.
  function generate() {
    var generation = ++state.generation;
    var body = clear();
    opened = {};
    titles = {};
    if (!state.passage) {
      note(body, 'Type a passage in the box above and press Go.');
      done();
      return;
    }
    var chosen = settings();
    progress(0.05);
    var result;
    try {
      result = analyseWords(state.passage, chosen);
    } catch (e) {
      result = failed(e);
    }
    drawHeading(body, result);
    if (result.error) {
      note(body, result.error);
      done();
      return;
    }
    drawGrammars(body, result);
    if (!chosen.wordByWord) {
      done();
      return;
    }
    drawWords(body, result, chosen);
    progress(0.3);
    global.setTimeout(function () {
      if (generation !== state.generation) return;
      try {
        analyseRoots(result, chosen);
      } catch (e) {
        note(body, failed(e).error);
        done();
        return;
      }
      if (generation !== state.generation) return;
      drawRootWords(body, result, chosen);
      done();
    }, 0);
  }

  function generateSoon() { global.setTimeout(generate, 0); }

  // --- The passage ---

  // The next or previous verse in the resource.
  function step(direction) {
    var resource = chosenResource();
    return resource ? Kit.siblingReference(open(resource.id), state.passage, direction) : '';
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

  // "<id>;<data type>" from the window's properties.
  function resourceUpdated(argument) {
    var text = String(argument === undefined || argument === null ? '' : argument);
    var split = text.lastIndexOf(';');
    state.resource = split >= 0 ? text.substring(0, split) : text;
    state.morphology = split >= 0 ? text.substring(split + 1) : '';
    Kit.storeValue(PREFERENCES, PAGE, 'Resource', state.resource);
    Kit.storeValue(PREFERENCES, PAGE, 'Morphology', state.morphology);
    generateSoon();
  }

  function linkCommand() {
    if (!state.passage) return '';
    var command = application().CreateParameters();
    command.SetValue('report', '');
    command.SetValue(REPORT, 'name');
    command.SetValue(state.passage, 'passage');
    return String(command.Render());
  }

  UI.onAction('ActiveReference', function (argument) { go(argument); });
  UI.onAction('ActivePericope', function (argument) { go(Kit.pericopeChoice(argument).ref); });
  UI.onAction('Commands.GoToPrevious', function () { go(step(-1)); });
  UI.onAction('Commands.GoToNext', function () { go(step(1)); });
  UI.onAction('PropertiesUpdated', function () { generateSoon(); });
  UI.onAction('ResourceUpdated', resourceUpdated);
  UI.onText('ActiveReference:', function () { return state.passage || undefined; });
  UI.onText('ActiveResource', function () {
    var resource = chosenResource();
    return resource ? resource.id : '';
  });
  UI.onList('VersionTitles', function () { return resources().map(function (r) { return r.title; }); });
  UI.onList('VersionIDs', function () { return resources().map(function (r) { return r.id; }); });
  UI.onList('MorphDataTypes', function (name) {
    var id = String(name).substring(String(name).indexOf(':') + 1);
    return morphTypes(id);
  });
  UI.onList('Commands.GoButtonMenuList', function () {
    if (!state.history.list.length) return [{ Caption: 'No recent passages', Disabled: 1 }];
    return state.history.list.map(function (reference) { return { Caption: Kit.renderReference(reference), Disabled: 0 }; });
  });
  ReportUI.onLinkCommand(linkCommand);

  return {
    start: function () {
      state.history = Kit.recentPassages(PREFERENCES);
      state.resource = String(Kit.storedValue(PREFERENCES, PAGE, 'Resource', ''));
      state.morphology = String(Kit.storedValue(PREFERENCES, PAGE, 'Morphology', ''));
      var passage = Kit.parameter('passage') || Kit.frontBibleReference();
      if (!passage && state.history.list.length) passage = state.history.list[0];
      if (passage) go(passage);
      else generateSoon();
    },
    analyse: analyse,
    settings: settings,
    resources: resources,
    morphTypes: morphTypes,
    strongsNumber: strongsNumber,
    partOfSpeech: partOfSpeech,
    setResource: resourceUpdated,
    searches: function () { return state.searches; },
    passage: function () { return state.passage; },
    generate: generate
  };
})(this);
