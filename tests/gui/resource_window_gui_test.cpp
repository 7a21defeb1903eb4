// A resource window over the KJV excerpt under a real X server: a screen
// reader finds it by its accessible id, its engine view shows John 3:16 at
// the top as its golden, and a second golden after Page_Down and a wheel
// step; the whole window is kept for review. A jump marks where it landed
// with the starburst above the view, through the command executor.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/late_neighbours.h"
#include "gui/gui_helpers.h"
#include "gui/kjv_window_gui_fixture.h"
#include "shell/commands/application_state.h"
#include "shell/fake_windows.h"
#include "shell/program_shell.h"
#include "shell/windows/window_registry.h"
#include "platform/ui/gtk/gtk_toolkit.h"
#include "platform/view/gtk/gtk_host_view.h"
#include "reswindow/controller_fixture.h"
#include "support/gui/golden.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// GTK's criticals and warnings while it lives. GTK logs through the
// structured writer, which a process installs once.
class GtkComplaints {
 public:
  GtkComplaints() {
    static const bool installed = [] {
      g_log_set_writer_func(&GtkComplaints::Write, nullptr, nullptr);
      return true;
    }();
    (void)installed;
    Seen().clear();
  }
  ~GtkComplaints() { Seen().clear(); }
  GtkComplaints(const GtkComplaints&) = delete;
  GtkComplaints& operator=(const GtkComplaints&) = delete;
  const std::vector<std::string>& messages() const { return Seen(); }

 private:
  static std::vector<std::string>& Seen() {
    static std::vector<std::string> seen;
    return seen;
  }
  static GLogWriterOutput Write(GLogLevelFlags level, const GLogField* fields, gsize count, gpointer data) {
    if ((level & (G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING)) != 0) {
      std::string domain;
      std::string message;
      for (gsize i = 0; i < count; ++i) {
        const std::string key = fields[i].key;
        if (fields[i].length >= 0) continue;  // binary values are not ours
        if (key == "GLIB_DOMAIN") domain = static_cast<const char*>(fields[i].value);
        if (key == "MESSAGE") message = static_cast<const char*>(fields[i].value);
      }
      if (domain == "Gtk") Seen().push_back(message);
    }
    return g_log_writer_default(level, fields, count, data);
  }
};

// The GTK scroll bars laid over an engine view.
std::vector<GtkWidget*> ScrollBars(platform::GtkHostView& view) {
  std::vector<GtkWidget*> bars;
  GList* children = gtk_container_get_children(GTK_CONTAINER(view.widget()));
  for (GList* child = children; child != nullptr; child = child->next) {
    if (GTK_IS_SCROLLBAR(child->data)) bars.push_back(GTK_WIDGET(child->data));
  }
  g_list_free(children);
  return bars;
}

using ResourceWindowGuiTest = vestamar::gui::KjvWindowGuiTest;

TEST_F(ResourceWindowGuiTest, John316AtTheTopThenAPageAndAWheelStepDown) {
  // Low enough that John 3:16 and 3:17 need scrolling; the toolbar's row
  // comes on top.
  auto controller = OpenKjv(ServicesAt({100, 500, 420, 132}));
  ASSERT_TRUE(controller->isOpen());
  platform::GtkHostView* view = ShowJohn316(*controller);
  ASSERT_NE(view, nullptr);
  view->updateNow();
  toolkit_->loop().runFor(100ms);

  for (const auto& [id, expected] : {std::pair<std::string, std::string>{"resourceWindow", "frame\n"},
                                     std::pair<std::string, std::string>{"textView", "text\n"}}) {
    std::string role;
    ASSERT_TRUE(vestamar::gui::RunHelperProcess({"find", std::to_string(getpid()), id}, role));
    EXPECT_EQ(expected, role) << id;
  }

  vestamar::gui::ExpectSurfaceMatchesGolden(view->surface(), "resource_window_john316",
                                            vestamar::gui::Strictness::kEngine);
  vestamar::gui::SaveWindow(view->drawingArea(), vestamar::gui::Artifacts() / "resource-window-john316.png");

  platform::ViewEvent page;
  page.kind = platform::ViewEvent::Kind::kKeyDown;
  page.key = platform::FunctionKey::kPageDown;
  view->eventSink()->viewEvent(page);
  platform::ViewEvent wheel;
  wheel.kind = platform::ViewEvent::Kind::kScrollWheel;
  wheel.deltaY = -1;
  view->eventSink()->viewEvent(wheel);
  view->updateNow();
  toolkit_->loop().runFor(100ms);
  vestamar::gui::ExpectSurfaceMatchesGolden(view->surface(), "resource_window_john316_page_wheel",
                                            vestamar::gui::Strictness::kEngine);
  vestamar::gui::SaveWindow(view->drawingArea(), vestamar::gui::Artifacts() / "resource-window-page-wheel.png");
  controller->window()->performClose();
  toolkit_->loop().runFor(50ms);
}

// The text's bar was placed once, at the view's first size: after the window
// grew it stayed where the view's right edge had been, and a bar given less
// than GTK's least height made GTK complain.
TEST_F(ResourceWindowGuiTest, TheScrollBarStaysOnTheViewsRightEdgeAtEverySize) {
  GtkComplaints complaints;
  auto controller = OpenKjv(ServicesAt({100, 500, 420, 140}));
  ASSERT_TRUE(controller->isOpen());
  platform::GtkHostView* view = MappedTextView(*controller);
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(controller->goToReference("bible.64.3.16", "", "bible-verse"));

  // Each low enough for the excerpt to need the bar, with the toolbar's row
  // above the text.
  const platform::ViewRect sizes[] = {{100, 300, 640, 150}, {100, 300, 300, 140}, {100, 300, 700, 130},
                                      {100, 300, 420, 110}, {100, 300, 520, 140}};
  for (const platform::ViewRect& frame : sizes) {
    SCOPED_TRACE(std::to_string(int(frame.width)) + "x" + std::to_string(int(frame.height)));
    controller->window()->setFrame(frame);
    ASSERT_TRUE(RunUntil([&] { return controller->window()->frame().size() == frame.size(); }));
    toolkit_->loop().runFor(100ms);
    // The bar comes and goes on idle, outside the view's drawing, and has its
    // place only from GTK's next size allocation (1 pixel wide until then).
    RunUntil([&] {
      const std::vector<GtkWidget*> shown = ScrollBars(*view);
      return shown.size() == 1u && gtk_widget_get_allocated_width(shown[0]) > 1;
    });
    GtkAllocation area;
    gtk_widget_get_allocation(view->drawingArea(), &area);
    EXPECT_EQ(double(area.width), view->frame().width);
    const std::vector<GtkWidget*> bars = ScrollBars(*view);
    ASSERT_EQ(1u, bars.size()) << "the text's vertical bar";
    // Overlaid bars have windows of their own: their place in the area.
    int x = 0;
    int y = 0;
    ASSERT_TRUE(gtk_widget_translate_coordinates(bars[0], view->drawingArea(), 0, 0, &x, &y));
    const int width = gtk_widget_get_allocated_width(bars[0]);
    const int height = gtk_widget_get_allocated_height(bars[0]);
    int least = 0;
    gtk_widget_get_preferred_height(bars[0], &least, nullptr);
    EXPECT_EQ(area.width, x + width) << "bar at " << x << " width " << width;
    EXPECT_EQ(0, y);
    EXPECT_EQ(std::max(area.height, least), height) << "the least height " << least;
  }
  vestamar::gui::SaveWindow(view->drawingArea(), vestamar::gui::Artifacts() / "resource-window-resized.png");
  EXPECT_TRUE(complaints.messages().empty()) << complaints.messages().front();
  controller->window()->performClose();
  toolkit_->loop().runFor(50ms);
}

TEST_F(ResourceWindowGuiTest, AJumpShowsTheCueAboveTheView) {
  fixture_->defaults.set("ShowVisualCues", std::string("YES"));
  // The program's executor and registry; the window is the front resource
  // window the display's cue command finds.
  vestamar::test::FakeCatalogue catalogue;
  shell::WindowRegistry registry(
      shell::WindowRegistryServices{*toolkit_, fixture_->defaults, fixture_->center, catalogue, nullptr, nullptr});
  app::LateCatalogue resources;
  shell::VApplicationState executor({toolkit_->loop(), registry, resources, nullptr});

  reswindow::ResourceControllerServices services = fixture_->Services();
  services.toolkit = toolkit_.get();
  services.frameRectForWindow = [](int) { return platform::ViewRect{100, 400, 420, 200}; };
  shell::VVisualCue* cue = nullptr;
  services.makeVisualCue = [&]() -> std::unique_ptr<shell::VisualCue> {
    auto made = std::make_unique<shell::StarburstCue>(*toolkit_, fs::path());
    cue = &made->cue();
    return made;
  };
  auto controller = OpenKjv(services);
  ASSERT_TRUE(controller->isOpen());
  ASSERT_NE(cue, nullptr);
  registry.addWindowController(controller);
  auto* view = dynamic_cast<platform::GtkHostView*>(&controller->textView()->hostView());
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(RunUntil([&] { return gtk_widget_get_mapped(view->drawingArea()) != FALSE; }));
  ASSERT_TRUE(RunUntil([&] { return controller->window()->isMain(); }));
  toolkit_->loop().runFor(100ms);

  fixture_->executor.commands.clear();
  ASSERT_TRUE(controller->goToReference("bible.64.3.16", "", "bible-verse"));
  auto cueCommand = [&]() -> std::string {
    for (const std::string& command : fixture_->executor.commands)
      if (command.rfind("cue|", 0) == 0) return command;
    return {};
  };
  ASSERT_TRUE(RunUntil([&] { return !cueCommand().empty(); }));
  ASSERT_TRUE(executor.executeCommandString(cueCommand()));
  ASSERT_TRUE(RunUntil([&] { return cue->window().isVisible(); }));

  // Centred on the landing point the display gave, over the view's window,
  // never taking the keyboard from it.
  const shell::VVestamarParameters sent(cueCommand());
  const double x = std::stod(sent.getValueJS("x"));
  const double y = std::stod(sent.getValueJS("y"));
  const platform::ViewRect frame = cue->window().frame();
  EXPECT_DOUBLE_EQ(frame.x + frame.width / 2, x);
  EXPECT_DOUBLE_EQ(frame.y + frame.height / 2, y);
  EXPECT_EQ(cue->window().parent(), controller->window());
  const platform::ViewRect window = controller->window()->frame();
  EXPECT_TRUE(x >= window.x && x <= window.x + window.width && y >= window.y && y <= window.y + window.height)
      << x << "," << y << " outside " << window.x << "," << window.y << " " << window.width << "x" << window.height;
  EXPECT_TRUE(controller->window()->isKey());

  // On the screen a ray of the star, 20 points right of the landing point,
  // is orange over the text.
  toolkit_->loop().runFor(100ms);
  GdkWindow* root = gdk_get_default_root_window();
  GdkPixbuf* shot = gdk_pixbuf_get_from_window(root, 0, 0, gdk_window_get_width(root), gdk_window_get_height(root));
  ASSERT_NE(shot, nullptr);
  gdk_pixbuf_save(shot, (vestamar::gui::Artifacts() / "resource-window-jump-cue.png").c_str(), "png", nullptr, nullptr);
  const int rayX = static_cast<int>(x) + 20;
  const int rayY = gdk_window_get_height(root) - static_cast<int>(y);
  const guchar* ray =
      gdk_pixbuf_get_pixels(shot) + rayY * gdk_pixbuf_get_rowstride(shot) + rayX * gdk_pixbuf_get_n_channels(shot);
  EXPECT_GT(ray[0], 200);
  EXPECT_LT(ray[2], 160) << "blue " << int(ray[2]);
  g_object_unref(shot);
  ASSERT_TRUE(RunUntil([&] { return !cue->window().isVisible(); }));

  registry.removeWindowController(controller->windowKey());
  controller->window()->performClose();
  toolkit_->loop().runFor(50ms);
}

}  // namespace
