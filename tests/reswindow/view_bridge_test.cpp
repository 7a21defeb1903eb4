// The view window bridge: every report of the engine window reaches its
// method on the resource view, the reports not taken yet log their port
// notice with its number, the silent ones log nothing, unknown ones log only
// at debug verbosity, a foreign first subview drops everything, and the
// answer is always 0.
#include "reswindow/view_bridge.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/log/log.h"
#include "layout/display/fedit.h"
#include "layout/winsys/window_view.h"
#include "platform/view/null_host_view.h"
#include "support/captured_log.h"
#include "support/log_lines.h"

namespace view_bridge_test {
namespace {

using reswindow::VResourceViewParent;
using reswindow::VResourceViewWnd;

// Stands in for the resource view. It is both a View, so it can be a subview of the host, and the
// notifications interface the bridge looks for. Each report handler turns its call into one string
// in `calls`, so a test can check the method reached, the values passed and the number of calls
// together.
class RecordingResourceView final : public platform::View, public reswindow::ResourceViewNotifications {
 public:
  void onDoubleClick(std::uint32_t m, std::uint32_t w, std::int64_t l) override { note("double", m, w, l); }
  void onHotspotClick(std::uint32_t m, std::uint32_t w, std::int64_t l) override { note("hotspot", m, w, l); }
  void onLeftClick(std::uint32_t m, std::uint32_t w, std::int64_t l) override { note("left", m, w, l); }
  void onRightClick(std::uint32_t m, std::uint32_t w, std::int64_t l) override { note("right", m, w, l); }
  void onLeftRight(std::uint32_t m, std::uint32_t w, std::int64_t l) override { note("leftright", m, w, l); }
  void onMouseMove(std::uint32_t m, std::uint32_t w, std::int64_t l) override { note("move", m, w, l); }
  void onMouseHover(std::uint32_t m, std::uint32_t w, std::int64_t l) override { note("hover", m, w, l); }
  // Asking this records nothing, so an empty `calls` after a title report means that
  // onTitlePosChanged was not reached.
  bool answersTitlePosChanged() const override { return takesTitlePosition; }
  void onTitlePosChanged(std::uint32_t m, std::uint32_t w, std::int64_t l) override { note("titlepos", m, w, l); }

  bool takesTitlePosition = true;
  std::vector<std::string> calls;

 private:
  // Writes the name and the three values in decimal, with blanks between: message 0x8100 with 1
  // and -5 becomes "double 33024 1 -5".
  void note(const char* name, std::uint32_t m, std::uint32_t w, std::int64_t l) {
    calls.push_back(std::string(name) + " " + std::to_string(m) + " " + std::to_string(w) + " " + std::to_string(l));
  }
};

// Puts the recording view into the host as its first subview, the place where the bridge looks for
// the receiver of a report. Tests that add further views leave it first unless they remove it.
class ViewBridgeTest : public ::testing::Test {
 protected:
  void SetUp() override { host.addSubview(resourceView); }

  // Declared before `parent`, which is built on it; members are initialized in the order of their
  // declaration.
  platform::NullHostView host{platform::ViewRect{0, 0, 300, 200}};
  VResourceViewParent parent{host};
  RecordingResourceView resourceView;
};

TEST_F(ViewBridgeTest, EveryReportReachesItsMethodWithItsValues) {
  struct Case {
    std::uint32_t message;
    const char* method;
  };
  const Case cases[] = {
      {0x8100, "double"},   {0x8200, "hotspot"}, {0x8300, "left"},  {0x8400, "right"},
      {0x8700, "leftright"}, {0x8800, "titlepos"}, {512, "move"}, {673, "hover"},
  };
  // Verbosity 3 captures debug lines too, so the empty log at the end shows that forwarded reports
  // are not also treated as unsupported.
  vestamar::test::CapturedLog log(3);
  for (const Case& c : cases) {
    resourceView.calls.clear();
    // Through the window layer, as the engine window sends it: the window of
    // the host view hands it to the host's handler.
    EXPECT_EQ(0, WindowOfView(&host)->SendMessage(c.message, 0x10002, -5)) << c.method;
    ASSERT_EQ(1u, resourceView.calls.size()) << c.method;
    EXPECT_EQ(std::string(c.method) + " " + std::to_string(c.message) + " 65538 -5", resourceView.calls[0]);
  }
  EXPECT_TRUE(vestamar::test::logLines(log).empty());
}

TEST_F(ViewBridgeTest, TheParentIsWhatTheEngineWindowFindsAsItsParent) {
  platform::NullHostView editView{platform::ViewRect{0, 0, 300, 200}};
  host.addSubview(editView);
  auto edit = std::make_unique<CFEdit>();
  // Kept because SetWindow takes over the unique_ptr, while the test still has to call the window.
  CFEdit* window = edit.get();
  VWndView::Install(editView).SetWindow(std::move(edit));
  ASSERT_EQ(parent.window(), window->GetParent());
  // The message is 0x8700, or 34560, and the last value packs 9 above 16 bits and 1 below: 9 *
  // 65536 + 1 = 589825. The report goes to the recording view and not to `editView`, which was
  // added after it.
  window->NotifyParent(CFEdit::kMsgLeftRightTab, 1, (9 << 16) | 1);
  ASSERT_EQ(1u, resourceView.calls.size());
  EXPECT_EQ("leftright 34560 1 589825", resourceView.calls[0]);
}

TEST_F(ViewBridgeTest, StubReportsLogTheirPortNoticeAndCallNothing) {
  // Each message with the number that ends its notice: 0x8500 logs "...VResourceViewWnd:61".
  const std::pair<std::uint32_t, int> stubs[] = {{0x8500, 61}, {0x8600, 65}, {0x8900, 78}, {0x8A00, 82}, {0x8B00, 86}};
  for (const auto& [message, line] : stubs) {
    // A new capture for each message, so the comparison sees that message's line alone.
    vestamar::test::CapturedLog log(1);
    EXPECT_EQ(0, parent.window()->SendMessage(message, 0, 0));
    EXPECT_EQ(std::vector<std::string>{"ERROR Port: ***  PORT: Sources/Resource Display/VResourceViewWnd:" +
                                       std::to_string(line)},
              vestamar::test::logLines(log))
        << message;
  }
  EXPECT_TRUE(resourceView.calls.empty());
}

TEST_F(ViewBridgeTest, SilentAndUnknownMessages) {
  {
    vestamar::test::CapturedLog log(3);
    EXPECT_EQ(0, parent.window()->SendMessage(35840, 0, 0));
    EXPECT_EQ(0, parent.window()->SendMessage(307, 0, 0));
    EXPECT_TRUE(vestamar::test::logLines(log).empty());
  }
  // Below verbosity 3 an unknown message leaves no line; the same message is sent again at 3
  // below, where it leaves one.
  for (const int verbosity : {1, 2}) {
    vestamar::test::CapturedLog log(verbosity);
    EXPECT_EQ(0, parent.window()->SendMessage(300, 0, 0));
    EXPECT_TRUE(vestamar::test::logLines(log).empty()) << verbosity;
  }
  vestamar::test::CapturedLog log(3);
  EXPECT_EQ(0, parent.window()->SendMessage(300, 0, 0));
  EXPECT_EQ(std::vector<std::string>{"DEBUG Port: Unsupported message '300'"}, vestamar::test::logLines(log));
  EXPECT_TRUE(resourceView.calls.empty());
}

TEST_F(ViewBridgeTest, TitlePositionOnlyForAViewThatTakesIt) {
  resourceView.takesTitlePosition = false;
  EXPECT_EQ(0, parent.window()->SendMessage(0x8800, 0, 0));
  EXPECT_TRUE(resourceView.calls.empty());
}

TEST_F(ViewBridgeTest, AForeignOrMissingFirstSubviewDropsEverything) {
  platform::NullHostView foreign{platform::ViewRect{0, 0, 10, 10}};
  // SetUp has already added the view; it has to go so that the first round finds no subview and
  // `foreign` can then become the first.
  resourceView.removeFromSuperview();
  vestamar::test::CapturedLog log(3);
  // No subview, then a first subview that is not a resource view (the
  // resource view second).
  for (int round = 0; round < 2; ++round) {
    // Forwarded reports, one that otherwise logs a notice and one unknown message. As none leaves
    // a line even at verbosity 3, the check of the first subview holds for logging as well as for
    // forwarding.
    for (const std::uint32_t message : {0x8100u, 0x8300u, 0x8500u, 512u, 300u}) {
      EXPECT_EQ(0, parent.window()->SendMessage(message, 0, 0));
    }
    // Prepares the second round. The order matters: with `foreign` first, the resource view behind
    // it must not be found.
    host.addSubview(foreign);
    host.addSubview(resourceView);
  }
  EXPECT_TRUE(resourceView.calls.empty());
  EXPECT_TRUE(vestamar::test::logLines(log).empty());
}

}  // namespace
}  // namespace view_bridge_test
