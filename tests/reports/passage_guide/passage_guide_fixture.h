// The passage guide window over the fake toolkit and its fake web view, with
// a collections store of the test's own (titles in order, each with its
// resource IDs, over the bibliography fixture's catalogue) and the page
// preferences of a fresh application object. The window runs a recording
// page: `actions` holds every action it was told.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "reports/bibliography_fixture.h"
#include "reports/passage_guide/passage_guide_controller.h"
#include "reports/recording_page.h"

namespace vestamar::test {

using Titled = std::vector<std::pair<std::string, std::vector<std::string>>>;

// The store: titles in order, each with its resource IDs.
class GuideCollections final : public searchui::Collections {
 public:
  // Keeps a reference, so the catalogue must outlive the store.
  explicit GuideCollections(BibliographyCatalogue& catalogue) : catalogue_(catalogue) {}
  std::vector<std::string> userDefinedCollectionsList() const override {
    std::vector<std::string> titles;
    for (const auto& [title, ids] : collections) titles.push_back(title);
    return titles;
  }
  std::size_t userDefinedCollectionCount() const override { return collections.size(); }
  // Compares titles exactly, case included, and takes the first match. A collection without
  // resources gives an empty list, an unknown title gives nothing; collectionNameExists rests on
  // that difference.
  std::optional<std::vector<std::string>> resourceIDsInCollection(const std::string& name) const override {
    for (const auto& [title, ids] : collections)
      if (title == name) return ids;
    return std::nullopt;
  }
  // An unknown title is looked up as an empty list of IDs, so the caller cannot tell it from a
  // collection that holds nothing.
  Resources resourcesInCollection(const std::string& name) const override {
    Resources found;
    for (const auto& resource :
         catalogue_.resources(resourceIDsInCollection(name).value_or(std::vector<std::string>())))
      found.push_back(resource);
    return found;
  }
  std::string resourceNameInCollection(const std::string&, int) const override { return {}; }
  std::string resourceIDInCollection(const std::string&, int) const override { return {}; }
  bool collectionNameExists(const std::string& name) const override {
    return resourceIDsInCollection(name).has_value();
  }
  // The editing methods report failure and change nothing. Tests change the store through the
  // public member below.
  bool addCollection(const std::string&, const Resources&) override { return false; }
  bool modifyCollection(const std::string&, const std::string&, const Resources&) override { return false; }
  bool replaceCaseInsensitiveCollection(const std::string&, const Resources&) override { return false; }
  bool removeCollection(const std::string&) override { return false; }
  bool removeCaseInsensitiveCollection(const std::string&) override { return false; }

  // May be set directly while no window is open; with one open, use
  // PassageGuideWorld::collectionsChanged, which also sends the notification.
  Titled collections;

 private:
  BibliographyCatalogue& catalogue_;
};

// A page that records what it is told.
inline constexpr char kGuideRecordingPage[] = R"(
var actions = [];
var UI = { OnExecuteAction: function (action) { actions.push(action); } };
)";

// The window running a recording page.
using RecordedPassageGuide = RecordingPage<reports::VPassageGuideController, kGuideRecordingPage>;

// The members refer to one another and to the windows' services, so the world has to outlive each
// window it opens.
class PassageGuideWorld {
 public:
  using Guide = reports::VPassageGuideController;

  std::shared_ptr<RecordedPassageGuide> open() {
    reports::ReportServices services;
    services.toolkit = &toolkit;
    services.defaults = &defaults;
    services.notifications = &notifications;
    services.application = [this] { return application.get(); };
    reports::PassageGuideServices guide;
    guide.collections = [this] { return &store; };
    guide.makeResourceList = [this](const std::vector<std::string>& ids) {
      return std::make_shared<bridge::VLibrarianResources>(catalogue.resources(ids));
    };
    // Copied at each opening, so a test must set toolbarImages before it calls open.
    guide.box.imageFolder = toolbarImages;
    auto window = std::make_shared<RecordedPassageGuide>(
        services, guide, std::make_shared<bridge::VReport>(Guide::kReportName, "Reports/PassageGuide.html"),
        shell::VVestamarParameters("report|name=ReportPassageGuide|passage=bible.64.3.16"), 2);
    // Gives each window its own key, guide1, guide2 and so on, before the page is loaded.
    window->setWindowKey("guide" + std::to_string(++windows));
    window->loadPage();
    // Held here so that closeAll can reach windows whose test has already let go of them.
    opened.push_back(window);
    return window;
  }
  // The store is changed first and the notification posted after it, so a listener that reads the
  // store when told finds the new titles.
  void collectionsChanged(Titled now) {
    store.collections = std::move(now);
    notifications.post({searchui::kCollectionsChangedNotification, searchui::kCollectionsObject});
  }
  // Skips windows a test has closed itself. The references go before the loop is turned, so work
  // queued by the closing runs without this list keeping the windows alive.
  void closeAll() {
    for (auto& window : opened)
      if (window->window() != nullptr && !window->window()->isClosed()) window->window()->close();
    opened.clear();
    toolkit.fakeLoop().turn();
  }

  // The order of these members counts: defaults needs the path of home, store needs catalogue, and
  // application needs toolkit, defaults and catalogue. Each must be declared after what it uses.
  vestamar::test::TempHome home;
  platform::ui::FakeToolkit toolkit;
  platform::UserDefaults defaults{home.root() / "defaults.plist"};
  platform::NotificationCenter notifications;
  BibliographyCatalogue catalogue;
  GuideCollections store{catalogue};
  std::shared_ptr<bridge::VApplication> application = bridge::VApplication::create(toolkit.loop(), defaults, catalogue);
  std::vector<std::shared_ptr<RecordedPassageGuide>> opened;
  // Not reset by closeAll, so a key is not used twice within one world.
  int windows = 0;
  // Empty: the system data's.
  std::filesystem::path toolbarImages;
};

}  // namespace vestamar::test
