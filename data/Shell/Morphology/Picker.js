// The morphology picker: one group of check boxes per position of a
// morphology data type's codes. Each page of this folder loads the page kit,
// this script, and calls Picker.show(description):
//   {"dataType": "hvr-morph+el",
//    "positions": [{"name": "Part of speech",
//                   "values": [{"code": "V", "label": "verb"}, ...]}, ...]}
//
// What the search dialog calls:
//   GetRefString()   the ticked codes as "data-type.code" entries separated
//                    by single blanks; "" when nothing is ticked
//
// A code holds, per position, the one ticked code, "[..]" around several,
// or "?" for none; "*" stands for every position after the last ticked one.
// Several ticked codes of the first position make one entry each. Each box
// has the id "pick-<position>-<code>".
// The state lives apart from the page's elements, so that it also works
// without a document.
var Picker = (function () {
  'use strict';

  var description = { dataType: '', positions: [] };
  var ticked = [];  // per position: code -> true

  function position(index) {
    var positions = description.positions || [];
    return index >= 0 && index < positions.length ? positions[index] : null;
  }

  function hasValue(index, code) {
    var p = position(index);
    if (!p) return false;
    for (var i = 0; i < p.values.length; ++i) {
      if (p.values[i].code === code) return true;
    }
    return false;
  }

  // The ticked codes of a position, in the description's order.
  function tickedCodes(index) {
    var p = position(index);
    var codes = [];
    if (!p) return codes;
    for (var i = 0; i < p.values.length; ++i) {
      if (ticked[index][p.values[i].code]) codes.push(p.values[i].code);
    }
    return codes;
  }

  function element(codes) {
    if (codes.length === 0) return '?';
    return codes.length === 1 ? codes[0] : '[' + codes.join('') + ']';
  }

  function render() {
    var root = document.getElementById('picker');
    if (!root) return;
    while (root.firstChild) root.removeChild(root.firstChild);
    var positions = description.positions || [];
    positions.forEach(function (p, index) {
      var group = document.createElement('fieldset');
      var legend = document.createElement('legend');
      legend.appendChild(document.createTextNode(p.name));
      group.appendChild(legend);
      p.values.forEach(function (value) {
        var label = document.createElement('label');
        var box = document.createElement('input');
        box.type = 'checkbox';
        box.id = 'pick-' + index + '-' + value.code;
        box.setAttribute('aria-label', value.label);
        box.checked = !!ticked[index][value.code];
        box.addEventListener('change', function () { setTicked(index, value.code, box.checked); });
        label.appendChild(box);
        label.appendChild(document.createTextNode(' ' + value.label));
        group.appendChild(label);
        group.appendChild(document.createElement('br'));
      });
      root.appendChild(group);
    });
  }

  function show(d) {
    description = d && d.positions ? d : { dataType: '', positions: [] };
    ticked = description.positions.map(function () { return {}; });
    if (typeof document !== 'undefined') {
      if (document.readyState === 'loading') {
        document.addEventListener('DOMContentLoaded', render);
      } else {
        render();
      }
    }
  }

  // False for a position or code the description does not have.
  function setTicked(index, code, on) {
    if (!hasValue(index, code)) return false;
    if (on) {
      ticked[index][code] = true;
    } else {
      delete ticked[index][code];
    }
    return true;
  }

  function refString() {
    var count = (description.positions || []).length;
    var last = -1;
    for (var i = 0; i < count; ++i) {
      if (tickedCodes(i).length > 0) last = i;
    }
    if (last < 0) return '';
    var rest = '';
    for (var j = 1; j <= last; ++j) rest += element(tickedCodes(j));
    // The positions after the last ticked one may hold anything.
    rest += '*';
    var firsts = tickedCodes(0);
    if (firsts.length === 0) firsts = ['?'];
    return firsts.map(function (first) { return description.dataType + '.' + first + rest; }).join(' ');
  }

  return { show: show, setTicked: setTicked, refString: refString };
})();

function GetRefString() {
  return Picker.refString();
}
