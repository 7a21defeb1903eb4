// What the collections tests share: a catalogue that knows the resources it
// is given, a toolkit that keeps every alert it ran, and a store over a
// collections folder in a temporary home that counts its notifications.
#pragma once

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "frontend/catalogue_stub.h"
#include "frontend/registry.h"
#include "frontend/searchui.h"
#include "frontend/shell.h"
#include "platform/notification_center.h"
#include "platform/ui/fake/fake_toolkit.h"
#include "searchui/collections/collections.h"
#include "support/temp_home.h"

namespace collections_testing {

// Takes only an ID and titles. The other accessors answer from empty members instead of
// temporaries, because the interface returns references that must stay valid after the call.
class FakeRecord final : public shell::Resource {
 public:
  // Without a sort title the title sorts.
  FakeRecord(std::string id, std::string title, std::string sortTitle = {})
      : id_(std::move(id)), title_(std::move(title)), sort_(sortTitle.empty() ? title_ : std::move(sortTitle)) {}

  const platform::ScriptClass& scriptClass() const override {
    static const platform::ScriptClass kClass{"FakeRecord", {}, {}};
    return kClass;
  }
  const std::string& resourceID() const override { return id_; }
  const std::string& version() const override { return none_; }
  const std::string& fullPathToFile() const override { return none_; }
  const std::string& preferredTitle() const override { return title_; }
  const std::string& preferredSortTitle() const override { return sort_; }
  const std::string& abbreviatedResourceTitle() const override { return none_; }
  const std::vector<std::string>& resourceTypes() const override { return types_; }
  const std::vector<shell::VResourceDataType>& supportedDataTypes() const override { return dataTypes_; }
  const std::string& metadataXML() const override { return none_; }
  bool hasResourceTypeWithPrefix(std::string_view, bool) const override { return false; }

 private:
  std::string id_;
  // Must stay declared before sort_: members are initialised in declaration order, and the
  // constructor copies title_ into sort_ when no sort title is given. The title parameter has been
  // moved from by then.
  std::string title_;
  std::string sort_;
  std::string none_;
  std::vector<std::string> types_;
  std::vector<shell::VResourceDataType> dataTypes_;
};

class FakeCatalogue final : public vestamar::test::CatalogueStub {
 public:
  // Adding an ID a second time replaces its entry. The returned reference and the stored one share
  // one record, so a test can compare what the store resolves with what add() gave it.
  shell::ResourceRef add(const std::string& id, const std::string& title, const std::string& sortTitle = {}) {
    auto record = std::make_shared<FakeRecord>(id, title, sortTitle);
    records_[id] = record;
    return record;
  }
  shell::ResourceRef resourceForResourceID(const std::string& id) const override {
    const auto found = records_.find(id);
    return found == records_.end() ? nullptr : found->second;
  }
  // Comes in ID order, the order of the map, and not in the order of the add() calls: the
  // fixture's records come as SAMPLE:KJV, SAMPLE:StrongsGreek, SAMPLE:WEB.
  std::vector<shell::ResourceRef> installedResources() const override {
    std::vector<shell::ResourceRef> all;
    for (const auto& entry : records_) all.push_back(entry.second);
    return all;
  }
  // Looks only in bibles, which a test fills itself; add() does not put an ID there.
  bool isBibleResource(const std::string& id) const override {
    return std::find(bibles.begin(), bibles.end(), id) != bibles.end();
  }
  std::vector<std::string> bibleResourceIDs() override { return bibles; }

  std::vector<std::string> bibles;  // in the order the catalogue lists them

 private:
  std::map<std::string, shell::ResourceRef> records_;
};

// Keeps each alert whole; the trace has only its message.
class AlertKeepingToolkit final : public platform::ui::FakeToolkit {
 public:
  int runAlert(const platform::ui::Alert& alert, platform::ui::Window* parent) override {
    // Kept before the base class runs it, so alerts holds them in the order they were run.
    alerts.push_back(alert);
    return FakeToolkit::runAlert(alert, parent);
  }
  std::vector<platform::ui::Alert> alerts;
};

class CollectionsFixture {
 public:
  CollectionsFixture() {
    // Registered before any store exists, so a notification posted while a store loads would be
    // counted too. Tests read posts straight after a call without running a loop, which needs
    // delivery on the posting thread.
    observing_ = center.addObserver(searchui::kCollectionsChangedNotification, searchui::kCollectionsObject,
                                    platform::NotificationDelivery::PostingThread,
                                    [this](const platform::Notification&) { ++posts; });
    kjv = catalogue.add("SAMPLE:KJV", "King James Version");
    web = catalogue.add("SAMPLE:WEB", "World English Bible");
    greek = catalogue.add("SAMPLE:StrongsGreek", "Strong's Greek Dictionary");
  }

  // A store reading the folder as it is now, as at a start of the program.
  std::unique_ptr<searchui::VCollections> start() {
    return std::make_unique<searchui::VCollections>(searchui::CollectionsServices{toolkit, center, folder});
  }

  vestamar::test::TempHome home;
  // Only a path: nothing here creates the folder, and a test relies on it still being absent after
  // refused names. It is derived from home, which therefore comes first.
  std::filesystem::path folder = home.root() / "vestamar" / "Collections";
  AlertKeepingToolkit toolkit;
  platform::NotificationCenter center;
  int posts = 0;
  FakeCatalogue catalogue;
  // Refers to catalogue, so it has to be declared after it and go away before it.
  frontend::Registration<shell::ResourceManager> registered{catalogue};
  shell::ResourceRef kjv;
  shell::ResourceRef web;
  shell::ResourceRef greek;

 private:
  platform::NotificationToken observing_;
};

}  // namespace collections_testing
