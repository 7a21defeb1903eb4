// The passage in all versions page (InAllVersions.html) over Versions.js:
// the passage in every installed Bible the user has not unticked, a block
// per Bible headed by its title. With Bible text only each verse's text
// follows its number; without, the passage's rich text (headings, notes,
// Strong's numbers) through the script utilities' sanitising conversion.
//
// The window keeps the unticked Bibles in the page preferences
// "VZKT/UserInterface/Reports" under "InAllVersions" ("UncheckedVersions",
// IDs joined by ";") and tells the page "SetUncheckedBibleVersions:<IDs>"
// when they change. The switch is "BibleTextOnly" there ("yes", the
// default, or "no"): the window toggles it with the action "BibleTextOnly"
// and the page stores it, so the next window starts as this one ends.
(function (global) {
  'use strict';

  var UNCHECKED = 'UncheckedVersions';
  var TEXT_ONLY = 'BibleTextOnly';

  var report;
  var installed = null;
  var unchecked = null;
  var textOnly = null;

  function catalogue() {
    if (installed === null) {
      installed = [];
      try {
        var list = global.Application.Librarian.GetBibleResources();
        var count = list ? Number(list.GetCount()) : 0;
        for (var i = 0; i < count; ++i) installed.push(String(list.GetResourceID(i)));
      } catch (e) {
        installed = [];
      }
    }
    return installed;
  }

  function uncheckedIds() {
    if (unchecked === null) unchecked = Versions.splitIds(report.stored(UNCHECKED, ''));
    return unchecked;
  }

  function shown() {
    var off = uncheckedIds();
    return catalogue().filter(function (id) { return off.indexOf(id) < 0; });
  }

  function bibleTextOnly() {
    if (textOnly === null) textOnly = report.stored(TEXT_ONLY, 'yes') === 'yes';
    return textOnly;
  }

  function drawText(block, model, index) {
    var rows = model.rows();
    var labels = Versions.verseLabels(rows);
    var paragraph = global.document.createElement('p');
    paragraph.className = 'all-text';
    var any = false;
    rows.forEach(function (row, at) {
      if (!row.texts[index]) return;
      if (any) Kit.appendText(paragraph, ' ');
      paragraph.appendChild(Versions.cell('b', labels[at], 'all-verse'));
      Kit.appendText(paragraph, ' ' + row.texts[index]);
      any = true;
    });
    if (!any) Kit.setText(paragraph, 'This Bible does not have this passage.');
    if (!any) paragraph.className = 'kit-note';
    block.appendChild(paragraph);
  }

  function drawRich(block, model, id, index) {
    var markup = model.passageMarkup(model.version(id), model.passage());
    if (!markup) {
      drawText(block, model, index);
      return;
    }
    var body = global.document.createElement('div');
    body.className = 'all-rich';
    Kit.setRichText(body, markup);
    block.appendChild(body);
  }

  function draw(model) {
    var caption = Kit.byId('passage');
    var blocks = Kit.byId('blocks');
    var empty = Kit.byId('empty');
    if (!caption || !blocks || !empty) return;
    Kit.setText(caption, model.passage() ? Kit.renderReference(model.passage()) : '');
    while (blocks.firstChild) blocks.removeChild(blocks.firstChild);
    var ids = model.versions();
    if (ids.length === 0) {
      Kit.setText(empty, 'Tick the Bibles to show with Properties.');
      empty.className = 'kit-note';
      return;
    }
    empty.className = 'kit-hidden';
    var form = Kit.byId('form');
    if (form) Kit.setText(form, bibleTextOnly() ? 'Bible text only' : 'With headings and notes');
    ids.forEach(function (id, index) {
      var block = global.document.createElement('div');
      block.className = 'all-block';
      block.appendChild(Versions.cell('h2', model.version(id).name, 'all-title'));
      if (bibleTextOnly()) {
        drawText(block, model, index);
      } else {
        drawRich(block, model, id, index);
      }
      blocks.appendChild(block);
    });
  }

  report = Versions.report({
    key: 'InAllVersions',
    report: 'ReportInAllVersions',
    versions: shown,
    draw: draw
  });

  UI.onAction('SetUncheckedBibleVersions', function (argument) {
    unchecked = Versions.splitIds(argument);
    report.redraw();
  });
  UI.onAction(TEXT_ONLY, function () {
    textOnly = !bibleTextOnly();
    report.store(TEXT_ONLY, textOnly ? 'yes' : 'no');
    report.redraw();
  });

  report.bibleTextOnly = bibleTextOnly;
  report.unchecked = function () { return uncheckedIds().slice(); };
  global.InAllVersions = report;
})(this);
