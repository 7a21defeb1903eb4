// The GTK backend under a real X server (Xvfb in CI: see run_gui_test.sh);
// every test fails where no display can be opened.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "gui/gui_helpers.h"
#include "platform/main_thread.h"
#include "platform/ui/callback_guard.h"
#include "platform/ui/gtk/gtk_toolkit.h"
#include "platform/view/cairo/cairo_device.h"
#include "platform/view/gtk/gtk_host_view.h"
#include "platform/view/scroller.h"
#include "platform/view/view_event.h"
#include "support/gui/golden.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using namespace platform::ui;
using platform::ViewEvent;
using platform::ViewRect;

const fs::path kData(VESTAMAR_TEST_DATA_DIR);

// Records the events an engine view gets and paints a fixed pattern.
class PatternSink : public platform::ViewEventSink {
 public:
  explicit PatternSink(platform::HostView& view) : view_(view) {}
  void viewEvent(const ViewEvent& event) override {
    if (throwOnNextKey && event.kind == ViewEvent::Kind::kKeyDown) {
      throwOnNextKey = false;
      throw std::runtime_error("thrown in a callback");
    }
    events.push_back(platform::describeViewEvent(event));
  }
  void draw(const ViewRect&) override {
    const ViewRect all{0, 0, view_.frame().width, view_.frame().height};
    view_.drawRectangle(all, platform::DeviceColor{1, 1, 1, 1});
    for (int i = 0; i < 8; ++i) {
      const double x = 10 + i * 22;
      view_.drawRectangle({x, 10, 16, 100}, platform::DeviceColor{i / 7.0, 0.3, 1 - i / 7.0, 1});
    }
    view_.setTextColor({0, 0, 0, 1});
    view_.line({0, 120}, {200, 140});
    ++draws;
  }
  std::vector<std::string> events;
  int draws = 0;
  bool throwOnNextKey = false;

 private:
  platform::HostView& view_;
};

class GtkBackendTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { displayed_ = initializeGtk(); }

  void SetUp() override {
    ASSERT_TRUE(displayed_) << "no display";
    g_object_set(gtk_settings_get_default(), "gtk-enable-animations", FALSE, "gtk-cursor-blink", FALSE, nullptr);
    platform::CairoDevice::Settings settings;
    settings.fontConfigFile = kData / "fonts" / "fonts.conf";
    device_ = std::make_unique<platform::CairoDevice>(settings);
    toolkit_ = makeGtkToolkit(*device_, vestamar::gui::kApplicationId);
  }

  void TearDown() override { CallbackGuard::setHandler(nullptr); }

  // Serves the loop until `done` or about five seconds have passed.
  bool RunUntil(const std::function<bool()>& done) {
    for (int i = 0; i < 500 && !done(); ++i) toolkit_->loop().runFor(10ms);
    return done();
  }

  std::unique_ptr<Window> OpenViewWindow(const std::string& identifier, ViewRect frame) {
    auto window = toolkit_->makeWindow({identifier, "Test", frame, WindowStyle::kBorderless});
    window->setContent(Layout::box("contentBox", true,
                                   {Layout::engineView("textView", {frame.width, frame.height - 20}),
                                    Layout::statusLine("statusLine")}));
    window->makeKeyAndOrderFront();
    return window;
  }

  static bool displayed_;
  std::unique_ptr<platform::CairoDevice> device_;
  std::unique_ptr<Toolkit> toolkit_;
};

bool GtkBackendTest::displayed_ = false;

GdkWindow* TopLevelWindow(GtkWidget* widget) { return gtk_widget_get_window(gtk_widget_get_toplevel(widget)); }

// Simulated input warps the pointer, whose motion and crossing events depend
// on where it was; the rest is exact.
std::vector<std::string> WithoutPointerMotion(const std::vector<std::string>& events) {
  std::vector<std::string> kept;
  for (const std::string& e : events) {
    if (e.rfind("mouseMoved", 0) != 0 && e.rfind("mouseEntered", 0) != 0 && e.rfind("mouseExited", 0) != 0) {
      kept.push_back(e);
    }
  }
  return kept;
}

TEST_F(GtkBackendTest, AWindowOpensAtItsBottomLeftFrameAndReadsItBack) {
  const ViewRect frame{100, 150, 320, 240};
  auto window = OpenViewWindow("frameWindow", frame);
  ASSERT_TRUE(RunUntil([&] { return window->frame() == frame; })) << window->frame().x << " " << window->frame().y;
  const ViewRect moved{300, 400, 320, 240};
  window->setFrame(moved);
  EXPECT_TRUE(RunUntil([&] { return window->frame() == moved; }));
  EXPECT_TRUE(window->isKey());
  // A screen reader finds the window and the engine view by accessible id.
  for (const auto& [id, role] : {std::pair<std::string, std::string>{"frameWindow", "frame"},
                                 std::pair<std::string, std::string>{"textView", "text"}}) {
    std::string output;
    ASSERT_TRUE(vestamar::gui::RunHelperProcess({"find", std::to_string(getpid()), id}, output));
    EXPECT_EQ(role + "\n", output) << id;
  }
  ASSERT_FALSE(toolkit_->screens().empty());
  EXPECT_EQ((ViewRect{0, 0, 1280, 1024}), toolkit_->screens()[0].frame);
  window->close();
  EXPECT_FALSE(window->isVisible());
  EXPECT_FALSE(window->isKey());
}

// Before the window is on screen GDK grants miniaturising and zooming at
// once, no window manager asked (it has its say only once the window is
// mapped); the window reads the state back from GTK's state events.
TEST_F(GtkBackendTest, AWindowNotOnScreenReadsBackItsMiniaturizedAndZoomedState) {
  auto window = toolkit_->makeWindow({"stateWindow", "State", {60, 60, 200, 150}, WindowStyle::kTitled});
  window->setContent(Layout::box("contentBox", true, {Layout::engineView("textView", {200, 150})}));
  auto* view = dynamic_cast<platform::GtkHostView*>(window->control("textView")->hostView());
  ASSERT_NE(nullptr, view);
  gtk_widget_realize(gtk_widget_get_toplevel(view->drawingArea()));
  const struct {
    const char* what;
    std::function<void()> act;
    bool miniaturized;
    bool zoomed;
  } steps[] = {
      {"zoom", [&] { window->setZoomed(true); }, false, true},
      {"miniaturize", [&] { window->setMiniaturized(true); }, true, true},
      {"unzoom", [&] { window->setZoomed(false); }, true, false},
      {"deminiaturize", [&] { window->setMiniaturized(false); }, false, false},
  };
  for (const auto& step : steps) {
    step.act();
    EXPECT_TRUE(RunUntil([&] {
      return window->isMiniaturized() == step.miniaturized && window->isZoomed() == step.zoomed;
    })) << step.what;
  }
}

struct Simulated {
  const char* what;
  std::function<void(GdkWindow*)> act;
  std::vector<std::string> expected;
};

TEST_F(GtkBackendTest, SimulatedInputBecomesViewEvents) {
  auto window = OpenViewWindow("eventWindow", {50, 50, 300, 220});
  auto* view = dynamic_cast<platform::GtkHostView*>(window->control("textView")->hostView());
  ASSERT_NE(nullptr, view);
  PatternSink sink(*view);
  view->setEventSink(&sink);
  ASSERT_TRUE(RunUntil([&] { return gtk_widget_get_mapped(view->drawingArea()) && sink.draws > 0; }));
  GtkWidget* area = view->drawingArea();
  GdkWindow* target = TopLevelWindow(area);

  // Events go to the X window of the top level, at the view's points there.
  auto press = [area](int x, int y, guint button, GdkModifierType state) {
    return [=](GdkWindow* w) {
      int wx = 0;
      int wy = 0;
      gtk_widget_translate_coordinates(area, gtk_widget_get_toplevel(area), x, y, &wx, &wy);
      gdk_test_simulate_button(w, wx, wy, button, state, GDK_BUTTON_PRESS);
      gdk_test_simulate_button(w, wx, wy, button, state, GDK_BUTTON_RELEASE);
    };
  };
  auto key = [](guint keyval) {
    return [=](GdkWindow* w) { gdk_test_simulate_key(w, 5, 5, keyval, GdkModifierType(0), GDK_KEY_PRESS); };
  };
  const std::vector<Simulated> cases = {
      {"click", press(40, 30, 1, GdkModifierType(0)), {"mouseDown (40 30) clicks 1", "mouseUp (40 30)"}},
      {"second click nearby: a double click",
       press(41, 30, 1, GdkModifierType(0)),
       {"mouseDown (41 30) clicks 2", "mouseUp (41 30)"}},
      {"Ctrl-click",
       press(120, 60, 1, GDK_CONTROL_MASK),
       {"rightMouseDown (120 60) clicks 1 flags 0x40000", "rightMouseUp (120 60) flags 0x40000"}},
      {"button 3", press(150, 90, 3, GdkModifierType(0)), {"rightMouseDown (150 90) clicks 1", "rightMouseUp (150 90)"}},
      {"Page_Down", key(GDK_KEY_Page_Down), {"keyDown PageDown"}},
      {"an unknown key", key(GDK_KEY_a), {"keyDown Other"}},
  };
  for (const Simulated& c : cases) {
    SCOPED_TRACE(c.what);
    sink.events.clear();
    c.act(target);
    RunUntil([&] { return WithoutPointerMotion(sink.events).size() >= c.expected.size(); });
    toolkit_->loop().runFor(30ms);
    EXPECT_EQ(c.expected, WithoutPointerMotion(sink.events));
  }
}

// Wheel events made by hand (GDK cannot simulate them) and a scroll bar's
// change-value signal, as GTK emits them.
TEST_F(GtkBackendTest, WheelStepsAndScrollBarPartsBecomeViewEvents) {
  auto window = OpenViewWindow("wheelWindow", {50, 50, 300, 220});
  auto* view = dynamic_cast<platform::GtkHostView*>(window->control("textView")->hostView());
  PatternSink sink(*view);
  view->setEventSink(&sink);
  platform::Scroller scroller({284, 0, 16, 200});
  scroller.setFloatValue(0.25, 0.5);
  scroller.setEnabled(true);
  view->addSubview(scroller);
  view->setNeedsDisplay();
  ASSERT_TRUE(RunUntil([&] { return gtk_widget_get_mapped(view->drawingArea()) && sink.draws > 0; }));
  // A bar is made just after the drawing that found its scroller.
  toolkit_->loop().runFor(30ms);
  GtkWidget* area = view->drawingArea();

  auto wheel = [&](GdkScrollDirection direction, double deltaY) {
    GdkEvent* event = gdk_event_new(GDK_SCROLL);
    event->scroll.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(area)));
    event->scroll.direction = direction;
    event->scroll.delta_y = deltaY;
    event->scroll.x = 10;
    event->scroll.y = 20;
    gdk_event_set_device(event, gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_display_get_default())));
    gtk_widget_event(area, event);
    gdk_event_free(event);
  };
  sink.events.clear();
  wheel(GDK_SCROLL_DOWN, 0);
  wheel(GDK_SCROLL_UP, 0);
  wheel(GDK_SCROLL_SMOOTH, 0);    // nothing
  wheel(GDK_SCROLL_SMOOTH, 0.4);  // not yet a step
  wheel(GDK_SCROLL_SMOOTH, 0.4);
  wheel(GDK_SCROLL_SMOOTH, 0.4);  // 1.2: one step down
  wheel(GDK_SCROLL_SMOOTH, -2.2); // back up by two (from 0.2 to -2.0)
  EXPECT_EQ((std::vector<std::string>{"scrollWheel -1", "scrollWheel 1", "scrollWheel -1", "scrollWheel 1",
                                      "scrollWheel 1"}),
            WithoutPointerMotion(sink.events));

  GtkWidget* bar = nullptr;
  GList* children = gtk_container_get_children(GTK_CONTAINER(view->widget()));
  for (GList* child = children; child != nullptr; child = child->next) {
    if (GTK_IS_SCROLLBAR(child->data)) bar = GTK_WIDGET(child->data);
  }
  g_list_free(children);
  ASSERT_NE(nullptr, bar);
  GtkAdjustment* adjustment = gtk_range_get_adjustment(GTK_RANGE(bar));
  EXPECT_DOUBLE_EQ(0.125, gtk_adjustment_get_value(adjustment));
  EXPECT_DOUBLE_EQ(0.5, gtk_adjustment_get_page_size(adjustment));
  sink.events.clear();
  for (GtkScrollType type : {GTK_SCROLL_PAGE_BACKWARD, GTK_SCROLL_PAGE_FORWARD, GTK_SCROLL_STEP_BACKWARD,
                             GTK_SCROLL_STEP_FORWARD, GTK_SCROLL_JUMP}) {
    gboolean handled = FALSE;
    g_signal_emit_by_name(bar, "change-value", type, 0.4, &handled);
    EXPECT_TRUE(handled);
  }
  EXPECT_EQ((std::vector<std::string>{"scrollerAction part 1", "scrollerAction part 3", "scrollerAction part 4",
                                      "scrollerAction part 5", "scrollerAction part 2"}),
            sink.events);
  // A jump moves the scroller's knob to where the bar was dragged.
  EXPECT_DOUBLE_EQ(0.8, scroller.floatValue());
  view->setEventSink(nullptr);
  scroller.removeFromSuperview();
}

// The engine's drag loop reads grabbed motion and always gets a release.
TEST_F(GtkBackendTest, ADragLoopInsideAMouseDownEndsInARelease) {
  auto window = OpenViewWindow("dragWindow", {50, 50, 300, 220});
  auto* view = dynamic_cast<platform::GtkHostView*>(window->control("textView")->hostView());
  struct DragSink : platform::ViewEventSink {
    platform::View* view = nullptr;
    std::vector<std::string> seen;
    int drags = 0;
    void viewEvent(const ViewEvent& event) override {
      if (event.kind == ViewEvent::Kind::kMouseMoved || event.kind == ViewEvent::Kind::kMouseEntered ||
          event.kind == ViewEvent::Kind::kMouseExited) {
        return;
      }
      seen.push_back(platform::describeViewEvent(event));
      if (event.kind != ViewEvent::Kind::kMouseDown) return;
      for (int guard = 0; guard < 100; ++guard) {
        const platform::DragEvent next = view->nextDragEvent();
        if (next.kind == platform::DragEvent::Kind::kRelease) {
          const platform::ViewPoint at = view->convertFromWindow(next.locationInWindow);
          seen.push_back("release at (" + std::to_string(int(at.x)) + " " + std::to_string(int(at.y)) + ")");
          return;
        }
        ++drags;  // the pointer's warps may move it
      }
    }
  } sink;
  sink.view = view;
  view->setEventSink(&sink);
  ASSERT_TRUE(RunUntil([&] { return gtk_widget_get_mapped(view->drawingArea()); }));
  GtkWidget* area = view->drawingArea();
  int wx = 0;
  int wy = 0;
  gtk_widget_translate_coordinates(area, gtk_widget_get_toplevel(area), 60, 40, &wx, &wy);
  GdkWindow* target = TopLevelWindow(area);
  gdk_test_simulate_button(target, wx, wy, 1, GdkModifierType(0), GDK_BUTTON_PRESS);
  gdk_test_simulate_button(target, wx, wy, 1, GdkModifierType(0), GDK_BUTTON_RELEASE);
  ASSERT_TRUE(RunUntil([&] { return sink.seen.size() >= 2; }));
  toolkit_->loop().runFor(30ms);
  // The release went to the drag loop, not to a mouse up as well.
  EXPECT_EQ((std::vector<std::string>{"mouseDown (60 40) clicks 1", "release at (60 40)"}), sink.seen);
  // Outside a mouse down there is no drag: a release at once.
  EXPECT_EQ(platform::DragEvent::Kind::kRelease, static_cast<platform::View*>(view)->nextDragEvent().kind);
  view->setEventSink(nullptr);
}

// The engine converts view points to screen points for the visual cue; a
// window moved and then asked before anything redraws it answers its new
// place.
TEST_F(GtkBackendTest, TheScreenOriginFollowsAMoveBeforeTheNextRedraw) {
  auto window = OpenViewWindow("movedWindow", {100, 150, 320, 240});
  auto* view = dynamic_cast<platform::GtkHostView*>(window->control("textView")->hostView());
  ASSERT_TRUE(RunUntil([&] { return gtk_widget_get_mapped(view->drawingArea()); }));
  toolkit_->loop().runFor(50ms);
  // Where the area's top-left corner is on the screen (y upwards).
  auto corner = [&] {
    GtkWidget* area = view->drawingArea();
    GtkWidget* top = gtk_widget_get_toplevel(area);
    int ox = 0;
    int oy = 0;
    int ix = 0;
    int iy = 0;
    gdk_window_get_origin(gtk_widget_get_window(top), &ox, &oy);
    gtk_widget_translate_coordinates(area, top, 0, 0, &ix, &iy);
    return platform::ViewPoint{double(ox + ix), double(gtkScreenBottom() - (oy + iy))};
  };
  EXPECT_EQ(corner(), view->convertToScreen({0, 0}));
  for (const ViewRect& moved : {ViewRect{400, 300, 320, 240}, ViewRect{20, 600, 320, 240}}) {
    window->setFrame(moved);
    ASSERT_TRUE(RunUntil([&] { return window->frame() == moved; }));
    // The server has moved it; the loop hears of it.
    toolkit_->loop().runFor(50ms);
    const platform::ViewPoint at = view->convertToScreen({0, 0});
    EXPECT_EQ(corner(), at) << "moved to " << moved.x << "," << moved.y << ": " << at.x << "," << at.y;
  }
}

TEST_F(GtkBackendTest, APatternDrawnThroughTheHostViewMatchesItsGoldenOnScreen) {
  auto window = OpenViewWindow("patternWindow", {0, 0, 200, 180});
  auto* view = dynamic_cast<platform::GtkHostView*>(window->control("textView")->hostView());
  PatternSink sink(*view);
  view->setEventSink(&sink);
  view->setNeedsDisplay();
  ASSERT_TRUE(RunUntil([&] { return sink.draws > 0 && gtk_widget_get_mapped(view->drawingArea()); }));
  toolkit_->loop().runFor(50ms);
  vestamar::gui::ExpectSurfaceMatchesGolden(view->surface(), "gtk_host_view_pattern", vestamar::gui::Strictness::kEngine);
  // What reached the screen is the backing store.
  GdkWindow* target = gtk_widget_get_window(view->drawingArea());
  GdkPixbuf* screen = gdk_pixbuf_get_from_window(target, 0, 0, 200, 160);
  ASSERT_NE(nullptr, screen);
  vestamar::gui::ExpectPixbufMatchesSurface(screen, view->surface());
  g_object_unref(screen);
}

TEST_F(GtkBackendTest, AnotherClientReadsClipboardTextAndRtfByteForByte) {
  platform::Clipboard clipboard;
  const std::string text = "For God so loved the world \xE2\x80\x94 John 3:16";
  const std::string rtf = "{\\rtf1\\ansi\\uc0 For God so loved the world \\u8212 John 3:16}";
  auto bytes = [](const std::string& s) {
    std::vector<std::byte> b;
    for (char c : s) b.push_back(static_cast<std::byte>(c));
    return b;
  };
  clipboard.setItems({{std::string(platform::kClipboardPlainText), bytes(text)},
                      {std::string(platform::kClipboardRtf), bytes(rtf)}});
  toolkit_->publishClipboard(clipboard);
  std::string output;
  ASSERT_TRUE(vestamar::gui::RunHelperProcess({"clipboard", "text/plain;charset=utf-8", "text/rtf", "UTF8_STRING",
                                               "text/html"},
                                              output));
  auto hex = [](const std::string& s) {
    std::string h;
    char buffer[3];
    for (unsigned char c : s) {
      std::snprintf(buffer, sizeof buffer, "%02x", c);
      h += buffer;
    }
    return h;
  };
  EXPECT_EQ(hex(text) + "\n" + hex(rtf) + "\n" + hex(text) + "\n-\n", output);
}

TEST_F(GtkBackendTest, AUrlHandedToASecondInstanceReachesTheFirst) {
  ASSERT_NE(g_getenv("DBUS_SESSION_BUS_ADDRESS"), nullptr) << "no session bus";
  Application& app = toolkit_->application();
  std::vector<std::string> urls;
  bool helperOk = false;
  std::unique_ptr<Window> window;
  app.onActivate = [&] {
    // The application lives while it has a window.
    window = toolkit_->makeWindow({"firstInstance", "First", {0, 0, 100, 100}});
    window->show();
    std::string output;
    helperOk = vestamar::gui::RunHelperProcess({"open", "vestamarzkt:jump|ref=bible.45.8.28"}, output);
    RunUntil([&] { return !urls.empty(); });
    window->close();
  };
  app.onOpenUrl = [&](const std::string& url) { urls.push_back(url); };
  EXPECT_EQ(0, app.run({"gui_tests"}));
  EXPECT_TRUE(helperOk);
  EXPECT_EQ(std::vector<std::string>{"vestamarzkt:jump|ref=bible.45.8.28"}, urls);
}

// A window that hides on the user's close, to come back on the next opening,
// still counts as closed for the application: beside another shown window
// the application goes on, and when it was the last one shown the
// application ends, as it does when a last window closes.
TEST_F(GtkBackendTest, AWindowHiddenOnTheUsersCloseEndsTheApplicationWhenNoneIsLeftShown) {
  Application& app = toolkit_->application();
  std::unique_ptr<Window> kept;
  std::unique_ptr<Window> other;
  bool goneOn = false;
  bool timedOut = false;
  using Step = std::function<void()>;
  const auto after = [](guint ms, Step* step) {
    return g_timeout_add(
        ms,
        [](gpointer data) {
          (*static_cast<Step*>(data))();
          return G_SOURCE_REMOVE;
        },
        step);
  };
  // As the window manager's close button asks.
  const auto userCloses = [](const char* title) {
    GList* windows = gtk_window_list_toplevels();
    for (GList* at = windows; at != nullptr; at = at->next) {
      const gchar* shown = gtk_window_get_title(GTK_WINDOW(at->data));
      if (shown != nullptr && std::string(shown) == title) gtk_window_close(GTK_WINDOW(at->data));
    }
    g_list_free(windows);
  };
  Step closeTheOther = [&] {
    goneOn = true;
    userCloses("Other");
  };
  Step giveUp = [&] {
    timedOut = true;
    app.quit();
  };
  guint closing = 0;
  guint limit = 0;
  app.onActivate = [&] {
    const auto hideOnClose = [](std::unique_ptr<Window>& window) {
      window->shouldClose = [&window] {
        window->hide();
        return false;
      };
    };
    kept = toolkit_->makeWindow({"keptWindow", "Kept", {0, 0, 160, 120}});
    other = toolkit_->makeWindow({"otherWindow", "Other", {200, 0, 160, 120}});
    hideOnClose(kept);
    hideOnClose(other);
    kept->show();
    other->show();
    userCloses("Kept");
    // The application looks for a shown window once its loop is idle.
    closing = after(500, &closeTheOther);
    limit = after(10000, &giveUp);
  };
  EXPECT_EQ(0, app.run({"gui_tests"}));
  if (!goneOn) g_source_remove(closing);
  if (!timedOut) g_source_remove(limit);
  EXPECT_TRUE(goneOn) << "the application ended while another window was shown";
  EXPECT_FALSE(timedOut) << "hiding the last shown window did not end the application";
  EXPECT_FALSE(kept->isVisible());
  EXPECT_FALSE(kept->isClosed());
}

TEST_F(GtkBackendTest, AnExceptionThrownInAGtkCallbackReachesTheHandlerAndTheLoopGoesOn) {
  std::vector<std::string> handled;
  CallbackGuard::setHandler([&](std::exception_ptr error) {
    try {
      std::rethrow_exception(error);
    } catch (const std::exception& e) {
      handled.push_back(e.what());
    }
  });
  auto window = OpenViewWindow("throwingWindow", {60, 60, 200, 180});
  auto* view = dynamic_cast<platform::GtkHostView*>(window->control("textView")->hostView());
  PatternSink sink(*view);
  view->setEventSink(&sink);
  ASSERT_TRUE(RunUntil([&] { return gtk_widget_get_mapped(view->drawingArea()); }));
  gtk_widget_grab_focus(view->drawingArea());
  GdkWindow* target = TopLevelWindow(view->drawingArea());
  sink.throwOnNextKey = true;
  gdk_test_simulate_key(target, 5, 5, GDK_KEY_Home, GdkModifierType(0), GDK_KEY_PRESS);
  ASSERT_TRUE(RunUntil([&] { return !handled.empty(); }));
  gdk_test_simulate_key(target, 5, 5, GDK_KEY_End, GdkModifierType(0), GDK_KEY_PRESS);
  EXPECT_TRUE(RunUntil([&] { return !WithoutPointerMotion(sink.events).empty(); }));
  EXPECT_EQ(std::vector<std::string>{"thrown in a callback"}, handled);
  EXPECT_EQ(std::vector<std::string>{"keyDown End"}, WithoutPointerMotion(sink.events));
}

// The accessibility bridge caches an object queued while its widget lived
// unless the object says it is transient; one it caches after the widget is
// gone stays in its cache once freed, and the next listing of the cache
// (a screen reader's, or the next GUI test's) touches freed memory. Every
// kind of widget our windows use answers "defunct" and "transient" once
// destroyed, whatever GTK's own accessible answers.
TEST(GtkAccessibles, ADestroyedWidgetsAccessibleIsDefunctAndTransient) {
  ASSERT_TRUE(initializeGtk()) << "no display";
  struct Case {
    const char* kind;
    GtkWidget* (*make)();
  };
  const Case cases[] = {
      {"window", [] { return gtk_window_new(GTK_WINDOW_TOPLEVEL); }},
      {"label", [] { return gtk_label_new("Genesis"); }},
      {"button", [] { return gtk_button_new_with_label("Go"); }},
      {"entry", [] { return gtk_entry_new(); }},
      {"tree view", [] { return gtk_tree_view_new(); }},
  };
  for (const Case& c : cases) {
    GtkWidget* widget = c.make();
    g_object_ref_sink(widget);
    // Held as the bridge's queue holds it.
    AtkObject* accessible = ATK_OBJECT(g_object_ref(gtk_widget_get_accessible(widget)));
    gtk_widget_destroy(widget);
    g_object_unref(widget);
    AtkStateSet* states = atk_object_ref_state_set(accessible);
    ASSERT_NE(states, nullptr) << c.kind;
    EXPECT_TRUE(atk_state_set_contains_state(states, ATK_STATE_DEFUNCT)) << c.kind;
    EXPECT_TRUE(atk_state_set_contains_state(states, ATK_STATE_TRANSIENT)) << c.kind;
    g_object_unref(states);
    g_object_unref(accessible);
  }
}

}  // namespace
