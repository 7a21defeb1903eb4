// The home page's own script. Everything goes through `HomePage`, the
// page's only root; the window calls the functions at the end by name.
(function (global) {
  'use strict';

  var sections = ['divWelcome', 'divLatestNews', 'divBibleStudy', 'divNews'];

  function byId(id) { return global.document.getElementById(id); }
  function home() { return global.HomePage; }

  function show(element, shown) {
    if (element) element.classList.toggle('kit-hidden', !shown);
  }

  function setSection(id, open) {
    var body = byId(id);
    if (!body) return;
    body.style.display = open ? 'block' : 'none';
    var toggle = global.document.querySelector('[data-section="' + id + '"]');
    if (toggle) toggle.setAttribute('aria-expanded', open ? 'true' : 'false');
  }

  function toggleSection(id) {
    var body = byId(id);
    if (!body) return;
    var state = body.style.display === 'none' ? 'block' : 'none';
    setSection(id, state === 'block');
    home().ToggleDisclosure(id, state);
  }

  function clearList(list) {
    while (list.firstChild) list.removeChild(list.firstChild);
  }

  // A list entry whose link runs `act`; its label goes in as text.
  function addEntry(list, label, act) {
    var item = global.document.createElement('li');
    var link = global.document.createElement('a');
    link.href = '#';
    Kit.setText(link, label);
    link.addEventListener('click', function (event) {
      event.preventDefault();
      act();
    });
    item.appendChild(link);
    list.appendChild(item);
  }

  function chosenOption() {
    var checked = global.document.querySelector('input[name="passageOption"]:checked');
    return checked ? checked.value : 'passage';
  }

  function onSubmit(id, act) {
    byId(id).addEventListener('submit', function (event) {
      event.preventDefault();
      act();
    });
  }

  var pericopesAdded = 0;

  global.HomePageUI = {
    start: function () {
      sections.forEach(function (id) {
        setSection(id, home().GetToggleState(id) !== false);
      });
      Array.prototype.forEach.call(global.document.querySelectorAll('.home-toggle'), function (toggle) {
        toggle.addEventListener('click', function () { toggleSection(toggle.getAttribute('data-section')); });
      });

      var last = String(home().GetLastPassageStudyOption());
      var option = global.document.querySelector('input[name="passageOption"][value="' + last + '"]') ||
                   byId('optionPassage');
      option.checked = true;
      if (home().GetPreferredBible()) show(byId('preferredBibleSelector'), false);

      onSubmit('passageStudyForm', function () {
        var text = byId('passageStudyField').value;
        if (text) home().ExecutePassageStudy(text);
      });
      onSubmit('wordStudyForm', function () {
        var text = byId('wordStudyField').value;
        if (text) home().ExecuteWordStudy(text);
      });
      onSubmit('topicStudyForm', function () {
        var text = byId('topicStudyField').value;
        if (!text) return;
        clearList(byId('topicResults'));
        Kit.setText(byId('topicStatus'), 'Searching…');
        show(byId('topicStop'), true);
        home().ExecuteTopicStudy(text);
      });
      byId('topicStop').addEventListener('click', function () {
        home().StopTopicSearch();
        show(byId('topicStop'), false);
        Kit.setText(byId('topicStatus'), '');
      });
      byId('topicSearchLibrary').addEventListener('click', function (event) {
        event.preventDefault();
        home().SearchTopicInLibrary(byId('topicStudyField').value);
      });
      onSubmit('pericopeForm', function () {
        var text = byId('pericopeField').value;
        if (text) home().LookUpPericopes(text);
      });
      byId('preferredBibleButton').addEventListener('click', function () { home().SelectPreferredBible(); });

      // News items (their markup is the news feeds'): a link opens in the
      // browser, "Hide This Item" dismisses its item.
      global.document.addEventListener('click', function (event) {
        var target = event.target;
        var link = target && target.closest ? target.closest('[data-news-link]') : null;
        if (link) {
          event.preventDefault();
          home().OpenURLInBrowser(link.getAttribute('data-news-link'));
          return;
        }
        var hide = target && target.closest ? target.closest('[data-hide-item]') : null;
        if (hide) {
          event.preventDefault();
          home().HideLatestNewsItem(hide.getAttribute('data-hide-item'));
        }
      });
    }
  };

  // --- Called by the window ---

  global.HidePreferredBibleSelector = function () { show(byId('preferredBibleSelector'), false); };
  global.GetActivePassageStudyOption = function () { return chosenOption(); };
  global.SetPassageStudyTextField = function (text) { byId('passageStudyField').value = String(text); };

  global.TopicSearchResultsFound = function () {
    Kit.setText(byId('topicStatus'), '');
  };
  global.AddTopicSearchResult = function (label, command) {
    addEntry(byId('topicResults'), label, function () { home().ExecuteCommand(String(command)); });
  };
  global.OnClearTopicResults = function () {
    clearList(byId('topicResults'));
    show(byId('topicStop'), false);
    Kit.setText(byId('topicStatus'), 'No topics found.');
  };

  global.PericopeSearchResultsFoundBegin = function () {
    pericopesAdded = 0;
    clearList(byId('pericopeResults'));
    Kit.setText(byId('pericopeStatus'), '');
  };
  global.AddPericopeSearchResult = function (label, reference) {
    ++pericopesAdded;
    addEntry(byId('pericopeResults'), label, function () {
      byId('passageStudyField').value = String(reference);
      byId('passageStudyField').focus();
    });
  };
  global.PericopeSearchResultsFoundFinished = function () {
    if (pericopesAdded === 0) Kit.setText(byId('pericopeStatus'), 'No sections found.');
  };
})(this);
