// The pointer resting on a Strong's-tagged word of the sample KJV, in the
// program on the recording toolkit: the "strongs" data types' hover action
// turns the hover into a tip of the word's number beside the pointer, and
// what the tip page asks of the program (the resource WordLink offers first,
// that resource's cover, served by qelres:) comes from the sample library.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "bridge/wordlink/wordlink_handler.h"
#include "frontend/registry.h"
#include "frontend/shell.h"
#include "platform/folders.h"
#include "platform/script_engine.h"
#include "platform/ui/fake/fake_window.h"
#include "platform/view/accessible_text.h"
#include "platform/view/host_view.h"
#include "platform/view/view_event.h"
#include "platform/web/page_host.h"
#include "platform/web/url_request.h"
#include "program_fixture.h"
#include "reswindow/resource_controller.h"
#include "reswindow/resource_view.h"
#include "support/files.h"
#include "swordimport/sample_import.h"

namespace program_testing {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using ::testing::HasSubstr;

class SampleHoverTip : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Execute("jump|res=SAMPLE:KJV|ref=bible.64.3.16"));
    kjv_ =
        dynamic_cast<reswindow::VResourceController*>(program_.windows().resourceControllerForResourceID("SAMPLE:KJV"));
    ASSERT_NE(kjv_, nullptr);
    ASSERT_NE(kjv_->textView(), nullptr);
  }

  static bool Execute(const std::string& command) {
    return frontend::implementation<shell::CommandExecutor>().executeCommandString(command);
  }
  platform::HostView& Host() { return kjv_->textView()->hostView(); }
  // The middle of the first `word` the view shows, in its own coordinates.
  std::optional<platform::ViewPoint> WordAt(const std::string& word) {
    platform::AccessibleText* text = Host().accessibleText();
    if (text == nullptr) return std::nullopt;
    const std::string& all = text->text();
    const std::size_t at = all.find(" " + word + " ");
    if (at == std::string::npos) return std::nullopt;
    int offset = 0;  // code points before the word
    for (std::size_t i = 0; i <= at; ++i)
      if ((static_cast<unsigned char>(all[i]) & 0xC0) != 0x80) ++offset;
    const platform::ViewRect first = text->characterExtents(offset);
    const platform::ViewRect last = text->characterExtents(offset + static_cast<int>(word.size()) - 1);
    if (first.width <= 0) return std::nullopt;
    return platform::ViewPoint{(first.x + last.x + last.width) / 2, first.y + first.height / 2};
  }
  // The pointer comes to rest there: a move, then the hover delay and the
  // tip's own.
  void RestAt(platform::ViewPoint point) {
    platform::ViewEvent moved;
    moved.kind = platform::ViewEvent::Kind::kMouseMoved;
    moved.location = point;
    Host().eventSink()->viewEvent(moved);
    program_.toolkit().fakeLoop().advance(600ms);
  }
  std::vector<std::string> TipLines() const {
    std::vector<std::string> lines;
    for (const std::string& line : program_.trace())
      if (line.rfind("tipWindow ", 0) == 0) lines.push_back(line);
    return lines;
  }

  vestamar::test::CapturedLog log_{kLogInfo, vestamar::test::CapturedLog::StandardError::kSwallow};
  ProgramInProcess program_;
  reswindow::VResourceController* kjv_ = nullptr;
};

TEST_F(SampleHoverTip, OnlyTheStrongsDataTypesAskForATip) {
  bridge::WordLinkHandler& wordLink = frontend::implementation<bridge::WordLinkHandler>();
  const std::pair<const char*, const char*> cases[] = {
      {"strongs+g.25", "tip|target=@tip"}, {"strongs+h.430", "tip|target=@tip"}, {"bible.64.3.16", ""}};
  for (const auto& [reference, action] : cases) {
    SCOPED_TRACE(reference);
    const std::optional<bridge::WordLinkDataType> type = wordLink.dataTypeForReference(reference);
    ASSERT_TRUE(type.has_value());
    EXPECT_EQ(type->hoverAction, action);
    EXPECT_EQ(type->overAction, "");
  }
}

// Resting on "loved" in John 3:16 runs the tip of G0025 at the pointer: the
// tip window placed beside it on the screen and its page loaded with the
// command; resting on "world" then hands the page the new number through its
// Reload, and the pointer leaving the text puts the tip away.
TEST_F(SampleHoverTip, RestingOnLovedShowsItsStrongsNumberBesideThePointer) {
  const std::optional<platform::ViewPoint> loved = WordAt("loved");
  ASSERT_TRUE(loved.has_value()) << (Host().accessibleText() ? Host().accessibleText()->text() : "no text");
  program_.toolkit().clearTrace();
  RestAt(*loved);
  // In whole points, as the display gives them.
  const platform::ViewPoint screen = Host().convertToScreen({std::floor(loved->x), std::floor(loved->y)});
  char expected[160];
  std::snprintf(expected, sizeof expected,
                "Executing command: tip|type=render|event=hover|ref=strongs+g.25|source=window1|x=%d|y=%d",
                static_cast<int>(screen.x), static_cast<int>(screen.y));
  EXPECT_THAT(log_.text(), HasSubstr(expected));
  const std::vector<std::string> lines = TipLines();
  EXPECT_THAT(lines, ::testing::Contains("tipWindow page tipView load vshell:///Tips/TipWindow.html"));
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), "tipWindow show");
  // Its left edge at the pointer, the pointer within its height (a tip that
  // would leave the screen's top is held on it).
  platform::ui::FakeWindow& tip = program_.toolkit().window("tipWindow");
  const platform::ViewRect frame = tip.frame();
  EXPECT_EQ(frame.x, static_cast<int>(screen.x));
  EXPECT_LE(frame.y, screen.y);
  EXPECT_GE(frame.y + frame.height, screen.y);
  EXPECT_LE(frame.y + frame.height, 1024);

  web::PageHost* page = tip.control("tipView")->pageHost();
  ASSERT_NE(page, nullptr);
  platform::ScriptEngine& engine = *page->scriptEngine();
  ASSERT_FALSE(
      engine
          .evaluate("var reloaded = []; function Reload() { reloaded.push(String(external.Parameters.Render())); }",
                    "reload.js")
          .failed());
  const std::optional<platform::ViewPoint> world = WordAt("world");
  ASSERT_TRUE(world.has_value());
  RestAt(*world);
  const platform::ScriptResult reloaded = engine.evaluate("reloaded.join('\\n')", "check");
  ASSERT_FALSE(reloaded.failed());
  EXPECT_THAT(reloaded.value().asString(),
              ::testing::StartsWith("tip|type=render|event=hover|ref=strongs+g.2889|source=window1|x="));
  EXPECT_TRUE(tip.isVisible());

  platform::ViewEvent off;
  off.kind = platform::ViewEvent::Kind::kMouseMoved;
  off.location = {2, 2};
  Host().eventSink()->viewEvent(off);
  program_.toolkit().fakeLoop().advance(100ms);
  EXPECT_FALSE(tip.isVisible());
}

// What the tip page asks of the program through its kit, run in the tip's
// page over the sample library: the resource WordLink offers first for a
// reference and the address of its cover, which qelres: serves from the
// resource's file as the committed picture.
TEST_F(SampleHoverTip, TheTipPageFindsTheCoverOfTheResourceWordLinkOpens) {
  // The verb answers false, as every tip does.
  Execute("tip|ref=strongs+g.25|x=300|y=500");
  program_.toolkit().fakeLoop().advance(200ms);
  web::PageHost* page = program_.toolkit().window("tipWindow").control("tipView")->pageHost();
  ASSERT_NE(page, nullptr);
  platform::ScriptEngine& engine = *page->scriptEngine();
  const fs::path shell = platform::Folders::systemData() / "Shell";
  ASSERT_FALSE(engine.evaluate(vestamar::test::readFileText(shell / "Kit" / "kit.js"), "kit.js").failed());
  const auto text = [&](const std::string& script) {
    const platform::ScriptResult result = engine.evaluate(script, "test");
    return result.failed() ? "failed: " + result.failure().message : result.value().asString();
  };
  struct Case {
    const char* reference;
    const char* resource;  // "": none
    const char* cover;     // the committed picture; null: none
  };
  const Case cases[] = {
      {"strongs+g.25", "SAMPLE:StrongsGreek", "StrongsGreek.png"},
      {"strongs+g.99999", "SAMPLE:StrongsGreek", "StrongsGreek.png"},
      {"bible.64.3.16", "SAMPLE:KJV", "KJV.png"},
      // Strong's Hebrew is not in this library: its verbs are the Bibles'.
      {"strongs+h.430", "SAMPLE:KJV", "KJV.png"},
      {"nosuchtype.1", "", nullptr},
      {"", "", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reference);
    const std::string quoted = "'" + std::string(c.reference) + "'";
    EXPECT_EQ(text("Kit.wordLinkResource(" + quoted + ")"), c.resource);
    const std::string address = text("Kit.coverAddress(Kit.wordLinkResource(" + quoted + "))");
    if (c.cover == nullptr) {
      EXPECT_EQ(address, "");
      continue;
    }
    EXPECT_EQ(address.rfind("qelres:///", 0), 0u) << address;
    EXPECT_THAT(address, ::testing::EndsWith(".qelhvr?cover.png"));
    const web::Response served = program_.toolkit().serveUrl(address);
    ASSERT_TRUE(served.ok()) << address << " " << served.errorCode;
    EXPECT_EQ(served.mimeType, "image/png");
    const std::string committed =
        vestamar::test::readFileText((vestamar::swordimport::DefaultCoversFolder() / c.cover).string());
    EXPECT_EQ(std::string(served.bytes.begin(), served.bytes.end()), committed);
  }
  // A resource the library lacks, or one without a cover, has none.
  EXPECT_EQ(text("Kit.coverAddress('SAMPLE:NONE')"), "");
}

}  // namespace
}  // namespace program_testing
