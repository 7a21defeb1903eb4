// A display over a small title, hosted as the resource view hosts it, with
// fakes of its neighbours: the resource's answers, the window controller, the
// shell's command executor (which records each command as it renders), the
// settings table, the shared colours and the title's fonts, and the event
// loop's clock.
#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "../resource/textrange/range_title_fixture.h"
#include "core/unicode/utf8.h"
#include "core/xml/xml_dom.h"
#include "frontend/command_parameters.h"
#include "frontend/registry.h"
#include "indexes/position/position_lookup.h"
#include "layout/display/fedit.h"
#include "layout/title/title.h"
#include "layout/winsys/window_view.h"
#include "platform/fake_event_loop.h"
#include "platform/view/device.h"
#include "platform/view/recording/recording_device.h"
#include "platform/view/recording/recording_host_view.h"
#include "reswindow/display_services.h"
#include "reswindow/resource_display.h"
#include "reswindow/view_bridge.h"

namespace reswindow_testing {

// The fakes' tables are keyed by plain UTF-8 strings, so a lookup goes in through N and its answer
// comes back through U.
inline unicode::ustring U(const std::string& text) { return UTF8ToUString(text.data(), text.size()); }
inline std::string N(const unicode::ustring& text) { return UnicodeRangeToUTF8(text.view()); }

// The resource's answers, over the title; each table entry overrides.
class FakeDisplayResource final : public reswindow::DisplayResource {
 public:
  // Keeps a reference only, so the title has to outlive this resource; the test fixtures declare
  // the title first for that reason.
  explicit FakeDisplayResource(CTitle& title) : title_(title) {}

  CTitle* GetTitleObject() override { return &title_; }
  // A text found in `anchored` wins, by its exact spelling; anything else is left to the title's
  // own parser. A text that neither knows gives nullopt, never a half-filled position.
  std::optional<reswindow::ParsedDisplayPosition> ParsePosition(const unicode::ustring& text) override {
    const auto named = anchored.find(N(text));
    if (named != anchored.end()) return named->second;
    reswindow::ParsedDisplayPosition parsed;
    // The parser insists on reporting a length, but a parsed position has no place for one, so it
    // is dropped.
    std::uint32_t length = 0;
    if (!HvrUtil::GetPositionFromString(&title_, text.c_str(), parsed.article, parsed.offset, length)) return std::nullopt;
    return parsed;
  }
  // Only the table answers here: a position without an entry has no description, even when the
  // title could parse it.
  std::optional<unicode::ustring> DescribePosition(const unicode::ustring& position) override {
    const auto found = descriptions.find(N(position));
    if (found == descriptions.end()) return std::nullopt;
    return U(found->second);
  }
  // Steps by whole articles of the title; none past either end.
  bool GetRelativePosition(std::int32_t article, std::int32_t, std::uint32_t direction, const unicode::ustring&,
                           std::int32_t& outArticle, std::int32_t& outOffset) override {
    const std::int32_t count = title_.GetArticleCount();
    // Stays -1 for a direction outside 1 to 4, so the range check below refuses it like a step
    // past an end.
    std::int32_t next = -1;
    if (direction == 1) next = 0;
    if (direction == 2) next = count - 1;
    if (direction == 3) next = article - 1;
    // From article 0 this gives -1, which is refused: there is nothing before the first article.
    if (direction == 4) next = article < 0 ? 0 : article + 1;
    // A negative article counts as standing before the title, so the next one is article 0. From
    // the last of three articles, 2 becomes 3, which equals the count and is refused.
    if (next < 0 || next >= count) return false;
    // The outputs are written only on success; after false the caller's values are as they were.
    outArticle = next;
    outOffset = 0;
    return true;
  }
  std::optional<std::int32_t> ScoreReference(const unicode::ustring& reference) override {
    // Noted before the lookup, so `calls` also holds references that have no score. Scores and
    // conversions share the one list, which keeps their order relative to each other.
    calls.push_back("score " + N(reference));
    const auto found = scores.find(N(reference));
    if (found == scores.end()) return std::nullopt;
    return found->second;
  }
  // The second argument is ignored: the table knows one position for each reference.
  std::optional<unicode::ustring> FirstReferencePosition(const unicode::ustring& reference, std::uint32_t) override {
    calls.push_back("convert " + N(reference));
    const auto found = referencePositions.find(N(reference));
    if (found == referencePositions.end()) return std::nullopt;
    return U(found->second);
  }
  std::optional<unicode::ustring> SearchArticlePosition(const unicode::ustring& article,
                                                        const unicode::ustring& hit) override {
    // Without an article there is nothing to join the hit to, so the answer is nullopt. An empty
    // hit is allowed and leaves the article's text alone.
    if (article.empty()) return std::nullopt;
    // The two parts are joined as they are, with no separator added: "HVR-AOL:1" and ".3.4" give
    // "HVR-AOL:1.3.4", so the hit has to bring its own leading dot.
    unicode::ustring joined = article;
    joined.append(hit);
    return joined;
  }
  XmlDom::XmlElement MetadataElement() override {
    // Until SetMetadata has run there is no document to ask, and the caller gets an empty element.
    if (metadata.IsNull()) return {};
    return metadata.GetDocumentElement();
  }

  void SetMetadata(std::string xml) {
    metadata = XmlDom::ParseXmlMemory(xml.data(), static_cast<int>(xml.size()), 1);
  }

  std::map<std::string, reswindow::ParsedDisplayPosition> anchored;
  std::map<std::string, std::string> descriptions;
  std::map<std::string, std::int32_t> scores;
  std::map<std::string, std::string> referencePositions;
  XmlDom::XmlDocument metadata;
  std::vector<std::string> calls;

 private:
  CTitle& title_;
};

class FakeController final : public reswindow::DisplayController {
 public:
  // Each expected command ends in "source=window3" because of this key; changing it breaks those
  // tables.
  std::string windowKey() const override { return "window3"; }
  std::string resourceID() const override { return id; }
  void positionChanged() override { ++positionChanges; }
  // Open to change, so a test can give the resource an ID with characters that need escaping.
  std::string id = "VM:SAMPLE";
  int positionChanges = 0;
};

// Records each command it runs, as rendered.
class RecordingExecutor final : public shell::CommandExecutor {
 public:
  bool executeCommand(const shell::VVestamarParameters& command) override {
    // Rendered at once, so the record is plain text and does not depend on the command object
    // afterwards.
    commands.push_back(command.render());
    return true;
  }
  bool executeCommandString(std::string_view command) override {
    // Parsed and then rendered again, so commands given as strings and as objects are recorded in
    // the same form and can be compared with one table.
    return executeCommand(shell::VVestamarParameters(command));
  }
  platform::ViewPoint latestContextualClickPoint() const override { return {-1, -1}; }
  std::vector<std::string> commands;
};

class FakeSettings final : public reswindow::DisplaySettingsTable {
 public:
  std::optional<unicode::ustring> GetDisplaySetting(int index) const override {
    const auto found = values.find(index);
    // A missing index gives nullopt, which differs from an entry holding an empty string.
    if (found == values.end()) return std::nullopt;
    return U(found->second);
  }
  std::map<int, std::string> values;
};

class FakeColours final : public reswindow::SharedDisplayColours {
 public:
  // `at` throws for a colour without an entry, so a colour that the display starts to read needs a
  // value in the table below first.
  std::uint32_t colour(Colour which) const override { return values.at(which); }
  void setColour(Colour which, std::uint32_t value) override {
    values[which] = value;
    // Counts each call, also one that stores the value already there, so a test can tell a
    // needless write from none.
    ++sets;
  }
  // Red sits in the lowest byte: 255 is pure red and 0xFF0000 pure blue. The search-hit value
  // differs from the other two, so a highlight that fell back to it can be recognised.
  std::map<Colour, std::uint32_t> values{{Colour::kWordsOfChrist, 255}, {Colour::kHot, 255}, {Colour::kSearchHit, 0xFF0000}};
  int sets = 0;
};

class FakeFonts final : public reswindow::TitleFonts {
 public:
  bool ResetFontMap() override {
    // Goes into the same list as the script fonts, so a test can check whether the reset came
    // before or after them.
    calls.push_back("reset");
    return true;
  }
  bool SetScriptFont(const std::string& language, const unicode::ustring& family) override {
    calls.push_back(language + "=" + N(family));
    return true;
  }
  std::vector<std::string> calls;
};

// Stands in for the resource view: hosts the engine window and hands the
// bridge's reports to the display, as the view does once it has both a
// display and a controller.
class TestResourceView final : public platform::RecordingHostView, public reswindow::ResourceViewNotifications {
 public:
  using platform::RecordingHostView::RecordingHostView;
  void onDoubleClick(std::uint32_t m, std::uint32_t w, std::int64_t l) override {
    // The assignment is part of the call: `handled` is set before the display's method runs.
    // Without a display neither happens, and the flag keeps the value of the previous report.
    if (display != nullptr) display->OnDoubleClick(m, w, l, handled = true);
  }
  void onHotspotClick(std::uint32_t m, std::uint32_t w, std::int64_t l) override {
    if (display != nullptr) display->OnHotspotClick(m, w, l, handled = true);
  }
  void onLeftClick(std::uint32_t m, std::uint32_t w, std::int64_t l) override {
    if (display != nullptr) display->OnLeftClick(m, w, l, handled = true);
  }
  void onRightClick(std::uint32_t m, std::uint32_t w, std::int64_t l) override {
    if (display != nullptr) display->OnRightClick(m, w, l, handled = true);
  }
  void onLeftRight(std::uint32_t m, std::uint32_t w, std::int64_t l) override {
    // The one report that starts as not handled; the others start as handled.
    if (display != nullptr) display->OnLeftRight(m, w, l, handled = false);
  }
  void onMouseMove(std::uint32_t m, std::uint32_t w, std::int64_t l) override {
    if (display != nullptr) display->OnMouseMove(m, w, l, handled = true);
  }
  void onMouseHover(std::uint32_t m, std::uint32_t w, std::int64_t l) override {
    if (display != nullptr) display->OnMouseHover(m, w, l, handled = true);
  }
  void onTitlePosChanged(std::uint32_t m, std::uint32_t w, std::int64_t l) override {
    if (display != nullptr) display->OnTitlePosChanged(m, w, l, handled = true);
  }

  // Not owned. HostedDisplay sets it once the display exists and clears it before the display is
  // destroyed; while it is null, reports are dropped.
  ResourceDisplay* display = nullptr;
  bool handled = false;
};

// Three articles, each a header line over two body paragraphs.
inline std::vector<text_range_testing::ArticleTexts> ThreeArticles() {
  // Three is the smallest number with a first, a middle and a last article. They count from 0, so
  // article 1 is the one headed "Second".
  return {
      {std::vector<std::u16string>{u"First"}, std::vector<std::u16string>{u"In the beginning was the word", u"and more"}},
      {std::vector<std::u16string>{u"Second"}, std::vector<std::u16string>{u"The second article's text", u"its end"}},
      {std::vector<std::u16string>{u"Third"}, std::vector<std::u16string>{u"A third one", u"closes the title"}},
  };
}

// The display, initialised over the resource and hosted in a view whose
// superview is the bridge's parent view.
class HostedDisplay {
 public:
  // `prepare` runs before the display is initialised (settings, colours).
  HostedDisplay(CTitle& title, reswindow::DisplayResource& resource,
                const std::function<void(HostedDisplay&)>& prepare = {})
      : HostedDisplay(title, [&resource](ResourceDisplay& d) { d.Init(&resource, false); }, prepare) {}
  // `attach` initialises the display over its resource.
  HostedDisplay(CTitle& title, const std::function<void(ResourceDisplay&)>& attach,
                const std::function<void(HostedDisplay&)>& prepare) {
    // The services point at members of this object, which are declared before `display` and so are
    // destroyed after it.
    services.controller = &controller;
    services.loop = &loop;
    services.settings = &settings;
    services.colours = &colours;
    services.fonts = &fonts;
    services.setCursor = [this](platform::ui::CursorShape shape) { cursors.push_back(shape); };
    // Runs once the services are filled in and before `makeDisplay` is read, so it can replace a
    // service, change the fakes' tables or choose another display class.
    if (prepare) prepare(*this);
    display = makeDisplay ? makeDisplay(services) : std::make_unique<ResourceDisplay>(services);
    // The display is attached to its resource before its window is taken and hosted below.
    attach(*display);
    parent = std::make_unique<reswindow::VResourceViewParent>(parentView);
    parentView.addSubview(view);
    view.display = display.get();
    std::unique_ptr<CFEdit> edit = display->TakeWindow();
    // The raw pointer is kept because ownership moves on to the view in the next statement; from
    // then on the view's installation holds the window.
    window = edit.get();
    VWndView::Install(view).SetWindow(std::move(edit));
    CRect client;
    // The window takes the client area of the parent's window as its rectangle.
    parent->window()->GetClientRect(&client);
    window->Create(0x40000000, client, parent->window(), 1, 917);
    // The window has its title before it is told to open at a position in it.
    window->SetTitle(&title);
    window->OpenAt(-1);
    window->SetZoom(100);
    // Only the left margin changes; the top one is read back and passed through, as both are set
    // in one call.
    window->SetMargins(ResourceDisplay::kLeftMargin, window->GetTopMargin());
  }
  ~HostedDisplay() {
    // Cleared first, so a report sent while the window is being taken down finds no display to
    // call.
    view.display = nullptr;
    // The title belongs to the caller; the window lets go of it here, while both still exist.
    if (window != nullptr) window->ClearTitle();
  }
  // The services and the cursor callback hold addresses inside this object, so a copy would point
  // into the original. Deleting the copy operations rules out moves as well.
  HostedDisplay(const HostedDisplay&) = delete;
  HostedDisplay& operator=(const HostedDisplay&) = delete;

  // The commands run so far, cleared.
  std::vector<std::string> TakeCommands() { return std::exchange(executor.commands, {}); }

  // Declared ahead of the views and the display, so the device is installed before they are built
  // and stays so until they are gone.
  platform::RecordingDevice device;
  platform::DeviceInstallation installation{device};
  FakeController controller;
  RecordingExecutor executor;
  // Puts `executor` in the registry for as long as this object lives, which is how commands run
  // through the registry end up in its list.
  frontend::Registration<shell::CommandExecutor> registered{executor};
  platform::FakeEventLoop loop;
  FakeSettings settings;
  FakeColours colours;
  FakeFonts fonts;
  std::vector<platform::ui::CursorShape> cursors;
  // Filled in the constructor body, not here, so `prepare` sees the finished set and can still
  // alter it.
  reswindow::DisplayServices services;
  // Makes the display; null makes the plain one.
  std::function<std::unique_ptr<ResourceDisplay>(reswindow::DisplayServices)> makeDisplay;
  platform::RecordingHostView parentView{platform::ViewRect{0, 0, 500, 400}};
  TestResourceView view{platform::ViewRect{0, 0, 500, 400}};
  std::unique_ptr<reswindow::VResourceViewParent> parent;
  std::unique_ptr<ResourceDisplay> display;
  // Not owned; valid while `view` keeps the window installed.
  CFEdit* window = nullptr;
};

}  // namespace reswindow_testing
