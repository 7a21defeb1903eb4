// The passage box's test page: over the contract page's record (every
// UI.* call), it takes the box's actions as a study report would, through
// the page kit, and keeps what each handler received in RefBox.actions:
//   "reference <ref>", "pericope <ref>|<title>|<set>|<index>", "previous",
//   "next".
// RefBox.lastChoice is the last section as the kit read it. The go menu
// list and the active reference are what the test sets.
var RefBox = (function () {
  'use strict';
  var actions = [];
  var active = null;
  var menu = [];
  UI.onAction('ActiveReference', function (argument) { actions.push('reference ' + argument); });
  UI.onAction('ActivePericope', function (argument) {
    var choice = Kit.pericopeChoice(argument);
    RefBox.lastChoice = choice;
    actions.push('pericope ' + [choice.ref, choice.title, choice.set, choice.index].join('|'));
  });
  UI.onAction('Commands.GoToPrevious', function () { actions.push('previous'); });
  UI.onAction('Commands.GoToNext', function () { actions.push('next'); });
  UI.onText('ActiveReference:', function () { return active === null ? undefined : active; });
  UI.onList('Commands.GoButtonMenuList', function () { return menu; });
  return {
    actions: actions,
    lastChoice: null,
    actionsText: function () { return actions.join('\n'); },
    setActive: function (reference) { active = reference; },
    // Either a list of {Caption, Disabled} or any value at all (a malformed list).
    setMenu: function (list) { menu = list; }
  };
})();
