// What the tests of My Library and the define collections window share: the
// recording toolkit, a catalogue of a few resources with authors and
// subjects, the collections store over a temporary folder, a recording
// command executor and main menu, all registered as the program registers
// them.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "collections_fixture.h"
#include "frontend/command_parameters.h"
#include "frontend/registry.h"
#include "frontend/shell.h"
#include "platform/notification_center.h"
#include "platform/ui/fake/fake_control.h"
#include "platform/ui/fake/fake_outline_view.h"
#include "platform/ui/fake/fake_table_view.h"
#include "platform/ui/fake/fake_window.h"
#include "platform/ui/menu_model.h"
#include "platform/ui/menu_validator.h"
#include "platform/user_defaults.h"
#include "searchui/collections/collections.h"
#include "searchui/library/my_library.h"
#include "searchui/outline_records.h"
#include "support/temp_home.h"

namespace library_testing {

using Lines = std::vector<std::string>;

class RecordingExecutor final : public shell::CommandExecutor {
 public:
  bool executeCommand(const shell::VVestamarParameters& command) override {
    commands.push_back(command.render());
    return true;
  }
  bool executeCommandString(std::string_view command) override {
    commands.emplace_back(command);
    return true;
  }
  platform::ViewPoint latestContextualClickPoint() const override { return {-1, -1}; }
  Lines commands;
};

class RecordingMenu final : public shell::MainMenu {
 public:
  platform::ui::MenuValidator& menuBar() override { return validator_; }
  void setPreviousSubmenu(std::shared_ptr<platform::ui::Menu>) override {}
  void setNextSubmenu(std::shared_ptr<platform::ui::Menu>) override {}
  void setBackSubmenu(std::shared_ptr<platform::ui::Menu>) override {}
  void setForwardSubmenu(std::shared_ptr<platform::ui::Menu>) override {}
  void setActiveIndexSubmenu(std::shared_ptr<platform::ui::Menu>) override {}
  void setLinkSubmenu(std::shared_ptr<platform::ui::Menu>) override {}
  void openSearchForResource(const std::string& id, const std::string&) override { calls.push_back("search " + id); }
  void openSearchWithSearchTerm(const std::string&) override {}
  void openHomePage() override {}
  void openInformationWindow() override {}
  void openBasicSearchForResources(const std::vector<std::string>& ids, const std::string& group) override {
    std::string line = "group " + group + ":";
    for (const std::string& id : ids) line += " " + id;
    calls.push_back(line);
  }
  Lines calls;

 private:
  platform::ui::MenuModel model_;
  platform::ui::MenuValidator validator_{model_, [] { return std::vector<platform::ui::MenuTarget*>(); }};
};

class RecordingHelp final : public shell::Help {
 public:
  void openHelpAnchor(std::string_view anchor) override { anchors.emplace_back(anchor); }
  Lines anchors;
};

class LibraryWindowsFixture {
 public:
  using Strings = std::vector<std::string>;

  LibraryWindowsFixture() {
    // Two authors' works, two Bibles without one, and a work under two
    // child headings of one subject.
    regeneration = catalogue.add("R:regen", Strings{"Regeneration"}, Strings{"Abbott, Lyman"}, Strings{"Theology"});
    christianity = catalogue.add("R:christ", Strings{"Christianity and Social Problems"}, Strings{"Abbott, Lyman"});
    kjv = catalogue.add("SAMPLE:KJV", Strings{"King James Version"}, Strings{}, Strings{"Bible"});
    web = catalogue.add("SAMPLE:WEB", Strings{"World English Bible"}, Strings{}, Strings{"Bible"});
    acts = catalogue.add("R:acts", Strings{"Acts"}, Strings{"Luke"},
                         Strings{"Bible. N.T.--Commentaries", "Bible. N.T.--History"});
  }

  searchui::VCollections& store() {
    if (!store_) {
      store_ = std::make_unique<searchui::VCollections>(searchui::CollectionsServices{toolkit, center, folder});
      storeRegistered_ = std::make_unique<frontend::Registration<searchui::Collections>>(*store_);
    }
    return *store_;
  }
  // Forgets the store, as a new start of the program does.
  void restartStore() {
    storeRegistered_.reset();
    store_.reset();
  }
  searchui::LibraryWindowServices services() {
    return {toolkit, defaults, center, catalogue, store(), "/icons", &help};
  }

  vestamar::test::TempHome home;
  std::filesystem::path folder = home.root() / "Collections";
  collections_testing::AlertKeepingToolkit toolkit;
  platform::NotificationCenter center;
  platform::UserDefaults defaults{home.root() / "defaults.plist"};
  outline_testing::OutlineCatalogue catalogue;
  frontend::Registration<shell::ResourceManager> catalogueRegistered{catalogue};
  RecordingExecutor executor;
  frontend::Registration<shell::CommandExecutor> executorRegistered{executor};
  RecordingMenu menu;
  frontend::Registration<shell::MainMenu> menuRegistered{menu};
  RecordingHelp help;
  shell::ResourceRef regeneration, christianity, kjv, web, acts;

 private:
  std::unique_ptr<searchui::VCollections> store_;
  std::unique_ptr<frontend::Registration<searchui::Collections>> storeRegistered_;
};

}  // namespace library_testing
