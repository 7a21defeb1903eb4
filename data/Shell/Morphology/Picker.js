// The morphology picker: one group of check boxes for the part of speech and
// one per feature of a morphology data type's codes. Each page of this folder
// loads the page kit, this script, and calls Picker.show(description):
//   {"dataType": "hvr-morph+el",
//    "positions": [{"name": "Part of speech",
//                   "values": [{"code": "V", "label": "verb"}, ...]},
//                  {"name": "Tense", "values": [...]}, ...],
//    "layouts": [{"partOfSpeech": "V", "form": "123", "groups": [4, 3, 5, ...]}, ...],
//    "secondary": {"open": "+*", "segments": [{"letter": "S", "groups": [8, 9, 10]}, ...]}}
// A layout gives, for codes of one part of speech, the group whose ticks go
// to each position after the first (null: none); "form" holds the letters
// position 1 has in that layout, for a part of speech whose codes are laid
// out by their form. A description without layouts reads its groups as the
// positions of the code in turn. A description with "secondary" is of a
// scheme whose codes carry a part after "+": every code ends in its "open"
// text, so that it matches words with or without a suffix, and then each
// segment with a ticked group: its letter and its groups' elements in turn.
// The secondary's groups are shown for every part of speech.
//
// What the search dialog calls:
//   GetRefString()   the ticked codes as "data-type.code" entries separated
//                    by single blanks; "" when nothing is ticked
//
// A code holds, per position, the one ticked code, "[..]" around several,
// or "?" for none; "*" stands for every position after the last ticked one.
// Each ticked part of speech makes its own entries, one per layout that
// holds every ticked feature it has; with no part of speech ticked, every
// part of speech that has all the ticked features does. An entry whose codes
// another entry matches as well is left out. Only the groups of
// the ticked parts of speech are shown. Each box has the id
// "pick-<group>-<code>".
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

  function layouts() {
    return description.layouts || [];
  }

  function segments() {
    return description.secondary ? description.secondary.segments || [] : [];
  }

  function isSecondaryGroup(index) {
    return segments().some(function (segment) { return segment.groups.indexOf(index) >= 0; });
  }

  // The ticked groups after the part of speech, the secondary's left out.
  function tickedMainGroups() {
    var ticks = [];
    for (var g = 1; g < (description.positions || []).length; ++g) {
      if (!isSecondaryGroup(g) && tickedCodes(g).length > 0) ticks.push(g);
    }
    return ticks;
  }

  // The secondary's text: "" without one; null when the secondary has
  // nothing ticked.
  function secondaryText() {
    if (!description.secondary) return '';
    var text = description.secondary.open || '';
    var ticked = false;
    segments().forEach(function (segment) {
      var last = -1;
      segment.groups.forEach(function (group, at) { if (tickedCodes(group).length > 0) last = at; });
      if (last < 0) return;
      ticked = true;
      text += segment.letter;
      for (var at = 0; at <= last; ++at) text += element(tickedCodes(segment.groups[at]));
    });
    return ticked ? text : null;
  }

  function layoutsOf(partOfSpeech) {
    return layouts().filter(function (layout) { return layout.partOfSpeech === partOfSpeech; });
  }

  // The groups some layout of a part of speech has: group -> true.
  function groupsOf(partOfSpeech) {
    var groups = {};
    layoutsOf(partOfSpeech).forEach(function (layout) {
      layout.groups.forEach(function (group) { if (group !== null) groups[group] = true; });
    });
    return groups;
  }

  // The groups to show: all, until a part of speech is ticked.
  function shownGroups() {
    var count = (description.positions || []).length;
    var firsts = tickedCodes(0);
    var shown = {};
    for (var i = 0; i < count; ++i) {
      shown[i] = layouts().length === 0 || firsts.length === 0 || i === 0 || isSecondaryGroup(i);
    }
    firsts.forEach(function (first) {
      var groups = groupsOf(first);
      for (var group in groups) shown[group] = true;
    });
    return shown;
  }

  // The code after the part of speech for one layout, or null when the
  // layout lacks one of the wanted groups or its form refuses the ticks.
  function layoutCode(layout, wanted) {
    for (var w = 0; w < wanted.length; ++w) {
      if (layout.groups.indexOf(wanted[w]) < 0) return null;
    }
    var form = layout.form || '';
    var last = form ? 1 : 0;
    layout.groups.forEach(function (group, at) {
      if (group !== null && tickedCodes(group).length > 0) last = Math.max(last, at + 1);
    });
    var text = '';
    for (var position = 1; position <= last; ++position) {
      var group = layout.groups[position - 1];
      var codes = group === null || group === undefined ? [] : tickedCodes(group);
      if (position === 1 && form) {
        for (var c = 0; c < codes.length; ++c) {
          if (form.indexOf(codes[c]) < 0) return null;
        }
        if (codes.length === 0) codes = form.split('');
      }
      text += element(codes);
    }
    return text + '*';
  }

  // The codes of the ticks, without the data type and the secondary.
  function layoutCodes() {
    var firsts = tickedCodes(0);
    var ticks = tickedMainGroups();
    if (firsts.length === 0 && ticks.length === 0) return [];
    var candidates = firsts;
    if (candidates.length === 0) {
      candidates = position(0).values.map(function (value) { return value.code; });
    }
    var entries = [];
    function add(code) {
      if (entries.indexOf(code) < 0) entries.push(code);
    }
    candidates.forEach(function (first) {
      var has = groupsOf(first);
      // Ticks of features this part of speech lacks are hidden and left out,
      // unless no part of speech is ticked: then every tick counts.
      var wanted = ticks.filter(function (group) { return has[group]; });
      if (firsts.length === 0 && wanted.length !== ticks.length) return;
      if (wanted.length === 0) {
        add(first + '*');
        return;
      }
      layoutsOf(first).forEach(function (layout) {
        var code = layoutCode(layout, wanted);
        if (code !== null) add(first + code);
      });
    });
    return entries.filter(function (entry) {
      return !entries.some(function (other) { return other !== entry && covers(other, entry); });
    });
  }

  // The codes of a description without layouts: its groups are the
  // positions in turn.
  function plainCodes() {
    var count = (description.positions || []).length;
    var last = -1;
    for (var i = 0; i < count; ++i) {
      if (!isSecondaryGroup(i) && tickedCodes(i).length > 0) last = i;
    }
    if (last < 0) return [];
    var rest = '';
    for (var j = 1; j <= last; ++j) rest += element(tickedCodes(j));
    // The positions after the last ticked one may hold anything.
    rest += '*';
    var firsts = tickedCodes(0);
    if (firsts.length === 0) firsts = ['?'];
    return firsts.map(function (first) { return first + rest; });
  }

  // The elements of a code before its "*": letters, or sets as "[..]".
  function elements(code) {
    var list = [];
    for (var i = 0; i < code.length && code[i] !== '*'; ++i) {
      if (code[i] === '[') {
        var close = code.indexOf(']', i);
        list.push(code.substring(i + 1, close));
        i = close;
      } else {
        list.push(code[i]);
      }
    }
    return list;
  }

  // Whether every code `entry` matches is matched by `other` too: so a
  // finite verb's entry drops out beside a layout asking the same of any
  // verb.
  function covers(other, entry) {
    var wide = elements(other);
    var narrow = elements(entry);
    for (var i = 0; i < wide.length; ++i) {
      if (wide[i] === '?') continue;
      if (i >= narrow.length || narrow[i] === '?') return false;
      for (var c = 0; c < narrow[i].length; ++c) {
        if (wide[i].indexOf(narrow[i][c]) < 0) return false;
      }
    }
    return true;
  }

  function render() {
    var root = document.getElementById('picker');
    if (!root) return;
    while (root.firstChild) root.removeChild(root.firstChild);
    var positions = description.positions || [];
    positions.forEach(function (p, index) {
      var group = document.createElement('fieldset');
      group.id = 'group-' + index;
      // Small groups sit side by side.
      group.style.display = 'inline-block';
      group.style.verticalAlign = 'top';
      group.style.margin = '0 0.3em 0.3em 0';
      group.style.padding = '0.1em 0.4em';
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
        // The boxes of a group run on in lines, so that the groups of a
        // verb fit the dialog's view without scrolling.
        label.style.display = 'inline-block';
        label.style.whiteSpace = 'nowrap';
        label.style.marginRight = '0.8em';
        group.appendChild(label);
      });
      root.appendChild(group);
    });
    showGroups();
  }

  function showGroups() {
    if (typeof document === 'undefined') return;
    var shown = shownGroups();
    for (var index in shown) {
      var group = document.getElementById('group-' + index);
      if (group) group.hidden = !shown[index];
    }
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
    if (index === 0) showGroups();
    return true;
  }

  function refString() {
    var codes = layouts().length > 0 ? layoutCodes() : plainCodes();
    var secondary = secondaryText();
    if (secondary === null) {
      secondary = description.secondary.open || '';
    } else if (secondary !== '' && codes.length === 0 && tickedCodes(0).length === 0 &&
               tickedMainGroups().length === 0) {
      // A suffix alone: words of every part of speech.
      codes = ['?*'];
    }
    return codes.map(function (code) { return description.dataType + '.' + code + secondary; }).join(' ');
  }

  // Whether a group is shown now, for the tests that run without a document.
  function isShown(index) {
    return !!shownGroups()[index];
  }

  return { show: show, setTicked: setTicked, refString: refString, isShown: isShown };
})();

function GetRefString() {
  return Picker.refString();
}
