// The resource installer over GTK under a real X server, as a user and a
// screen reader meet it: a library folder holding an older King James
// Version, a fake medium holding a newer one and the World English Bible.
// Mounting the medium shows the tip that offers the installer; its link
// opens the installer, whose rows a screen reader reads (the caution sign on
// the replacing row); Install copies both and the catalogue lists them.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "gui/gtk_toolkit_fixture.h"
#include "gui/gui_helpers.h"
#include "platform/folders.h"
#include "platform/main_thread.h"
#include "platform/notification_center.h"
#include "platform/ui/layout.h"
#include "platform/ui/table_view.h"
#include "platform/ui/window.h"
#include "platform/user_defaults.h"
#include "shell/commands/application_state.h"
#include "shell/installer/installer_controller.h"
#include "shell/menus/window_openers.h"
#include "shell/resources/removable_media_watch.h"
#include "shell/resources/resource_manager.h"
#include "shell/tips/tip_controller.h"
#include "shell/windows/window_registry.h"
#include "shell/resource_fixtures.h"
#include "support/fake_media.h"
#include "support/temp_home.h"

namespace installer_gui {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using vestamar::gui::AskHelper;

// The menus' opener of the installer, as the program's.
class InstallerOpeners final : public shell::WindowOpeners {
 public:
  // Does nothing while no installer is set, which is the case early in SetUp and again during
  // TearDown.
  void openResourceInstaller() override {
    if (installer != nullptr) installer->bringWindowToFront();
  }
  // A borrowed pointer. It is filled in late because the executor and the tips are built with
  // these openers before the installer exists.
  shell::VResourceInstallerController* installer = nullptr;
};

// Wires the real catalogue, registry, executor, tips, installer and media watch together over a
// fake medium. A mount goes from the monitor to the watch and the executor to a tip; the tip's
// link goes back through the executor and the openers to the installer.
class ResourceInstallerGuiTest : public vestamar::gui::GtkToolkitTest {
 protected:
  void SetUp() override {
    GtkToolkitTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    platform::MainThread::setUp();
    // Without animations a window or panel reaches its final look at once, which keeps the
    // screenshot and the readings steady.
    g_object_set(gtk_settings_get_default(), "gtk-enable-animations", FALSE, nullptr);
    library_ = home_.root() / "library";
    stick_ = home_.root() / "stick";
    fs::create_directories(library_);
    // The library holds the King James Version of 2008; the stick holds one of 2011 and a World
    // English Bible the library lacks. That gives one replacing row and one new row.
    resource_fixture::writeResource(library_ / "kjv.qelhvr",
                                    resource_fixture::book("KJV", "King James Version", "2008-01-01T00:00:00Z"));
    resource_fixture::writeResource(stick_ / "Bibles/kjv.qelhvr",
                                    resource_fixture::book("KJV", "King James Version", "2011-05-01T00:00:00Z"));
    resource_fixture::writeResource(stick_ / "Bibles/web.qelhvr",
                                    resource_fixture::book("WEB", "World English Bible", "2010-01-01T00:00:00Z"));
    // Must come before the catalogue is made, as the catalogue learns its folder from these
    // defaults.
    defaults_.set(shell::kResourcePathsKey, platform::PropertyArray{platform::PropertyValue(library_.string() + "/")});
    catalogue_ = std::make_unique<shell::VResourceManager>(defaults_, notifications_, shell::ResourceConfiguration{});
    face_ = std::make_unique<shell::ResourceManagerFrontend>(*catalogue_);
    registryCatalogue_ = std::make_unique<shell::ResourceManagerCatalogue>(*catalogue_);
    registry_ = std::make_unique<shell::WindowRegistry>(shell::WindowRegistryServices{
        *toolkit_, defaults_, notifications_, *registryCatalogue_, nullptr, nullptr});
    executor_ = std::make_unique<shell::VApplicationState>(shell::ApplicationStateServices{
        toolkit_->loop(), *registry_, *face_, nullptr, toolkit_.get(), &openers_, &defaults_});
    tips_ = std::make_unique<shell::VTipController>(shell::TipControllerServices{
        *toolkit_, defaults_, notifications_, toolkit_->screens().front().workArea, *executor_, openers_});
    // Closes a ring: the tips need the executor when they are built, so the executor gets the tips
    // only afterwards.
    executor_->setTipController(tips_.get());
    installer_ = std::make_unique<shell::VResourceInstallerController>(shell::ResourceInstallerServices{
        *toolkit_,
        defaults_,
        notifications_,
        *catalogue_,
        media_.monitor(),
        [this](const std::string& title, const std::string& text) {
          // The installer's messages become tips, each a single run of plain text. tips_ is read
          // at the time of the call.
          tips_->queueTipMessage(title, {shell::TextRun{text}}, std::nullopt);
        },
        {},
        {},
        platform::Folders::systemData() / "Installer",
        {},
        {},
        nullptr,
        {},
        nullptr});
    // The second ring: from here on the open command, which ends in the openers, can reach the
    // installer.
    openers_.installer = installer_.get();
    // Built last because its callbacks use the installer: one tells whether its window is showing,
    // the other starts a scan of the media.
    watch_ = std::make_unique<shell::RemovableMediaWatch>(shell::RemovableMediaWatchServices{
        media_.monitor(), *executor_, [this] { return installer_->isVisible(); },
        [this] { installer_->scanRemovableMedia(); }});
  }

  void TearDown() override {
    // Takes things down against the order of building, so nothing outlives what it was given. The
    // openers' pointer is cleared before the installer goes, so it never dangles. After a skipped
    // SetUp the resets meet null pointers and do nothing.
    watch_.reset();
    openers_.installer = nullptr;
    installer_.reset();
    tips_.reset();
    executor_.reset();
    registry_.reset();
    // SetUp may have stopped before setting the main thread up, so this asks first.
    if (platform::MainThread::isSetUp()) platform::MainThread::shutDown();
  }

  std::string Pid() const { return std::to_string(getpid()); }

  void Screenshot(const platform::ui::Window& window, const char* name) {
    GdkWindow* root = gdk_get_default_root_window();
    const platform::ViewRect frame = window.frame();
    // Window frames count y upwards from the bottom of the screen, GDK downwards from the top. On
    // a screen 768 high, a frame at y 100 with height 300 starts at 768 - 400 = 368.
    const int top = gdk_window_get_height(root) - static_cast<int>(frame.y + frame.height);
    // Copies from the root window, so the picture shows what is on the screen there, including
    // whatever overlaps the window.
    GdkPixbuf* shot = gdk_pixbuf_get_from_window(root, static_cast<int>(frame.x), top, static_cast<int>(frame.width),
                                                 static_cast<int>(frame.height));
    ASSERT_NE(shot, nullptr);
    gdk_pixbuf_save(shot, (vestamar::gui::Artifacts() / name).c_str(), "png", nullptr, nullptr);
    g_object_unref(shot);
  }

  // Declared first because the initialisers of defaults_ and media_ use its root, and destroyed
  // last, after everything that works in the folder.
  vestamar::test::TempHome home_;
  platform::UserDefaults defaults_{home_.root() / "defaults.plist"};
  platform::NotificationCenter notifications_;
  vestamar::test::FakeMedia media_{home_.root() / "system"};
  fs::path library_, stick_;
  InstallerOpeners openers_;
  // Comes before the two faces built on it, so that it is destroyed after them.
  std::unique_ptr<shell::VResourceManager> catalogue_;
  std::unique_ptr<shell::ResourceManagerFrontend> face_;
  std::unique_ptr<shell::ResourceManagerCatalogue> registryCatalogue_;
  std::unique_ptr<shell::WindowRegistry> registry_;
  std::unique_ptr<shell::VApplicationState> executor_;
  std::unique_ptr<shell::VTipController> tips_;
  std::unique_ptr<shell::VResourceInstallerController> installer_;
  std::unique_ptr<shell::RemovableMediaWatch> watch_;
};

TEST_F(ResourceInstallerGuiTest, AMountedMediumOffersItsResourcesAndInstallCopiesThem) {
  media_.mount(stick_);
  // The tip is the first sign of the mount that a user sees, and it needs the loop to turn before
  // it shows.
  ASSERT_TRUE(RunUntil([&] { return tips_->panel().isVisible(); }));
  EXPECT_NE(AskHelper({"text-in", Pid(), "Tip", "bodyText"}).find("Open the Resource Installer"), std::string::npos);

  // The tip's link: the panel closes and the installer opens with its scan.
  tips_->clickedOnLink("command|name=OpenResourceInstaller");
  // Waiting for "not busy" alone could succeed before the scan has begun; the count of finished
  // scans rules that out.
  ASSERT_TRUE(RunUntil([&] { return installer_->finishedScans() == 1 && !installer_->isBusy(); }));
  ASSERT_TRUE(installer_->isVisible());
  toolkit_->loop().runFor(200ms);
  const std::string cells = AskHelper({"cells-in", Pid(), "Resource Installer", "installerTable"});
  // Cells are parted by tabs, so the tab after the title shows that it fills its cell to the end
  // and is not the start of a longer text.
  EXPECT_NE(cells.find("King James Version\t"), std::string::npos) << cells;
  EXPECT_NE(cells.find("World English Bible\t"), std::string::npos) << cells;
  // Compares positions in the text read out, so the King James row must come before the other. The
  // row numbers used below depend on this order.
  EXPECT_LT(cells.find("King James Version"), cells.find("World English Bible")) << cells;
  EXPECT_EQ(AskHelper({"state", Pid(), "Resource Installer", "installResourcesButton"}), "enabled");
  // The caution sign and its tool tip stand beside the replacing row only.
  platform::ui::TableView& table = *installer_->window().control("installerTable")->tableView();
  ASSERT_EQ(table.numberOfRows(), 2);
  EXPECT_EQ(table.cell("Exists", 0).image.filename(), "Caution.png");
  // Row 0 is the King James Version, which the library already holds, so installing it would
  // overwrite a file.
  EXPECT_EQ(table.cell("Exists", 0).toolTip, shell::kInstallerOverwriteToolTip);
  EXPECT_TRUE(table.cell("Exists", 1).image.empty());
  Screenshot(installer_->window(), "resource-installer.png");

  ASSERT_EQ(AskHelper({"click", Pid(), "Resource Installer", "installResourcesButton"}), "done");
  // Installing ends with a fresh scan, so a count of 2 means that the copying is over and the list
  // has been built anew.
  ASSERT_TRUE(RunUntil([&] { return installer_->finishedScans() == 2 && !installer_->isBusy(); }));
  ASSERT_TRUE(catalogue_->resourceForResourceID("KJV"));
  // The date is the stick's, not the 2008 one, so the older book was replaced in the running
  // catalogue as well.
  EXPECT_EQ(catalogue_->resourceForResourceID("KJV")->version(), "2011-05-01T00:00:00Z");
  ASSERT_TRUE(catalogue_->resourceForResourceID("WEB"));
  // The medium is still mounted, but the library now holds the same versions, so the second scan
  // has nothing to offer.
  EXPECT_EQ(installer_->rows().size(), 0u);
  toolkit_->loop().runFor(100ms);
  // The screen reader's view must be empty too. The word stands in the title World English Bible;
  // the King James row is covered by the count above.
  EXPECT_EQ(AskHelper({"cells-in", Pid(), "Resource Installer", "installerTable"}).find("Bible"), std::string::npos);
}

}  // namespace installer_gui
