// What the substitute pages share: the functions the resource window calls
// as it fills the page from what the library knows of the resource
// (SubstituteView.*), and the page's start. The window gives the page one
// root, SubstituteResource, and no Application.
//
//   SubstituteView.setTitle(text)       the resource's title, as text
//   SubstituteView.setHtml(id, html)    an element's content: markup the
//                                       window has sanitised
//   SubstituteView.show(id, shown)      shows or hides an element
//   SubstituteView.setCover(address)    the cover picture's address, shown
//   SubstituteView.setOwners(list)      the publishers, [name, title] pairs:
//                                       a link each, its click asking the
//                                       window for the company's report
//   SubstituteView.start()              fills the page (the body's onload)
(function (global) {
  'use strict';

  function byId(id) { return global.document.getElementById(String(id)); }
  function resource() { return global.SubstituteResource || null; }

  var SubstituteView = {
    setTitle: function (text) {
      var title = byId('rptTitle');
      if (title && text) Kit.setText(title, text);
    },
    setHtml: function (id, html) {
      var element = byId(id);
      if (element) element.innerHTML = typeof html === 'string' ? html : '';
    },
    show: function (id, shown) {
      var element = byId(id);
      if (element) element.style.display = shown ? 'block' : 'none';
    },
    setCover: function (address) {
      var cover = byId('imgCover');
      if (!cover) return;
      cover.setAttribute('src', String(address));
      cover.style.display = 'block';
    },
    setOwners: function (owners) {
      var list = byId('divOwnerList');
      if (!list) return;
      while (list.firstChild) list.removeChild(list.firstChild);
      for (var i = 0; i < owners.length; ++i) {
        var name = String(owners[i][0]);
        var paragraph = global.document.createElement('p');
        var link = global.document.createElement('a');
        link.href = '#';
        link.onclick = (function (company) {
          return function () {
            var window = resource();
            if (window) window.getCompanyAction(company);
            return false;
          };
        })(name);
        Kit.setText(link, owners[i][1] || name);
        paragraph.appendChild(link);
        list.appendChild(paragraph);
      }
    },
    moreInformation: function () {
      var window = resource();
      if (window) window.getMoreInfo(window.getResourceID());
      return false;
    },
    start: function () {
      var window = resource();
      var id = window ? String(window.getResourceID()) : '';
      var shownId = byId('resourceID');
      if (shownId) Kit.setText(shownId, id);
      var title = byId('rptTitle');
      if (title) Kit.setText(title, id);
      if (!window) return;
      window.getLoadResource();
      window.getDisplayBibliographicInfo();
      window.getDisplayCopyrightInfo();
      window.getDisplayAdvancedInfo();
      global.document.title = title ? title.textContent : id;
    }
  };

  global.SubstituteView = SubstituteView;
})(this);
