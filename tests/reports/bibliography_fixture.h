// The bibliography window over the fake toolkit and its fake web view, with
// a collections store, a catalogue and citation formats of the test's own.
// Records are what the program's are to pages: ResourceID, PreferredTitle,
// PathToFile and Locations on the record, the metadata document through
// Application.Librarian.OpenResourceMetadata, and all of it a slice at a
// time through the librarian list's GetRecords.
//
// The fake web view runs no page: the window runs the test's scripts in
// each new page (the kit and Bibliography.js, or a recording page).
#pragma once

#include <algorithm>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "bridge/application.h"
#include "bridge/librarian_objects.h"
#include "bridge/script_windows.h"
#include "core/script/script_metadata.h"
#include "environment/shipped_system_data.h"
#include "frontend/searchui.h"
#include "platform/notification_center.h"
#include "platform/script_engine.h"
#include "platform/ui/fake/fake_control.h"
#include "platform/ui/fake/fake_toolbar.h"
#include "platform/ui/fake/fake_toolkit.h"
#include "platform/ui/fake/fake_window.h"
#include "platform/user_defaults.h"
#include "reports/bibliography/bibliography_controller.h"
#include "support/files.h"
#include "support/temp_home.h"

namespace vestamar::test {

using platform::ScriptHostObject;
using platform::ScriptValue;

// Every file of a record, as the record's Locations.
class BibliographyLocations final : public ScriptHostObject {
 public:
  explicit BibliographyLocations(std::vector<std::string> paths) : paths(std::move(paths)) {}
  const platform::ScriptClass& scriptClass() const override {
    static const platform::ScriptMethod kMethods[] = {
        {"Item", 1,
         [](ScriptHostObject& self, std::span<const ScriptValue> arguments) {
           // Reads the copy of the paths this object holds. With one path, Item(0) gives that path
           // and Item(1) gives null, so a page that runs past the end gets no exception.
           const auto& paths = static_cast<BibliographyLocations&>(self).paths;
           const auto index = static_cast<std::size_t>(arguments[0].asNumber());
           return index < paths.size() ? ScriptValue::string(paths[index]) : ScriptValue::null();
         }},
    };
    static const platform::ScriptProperty kProperties[] = {
        {"Count",
         [](ScriptHostObject& self) {
           return ScriptValue::number(static_cast<double>(static_cast<BibliographyLocations&>(self).paths.size()));
         }},
    };
    static const platform::ScriptClass kClass{"BibliographyLocations", kMethods, kProperties};
    return kClass;
  }
  std::vector<std::string> paths;
};

// A record with fixed contents. Its getters return references to its own members, so a caller that
// keeps such a reference must keep the record as well. Pages read the same members through the
// script properties below.
class BibliographyRecord final : public shell::Resource {
 public:
  BibliographyRecord(std::string id, std::string title, std::string sortTitle, std::string path, std::string metadata)
      : id_(std::move(id)),
        title_(std::move(title)),
        sortTitle_(std::move(sortTitle)),
        path_(std::move(path)),
        metadata_(std::move(metadata)) {}
  const platform::ScriptClass& scriptClass() const override {
    static const platform::ScriptProperty kProperties[] = {
        {"ResourceID", [](ScriptHostObject& self) { return ScriptValue::string(Self(self).id_); }},
        {"PreferredTitle", [](ScriptHostObject& self) { return ScriptValue::string(Self(self).title_); }},
        {"PathToFile", [](ScriptHostObject& self) { return ScriptValue::string(Self(self).path_); }},
        {"Locations",
         [](ScriptHostObject& self) {
           // Each read makes a new object with a copy of the paths as they are now. A page that
           // keeps one does not see paths added to the record later.
           return ScriptValue::hostObject(std::make_shared<BibliographyLocations>(Self(self).locations));
         }},
    };
    static const platform::ScriptClass kClass{"VResource", {}, kProperties};
    return kClass;
  }
  const std::string& resourceID() const override { return id_; }
  const std::string& version() const override { return none_; }
  const std::string& fullPathToFile() const override { return path_; }
  const std::string& preferredTitle() const override { return title_; }
  const std::string& preferredSortTitle() const override { return sortTitle_; }
  const std::string& abbreviatedResourceTitle() const override { return none_; }
  const std::vector<std::string>& resourceTypes() const override { return types_; }
  const std::vector<shell::VResourceDataType>& supportedDataTypes() const override { return dataTypes_; }
  const std::string& metadataXML() const override { return metadata_; }
  bool hasResourceTypeWithPrefix(std::string_view, bool) const override { return false; }

  // Not set by the constructor: BibliographyCatalogue::add puts the record's one file here, and a
  // test that wants more files adds them afterwards.
  std::vector<std::string> locations;

 private:
  static BibliographyRecord& Self(ScriptHostObject& self) { return static_cast<BibliographyRecord&>(self); }
  // none_ stays empty. It backs version() and abbreviatedResourceTitle(), which return references
  // and so need a string that lives as long as the record.
  std::string id_, title_, sortTitle_, path_, metadata_, none_;
  std::vector<std::string> types_;
  std::vector<shell::VResourceDataType> dataTypes_;
};

// A metadata document with the title and each author as Dublin Core
// elements, and a cover entry when one is given.
inline std::string BibliographyMetadata(const std::string& id, const std::string& title,
                                        const std::vector<std::string>& authors, const std::string& cover = {}) {
  // The values are put in as they stand, with no escaping, so a caller must pass text that is
  // already valid inside XML. Authors keep the order they are given in, one dc.creator element for
  // each.
  std::string xml = "<qel-resource guid=\"" + id + "\"><metadata>";
  if (!cover.empty()) xml += "<image type=\"front-cover\" path=\"" + cover + "\"/>";
  xml += "<dc-metadata><dc-element name=\"dc.title\">" + title + "</dc-element>";
  for (const std::string& author : authors) xml += "<dc-element name=\"dc.creator\">" + author + "</dc-element>";
  return xml + "</dc-metadata></metadata></qel-resource>";
}

// The catalogue: records by ID, the open ones, and the metadata documents
// pages read through the librarian.
class BibliographyCatalogue final : public bridge::ApplicationNeighbours, public ScriptHostObject {
 public:
  // Makes a record and files it under its ID. Without a sort title the title serves as one: "The
  // NET Bible" given with "NET Bible" sorts under N, while "King James Version" alone sorts under
  // K. The path is derived from the ID, so "KJV" lies at "/library/KJV.qelhvr".
  std::shared_ptr<BibliographyRecord> add(const std::string& id, const std::string& title,
                                          const std::vector<std::string>& authors, const std::string& sortTitle = {},
                                          const std::string& cover = {}) {
    auto record = std::make_shared<BibliographyRecord>(id, title, sortTitle.empty() ? title : sortTitle,
                                                       "/library/" + id + ".qelhvr",
                                                       BibliographyMetadata(id, title, authors, cover));
    record->locations = {record->fullPathToFile()};
    records[id] = record;
    // The ID must be new to the catalogue. A second add with the same ID would replace the record
    // in the map but append the ID here again, and the record would be listed twice.
    order.push_back(id);
    return record;
  }
  // Turns IDs into records in the order asked for. IDs without a record are skipped, so {"LXX",
  // "GONE", "KJV"} gives two records when "GONE" was not added.
  std::vector<shell::ResourceRef> resources(const std::vector<std::string>& ids) const {
    std::vector<shell::ResourceRef> found;
    for (const std::string& id : ids)
      if (auto at = records.find(id); at != records.end()) found.push_back(at->second);
    return found;
  }

  ScriptObject librarian() override {
    // A shared pointer that owns nothing: it is built on an empty owner and merely points at this
    // catalogue. Releasing it deletes nothing, so the catalogue must outlive whoever holds it.
    return std::shared_ptr<ScriptHostObject>(std::shared_ptr<void>(), static_cast<ScriptHostObject*>(this));
  }
  const platform::ScriptClass& scriptClass() const override {
    static const platform::ScriptMethod kMethods[] = {
        {"OpenResourceMetadata", 1,
         [](ScriptHostObject& self, std::span<const ScriptValue> arguments) {
           auto& catalogue = static_cast<BibliographyCatalogue&>(self);
           // A missing argument is looked up as an empty ID. An ID without a record is parsed from
           // empty text, so the page still gets a metadata object and not null.
           const auto found = catalogue.records.find(arguments.empty() ? "" : arguments[0].asString());
           auto metadata =
               VMetadata::fromXmlData(found != catalogue.records.end() ? found->second->metadataXML() : std::string());
           return ScriptValue::hostObject(std::move(metadata));
         }},
    };
    static const platform::ScriptClass kClass{"VResourceManager", kMethods, {}};
    return kClass;
  }

  std::map<std::string, std::shared_ptr<BibliographyRecord>> records;
  std::vector<std::string> order;  // as added: the catalogue's own order
  std::vector<std::string> open;
};

// The window, running `scripts` in each page it loads.
class ScriptedBibliography final : public reports::VBibliographyReportController {
 public:
  ScriptedBibliography(reports::ReportServices services, reports::BibliographyServices bibliography,
                       std::vector<std::string> scripts)
      : VBibliographyReportController(std::move(services), std::move(bibliography),
                                      std::make_shared<bridge::VReport>(kReportName, "Reports/Bibliography.html"),
                                      shell::VVestamarParameters("report|name=Bibliography"), 2),
        scripts_(std::move(scripts)) {}

  std::vector<std::string> scriptFailures;

 protected:
  void windowScriptObjectAvailable(platform::ScriptEngine& engine) override {
    // The base class has its turn with the engine first. The scripts then run in the order given
    // and in the same engine, so a later one can use what an earlier one defined.
    VBibliographyReportController::windowScriptObjectAvailable(engine);
    for (const std::string& script : scripts_) {
      const platform::ScriptResult ran = engine.evaluate(script, "page.js");
      // A script that fails does not stop those after it. Its message is kept, and a test that
      // runs the shipped scripts checks that this list is empty before it trusts what the window
      // shows.
      if (ran.failed()) scriptFailures.push_back(ran.failure().message);
    }
  }

 private:
  std::vector<std::string> scripts_;
};

// A page that records every action it is told in `actions` and answers the
// hit count with `hitCount`.
inline const char* kBibliographyRecordingPage = R"(
var actions = [];
var hitCount;
var UI = {
  OnExecuteAction: function (action) { actions.push(action); },
  OnQueryActionText: function (action) { return action === 'BibliographyHitCount' ? hitCount : undefined; }
};
)";

// The shipped page's scripts: the kit, Bibliography.js and its start.
inline std::vector<std::string> BibliographyPageScripts() {
  // Reads the files the program ships, so a change to them is tested here without a copy to
  // update. The order matters: the start call needs Bibliography to be defined.
  const std::filesystem::path shell = ShippedSystemData() / "Shell";
  return {readFileText(shell / "Kit" / "kit.js"), readFileText(shell / "Reports" / "Bibliography.js"),
          "Bibliography.start();"};
}

// The window's neighbours: the toolkit, a store of collections (titles in
// order, each with its resource IDs) and the catalogue.
class BibliographyWorld {
 public:
  // Wires a window to this world and loads its page. The callbacks capture the world and read its
  // members when they are called, not now, so a test can change collections, formats or the
  // catalogue after opening. For the same reason the world must outlive the windows it opens.
  std::shared_ptr<ScriptedBibliography> open(std::vector<std::string> scripts = {kBibliographyRecordingPage}) {
    reports::ReportServices services;
    services.toolkit = &toolkit;
    services.defaults = &defaults;
    services.notifications = &notifications;
    services.application = [this] { return application.get(); };
    reports::BibliographyServices bibliography;
    bibliography.userCollections = [this] {
      std::vector<std::string> titles;
      for (const auto& [title, ids] : collections) titles.push_back(title);
      return titles;
    };
    bibliography.resourcesInCollection = [this](const std::string& title) {
      // The first collection with the title wins. A title the store lacks gives an empty list, not
      // an error.
      for (const auto& [name, ids] : collections)
        if (name == title) return catalogue.resources(ids);
      return std::vector<shell::ResourceRef>();
    };
    bibliography.installedResources = [this] { return catalogue.resources(catalogue.order); };
    bibliography.openResources = [this] { return catalogue.resources(catalogue.open); };
    bibliography.makeResourceList = [this](const std::vector<std::string>& ids) {
      // Keeps the IDs of each request as they were asked for, before unknown ones are dropped, so
      // a test can see what the window wanted and not just what it got.
      lists.push_back(ids);
      return std::make_shared<bridge::VLibrarianResources>(catalogue.resources(ids));
    };
    bibliography.citationFormats = [this] { return formats; };
    bibliography.openHelpAnchor = [this](std::string_view anchor) { helpOpened.emplace_back(anchor); };
    auto window = std::make_shared<ScriptedBibliography>(services, bibliography, std::move(scripts));
    // The key is set before the page loads, so it is in place when the page's scripts run. The
    // counter belongs to the world, so two windows open at once get different keys, "window1" and
    // "window2".
    window->setWindowKey("window" + std::to_string(++windows));
    window->loadPage();
    return window;
  }
  // The store changed: its titles now, and the notification windows hear.
  void collectionsChanged(std::vector<std::pair<std::string, std::vector<std::string>>> now) {
    // The new titles go in before the notification is posted, because a window that asks the store
    // on hearing it must find the new state.
    collections = std::move(now);
    notifications.post({searchui::kCollectionsChangedNotification, searchui::kCollectionsObject});
  }

  static platform::ui::FakeWindow& fakeWindow(reports::VHTMLWindowController& window) {
    // The cast relies on the window having been made by this world's FakeToolkit.
    return static_cast<platform::ui::FakeWindow&>(*window.window());
  }
  static platform::ui::FakeControl& control(reports::VHTMLWindowController& window, const char* identifier) {
    return fakeWindow(window).fakeControl(identifier);
  }
  // Runs a script in the window's page; its value as text, or "throws: "
  // and the message.
  static std::string run(reports::VHTMLWindowController& window, const std::string& source) {
    const platform::ScriptResult result = window.webView()->scriptEngine()->evaluate(source, "test.js");
    // A script error becomes text and not a test failure, so a case can expect the exact message
    // of a refused call.
    if (result.failed()) return "throws: " + result.failure().message;
    const ScriptValue& value = result.value();
    // Booleans are spelled out by hand, so the answer of a method such as SetStyle can be compared
    // as "true" or "false". Other values go through asString.
    if (value.isBoolean()) return value.asBoolean() ? "true" : "false";
    return value.asString();
  }

  // The order of these members matters. defaults keeps its file inside home, and application is
  // built from the toolkit's loop, defaults and catalogue, so it must stay below them. Destruction
  // runs in reverse, so the world lets go of the application while what it was built from still
  // exists.
  TempHome home;
  platform::ui::FakeToolkit toolkit;
  platform::UserDefaults defaults{home.root() / "defaults.plist"};
  platform::NotificationCenter notifications;
  BibliographyCatalogue catalogue;
  std::shared_ptr<bridge::VApplication> application = bridge::VApplication::create(toolkit.loop(), defaults, catalogue);
  // A list of pairs and not a map, so that the titles keep the store's order in the pull-down.
  std::vector<std::pair<std::string, std::vector<std::string>>> collections;
  // Format name to title. The map orders names by character code, capitals before small letters,
  // which is not the order the style pop-up shows.
  std::map<std::string, std::string> formats;
  std::vector<std::vector<std::string>> lists;
  std::vector<std::string> helpOpened;
  int windows = 0;
};

}  // namespace vestamar::test
