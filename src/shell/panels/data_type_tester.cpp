/*
 * Keeps a single tester in a static slot and lets the user drive the registered data type manager
 * from a window with two tabs. The constructor builds the whole window, so the other methods use
 * window_ without a check. Controls are found again by their identifiers, which link the layout,
 * the handlers and the two actions. doParse and doRender each clear their output, read their
 * inputs, and call the manager if nothing is empty and one is registered.
 */
#include "shell/panels/data_type_tester.h"

#include <cctype>
#include <string>
#include <string_view>
#include <vector>

#include "core/log/log.h"
#include "frontend/data_types.h"
#include "frontend/registry.h"
#include "platform/ui/toolkit.h"
#include "platform/ui/window.h"
#include "shell/windows/window_placement.h"

namespace shell {

namespace {

using platform::ui::Layout;

constexpr double kWidth = 460;
constexpr double kHeight = 250;
constexpr double kPadding = 12;
constexpr double kLabelWidth = 90;

// Handed out by reference so that sharedInstance can fill the slot and releaseSharedInstance can
// empty it. The static is made on the first call and starts out null.
std::unique_ptr<VDataTypeTester>& SharedSlot() {
  static std::unique_ptr<VDataTypeTester> tester;
  return tester;
}

// A row of a tab: its label at a fixed width, then the control.
Layout Row(const std::string& identifier, const char* title, Layout control) {
  // One identifier names three parts: "parseLang" gives the label "parseLangLabel", the control
  // "parseLang", whose own name the caller has set, and the box "parseLangRow".
  Layout label = Layout::label(identifier + "Label", title);
  label.size = {kLabelWidth, 0};
  control.expands = true;
  return Layout::box(identifier + "Row", false, {std::move(label), std::move(control)});
}

// The empty filler takes up the spare width and so pushes the button to the right end of the row.
Layout ButtonRow(const std::string& identifier, const char* title) {
  Layout filler = Layout::label(identifier + "Filler", "");
  filler.expands = true;
  return Layout::box(identifier + "Row", false, {std::move(filler), Layout::button(identifier, title)});
}

Layout Page(const std::string& identifier, const char* title, std::vector<Layout> rows) {
  Layout page = Layout::box(identifier, true, std::move(rows));
  // The page carries its tab's title itself, since Layout::tabs is given nothing but the pages.
  page.text = title;
  page.padding = kPadding;
  return page;
}

// The registered manager; null (logged) in a program that registers none.
bridge::DataTypeManager* Manager() {
  // The implementation is asked for only once it is known to be registered, so callers have just a
  // null pointer to handle.
  if (frontend::isRegistered<bridge::DataTypeManager>()) return &frontend::implementation<bridge::DataTypeManager>();
  if (LogLevelEnabled(kLogError)) LogMessage(kLogError, "DataTypeTester", "No data type manager to try");
  return nullptr;
}

std::string LowerCase(std::string text) {
  // std::tolower is undefined for negative values other than EOF, and a plain char may be
  // negative; hence the cast to unsigned char first.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

VDataTypeTester& VDataTypeTester::sharedInstance(platform::ui::Toolkit& toolkit) {
  auto& slot = SharedSlot();
  // The constructor is private, so std::make_unique could not call it; a member function may use
  // new directly.
  if (!slot) slot.reset(new VDataTypeTester(toolkit));
  return *slot;
}

// References from sharedInstance dangle after this. A later sharedInstance call builds a fresh
// tester over the toolkit it is given.
void VDataTypeTester::releaseSharedInstance() { SharedSlot().reset(); }

VDataTypeTester* VDataTypeTester::existingInstance() { return SharedSlot().get(); }

VDataTypeTester::VDataTypeTester(platform::ui::Toolkit& toolkit) : toolkit_(toolkit) { makeWindow(); }

VDataTypeTester::~VDataTypeTester() {
  if (window_) window_->shouldClose = nullptr;
}

void VDataTypeTester::makeWindow() {
  window_ = toolkit_.makeWindow({"dataTypeTester", "Data Type Tester", {0, 0, kWidth, kHeight}});
  Layout style = Layout::comboBox("renderStyle");
  Layout parse = Page("parseTab", "Parse",
                      {Row("parseString", "Text:", Layout::textField("parseString")),
                       Row("parseDataType", "Data type:", Layout::textField("parseDataType")),
                       Row("parseLang", "Language:", Layout::textField("parseLang")), ButtonRow("parseButton", "Parse"),
                       Row("parseResult", "Reference:", Layout::textField("parseResult")),
                       Row("parseScore", "Score:", Layout::textField("parseScore"))});
  Layout render = Page(
      "renderTab", "Render",
      {Row("renderReference", "Reference:", Layout::textField("renderReference")),
       Row("renderLang", "Language:", Layout::textField("renderLang")), Row("renderStyle", "Style:", std::move(style)),
       ButtonRow("renderButton", "Render"), Row("renderResult", "Text:", Layout::textField("renderResult"))});
  Layout tabs = Layout::tabs("tabView", {std::move(parse), std::move(render)});
  tabs.expands = true;
  window_->setContent(tabs);

  // The controls are looked up in the window, so this and the handlers below must come after
  // setContent.
  platform::ui::Control* styles = window_->control("renderStyle");
  styles->setRows(std::vector<std::string>(std::begin(kStyleTitles), std::end(kStyleTitles)));
  // Starts the pop-up on "Long", so a first Render need not wait for a style to be picked.
  styles->selectRow(0);
  window_->control("parseButton")->onClick = [this] { doParse(); };
  window_->control("renderButton")->onClick = [this] { doRender(); };
  // Return in a tab's fields acts as its button.
  const auto onReturn = [](auto action) {
    // The action is captured by value because the handler lives on after onReturn and the loops
    // below have finished.
    return [action](std::string_view command) {
      if (command != "insertNewline") return false;
      action();
      return true;
    };
  };
  // The result fields are left out: Return in "parseResult" or "parseScore" does not start a
  // parse.
  for (const char* field : {"parseString", "parseDataType", "parseLang"}) {
    window_->control(field)->onCommand = onReturn([this] { doParse(); });
  }
  for (const char* field : {"renderReference", "renderLang", "renderStyle"}) {
    window_->control(field)->onCommand = onReturn([this] { doRender(); });
  }
  // Closing only hides it: the window is made once.
  window_->shouldClose = [this] {
    window_->hide();
    return false;
  };
}

void VDataTypeTester::bringWindowToFront() {
  const std::vector<platform::ui::Screen> screens = toolkit_.screens();
  if (!screens.empty()) window_->setFrame(CentredFrame(window_->frame(), screens.front().workArea));
  window_->makeKeyAndOrderFront();
}

void VDataTypeTester::doParse() {
  platform::ui::Control* result = window_->control("parseResult");
  platform::ui::Control* score = window_->control("parseScore");
  // Cleared ahead of the early returns, so an incomplete form or a missing manager leaves blanks
  // and not the last answer.
  result->setText({});
  score->setText({});
  const std::string input = window_->control("parseString")->text();
  const std::string dataType = window_->control("parseDataType")->text();
  const std::string language = window_->control("parseLang")->text();
  if (input.empty() || dataType.empty() || language.empty()) return;
  bridge::DataTypeManager* manager = Manager();
  if (manager == nullptr) return;
  // The data type goes before the text, unlike the order of the fields on the tab. All three
  // values are strings, so take care when changing this call.
  const bridge::ReferenceParse parsed = manager->parse(dataType, input, language);
  result->setText(parsed.reference);
  score->setText(std::to_string(parsed.score));
}

void VDataTypeTester::doRender() {
  platform::ui::Control* result = window_->control("renderResult");
  result->setText({});
  const std::string reference = window_->control("renderReference")->text();
  const std::string language = window_->control("renderLang")->text();
  // Turns the pop-up's title into the style name the manager is given: "Short" becomes "short".
  const std::string style = LowerCase(window_->control("renderStyle")->text());
  if (reference.empty() || language.empty() || style.empty()) return;
  bridge::DataTypeManager* manager = Manager();
  if (manager == nullptr) return;
  result->setText(manager->render(reference, language, style));
}

}  // namespace shell
