// The print page (PrintResource.html) over the page kit: a printable
// rendering of a resource window's text. Its parameters name the window
// ("source", a window key) and whether to print only its selection
// ("selection" "yes"); without one it prints the article the window shows,
// the whole chapter in a Bible. A header gives the resource's title and the
// range's reference. The text goes through the script utilities' rich-text
// conversion, which sanitises it. When the page is drawn it tells the
// window it is ready (HideProgress), and the window prints it.
(function (global) {
  'use strict';

  var state = { title: '', reference: '', drawn: false, problem: '' };

  function application() { return global.Application || null; }

  // The chapter of a verse reference ("bible.43.3.16" is "bible.43.3").
  function chapterOf(reference) {
    var match = /^(bible\.\d+\.\d+)(?:\.\d+)?$/.exec(String(reference || ''));
    return match ? match[1] : '';
  }

  function rangeToPrint(window, selection) {
    var ranges = window.View.TextRanges;
    if (selection) return ranges.CreateRangeFromSelection();
    var chapter = chapterOf(window.QueryActionText('ActiveReference'));
    if (chapter) {
      var resource = application().Librarian.OpenResource(String(window.GetResourceID()));
      var whole = resource && resource.TextRanges ? resource.TextRanges.CreateRangeFromReference(chapter) : null;
      if (whole) return whole;
    }
    // Another resource: the article shown.
    var range = ranges.CreateRangeFromPosition(String(window.GetPosition() || ''));
    if (range) range.Expand('article');
    return range;
  }

  // The range's reference in words: its first and last references joined.
  function describe(range) {
    try {
      var elements = range.GetElements(null);
      var count = Number(elements.Count) || 0;
      var first = '';
      var last = '';
      for (var i = 0; i < count; ++i) {
        // A reference with its data type's tag after "@".
        var reference = String(elements.Item(i).Reference || '').split('@')[0];
        if (!/^bible\./.test(reference)) continue;
        if (!first) first = reference;
        last = reference;
      }
      if (!first) return '';
      return first === last ? Kit.renderReference(first)
                            : Kit.renderReference(first) + ' \u2013 ' + Kit.renderReference(last);
    } catch (e) {
      return '';
    }
  }

  function draw() {
    var source = Kit.parameter('source');
    var selection = Kit.parameter('selection') === 'yes';
    var title = Kit.byId('title');
    var reference = Kit.byId('reference');
    var text = Kit.byId('text');
    try {
      var window = source ? application().GetWindow(source) : null;
      if (!window) throw new Error('The window to print is gone.');
      state.title = String(window.Caption || '');
      var range = rangeToPrint(window, selection);
      if (!range) throw new Error('The window shows nothing to print.');
      var chapter = chapterOf(window.QueryActionText('ActiveReference'));
      state.reference = !selection && chapter ? Kit.renderReference(chapter) : describe(range);
      if (title) Kit.setText(title, state.title);
      if (reference) Kit.setText(reference, state.reference);
      if (text) Kit.setRichText(text, String(range.Text('rich-text') || ''));
    } catch (e) {
      state.problem = String(e && e.message ? e.message : e);
      if (title) Kit.setText(title, state.title);
      if (text) Kit.setText(text, state.problem);
    }
    state.drawn = true;
  }

  global.PrintResource = {
    start: function () {
      draw();
      try {
        if (global.external) global.external.HideProgress();
      } catch (e) {
        // A page opened outside a window prints nothing.
      }
    },
    title: function () { return state.title; },
    reference: function () { return state.reference; },
    problem: function () { return state.problem; }
  };
})(this);
