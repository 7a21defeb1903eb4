// The compared versions page (ParallelVersesCompare.html) over Versions.js:
// the chosen versions of a passage, verse by verse, the first the base. Each
// other version's text shows the words it adds to the base ("[+word]") and
// those of the base it leaves out ("[-word]"), by the word comparison of
// Versions.js.
//
// Three options, kept in the page preferences "VZKT/UserInterface/Reports"
// under "ParallelVersesCompare" as "1" or "0", make the comparison ignore
// letter case, marks (accents, points) and punctuation. The window asks
// "IgnoreCaseChecked", "IgnoreMarksChecked" and "IgnorePunctuationChecked"
// (answered as truth values, which the window reads as 1 or 0) and toggles them with "IgnoreCase", "IgnoreMarks" and
// "IgnorePunctuation". The versions are "ActiveVersions", as the parallel
// versions page keeps them.
(function (global) {
  'use strict';

  // Action, its query, its preference name, the comparison's option.
  var OPTIONS = [
    { action: 'IgnoreCase', query: 'IgnoreCaseChecked', option: 'caseless' },
    { action: 'IgnoreMarks', query: 'IgnoreMarksChecked', option: 'marks' },
    { action: 'IgnorePunctuation', query: 'IgnorePunctuationChecked', option: 'punctuation' }
  ];

  var report;

  function isOn(entry) { return report.stored(entry.action, '0') === '1'; }

  function options() {
    var chosen = {};
    OPTIONS.forEach(function (entry) { chosen[entry.option] = isOn(entry); });
    return chosen;
  }

  // Each version's line of a row: the base as it is, the others compared.
  function lines(row) {
    var chosen = options();
    return row.texts.map(function (text, at) {
      if (at === 0) return [{ word: text, mark: '' }];
      return Versions.compareWords(row.texts[0], text, chosen);
    });
  }

  function appendMarked(element, entries) {
    var doc = global.document;
    entries.forEach(function (entry, at) {
      if (at > 0) Kit.appendText(element, ' ');
      if (!entry.mark) {
        Kit.appendText(element, entry.word);
        return;
      }
      var mark = doc.createElement(entry.mark === 'added' ? 'ins' : 'del');
      mark.className = 'compare-' + entry.mark;
      // Readers that see no colour read the brackets.
      mark.appendChild(Versions.cell('span', entry.mark === 'added' ? '[+' : '[-', 'compare-bracket'));
      Kit.appendText(mark, entry.word);
      mark.appendChild(Versions.cell('span', ']', 'compare-bracket'));
      element.appendChild(mark);
    });
  }

  function draw(model) {
    var caption = Kit.byId('passage');
    var table = Kit.byId('verses');
    var empty = Kit.byId('empty');
    if (!caption || !table || !empty) return;
    var doc = global.document;
    Kit.setText(caption, model.passage() ? Kit.renderReference(model.passage()) : '');
    while (table.firstChild) table.removeChild(table.firstChild);
    var ids = model.versions();
    var rows = model.rows();
    if (ids.length < 2) {
      Kit.setText(empty, 'Choose two versions or more to compare with Properties.');
      empty.className = 'kit-note';
    } else if (rows.length === 0) {
      Kit.setText(empty, 'None of these versions has this passage.');
      empty.className = 'kit-note';
    } else {
      empty.className = 'kit-hidden';
    }
    var labels = Versions.verseLabels(rows);
    rows.forEach(function (row, at) {
      lines(row).forEach(function (entries, index) {
        var line = doc.createElement('tr');
        line.className = index === 0 ? 'compare-first' : '';
        line.appendChild(Versions.cell('td', index === 0 ? labels[at] : '', 'compare-number'));
        line.appendChild(Versions.cell('td', model.version(ids[index]).title, 'compare-version'));
        var text = doc.createElement('td');
        text.className = 'compare-text';
        appendMarked(text, entries);
        line.appendChild(text);
        table.appendChild(line);
      });
    });
  }

  report = Versions.report({
    key: 'ParallelVersesCompare',
    report: 'ReportParallelVersesCompare',
    versions: 'kept',
    draw: draw
  });

  OPTIONS.forEach(function (entry) {
    UI.onAction(entry.action, function () {
      report.store(entry.action, isOn(entry) ? '0' : '1');
      report.redraw();
    });
  });
  // Read by the window as 1 or 0.
  OPTIONS.forEach(function (entry) {
    UI.onEnabled(entry.query, function () { return isOn(entry); });
  });

  report.options = options;
  // The rows as text, each version's line on its own: "16|KJV|text".
  report.comparedText = function () {
    var ids = report.versions();
    var out = [];
    report.rows().forEach(function (row) {
      lines(row).forEach(function (entries, index) {
        var words = entries.map(function (entry) {
          if (entry.mark === 'added') return '[+' + entry.word + ']';
          if (entry.mark === 'lacking') return '[-' + entry.word + ']';
          return entry.word;
        });
        out.push(row.verse + '|' + ids[index] + '|' + words.join(' '));
      });
    });
    return out.join('\n');
  };
  global.ParallelVersesCompare = report;
})(this);
