// The imported KJV opened in a window's display with the navigation of a
// window whose catalogue entry is a Bible abbreviated "KJV": the display
// hosted as the resource view hosts it, references rendered by the Bible
// data type, and fakes for the rest of the window.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/com/wide_str.h"
#include "datatypes/bible/bible_parse_render.h"
#include "display_fixture.h"
#include "resource/window/window_resource.h"
#include "layout/display/fedit.h"
#include "layout/winsys/messages.h"
#include "navigation_fixture.h"
#include "reswindow/navigation/navigation_adapters.h"
#include "reswindow/navigation/resource_navigator.h"

namespace kjv_navigation_testing {

using navigation_testing::FakeRecord;
using navigation_testing::U;
using reswindow_testing::HostedDisplay;

// Parses and renders through the Bible data type itself, and titles the
// "bible" data type as the library's does.
class BibleDataTypes final : public navigation_testing::FakeDataTypes {
 public:
  bridge::ReferenceParse parse(const std::string& dataType, const std::string& input,
                               const std::string& language) override {
    DataTypeBibleImpl::CQelDataTypeBibleParseRender component;
    WideStrArrayHolder reference;
    std::int32_t score = 0;
    if (component.Parse(U(dataType).c_str(), U(input).c_str(), U(language).c_str(), reference.receive(), &score) !=
            S_OK ||
        reference.get() == nullptr)
      return {input, 0};
    return {UnicodeRangeToUTF8(reference.view()), score};
  }
  std::string dataTypeTitle(const std::string& name, const std::string&) override {
    const auto found = titles.find(name);
    return found != titles.end() ? found->second : std::string();
  }
  std::map<std::string, std::string> titles{{"bible", "Bible"}};
  std::string render(const std::string& reference, const std::string& language, const std::string& style) override {
    DataTypeBibleImpl::CQelDataTypeBibleParseRender component;
    WideStrArrayHolder text;
    const unicode::ustring u = U(reference);
    if (component.Render(u.c_str(), U(language).c_str(), U(style).c_str(), text.receive()) != S_OK ||
        text.get() == nullptr)
      return reference;
    return UnicodeRangeToUTF8(text.view());
  }
};

// The window of an opened KJV resource (which outlives it): the display
// hosted over it, and the navigation of a window whose catalogue entry is a
// Bible abbreviated "KJV".
class KjvWindow {
 public:
  explicit KjvWindow(::WindowResource& resource) {
    hosted = std::make_unique<HostedDisplay>(
        *resource.GetTitleObject(),
        [&resource](ResourceDisplay& display) { resource.AttachControl(u"display", &display); }, nullptr);
    display = reswindow::MakeNavigationDisplay(*hosted->display);
    answers = reswindow::MakeNavigationResource(resource);
    host.display = display.get();
    host.resource = answers.get();
    host.record = std::make_shared<FakeRecord>(std::vector<std::string>{"text.monograph.bible.kjv"},
                                               "King James Version", "KJV");
    navigator.clearHistory();
  }
  ~KjvWindow() { hosted.reset(); }

  // The text the engine's view draws now: its runs as the log gives them
  // ("drawText", the text, the rectangle and the angle), in drawing order.
  std::string Drawn() {
    hosted->view.clearCalls();
    hosted->window->WindowProc(WM_PAINT, 0, 0);
    std::string drawn;
    for (const std::string& call : hosted->view.calls())
      if (call.rfind("drawText", 0) == 0) drawn += call + "\n";
    return drawn;
  }

  std::vector<std::string> HistoryTitles() const {
    std::vector<std::string> titles;
    for (const reswindow::HistoryPlace& place : navigator.history().entries()) titles.push_back(place.title.value_or("-"));
    return titles;
  }

  std::unique_ptr<HostedDisplay> hosted;
  std::unique_ptr<reswindow::NavigationDisplay> display;
  std::unique_ptr<reswindow::NavigationResource> answers;
  BibleDataTypes dataTypes;
  std::vector<std::string> commands;
  platform::NotificationCenter center;
  navigation_testing::FakeHost host;
  reswindow::ResourceNavigator navigator{
      host, {[this] { return &dataTypes; }, [this](const std::string& command) { commands.push_back(command); },
             &center}};
};

}  // namespace kjv_navigation_testing
