// The contract test page's script: it records every call a report window
// makes into it (UI.* and ReportUI.*, with their arguments) in Contract.calls,
// answers what the test sets through Contract.set*, and calls the window
// back through `external`. Tests read the record with Contract.callsText().
var Contract = (function () {
  'use strict';
  var calls = [];
  function record(name, args) {
    calls.push(name + '(' + Array.prototype.map.call(args, String).join('|') + ')');
  }
  function wrap(owner, ownerName, name) {
    var inner = owner[name];
    owner[name] = function () {
      record(ownerName + '.' + name, arguments);
      return inner.apply(owner, arguments);
    };
  }
  ['OnExecuteAction', 'OnQueryActionText', 'OnQueryActionObject', 'OnIsActionEnabled'].forEach(function (name) {
    wrap(UI, 'UI', name);
  });
  wrap(ReportUI, 'ReportUI', 'OnGetLinkCommand');

  return {
    calls: calls,
    note: function (text) { calls.push(String(text)); },
    callsText: function () { return calls.join('\n'); },
    clear: function () { calls.length = 0; },
    setText: function (action, text) { UI.onText(action, function () { return text; }); },
    setList: function (name, items) { UI.onList(name, function () { return items; }); },
    setEnabled: function (action, value) { UI.onEnabled(action, function () { return value; }); },
    setLinkCommand: function (command) { ReportUI.onLinkCommand(function () { return command; }); },
    // While the window asks whether `action` is enabled, the page asks the
    // window for the text of `asked`, which the window asks the page for.
    setEnabledAsking: function (action, asked) {
      UI.onEnabled(action, function () {
        var text = external.QueryActionText(asked);
        calls.push('answer ' + text);
        return text.length > 0;
      });
    },
    // Asks the window for an action's text `count` times; the last answer.
    askWindow: function (action, count) {
      var text = '';
      for (var i = 0; i < count; ++i) text = external.QueryActionText(action);
      return text;
    },
    progress: function (fraction) { external.SetProgress(fraction); },
    hideProgress: function () { external.HideProgress(); },
    callSoon: function () {
      return Application.CallSoon(function () { calls.push('CallSoon fired'); });
    },
    // Writes to the window's properties; only Caption is taken, the others
    // refused (in this strict code with an exception).
    write: function (name, value) {
      try {
        external[name] = value;
      } catch (e) {
        calls.push('refused ' + name);
      }
    },
    read: function (name) { return String(external[name]); }
  };
})();
