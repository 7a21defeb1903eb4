// The resource installer over the fake toolkit, fake media (folders of a
// temporary tree mounted through a fake system tree) and a real catalogue of
// resource files written at chosen versions: what a medium offers, the
// selection line and the Install button, destinations, copying and its
// failures, unmounting, closing, the catalogue's watch for new media, and the
// walk and the copy on their own.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <functional>
#include <thread>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "frontend/shell.h"
#include "platform/main_thread.h"
#include "platform/notification_center.h"
#include "platform/ui/fake/fake_control.h"
#include "platform/ui/fake/fake_table_view.h"
#include "platform/ui/fake/fake_toolkit.h"
#include "platform/ui/fake/fake_window.h"
#include "platform/ui/sheet.h"
#include "platform/user_defaults.h"
#include "shell/installer/installer_controller.h"
#include "shell/installer/installer_item.h"
#include "shell/installer/media_walk.h"
#include "shell/installer/resource_copy.h"
#include "shell/resources/removable_media_watch.h"
#include "shell/resources/resource_manager.h"
#include "support/captured_log.h"
#include "support/fake_media.h"
#include "support/temp_home.h"
#include "resource_fixtures.h"

namespace {

namespace fs = std::filesystem;
using platform::MainThread;
using platform::ui::FakeToolkit;
using platform::ui::FakeWindow;
using resource_fixture::book;
using shell::VResourceInstallerController;

// The three stamps share one fixed-width form, so their text order is also their time order. kOld
// equals the default version in book(), so book("A", "Alpha") and book("A", "Alpha", kOld)
// describe the same resource.
constexpr const char* kOld = "2008-01-01T00:00:00Z";
constexpr const char* kNew = "2009-01-01T00:00:00Z";
constexpr const char* kNewer = "2010-01-01T00:00:00Z";

// Reads in binary so that two results can be compared byte for byte. A file that cannot be opened
// gives an empty string, not an error, so a missing file looks the same as an empty one.
std::string readAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Sorted because a directory iterator gives no fixed order. It looks one level deep and lists
// folders as well as files, so a temporary file left behind by a copy would show up in the
// comparisons. A folder that does not exist throws.
std::vector<std::string> filesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// An executor that records the command strings it is asked to run.
class RecordingExecutor final : public shell::CommandExecutor {
 public:
  bool executeCommand(const shell::VVestamarParameters&) override { return true; }
  bool executeCommandString(std::string_view command) override {
    // The view is copied into a string, since the caller's text need not outlive the call.
    commands.emplace_back(command);
    return true;
  }
  platform::ViewPoint latestContextualClickPoint() const override { return {-1, -1}; }
  std::vector<std::string> commands;
};

// Keeps the help anchors asked for, in order, so a test can check which page a button opens
// without opening any help.
class RecordingHelp final : public shell::Help {
 public:
  void openHelpAnchor(std::string_view anchor) override { anchors.emplace_back(anchor); }
  std::vector<std::string> anchors;
};

// A user's home with one resource folder (the library) and two media
// folders, a catalogue over the library, the fake toolkit and fake media.
class InstallerHome {
 public:
  // Both initialisers use home_.root(), which works because home_ is declared before defaults_ and
  // media_.
  InstallerHome()
      : defaults_(home_.root() / "defaults.plist"), media_(home_.root() / "system") {
    // The controller's workers hand their results to the main thread, so that queue has to exist
    // before start() creates anything that uses it.
    MainThread::setUp();
    library_ = home_.root() / "library";
    stick_ = home_.root() / "stick";
    disc_ = home_.root() / "disc";
    // All three folders are made up front: some tests write plain files into the stick with an
    // ofstream, which does not create missing folders.
    for (const fs::path& folder : {library_, stick_, disc_}) fs::create_directories(folder);
    // Set here, before start(), so the catalogue and the installer are built over the library. A
    // test that wants other folders overwrites this key before it calls start().
    defaults_.set(shell::kResourcePathsKey, platform::PropertyArray{platform::PropertyValue(libraryPath())});
  }

  // The order matters. The installer holds a reference to the catalogue, so it goes first, and
  // both must be gone before the main thread's queue is shut down. Leaving this to the members'
  // own destructors would run shutDown() while the two still exist.
  ~InstallerHome() {
    installer_.reset();
    catalogue_.reset();
    MainThread::shutDown();
  }

  // The trailing slash is part of the value: the pop-up's rows, the remembered destination and the
  // selected one are compared with it as text.
  std::string libraryPath() const { return library_.string() + "/"; }

  fs::path write(const fs::path& folder, const std::string& name, const resource_fixture::Metadata& metadata) {
    return resource_fixture::writeResource(folder / name, metadata);
  }

  // Builds the catalogue, then the installer over it. Put the files of the library in place and
  // set operations_ and freeBytes_ first, because this is where they are picked up. To start a
  // second time, reset installer_ beforehand, as the old one would otherwise refer to a catalogue
  // that this function has just replaced.
  VResourceInstallerController& start() {
    catalogue_ = std::make_unique<shell::VResourceManager>(defaults_, center_, shell::ResourceConfiguration{});
    shell::ResourceInstallerServices services{
        toolkit_,
        defaults_,
        center_,
        *catalogue_,
        media_.monitor(),
        [this](const std::string& title, const std::string& text) {
          // The callback notes whether the sheet had already gone at the moment the tip was shown;
          // checking afterwards could not tell which came first.
          tips_.push_back(title + ": " + text);
          tipAfterSheet_ = !installer_->sheetWindow().isVisible();
        },
        [this] { ++preferencesOpened_; },
        [this] { ++terminated_; },
        {},
        {},
        {},
        operations_,
        {},
        &help_};
    // Whether the test answers for free space is decided here, by freeBytes_ having a value at
    // start. The amount itself is read at every call, so a test may change freeBytes_ later and
    // the installer sees the new number the next time it asks.
    if (freeBytes_) services.freeSpace = [this](const std::string&) { return freeBytes_; };
    installer_ = std::make_unique<VResourceInstallerController>(std::move(services));
    return *installer_;
  }

  // Alpha and Beta on the stick, copied through `operations`; started, and
  // the stick mounted.
  void startWithTwoResources(shell::InstallFileOperations& operations) {
    write(stick_, "a.qelhvr", book("A", "Alpha"));
    write(stick_, "b.qelhvr", book("B", "Beta"));
    operations_ = &operations;
    start();
    media_.mount(stick_);
  }

  // Waits, serving the workers' calls, until `count` scans have ended.
  void waitForScans(int count) {
    // Both conditions are needed: an idle installer may not have scanned yet, and a high enough
    // count does not say that the installer has finished its other work.
    MainThread::waitUntil([&] { return installer_->finishedScans() >= count && !installer_->isBusy(); });
  }

  // Opens the window and waits for its scan.
  void openAndScan() {
    // The count is taken before the window opens. Taken afterwards, it might already include the
    // new scan, and the wait would be for one that does not come.
    const int before = installer_->finishedScans();
    installer_->bringWindowToFront();
    waitForScans(before + 1);
  }

  // Install, then the catalogue's discovery and the scan that follows.
  void installAndWait() {
    // Counting scans is enough to wait for the whole installation, because the scan is its last
    // stage, after the copy and the catalogue's discovery. This holds after a cancelled or partly
    // failed copy too.
    const int scans = installer_->finishedScans();
    click("installResourcesButton");
    waitForScans(scans + 1);
  }

  // Folds the replace mark into the title, so one comparison of vectors checks the number of rows,
  // their order, their names and which of them overwrite an installed resource.
  std::vector<std::string> rowTitles() const {
    std::vector<std::string> titles;
    for (const auto& item : installer_->rows())
      titles.push_back(item.resourcePreferredTitle() + (item.resourceAlreadyExists() ? " (replaces)" : ""));
    return titles;
  }

  FakeWindow& window() { return toolkit_.window("resourceInstallerWindow"); }
  platform::ui::FakeControl& control(std::string_view id) { return window().fakeControl(id); }
  void click(std::string_view id) { control(id).click({1, 1}); }
  platform::ui::FakeTableView& table() { return *control("installerTable").fakeTable(); }
  std::string status() { return control("resourceStatusText").text(); }
  bool installEnabled() { return control("installResourcesButton").isEnabled(); }

  // The declaration order is relied on. home_ comes first because defaults_ and media_ are built
  // from its root, and it is destroyed last, so the temporary tree outlives everything that works
  // in it.
  vestamar::test::TempHome home_;
  platform::UserDefaults defaults_;
  platform::NotificationCenter center_;
  FakeToolkit toolkit_;
  vestamar::test::FakeMedia media_;
  fs::path library_, stick_, disc_;
  std::unique_ptr<shell::VResourceManager> catalogue_;
  std::unique_ptr<VResourceInstallerController> installer_;
  std::vector<std::string> tips_;
  bool tipAfterSheet_ = false;
  int preferencesOpened_ = 0;
  int terminated_ = 0;
  // Empty means that start() passes no free-space function of its own; with a value, the installer
  // is told this many bytes.
  std::optional<std::uint64_t> freeBytes_;
  // Borrowed, not owned. Null unless a test supplies its own write and rename calls before
  // start().
  shell::InstallFileOperations* operations_ = nullptr;
  RecordingHelp help_;
};

// Runs the same steps for a table of libraries and media: fill the library, fill the stick, start,
// mount, scan, then compare the rows and the cells drawn for them.
TEST(ResourceInstaller, WhatAMediumOffers) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> installed;             // id, version
    std::vector<std::tuple<std::string, std::string, std::string>> medium;  // file, id, version
    std::vector<std::string> rows;
  };
  // An installed resource is offered only at a newer version: with kOld installed, a file at kNew
  // gives "KJV (replaces)", while equal or older files give no row. For a resource that is not
  // installed, only the newest file is offered, whichever is walked first. That reduction does not
  // apply to an installed one, where kNew and kNewer over kOld give two rows.
  const std::vector<Case> cases = {
      {"installed at an equal version", {{"KJV", kNew}}, {{"kjv.qelhvr", "KJV", kNew}}, {}},
      {"installed at a newer version", {{"KJV", kNew}}, {{"kjv.qelhvr", "KJV", kOld}}, {}},
      {"newer than the installed one", {{"KJV", kOld}}, {{"kjv.qelhvr", "KJV", kNew}}, {"KJV (replaces)"}},
      {"not installed, older file walked first", {}, {{"a.qelhvr", "WEB", kOld}, {"b.qelhvr", "WEB", kNew}},
       {"WEB " + std::string(kNew)}},
      {"not installed, newer file walked first", {}, {{"a.qelhvr", "WEB", kNew}, {"b.qelhvr", "WEB", kOld}},
       {"WEB " + std::string(kNew)}},
      {"two newer files of an installed resource", {{"KJV", kOld}},
       {{"a.qelhvr", "KJV", kNew}, {"b.qelhvr", "KJV", kNewer}}, {"KJV (replaces)", "KJV (replaces)"}},
      {"a damaged file beside a good one", {}, {{"bad.qelhvr", "", ""}, {"good.qelhvr", "WEB", kNew}},
       {"WEB " + std::string(kNew)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InstallerHome home;
    // These files are written before start() builds the catalogue, so the medium is compared with
    // a library that already holds them.
    for (const auto& [id, version] : c.installed) home.write(home.library_, id + ".qelhvr", book(id, id, version));
    for (const auto& [file, id, version] : c.medium) {
      // An empty id in the table stands for a damaged file: plain text under a resource file's
      // name. The scan must pass over it and still offer the good file beside it.
      if (id.empty()) {
        std::ofstream(home.stick_ / file) << "not a resource container";
        continue;
      }
      // Titles of resources not installed carry their version, to tell the rows apart.
      home.write(home.stick_, file, book(id, c.installed.empty() ? id + " " + version : id, version));
    }
    home.start();
    home.media_.mount(home.stick_);
    home.openAndScan();
    EXPECT_EQ(home.rowTitles(), c.rows);
    EXPECT_EQ(home.table().numberOfRows(), static_cast<int>(c.rows.size()));
    for (int row = 0; row < home.table().numberOfRows(); ++row) {
      const bool replaces = home.installer_->rows()[static_cast<std::size_t>(row)].resourceAlreadyExists();
      const platform::ui::TableCell exists = home.table().cell("Exists", row);
      // A row that replaces nothing has an empty image path, whose filename is empty as well, so
      // one comparison covers both outcomes.
      EXPECT_EQ(exists.image.filename(), replaces ? "Caution.png" : "");
      EXPECT_EQ(exists.toolTip, replaces ? shell::kInstallerOverwriteToolTip : "");
      // Rows found by a scan start out ticked.
      EXPECT_EQ(home.table().cell("Install", row).state, 1);
    }
    EXPECT_EQ(home.control("selectAllButton").isEnabled(), !c.rows.empty());
    EXPECT_FALSE(home.installer_->sheetWindow().isVisible());
  }
}

// The names are chosen so that the orders disagree: Beta lies on the medium mounted first, in a
// file that sorts last, yet Alpha must be the first row.
TEST(ResourceInstaller, RowsAreSortedAndNamedWithTheirFiles) {
  InstallerHome home;
  home.write(home.stick_, "zeta.qelhvr", book("B", "Beta"));
  home.write(home.disc_, "alpha.qelhvr", book("A", "Alpha"));
  home.start();
  home.media_.mount(home.stick_);
  home.media_.mount(home.disc_);
  home.openAndScan();
  ASSERT_EQ(home.rowTitles(), (std::vector<std::string>{"Alpha", "Beta"}));
  EXPECT_EQ(home.installer_->rows()[1].toolTipForName(), "Beta  [zeta.qelhvr]");
  EXPECT_EQ(home.table().cell("ResourceName", 0).text, "Alpha");
  EXPECT_EQ(home.table().cell("ResourceName", 1).toolTip, "Beta  [zeta.qelhvr]");
  EXPECT_EQ(home.table().cell("Icon", 1).image.filename(), "MyLibraryBook.png");
  // Scan order, not display order, names the medium of the first offer.
  EXPECT_EQ(home.installer_->currentRemovableMediaPath(), (home.stick_ / "zeta.qelhvr").string());
}

// Checks the text and the Install rule as plain functions of the items and the free bytes, with no
// window and no medium.
TEST(ResourceInstaller, SelectionLine) {
  vestamar::test::TempHome folder;
  // An item needs a loaded resource, so a real file is written and read back. The sizes used below
  // are given to the items directly and have nothing to do with these small files.
  const auto record = [&folder](const std::string& id) {
    return shell::VResource::initWithPath(
        resource_fixture::writeResource(folder.root() / (id + ".qelhvr"), book(id, id)).string(), {});
  };
  constexpr std::uint64_t kMB = 1048576;
  shell::InstallerItems items;
  items.emplace_back(record("A"), false, 20 * kMB + 314573);  // 20.3 MB
  items.emplace_back(record("B"), false, 21 * kMB);
  // The sum of both items, 43,306,189 bytes, which prints as 41.3 MB when divided by 1,048,576.
  const std::uint64_t selected = 41 * kMB + 314573;
  struct Case {
    const char* name;
    std::vector<bool> ticks;
    std::optional<std::uint64_t> freeBytes;
    std::string text;
    bool enabled;
  };
  // More than 1 MB must remain after the copy, and the test is made on bytes, not on the printed
  // figures. With exactly 1 MB to spare the button is off; with 1024 bytes more it is on, though
  // both lines read 42.3 MB. An empty amount means that there is no destination, whereas 0 is
  // printed as 0.0 MB. With nothing ticked, the free space is left out of the line.
  const std::vector<Case> cases = {
      {"two ticked", {true, true}, 950 * kMB, "2 resources selected (41.3 MB)  -  950.0 MB available on destination",
       true},
      {"one ticked", {false, true}, 950 * kMB, "1 resource selected (21.0 MB)  -  950.0 MB available on destination",
       true},
      {"none ticked", {false, false}, 950 * kMB, "No resources selected", false},
      {"no destination", {true, true}, std::nullopt, "2 resources selected (41.3 MB)  -  No destination selected",
       false},
      {"exactly 1.0 MB to spare", {true, true}, selected + kMB,
       "2 resources selected (41.3 MB)  -  42.3 MB available on destination", false},
      {"a little more to spare", {true, true}, selected + kMB + 1024,
       "2 resources selected (41.3 MB)  -  42.3 MB available on destination", true},
      {"free space unknown", {true, true}, 0, "2 resources selected (41.3 MB)  -  0.0 MB available on destination",
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The items are shared by all cases, so every tick is set again here; otherwise a case would
    // inherit the ticks of the one before it.
    for (std::size_t i = 0; i < items.size(); ++i) items[i].setToInstall(c.ticks[i]);
    const shell::SelectionSummary summary = shell::summarizeSelection(items, c.freeBytes);
    EXPECT_EQ(summary.text, c.text);
    EXPECT_EQ(summary.installEnabled, c.enabled);
  }
  // An item without a resource is refused at construction, so later code can use an item's
  // resource without asking whether it is there.
  EXPECT_THROW(shell::VResourceInstallerItem(nullptr, false, 0), std::invalid_argument);
}

// The same one-megabyte rule as in SelectionLine, now reached through the window's own controls:
// buttons, a double click on a row and the check box.
TEST(ResourceInstaller, InstallFollowsTheFreeSpaceAndTheTicks) {
  InstallerHome home;
  const fs::path file = home.write(home.stick_, "web.qelhvr", book("WEB", "World English Bible"));
  // Measured from the written file, because the limit has to be met to the byte and the size of
  // the container depends on its contents.
  const std::uint64_t size = fs::file_size(file);
  home.freeBytes_ = size + 1048576;  // exactly 1.0 MB to spare
  home.start();
  home.media_.mount(home.stick_);
  home.openAndScan();
  ASSERT_EQ(home.table().numberOfRows(), 1);
  EXPECT_FALSE(home.installEnabled());
  // One byte above the limit. Changing the number alone updates nothing on screen; the clicks that
  // follow make the installer work out the line and the button again.
  home.freeBytes_ = size + 1048576 + 1;
  home.click("deselectAllButton");
  EXPECT_EQ(home.status(), "No resources selected");
  EXPECT_FALSE(home.installEnabled());
  // A double click turns the row's tick round. The row was just deselected, so this ticks it
  // again, and the extra byte now lets the button come on.
  home.table().doubleClickRow(0);
  EXPECT_TRUE(home.installEnabled());
  EXPECT_EQ(home.table().cell("Install", 0).state, 1);
  home.table().clickCheckBox("Install", 0);
  EXPECT_EQ(home.table().cell("Install", 0).state, 0);
  home.click("selectAllButton");
  EXPECT_TRUE(home.installEnabled());
  // The first 20 characters end just before the bracketed size, which depends on the container and
  // is left out of the comparison.
  EXPECT_EQ(home.status().substr(0, 20), "1 resource selected ");
}

// Covers the choice made at start: the remembered folder if it is still offered, the first folder
// if nothing is remembered, and no folder at all if the remembered one has gone. In that last case
// the installer does not fall back to the first one.
TEST(ResourceInstaller, Destinations) {
  struct Case {
    const char* name;
    std::optional<std::string> remembered;  // "library", "gone" or a text
    bool libraryWritable;
    std::string selected;  // "library" or ""
  };
  const std::vector<Case> cases = {
      {"nothing remembered: the first folder", std::nullopt, true, "library"},
      {"the remembered folder", "library", true, "library"},
      {"a remembered folder no longer offered", "gone", true, ""},
      {"no writable folder", std::nullopt, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InstallerHome home;
    const fs::path other = home.home_.root() / "other";
    fs::create_directories(other);
    // The other folder is put before the library so that "the first folder" and "the remembered
    // folder" lead to different answers.
    home.defaults_.set(shell::kResourcePathsKey,
                       platform::PropertyArray{platform::PropertyValue(other.string() + "/"),
                                               platform::PropertyValue(home.libraryPath())});
    // A remembered value other than "library" becomes a path that is not in the folder list, so
    // the installer cannot match it.
    if (c.remembered)
      home.defaults_.set(shell::kInstallerDestinationKey,
                         *c.remembered == "library" ? home.libraryPath() : home.home_.root().string() + "/gone/");
    home.start();
    // The writable rule, asked again when the folders change.
    home.installer_->resourcePathsChanged();
    // The only folder listed now is one that does not exist. The installer is reset before the
    // second start() because that call replaces the catalogue it refers to.
    if (!c.libraryWritable) {
      home.defaults_.set(shell::kResourcePathsKey,
                         platform::PropertyArray{platform::PropertyValue(home.home_.root().string() + "/missing/")});
      home.installer_.reset();
      home.start();
    }
    // Of `selected`, only whether it is empty counts here. The folder itself follows from
    // `remembered`: the library if that was remembered, otherwise the other folder, which is first
    // in the list.
    const std::string expected = c.selected.empty()                        ? std::string()
                                 : c.remembered && *c.remembered == "library" ? home.libraryPath()
                                                                              : other.string() + "/";
    EXPECT_EQ(home.installer_->selectedDestination(), expected);
    // The pop-up shows the chosen folder, or nothing chosen at all.
    platform::ui::FakeControl& popup = home.control("destinationPopup");
    EXPECT_EQ(popup.text(), expected);
    // A negative row means that nothing is chosen. The pop-up may still have rows then: with the
    // remembered folder gone it offers two and selects neither.
    EXPECT_EQ(popup.selectedRow() < 0, expected.empty());
    EXPECT_EQ(popup.rows().size(), c.libraryWritable ? 2u : 0u);
  }
}

// Choosing a row must change both the current destination and the stored one, since the stored one
// is what the next start goes by. The test also checks that the new-destination button leads to
// the preferences and the help button to its anchor.
TEST(ResourceInstaller, ChoosingADestinationIsRemembered) {
  InstallerHome home;
  const fs::path other = home.home_.root() / "other";
  fs::create_directories(other);
  home.defaults_.set(shell::kResourcePathsKey, platform::PropertyArray{platform::PropertyValue(home.libraryPath()),
                                                                       platform::PropertyValue(other.string() + "/")});
  home.start();
  platform::ui::FakeControl& popup = home.control("destinationPopup");
  EXPECT_EQ(popup.kind(), platform::ui::Layout::Kind::kPopUpButton);
  ASSERT_EQ(popup.rows(), (std::vector<std::string>{home.libraryPath(), other.string() + "/"}));
  EXPECT_EQ(popup.selectedRow(), 0);
  popup.clickRow(1);
  EXPECT_EQ(home.installer_->selectedDestination(), other.string() + "/");
  EXPECT_EQ(home.defaults_.textValue(shell::kInstallerDestinationKey), other.string() + "/");
  home.click("selectNewDestinationButton");
  EXPECT_EQ(home.preferencesOpened_, 1);
  home.click("installerHelpButton");
  EXPECT_EQ(home.help_.anchors, (std::vector<std::string>{"ResourceInstall"}));
}

TEST(ResourceInstaller, InstallCopiesAndTheCatalogueReadsTheNewFiles) {
  InstallerHome home;
  // Has the same file name as the newer copy on the stick, so installing overwrites this very
  // path, which is read again below.
  const fs::path installed = home.write(home.library_, "kjv.qelhvr", book("KJV", "King James Version", kOld));
  home.write(home.stick_, "kjv.qelhvr", book("KJV", "King James Version", kNew));
  home.write(home.stick_, "web.qelhvr", book("WEB", "World English Bible", kNew));
  home.start();
  home.media_.mount(home.stick_);
  home.openAndScan();
  ASSERT_EQ(home.rowTitles(), (std::vector<std::string>{"King James Version (replaces)", "World English Bible"}));
  ASSERT_TRUE(home.installEnabled());
  home.installAndWait();
  // Counts runs of the copy, not files: two files were copied in one run.
  EXPECT_EQ(home.installer_->finishedCopies(), 1);
  EXPECT_EQ(home.catalogue_->resourceForResourceID("KJV")->version(), kNew);
  ASSERT_TRUE(home.catalogue_->resourceForResourceID("WEB"));
  EXPECT_EQ(readAll(installed), readAll(home.stick_ / "kjv.qelhvr"));
  // The exact list also shows that no temporary file was left in the library.
  EXPECT_EQ(filesIn(home.library_), (std::vector<std::string>{"kjv.qelhvr", "web.qelhvr"}));
  // The copied files are installed at equal versions now: nothing is offered.
  EXPECT_TRUE(home.rowTitles().empty());
  EXPECT_TRUE(home.tips_.empty());
  EXPECT_FALSE(home.toolkit_.window("resourceDiscoveryDialog").isVisible());
}

// One file that cannot be put in place must not stop the others, and however the copy went, the
// user is told only after the sheet has gone.
TEST(ResourceInstaller, ATargetThatCannotBeReplacedFailsAloneAndTheTipFollowsTheSheet) {
  InstallerHome home;
  home.write(home.stick_, "kjv.qelhvr", book("KJV", "King James Version", kNew));
  home.write(home.stick_, "web.qelhvr", book("WEB", "World English Bible", kNew));
  // A folder stands where the first file would go.
  fs::create_directories(home.library_ / "kjv.qelhvr");
  home.start();
  home.media_.mount(home.stick_);
  home.openAndScan();
  ASSERT_EQ(home.table().numberOfRows(), 2);
  // Captures from here on, so that the failure's log line can be checked, and swallows it so that
  // an expected error does not appear in the test output.
  vestamar::test::CapturedLog log(kLogError, vestamar::test::CapturedLog::StandardError::kSwallow);
  home.installAndWait();
  EXPECT_TRUE(fs::is_directory(home.library_ / "kjv.qelhvr"));
  EXPECT_TRUE(home.catalogue_->resourceForResourceID("WEB"));
  // One tip for the whole run; the reason for the single file goes to the log.
  ASSERT_EQ(home.tips_.size(), 1u);
  EXPECT_EQ(home.tips_[0], std::string("Tip: ") + shell::kInstallerFailureTip);
  EXPECT_TRUE(home.tipAfterSheet_);
  EXPECT_NE(log.text().find("kjv.qelhvr: it is a folder"), std::string::npos);
  // The resource that failed is still not in the catalogue, so the scan after the copy offers it
  // again, without the replace mark. WEB is installed now and drops out.
  EXPECT_EQ(home.rowTitles(), (std::vector<std::string>{"King James Version"}));
}

// Only the medium of the first offer counts: when it goes, the whole list is emptied, including
// the rows from the other medium. When another medium goes, both rows stay.
TEST(ResourceInstaller, UnmountingTheFirstOfferedMediumEmptiesTheList) {
  for (bool firstGoes : {true, false}) {
    SCOPED_TRACE(firstGoes ? "the medium of the first offer" : "another medium");
    InstallerHome home;
    home.write(home.stick_, "a.qelhvr", book("A", "Alpha"));
    home.write(home.disc_, "b.qelhvr", book("B", "Beta"));
    home.start();
    home.media_.mount(home.stick_);
    home.media_.mount(home.disc_);
    home.openAndScan();
    ASSERT_EQ(home.table().numberOfRows(), 2);
    // The resource files lie directly in the media's roots, so the parent of the offered file is
    // its medium. Asking the installer keeps the test independent of which medium was scanned
    // first.
    const fs::path first = fs::path(home.installer_->currentRemovableMediaPath()).parent_path();
    home.media_.unmount(firstGoes ? first : (first == home.stick_ ? home.disc_ : home.stick_));
    EXPECT_EQ(home.table().numberOfRows(), firstGoes ? 0 : 2);
    EXPECT_EQ(home.control("selectAllButton").isEnabled(), !firstGoes);
    EXPECT_EQ(home.installer_->currentRemovableMediaPath().empty(), firstGoes);
    if (firstGoes) {
      EXPECT_EQ(home.status(), "No resources selected");
    }
  }
}

TEST(ResourceInstaller, ClosingAlwaysShowsTheRestartAlert) {
  struct Case {
    const char* name;
    const char* answer;
    int terminated;
  };
  for (const Case& c : {Case{"Close Alert", "closeAlertButton", 0}, Case{"Quit", "quitButton", 1}}) {
    SCOPED_TRACE(c.name);
    InstallerHome home;
    home.start();
    home.openAndScan();
    // Drops what opening and scanning left in the trace, so the beep and the alert found below
    // belong to the closing.
    home.toolkit_.clearTrace();
    // The answer is laid down before the close, because the alert is shown and answered within
    // performClose().
    home.toolkit_.answerAlert("installerRestartAlert", c.answer);
    home.window().performClose();
    EXPECT_FALSE(home.window().isVisible());
    // The window is hidden, not closed for good, so it can be brought to the front again.
    EXPECT_FALSE(home.window().isClosed());
    std::vector<std::string> alerts;
    bool beeped = false;
    for (const std::string& line : home.toolkit_.trace()) {
      if (line.find("beep") != std::string::npos) beeped = true;
      if (line.starts_with("alert installerRestartAlert")) alerts.push_back(line);
    }
    EXPECT_TRUE(beeped);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_NE(alerts[0].find("please quit and manually restart Vestamar"), std::string::npos);
    EXPECT_EQ(home.terminated_, c.terminated);
  }
}

// Six files give the scan enough work to be cut short; a cancelled scan keeps what it has found
// instead of throwing it away.
TEST(ResourceInstaller, CancelDuringAScanShowsWhatWasFoundSoFar) {
  InstallerHome home;
  for (char name = 'a'; name <= 'f'; ++name)
    home.write(home.stick_, std::string(1, name) + ".qelhvr",
               book(std::string(1, name), std::string("Title ") + name));
  home.start();
  home.media_.mount(home.stick_);
  home.installer_->bringWindowToFront();
  platform::ui::FakeControl& progress = home.toolkit_.window("installerSheet").fakeControl("sheetProgress");
  // Waits for the first sign of progress, so the cancel arrives after at least one file has been
  // dealt with and not before the scan begins.
  MainThread::waitUntil([&] { return progress.fraction() > 0; });
  home.toolkit_.window("installerSheet").fakeControl("cancelSheetButton").click({1, 1});
  // A cancelled scan counts as finished too, so the usual wait works.
  home.waitForScans(1);
  EXPECT_GE(home.table().numberOfRows(), 1);
  // A range, not a fixed number: the worker may get through one more file before it notices the
  // cancel. Anything near six would mean that the cancel had no effect.
  EXPECT_LE(home.table().numberOfRows(), 2);
}

// Write and rename calls that fail on request, and may cancel the copy or
// wait for a go-ahead on their first write.
class FailingOperations final : public shell::InstallFileOperations {
 public:
  // Lets a set number of bytes through and then reports a full disk. With a limit of 100 and
  // writes of 80 bytes, the first passes whole, the second is cut to 20 and the third returns -1
  // with ENOSPC; a limit of 0 fails at once. The hook runs before any byte is written, so a cancel
  // or a wait set there happens while the first file is still incomplete.
  ssize_t write(int fd, const void* data, std::size_t size) override {
    ++writes;
    if (onFirstWrite && writes == 1) onFirstWrite();
    if (failAfterBytes) {
      if (written >= *failAfterBytes) {
        errno = ENOSPC;
        return -1;
      }
      size = std::min<std::size_t>(size, *failAfterBytes - written);
    }
    const ssize_t put = shell::InstallFileOperations::write(fd, data, size);
    // Only successful writes are added, since a -1 converted to size_t would become a huge number.
    if (put > 0) written += static_cast<std::size_t>(put);
    return put;
  }
  int rename(const fs::path& from, const fs::path& to) override {
    if (failRename) {
      // Sets errno as a failing system call would, for callers that build their message from it.
      errno = EXDEV;
      return -1;
    }
    return shell::InstallFileOperations::rename(from, to);
  }

  // The first write tells it has begun and waits until `go` is set.
  void holdFirstWrite() {
    // Runs on the thread that copies. `writing` is set before the wait, so the test can tell that
    // the copy has reached this point. The test must set `go` before anything joins that thread,
    // or the join does not return.
    onFirstWrite = [this] {
      writing = true;
      while (!go) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    };
  }

  std::optional<std::size_t> failAfterBytes;
  bool failRename = false;
  std::function<void()> onFirstWrite;
  // The flags and the count are atomic because the copying thread and the test's thread both may
  // use them. `written` can be a plain number because only write() touches it.
  std::atomic<int> writes{0};
  std::size_t written = 0;
  std::atomic<bool> writing{false};
  std::atomic<bool> go{false};
};

// A bar without a known total is animated; once the total is known it shows a fraction. The test
// checks this change for the scan, the copy and the catalogue's discovery.
TEST(ResourceInstaller, TheSheetsBarIsAnimatedUntilTheAmountOfWorkIsKnown) {
  InstallerHome home;
  FailingOperations operations;
  operations.holdFirstWrite();
  home.startWithTwoResources(operations);
  platform::ui::FakeControl& progress = home.toolkit_.window("installerSheet").fakeControl("sheetProgress");
  // The scan has not counted its files yet.
  home.installer_->bringWindowToFront();
  // Read straight after opening, before the main thread serves any call from the worker, so the
  // total cannot have arrived yet, however fast the scan is.
  EXPECT_TRUE(progress.isIndeterminate());
  home.waitForScans(1);
  EXPECT_FALSE(progress.isIndeterminate());

  home.toolkit_.clearTrace();
  home.click("installResourcesButton");
  EXPECT_TRUE(progress.isIndeterminate());
  // The first item is being copied: one of two.
  MainThread::waitUntil([&] { return operations.writing.load(); });
  EXPECT_FALSE(progress.isIndeterminate());
  // The fraction counts the item in hand, not the finished ones: the first of two gives 1 / 2
  // while its first write is still held.
  EXPECT_DOUBLE_EQ(progress.fraction(), 0.5);
  operations.go = true;
  home.waitForScans(2);
  // The discovery panel's bar is animated while the catalogue reads.
  const std::vector<std::string>& trace = home.toolkit_.trace();
  // Gives the position of a line in the trace, or the trace's size if the line is missing. The two
  // comparisons below therefore prove presence as well as order: `stopped` is less than the size,
  // so it was found, and `started` is less than `stopped`, so it was found too.
  const auto at = [&](const std::string& line) { return std::find(trace.begin(), trace.end(), line) - trace.begin(); };
  const auto started = at("resourceDiscoveryDialog resourceDiscoveryProgress indeterminate");
  const auto stopped = at("resourceDiscoveryDialog resourceDiscoveryProgress determinate");
  EXPECT_LT(started, stopped);
  EXPECT_LT(stopped, static_cast<std::ptrdiff_t>(trace.size()));
  EXPECT_FALSE(progress.isIndeterminate());
}

// Cancelling stops the copy between files: Alpha, already begun, is completed and read by the
// catalogue, and Beta is not started.
TEST(ResourceInstaller, CancelDuringACopyStillHasTheCatalogueReadWhatWasCopied) {
  InstallerHome home;
  FailingOperations operations;
  // Cancelling from inside the first write fixes the moment exactly, with no timing involved.
  operations.onFirstWrite = [&home] { home.installer_->cancelSheet(); };
  home.startWithTwoResources(operations);
  home.openAndScan();
  home.installAndWait();
  EXPECT_TRUE(home.catalogue_->resourceForResourceID("A"));
  EXPECT_FALSE(home.catalogue_->resourceForResourceID("B"));
  EXPECT_EQ(home.rowTitles(), (std::vector<std::string>{"Beta"}));
  // A cancel is not a failure, so the failure tip stays away.
  EXPECT_TRUE(home.tips_.empty());
}

// Destroying the installer in mid-copy must wait for its worker, finish the file in hand and leave
// nothing half written.
TEST(ResourceInstaller, QuittingDuringACopyEndsCleanly) {
  InstallerHome home;
  FailingOperations operations;
  operations.holdFirstWrite();
  home.startWithTwoResources(operations);
  home.openAndScan();
  home.click("installResourcesButton");
  MainThread::waitUntil([&] { return operations.writing.load(); });
  // A second thread has to set `go`, because reset() blocks this one until the copy ends, and the
  // copy is waiting for `go`. The short delay gives reset() time to ask for the cancel first;
  // without it both files might be copied.
  std::thread release([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    operations.go = true;
  });
  home.installer_.reset();  // cancels the copy and joins it
  release.join();
  // Serves whatever the worker had still queued for the main thread. Those calls now run with the
  // installer gone and must not touch it.
  MainThread::pump();
  // The first file is there in full under its final name, the second was not begun, and no
  // temporary file remains.
  EXPECT_EQ(filesIn(home.library_), (std::vector<std::string>{"a.qelhvr"}));
}

// The watch reacts only to a removable medium that holds a resource. With the installer's window
// hidden it sends one command offering to open it; with the window shown it sends none and starts
// one scan instead.
TEST(ResourceInstaller, NewMedia) {
  struct Case {
    const char* name;
    bool removable;
    bool holdsResource;
    bool windowShown;
    std::vector<std::string> commands;
    int scans;  // after the mount
  };
  const std::vector<Case> cases = {
      {"a fixed volume", false, true, false, {}, 0},
      {"a removable medium without resources", true, false, false, {}, 0},
      {"a removable medium while the window is hidden", true, true, false, {shell::kOpenResourceInstallerTip}, 0},
      {"a removable medium while the window is shown", true, true, true, {}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InstallerHome home;
    // The file sits two folders down, in one whose name has a dot, and its extension is in
    // capitals, so the watch must search below the root and ignore case.
    if (c.holdsResource) home.write(home.stick_ / "deep/er.d", "web.QELHVR", book("WEB", "World English Bible"));
    else std::ofstream(home.stick_ / "readme.txt") << "nothing";
    home.start();
    RecordingExecutor executor;
    shell::RemovableMediaWatch watch({home.media_.monitor(), executor,
                                      [&] { return home.installer_->isVisible(); },
                                      [&] { home.installer_->scanRemovableMedia(); }});
    if (c.windowShown) home.openAndScan();
    // When the window is shown, the opening scan has already been counted, so the expected number
    // is measured from here.
    const int before = home.installer_->finishedScans();
    home.media_.mount(home.stick_, c.removable);
    // The watch searches a new medium on a worker. Reaping has to be repeated inside the wait, as
    // it is what takes finished searches off the running count and acts on their results.
    MainThread::waitUntil([&] {
      watch.reapFinishedScans();
      return watch.runningScans() == 0;
    });
    // Waits only where a scan is expected; in the other cases the wait would not end, and the
    // unchanged count is checked below instead.
    if (c.scans > 0) home.waitForScans(before + c.scans);
    EXPECT_EQ(executor.commands, c.commands);
    EXPECT_EQ(home.installer_->finishedScans(), before + c.scans);
    if (c.windowShown) {
      EXPECT_EQ(home.rowTitles(), (std::vector<std::string>{"World English Bible"}));
    }
  }
}

TEST(ResourceInstallerWalk, ResourceFileNames) {
  // The extension must come last, in any mix of cases, and something must stand before its dot:
  // ".qelhvr" alone is refused, and so is "kjv.qelhvr.part".
  const std::vector<std::pair<std::string, bool>> cases = {
      {"kjv.qelhvr", true}, {"KJV.QELHVR", true}, {"a.b.QelHvr", true}, {".qelhvr", false},
      {"kjv.qelhvr.part", false}, {"kjv.qelhv", false}, {"kjvqelhvr", false}, {"", false},
  };
  for (const auto& [name, expected] : cases) EXPECT_EQ(shell::isResourceFileName(name), expected) << name;
}

TEST(ResourceInstallerWalk, LinksAreNotFollowedAndDepthIsBounded) {
  vestamar::test::TempHome home;
  const fs::path medium = home.root() / "medium";
  fs::create_directories(medium / "folder.with.dots");
  std::ofstream(medium / "folder.with.dots" / "one.qelhvr") << "x";
  std::ofstream(medium / "notes.txt") << "x";
  // A link to the medium's own root, and a link to a resource file.
  fs::create_directory_symlink(medium, medium / "loop");
  fs::create_symlink(medium / "folder.with.dots" / "one.qelhvr", medium / "link.qelhvr");
  fs::path deep = medium;
  // Makes kMaxWalkDepth + 3 nested folders, as the loop runs from 0 to kMaxWalkDepth + 2. Going up
  // three parents then gives a folder exactly kMaxWalkDepth levels below the medium, the last one
  // searched, so "deepest" must be found and "too-deep" must not.
  for (int level = 0; level <= shell::kMaxWalkDepth + 2; ++level) deep /= "d";
  fs::create_directories(deep);
  std::ofstream(deep / "too-deep.qelhvr") << "x";
  std::ofstream(deep.parent_path().parent_path().parent_path() / "deepest.qelhvr") << "x";

  vestamar::test::CapturedLog log(kLogWarning, vestamar::test::CapturedLog::StandardError::kSwallow);
  std::vector<std::string> found;
  EXPECT_TRUE(shell::walkResourceFiles(medium, [&](const fs::path& file) {
    found.push_back(fs::relative(file, medium).filename().string());
    return true;
  }));
  // The folder "d" is walked before "folder.with.dots", which fixes the order. Neither the linked
  // file nor anything reached through "loop" appears, so "one.qelhvr" is listed once.
  EXPECT_EQ(found, (std::vector<std::string>{"deepest.qelhvr", "one.qelhvr"}));
  const std::string text = log.text();
  const auto first = text.find("levels are not searched");
  ASSERT_NE(first, std::string::npos);
  // The depth warning is logged once for the walk, not again for other folders.
  EXPECT_EQ(text.find("levels are not searched", first + 1), std::string::npos);

  // The catalogue's walk stops at the first file.
  EXPECT_TRUE(shell::RemovableMediaWatch::scanVolumeForResources(medium.string(), nullptr));
  std::atomic<bool> cancel{true};
  EXPECT_FALSE(shell::RemovableMediaWatch::scanVolumeForResources(medium.string(), &cancel));
}

// The same loop as in the walk's own test, seen through the window: the one resource gives one
// row, and the scan comes to an end and takes its sheet away.
TEST(ResourceInstaller, AMediumLinkingToItsOwnRootIsScannedOnceAndTheSheetEnds) {
  InstallerHome home;
  home.write(home.stick_, "web.qelhvr", book("WEB", "World English Bible"));
  fs::create_directory_symlink(home.stick_, home.stick_ / "again");
  home.start();
  home.media_.mount(home.stick_);
  home.openAndScan();
  EXPECT_EQ(home.rowTitles(), (std::vector<std::string>{"World English Bible"}));
  EXPECT_FALSE(home.installer_->sheetWindow().isVisible());
}

TEST(ResourceInstallerCopy, AFailedCopyLeavesTheInstalledFileWhole) {
  vestamar::test::TempHome home;
  const fs::path folder = home.root() / "library";
  const fs::path medium = home.root() / "medium";
  // The two files share a name but differ in title and version, so comparing bytes tells whether
  // the installed one was replaced.
  const fs::path installed = resource_fixture::writeResource(folder / "kjv.qelhvr", book("KJV", "Old", kOld));
  const fs::path source = resource_fixture::writeResource(medium / "kjv.qelhvr", book("KJV", "New", kNew));
  const std::string before = readAll(installed);
  struct Case {
    const char* name;
    std::optional<std::size_t> failAfterBytes;
    bool failRename;
    fs::path source;
    const char* reason;
  };
  const std::size_t half = fs::file_size(source) / 2;
  // The cases fail at different stages: the name is checked, the source opened, the bytes written
  // and the new file renamed into place. An empty failAfterBytes sets no limit, while 0 makes the
  // first write fail.
  const std::vector<Case> cases = {
      {"the disk fills after half the bytes", half, false, source, "Cannot write"},
      {"nothing can be written", 0, false, source, "Cannot write"},
      {"the rename fails", std::nullopt, true, source, "Cannot replace"},
      {"the medium was pulled out", std::nullopt, false, medium / "gone.qelhvr", "Cannot open"},
      {"a name that is no resource file", std::nullopt, false, medium / "..", "Not a resource file name"},
  };
  // The cases share one library folder. This works because each must leave it as it was, which the
  // last two checks of the loop confirm: the old bytes unchanged and no partial file beside them.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FailingOperations operations;
    operations.failAfterBytes = c.failAfterBytes;
    operations.failRename = c.failRename;
    // The result is the reason for a failure; an empty result means that the copy succeeded.
    const auto failure = shell::installResourceFile(c.source, folder, operations);
    ASSERT_TRUE(failure.has_value());
    EXPECT_NE(failure->find(c.reason), std::string::npos) << *failure;
    EXPECT_EQ(readAll(installed), before);
    EXPECT_EQ(filesIn(folder), (std::vector<std::string>{"kjv.qelhvr"}));
  }
  // The same copy with nothing made to fail replaces the old file, which shows that the failures
  // above came from the injected errors and that they left nothing in the way of a later attempt.
  FailingOperations working;
  EXPECT_FALSE(shell::installResourceFile(source, folder, working).has_value());
  EXPECT_EQ(readAll(installed), readAll(source));
  EXPECT_EQ(filesIn(folder), (std::vector<std::string>{"kjv.qelhvr"}));
}

}  // namespace
