// The parallel versions page (ParallelVerses.html) over Versions.js: a
// passage side by side in the chosen Bible versions, a column per version
// and a row per verse (the verse number, then each version's text of it; a
// version without the verse leaves its cell empty). The versions are kept in
// the page preferences "VZKT/UserInterface/Reports" under "ParallelVerses".
(function (global) {
  'use strict';

  function draw(report) {
    var caption = Kit.byId('passage');
    var table = Kit.byId('verses');
    var empty = Kit.byId('empty');
    if (!caption || !table || !empty) return;
    var cell = Versions.cell;
    Kit.setText(caption, report.passage() ? Kit.renderReference(report.passage()) : '');
    while (table.firstChild) table.removeChild(table.firstChild);
    var ids = report.versions();
    var rows = report.rows();
    if (ids.length === 0) {
      Kit.setText(empty, 'Choose the versions to show with Properties.');
      empty.className = 'kit-note';
      return;
    }
    if (rows.length === 0) {
      Kit.setText(empty, 'None of these versions has this passage.');
      empty.className = 'kit-note';
    } else {
      empty.className = 'kit-hidden';
    }
    var head = global.document.createElement('tr');
    head.appendChild(cell('th', '', 'parallel-number'));
    ids.forEach(function (id) { head.appendChild(cell('th', report.version(id).title, 'parallel-version')); });
    table.appendChild(head);
    var labels = Versions.verseLabels(rows);
    rows.forEach(function (row, at) {
      var line = global.document.createElement('tr');
      line.appendChild(cell('td', labels[at], 'parallel-number'));
      row.texts.forEach(function (text) { line.appendChild(cell('td', text, 'parallel-text')); });
      table.appendChild(line);
    });
  }

  global.ParallelVerses = Versions.report({
    key: 'ParallelVerses',
    report: 'ReportParallelVerses',
    versions: 'kept',
    draw: draw
  });
})(this);
