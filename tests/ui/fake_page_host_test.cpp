/*
 * Checks how a web view's page host in the recording backend reports to its owner and to the
 * trace. PageWindow builds a window with one web view, installs hooks that append to one list,
 * then clears the trace; tests load, zoom, reload or crash the page and compare that list with the
 * trace. The hooks go in before the first load, because loading creates the script engine and
 * announces its window object. The last cases cover which controls have a page and how the toolkit
 * serves URLs.
 */
#include "platform/web/fake/fake_page_host.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/script_engine.h"
#include "platform/ui/fake/fake_control.h"
#include "platform/ui/fake/fake_toolkit.h"
#include "platform/ui/fake/fake_window.h"

namespace {

using namespace platform::ui;

// A window holding one web view, as a tip or report window does, with its
// controller's hooks counting what it hears.
struct PageWindow {
  // Declared before the window so that it is destroyed after it.
  FakeToolkit toolkit;
  std::unique_ptr<Window> window = toolkit.makeWindow({"tipWindow", "Tip", {10, 10, 300, 200}, WindowStyle::kTitled});
  web::PageHost* page = nullptr;
  std::vector<std::string> heard;

  // The hooks capture this, so a PageWindow has to stay where it was built and must not be copied
  // or moved.
  PageWindow() {
    window->setContent(Layout::box("tipBox", true, {Layout::webView("tipView")}));
    page = window->control("tipView")->pageHost();
    page->onWindowObjectCleared = [this](platform::ScriptEngine& engine) {
      // The roots go in before any page script could run.
      engine.setGlobal("external", platform::ScriptValue::string("host"));
      heard.push_back("window object");
    };
    page->onLoadFinished = [this] { heard.push_back("finished"); };
    page->onWebProcessGone = [this] { heard.push_back("gone"); };
    page->onScriptAlert = [this](const std::string& message) { heard.push_back("alert " + message); };
    toolkit.clearTrace();
  }
  web::FakePageHost& fake() { return *static_cast<FakeControl*>(window->control("tipView"))->fakePage(); }
};

TEST(FakePageHost, LoadsZoomsAndReloadsAreTracedAndEachLoadGetsAFreshWindowObject) {
  PageWindow w;
  ASSERT_NE(nullptr, w.page);
  EXPECT_EQ(nullptr, w.page->scriptEngine());
  w.page->load("Tips/Tip Window.html");
  EXPECT_EQ("vshell:///Tips/Tip%20Window.html", w.page->uri());
  ASSERT_NE(nullptr, w.page->scriptEngine());
  EXPECT_EQ("host", w.page->scriptEngine()->global("external").asString());
  // A global a page script set does not outlive its page.
  ASSERT_FALSE(w.page->scriptEngine()->evaluate("var left = 1;", "page.js").failed());
  // The zoom belongs to the host and survives the reload, while the script global set above goes
  // with the old engine state. Zooming runs no hook, so the list below holds one pair for the load
  // and one for the reload.
  w.page->setTextZoom(1.25);
  w.page->reload();
  EXPECT_TRUE(w.page->scriptEngine()->global("left").isUndefined());
  EXPECT_EQ(1.25, w.page->textZoom());
  EXPECT_EQ((std::vector<std::string>{"tipWindow page tipView load vshell:///Tips/Tip%20Window.html",
                                      "tipWindow page tipView text zoom 1.25", "tipWindow page tipView reload"}),
            w.toolkit.trace());
  EXPECT_EQ((std::vector<std::string>{"window object", "finished", "window object", "finished"}), w.heard);
}

TEST(FakePageHost, AfterACrashTheOwnerHearsAndThePageGetsItsRootsAgain) {
  PageWindow w;
  w.page->load("TipWindow.html");
  w.heard.clear();
  w.fake().alert("x");
  w.fake().crash();
  // The gone hook here merely records, so the reload that follows comes from the host itself and
  // brings the window object hook with it.
  EXPECT_EQ((std::vector<std::string>{"alert x", "gone", "window object", "finished"}), w.heard);
  EXPECT_EQ("host", w.page->scriptEngine()->global("external").asString());
  EXPECT_EQ("tipWindow page tipView reload", w.toolkit.trace().back());
}

TEST(FakePageHost, OnlyWebViewsHaveAPageHost) {
  FakeToolkit toolkit;
  auto window = toolkit.makeWindow({"w", "W", {0, 0, 100, 100}, WindowStyle::kTitled});
  window->setContent(Layout::box("box", true, {Layout::label("label", "x"), Layout::webView("page")}));
  EXPECT_EQ(nullptr, window->control("label")->pageHost());
  EXPECT_NE(nullptr, window->control("page")->pageHost());
}

TEST(FakeToolkit, UrlSchemesAndPrintedBackgroundsAreTracedAndServed) {
  FakeToolkit toolkit;
  // With no handler registered a request gets an error response, and it leaves no line in the
  // trace compared below.
  EXPECT_EQ(web::kFileDoesNotExist, toolkit.serveUrl("vshell:///a.html").errorCode);
  toolkit.registerUrlSchemes([](std::string_view uri) {
    return web::Response::content(std::vector<std::uint8_t>(uri.begin(), uri.end()), "text/plain");
  });
  toolkit.setWebViewsPrintBackgrounds();
  EXPECT_EQ((std::vector<std::string>{"url schemes vshell qelres qelfile vtxtimg", "web views print backgrounds"}),
            toolkit.trace());
  EXPECT_EQ(11u, toolkit.serveUrl("vshell:///x").bytes.size());
}

}  // namespace
