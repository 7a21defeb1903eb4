// What a command's parameter set points at, drawn into a page: its
// references ("ref", "ref2", "ref3" ...) as the data types render them and the
// title of its resource ("res"). Text goes in as text nodes; a rich text
// ("text") only through the script utilities' HTML conversion, which
// sanitises it. Used by the tip, pop-up and information pages.
var CommandReferences = (function () {
  'use strict';

  // The reference keys of the set in order; the first missing one ends them.
  function references(parameters) {
    var found = [];
    if (!parameters) return found;
    for (var i = 1; ; i++) {
      var key = i === 1 ? 'ref' : 'ref' + i;
      if (!parameters.HasValue(key)) break;
      var value = parameters.Value(key);
      if (value) found.push(value);
    }
    return found;
  }

  // The reference as readers write it; the reference itself when no data
  // type renders it.
  function render(reference) {
    try {
      var shown = Application.DataTypeManager.Render(reference, 'en', 'long');
      if (shown) return shown;
    } catch (e) {
      // Fall through to the raw reference.
    }
    return reference;
  }

  // The resource's title; empty when the set names none or the library
  // knows none.
  function resourceTitle(parameters) {
    if (!parameters || !parameters.HasValue('res')) return '';
    try {
      var librarian = Application.Librarian;
      var title = librarian ? librarian.GetResourceTitle(parameters.Value('res')) : null;
      return title || '';
    } catch (e) {
      return '';
    }
  }

  function element(name, className, text) {
    var node = document.createElement(name);
    if (className) node.className = className;
    if (text !== undefined) node.appendChild(document.createTextNode(text));
    return node;
  }

  function clear(container) {
    while (container.firstChild) container.removeChild(container.firstChild);
  }

  // Fills `container` with the set's references, its resource's title and
  // its rich text; answers how many references it shows.
  function fill(container, parameters) {
    clear(container);
    var shown = references(parameters);
    for (var i = 0; i < shown.length; i++) container.appendChild(element('div', 'reference', render(shown[i])));
    var title = resourceTitle(parameters);
    if (title) container.appendChild(element('div', 'resource-title', title));
    if (parameters && parameters.HasValue('text')) {
      var rich = element('div', 'rich-text');
      var html = Application.ScriptUtil.HTML.RenderRichText(parameters.Value('text'));
      if (html) rich.innerHTML = html;
      container.appendChild(rich);
    }
    return shown.length;
  }

  return { references: references, render: render, resourceTitle: resourceTitle, element: element, clear: clear,
           fill: fill };
})();
