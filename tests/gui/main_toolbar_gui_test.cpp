// The main toolbar on GTK under a real X server: a floating panel that never
// takes the keyboard (a click on its Home button acts and the KJV window
// stays key, to the toolkit and to AT-SPI), and that follows the window
// manager's work area with the window registry. The test plays the window
// manager's part on the root window: _NET_SUPPORTING_WM_CHECK,
// _NET_SUPPORTED, then a new _NET_WORKAREA.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "gui/gui_helpers.h"
#include "gui/kjv_window_gui_fixture.h"
#include "platform/folders.h"
#include "platform/notification_center.h"
#include "platform/user_defaults.h"
#include "shell/fake_windows.h"
#include "shell/panels/main_toolbar.h"
#include "shell/windows/window_registry.h"
#include "support/temp_home.h"

// Last: Xlib's macros must not reach the other headers.
#include <gdk/gdkx.h>

namespace main_toolbar_gui_test {
namespace {

using namespace std::chrono_literals;
using platform::ViewRect;

class MainToolbarGuiTest : public vestamar::gui::KjvWindowGuiTest {
 protected:
  void MakeToolbar(std::function<void()> windowDidResize = {}) {
    toolbar_ = std::make_unique<shell::MainToolbar>(shell::MainToolbarServices{
        *toolkit_, defaults_, platform::Folders::systemData() / "MainToolbar",
        [this](std::string_view action) { actions_.emplace_back(action); }, {}, std::move(windowDidResize)});
    toolbar_->initializeMainToolbar();
    toolbar_->openMainToolbar();
    ASSERT_TRUE(RunUntil([&] { return gtk_widget_get_mapped(WindowWidget()) != FALSE; }));
  }
  void TearDown() override {
    toolbar_.reset();
    if (toolkit_) toolkit_->loop().runFor(50ms);
  }
  GtkWidget* WindowWidget() {
    GList* toplevels = gtk_window_list_toplevels();
    GtkWidget* found = nullptr;
    for (GList* at = toplevels; at != nullptr && found == nullptr; at = at->next)
      found = vestamar::gui::FindById(GTK_WIDGET(at->data), "mainToolbarWindow");
    g_list_free(toplevels);
    return found;
  }
  std::string Pid() const { return std::to_string(getpid()); }

  vestamar::test::TempHome home_;
  platform::UserDefaults defaults_{home_.root() / "defaults.plist"};
  std::vector<std::string> actions_;
  std::unique_ptr<shell::MainToolbar> toolbar_;
};

TEST_F(MainToolbarGuiTest, AClickOnAButtonActsAndTheTypingStaysWhereItWas) {
  auto kjv = OpenKjv(ServicesAt({20, 300, 700, 500}));
  ASSERT_NE(MappedTextView(*kjv), nullptr);
  kjv->makeWindowKeyAndOrderFront();
  toolkit_->loop().runFor(100ms);
  ASSERT_TRUE(kjv->window()->isKey());
  MakeToolbar();
  toolbar_->window()->makeKeyAndOrderFront();  // even asked to, it does not take the keyboard
  toolkit_->loop().runFor(100ms);

  // Through the button's action, as a screen reader clicks it.
  ASSERT_EQ("done", vestamar::gui::AskHelper({"click", Pid(), shell::MainToolbar::kTitle, "mainToolbarHome"}));
  ASSERT_TRUE(RunUntil([&] { return actions_.size() == 1; }));
  // And with the pointer, on the middle of the top button.
  const ViewRect frame = toolbar_->window()->frame();
  const int x = static_cast<int>(frame.x + shell::MainToolbar::kWidth / 2);
  const int y = static_cast<int>(1024 - (frame.y + frame.height) + shell::MainToolbar::kButtonHeight / 2);
  ASSERT_EQ("done", vestamar::gui::AskHelper({"mouse", std::to_string(x) + "," + std::to_string(y), "b1c"}));
  ASSERT_TRUE(RunUntil([&] { return actions_.size() == 2; }));
  EXPECT_EQ(actions_, (std::vector<std::string>{"openHomePage:", "openHomePage:"}));

  EXPECT_TRUE(kjv->window()->isKey());
  EXPECT_FALSE(toolbar_->window()->isKey());
  EXPECT_EQ("inactive", vestamar::gui::AskHelper({"active", Pid(), shell::MainToolbar::kTitle}));
}

// Plays the window manager's part on the root window: a check window that
// names itself, the hints it supports, and the work area.
class WindowManagerStandIn {
 public:
  WindowManagerStandIn() {
    root_ = gdk_get_default_root_window();
    GdkWindowAttr attributes{};
    attributes.wclass = GDK_INPUT_ONLY;
    attributes.window_type = GDK_WINDOW_TOPLEVEL;
    attributes.width = 1;
    attributes.height = 1;
    check_ = gdk_window_new(root_, &attributes, 0);
    const long id = static_cast<long>(gdk_x11_window_get_xid(check_));
    for (GdkWindow* window : {root_, check_}) {
      gdk_property_change(window, gdk_atom_intern_static_string("_NET_SUPPORTING_WM_CHECK"),
                          gdk_atom_intern_static_string("WINDOW"), 32, GDK_PROP_MODE_REPLACE,
                          reinterpret_cast<const guchar*>(&id), 1);
    }
    const GdkAtom supported[] = {gdk_atom_intern_static_string("_NET_SUPPORTING_WM_CHECK"),
                                 gdk_atom_intern_static_string("_NET_WORKAREA")};
    gdk_property_change(root_, gdk_atom_intern_static_string("_NET_SUPPORTED"), gdk_atom_intern_static_string("ATOM"),
                        32, GDK_PROP_MODE_REPLACE, reinterpret_cast<const guchar*>(supported), 2);
  }
  ~WindowManagerStandIn() {
    for (const char* name : {"_NET_WORKAREA", "_NET_SUPPORTED", "_NET_SUPPORTING_WM_CHECK"})
      gdk_property_delete(root_, gdk_atom_intern_static_string(name));
    gdk_window_destroy(check_);
    gdk_display_flush(gdk_display_get_default());
  }
  WindowManagerStandIn(const WindowManagerStandIn&) = delete;
  WindowManagerStandIn& operator=(const WindowManagerStandIn&) = delete;

  // The work area in X's coordinates (origin top left).
  void setWorkArea(long x, long y, long width, long height) {
    const long area[] = {x, y, width, height};
    gdk_property_change(root_, gdk_atom_intern_static_string("_NET_WORKAREA"),
                        gdk_atom_intern_static_string("CARDINAL"), 32, GDK_PROP_MODE_REPLACE,
                        reinterpret_cast<const guchar*>(area), 4);
    gdk_display_flush(gdk_display_get_default());
  }

 private:
  GdkWindow* root_ = nullptr;
  GdkWindow* check_ = nullptr;
};

TEST_F(MainToolbarGuiTest, TheRegistryAndTheToolbarFollowTheWindowManagersWorkArea) {
  WindowManagerStandIn manager;
  manager.setWorkArea(0, 0, 1280, 1000);
  // GDK looks for a window manager again at most every 15 s: wait until it
  // has seen this one.
  const ViewRect first{0, 24, 1280, 1000};
  bool seen = false;
  for (int i = 0; i < 200 && !seen; ++i) {
    seen = toolkit_->screens().front().workArea == first;
    if (!seen) toolkit_->loop().runFor(100ms);
  }
  ASSERT_TRUE(seen) << "GDK did not take the work area";

  platform::NotificationCenter center;
  vestamar::test::FakeCatalogue catalogue;
  int notified = 0;
  platform::NotificationToken following = center.addObserver(
      shell::kAvailableScreenFrameHasChangedNotification, std::nullopt, platform::NotificationDelivery::PostingThread,
      [&](const platform::Notification&) { ++notified; });
  std::unique_ptr<shell::WindowRegistry> registry;
  MakeToolbar([&] {
    if (registry) registry->scheduleUpdateAvailableScreenFrame();
  });
  registry = std::make_unique<shell::WindowRegistry>(shell::WindowRegistryServices{
      *toolkit_, defaults_, center, catalogue, nullptr, nullptr, {}, [this] { toolbar_->positionMainToolbar(); }});
  EXPECT_EQ(registry->availableScreenFrame(), first);
  // The toolbar in the top-right corner of the area, at the size GTK gave it.
  const auto inCorner = [&](const ViewRect& area) {
    return RunUntil([&] {
      const ViewRect frame = toolbar_->window()->frame();
      return frame.x == area.x + area.width - frame.width && frame.y == area.y + area.height - frame.height;
    });
  };
  EXPECT_TRUE(inCorner(first)) << toolbar_->window()->frame().y;

  // A panel of 40 pixels appears at the bottom.
  manager.setWorkArea(0, 0, 1280, 960);
  ASSERT_TRUE(RunUntil([&] { return notified == 1; }));
  EXPECT_EQ(registry->availableScreenFrame(), (ViewRect{0, 64, 1280, 960}));
  EXPECT_TRUE(inCorner({0, 64, 1280, 960})) << toolbar_->window()->frame().y;
  // One at the top: the toolbar goes down with the area's top.
  manager.setWorkArea(0, 30, 1280, 930);
  ASSERT_TRUE(RunUntil([&] { return notified == 2; }));
  EXPECT_EQ(registry->availableScreenFrame(), (ViewRect{0, 64, 1280, 930}));
  EXPECT_TRUE(inCorner({0, 64, 1280, 930})) << toolbar_->window()->frame().y;
  registry.reset();
}

}  // namespace
}  // namespace main_toolbar_gui_test
