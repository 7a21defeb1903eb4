/*
 * Builds the word study window's toolbar and properties sheet and carries calls between two web
 * pages, the report page in the window and the page in the sheet. Toolbar and sheet buttons become
 * named actions run in the report page. That page calls back through the script methods, to use
 * the word box or to get host objects that forward each field access to the sheet page's kit. The
 * sheet page is given its handlers before it loads, the report page is told to render before the
 * sheet shows, and it is told of OK or Cancel before the sheet is ended. lastSheetCode_ ties the
 * buttons to the sheet's own end notice, so that one ending sends one action.
 */
#include "reports/word_study/word_study_controller.h"

#include <array>
#include <utility>

#include "core/log/log.h"
#include "core/script/script_arguments.h"
#include "frontend/bridge.h"
#include "platform/folders.h"
#include "platform/script_engine.h"
#include "platform/ui/layout.h"
#include "platform/ui/toolbar.h"
#include "platform/ui/window.h"
#include "platform/web/page_host.h"
#include "reports/report_toolbar.h"

namespace reports {

namespace ui = platform::ui;
using platform::ScriptEngine;
using platform::ScriptHostObject;
using platform::ScriptValue;
using script::Arguments;

namespace {

// The cast is unchecked: it holds as long as the functions in kMethods are called with a
// VBibleWordStudyController as self.
VBibleWordStudyController& Controller(ScriptHostObject& self) { return static_cast<VBibleWordStudyController&>(self); }

// The sheet page's engine now; null once the window or its page is gone.
using EngineOf = std::function<ScriptEngine*()>;

// Only plain values cross from one page to the other: an object of the
// sheet's page means nothing to the report page's engine.
ScriptValue Plain(const platform::ScriptResult& result) {
  // A failed call and a value that may not cross both come back as a default ScriptValue, so a
  // reading script cannot tell them apart.
  if (result.failed()) return ScriptValue();
  const ScriptValue& value = result.value();
  switch (value.kind()) {
    case platform::ScriptValueKind::Boolean:
    case platform::ScriptValueKind::Number:
    case platform::ScriptValueKind::String:
    case platform::ScriptValueKind::Null:
      return value;
    // Kinds are let through by name, so one added to the engine later is held back until it is
    // listed above.
    default:
      return ScriptValue();
  }
}

// An element of the sheet's page: the three fields our pages use, each a
// call into that page's kit.
class PropertiesElement final : public ScriptHostObject {
 public:
  // Keeps the id and a way to find the engine, not the element itself, so each access looks the
  // element up again in whatever page the sheet holds by then.
  PropertiesElement(EngineOf engine, std::string id) : engine_(std::move(engine)), id_(std::move(id)) {}
  const platform::ScriptClass& scriptClass() const override;

  // The engine is asked for at every access, because a script may keep this object after the
  // window has closed; the read then gives a default ScriptValue instead of using a dead engine.
  ScriptValue get(const char* field) const {
    ScriptEngine* page = engine_();
    if (page == nullptr) return ScriptValue();
    const std::array<ScriptValue, 2> arguments{ScriptValue::string(id_), ScriptValue::string(field)};
    return Plain(page->call("Kit.fieldValue", arguments));
  }
  // The value is wrapped as a successful result so that it passes the same filter as a read: a
  // string goes through as it is, an object arrives as a default ScriptValue. The call's own
  // result is dropped, so a failure in the sheet's page is not told to the script.
  void set(const char* field, const ScriptValue& value) const {
    ScriptEngine* page = engine_();
    if (page == nullptr) return;
    const ScriptValue plain = Plain(platform::ScriptResult::success(value));
    const std::array<ScriptValue, 3> arguments{ScriptValue::string(id_), ScriptValue::string(field), plain};
    page->call("Kit.setFieldValue", arguments);
  }
  const std::string& id() const { return id_; }

 private:
  EngineOf engine_;
  std::string id_;
};

PropertiesElement& ElementOf(ScriptHostObject& self) { return static_cast<PropertiesElement&>(self); }

// Each entry is a name, a getter and, for a field that can be written, a setter. The id has a
// getter only and is answered from this object, without a call into the sheet's page.
const platform::ScriptProperty kElementProperties[] = {
    {"id", [](ScriptHostObject& self) { return ScriptValue::string(ElementOf(self).id()); }},
    {"value", [](ScriptHostObject& self) { return ElementOf(self).get("value"); },
     [](ScriptHostObject& self, const ScriptValue& value) { ElementOf(self).set("value", value); }},
    {"checked", [](ScriptHostObject& self) { return ElementOf(self).get("checked"); },
     [](ScriptHostObject& self, const ScriptValue& value) { ElementOf(self).set("checked", value); }},
    {"textContent", [](ScriptHostObject& self) { return ElementOf(self).get("textContent"); },
     [](ScriptHostObject& self, const ScriptValue& value) { ElementOf(self).set("textContent", value); }},
};
const platform::ScriptClass kElementClass{"PropertiesElement", {}, kElementProperties};
// Defined down here because the class object needs the property table, and the table's functions
// need the complete PropertiesElement.
const platform::ScriptClass& PropertiesElement::scriptClass() const { return kElementClass; }

// Holds no page state, just the function that finds the engine, and hands a copy of it to each
// element. An element therefore goes on working after the script has dropped the document.
class PropertiesDocument final : public ScriptHostObject {
 public:
  explicit PropertiesDocument(EngineOf engine) : engine_(std::move(engine)) {}
  const platform::ScriptClass& scriptClass() const override;

  // Null when the sheet's page holds no element of that id.
  ScriptValue elementById(const std::string& id) const {
    ScriptEngine* page = engine_();
    if (page == nullptr) return ScriptValue::null();
    const std::array<ScriptValue, 1> arguments{ScriptValue::string(id)};
    const platform::ScriptResult found = page->call("Kit.fieldExists", arguments);
    // The order matters: the value is looked at after the failure test, and read as a boolean
    // after its kind is known. Anything but a plain true counts as no such element.
    if (found.failed() || !found.value().isBoolean() || !found.value().asBoolean()) return ScriptValue::null();
    // Each lookup makes a new object, so two lookups of one id give two host objects that reach
    // the same field.
    return ScriptValue::hostObject(std::make_shared<PropertiesElement>(engine_, id));
  }

 private:
  EngineOf engine_;
};

const platform::ScriptMethod kDocumentMethods[] = {
    {"getElementById", 1,
     [](ScriptHostObject& self, Arguments arguments) {
       return static_cast<PropertiesDocument&>(self).elementById(
           script::RequiredText(arguments, 0, "elementId != nil"));
     }},
};
const platform::ScriptClass kDocumentClass{"PropertiesDocument", kDocumentMethods, {}};
const platform::ScriptClass& PropertiesDocument::scriptClass() const { return kDocumentClass; }

}  // namespace

// The services parameter has been moved into the base by the time sheet_ is built, so the toolkit
// is read back through the base's accessor, qualified because the parameter hides its name. The
// toolkit is dereferenced here and must not be null.
VBibleWordStudyController::VBibleWordStudyController(ReportServices services, WordStudyServices study,
                                                     std::shared_ptr<bridge::Report> report,
                                                     shell::VVestamarParameters parameters, int windowType)
    : VHTMLWindowController(std::move(services), std::move(report), std::move(parameters), windowType),
      study_(std::move(study)),
      sheet_(*VHTMLWindowController::services().toolkit,
             ui::WindowOptions{kSheetId, "Bible Word Study Properties", {0, 0, 460, 360}}) {
  setAlertLog({kLogError, kFacility, "Bible Word Study JS: "});
  setCaption(text(kCaption));
  // The toolbar takes its room from the content, never from the frame.
  ui::Window* window = this->window();
  const platform::ViewRect frame = window != nullptr ? window->frame() : platform::ViewRect{};
  initializeToolbar();
  if (window != nullptr) window->setFrame(frame);
  buildSheet();
  // Loaded after buildSheet, which sets the page's handlers: loaded earlier, the page could get
  // its window object before there was a handler to give it Application.
  if (web::PageHost* properties = propertiesWebView()) properties->load(kPropertiesPage);
}

// The sheet is a member and outlives this body, while its handlers capture this. They are cut
// first, so that a page event or an end notice during the sheet's destruction does not run code on
// a controller that is partly gone.
VBibleWordStudyController::~VBibleWordStudyController() {
  if (web::PageHost* properties = propertiesWebView()) {
    properties->onWindowObjectCleared = nullptr;
    properties->onScriptAlert = nullptr;
  }
  sheet_.onEnded = nullptr;
}

const platform::ScriptClass& VBibleWordStudyController::scriptClass() const {
  // The table and the class are built on the first call and shared by all windows of this type, so
  // the functions capture nothing and reach their window through self.
  static const platform::ScriptMethod kMethods[] = {
      {"GetWordBoxControlText", 0,
       [](ScriptHostObject& self, Arguments) { return ScriptValue::string(Controller(self).getWordBoxControlText()); }},
      {"SetWordBoxControlText", 1,
       [](ScriptHostObject& self, Arguments arguments) {
         Controller(self).setWordBoxControlText(script::RequiredText(arguments, 0, "newText != nil"));
         return ScriptValue();
       }},
      {"SetWordBoxControlFocus", 0,
       [](ScriptHostObject& self, Arguments) {
         Controller(self).setWordBoxControlFocus();
         return ScriptValue();
       }},
      {"GetPropertiesDocument", 0,
       [](ScriptHostObject& self, Arguments) {
         return ScriptValue::hostObject(Controller(self).getPropertiesDocument());
       }},
  };
  static const ReportScriptClass kClass("VBibleWordStudyController", kMethods);
  return kClass.scriptClass();
}

std::string VBibleWordStudyController::text(std::string_view key) const {
  std::string translated = study_.localize ? study_.localize(key) : std::string();
  return translated.empty() ? std::string(key) : translated;
}

// The name comes without its extension: "ToolbarGo" becomes ToolbarGo.png in the chosen folder.
std::filesystem::path VBibleWordStudyController::image(const char* name) const {
  const std::filesystem::path folder =
      study_.imageFolder.empty() ? platform::Folders::systemData() / "ReportToolbar" : study_.imageFolder;
  return folder / (std::string(name) + ".png");
}

// Looked up by id at each call. Callers must accept null, since a window without a toolbar is
// given no word box.
ui::Control* VBibleWordStudyController::wordBox() const { return control(kTextFieldId); }

// --- The toolbar ---

void VBibleWordStudyController::initializeToolbar() {
  ui::Window* window = this->window();
  ui::Toolbar* bar = window != nullptr ? window->toolbar() : nullptr;
  if (bar == nullptr) return;
  using ui::ToolbarItem;
  ui::Layout field = ui::Layout::textField(kTextFieldId);
  field.size = {300, 21};
  std::vector<ToolbarItem> items;
  items.push_back(ToolbarItem::custom(kTextInputItem, text("Word"), "", std::move(field)));
  items.push_back(
      ToolbarItem::button(kGoItem, text("Go"), text("Go"), image("ToolbarGo"), [this] { goButtonAction(); }));
  items.push_back(ToolbarItem::separator());
  items.push_back(ToolbarItem::button(kPropertiesItem, text("Properties"), text("Properties"),
                                      image("ToolbarProperties"), [this] { openPropertiesSheet(); }));
  items.push_back(ToolbarItem::flexibleSpace());
  items.push_back(ReportHelpItem(kHelpItem, text("Help"), text("Bible Word Study help"), image("ToolbarHelp"),
                                 [this] { helpButtonAction(); }));
  bar->setDisplayMode(ui::ToolbarDisplayMode::kIconAndLabel);
  bar->setItems(std::move(items));
  bar->onValidate = [this](ui::Toolbar&) { validateToolbar(); };
  // The field can be found by its id only after setItems has taken in the item that holds it, so
  // its handlers are attached here.
  if (ui::Control* box = wordBox()) {
    box->onTextChanged = [this] {
      if (ui::Toolbar* toolbar = this->window() != nullptr ? this->window()->toolbar() : nullptr)
        toolbar->setNeedsValidation();
    };
    // Return in the word box does what Go does and is answered true, as handled; any other command
    // is answered false and left to the field.
    box->onCommand = [this](std::string_view command) {
      if (command != "insertNewline") return false;
      goButtonAction();
      return true;
    };
  }
  bar->setVisible(true);
  // Run once by hand so that Go starts out matching the word box, before any text change asks for
  // it.
  validateToolbar();
}

void VBibleWordStudyController::validateToolbar() {
  ui::Window* window = this->window();
  ui::Toolbar* bar = window != nullptr ? window->toolbar() : nullptr;
  if (bar == nullptr) return;
  // Only emptiness is tested: a single space is enough to enable Go.
  bar->setItemEnabled(kGoItem, !getWordBoxControlText().empty());
  for (const char* item : {kTextInputItem, kPropertiesItem, kHelpItem}) bar->setItemEnabled(item, true);
}

// --- The sheet ---

void VBibleWordStudyController::buildSheet() {
  using ui::Layout;
  Layout view = Layout::webView(kPropertiesWebViewId);
  view.expands = true;
  // The empty label expands and takes the free room of the button row, which pushes Cancel and OK
  // to its far end.
  Layout spacer = Layout::label("sheetButtonsSpacer", "");
  spacer.expands = true;
  Layout buttons =
      Layout::box("sheetButtons", false,
                  {std::move(spacer), Layout::button(kCancelId, text("Cancel")), Layout::button(kOKId, text("OK"))});
  Layout content = Layout::box("bibleWordStudyProperties", true, {std::move(view), std::move(buttons)});
  content.padding = 12;
  ui::Window& window = sheet_.window();
  window.setContent(content);
  // The buttons exist once setContent has built the layout, so they are looked up after it.
  if (ui::Control* ok = window.control(kOKId)) {
    ok->onClick = [this] { acceptSheet(); };
    ok->makeDefaultButton();
  }
  if (ui::Control* cancel = window.control(kCancelId)) cancel->onClick = [this] { cancelSheet(); };
  // The window manager's close is a cancel, told once the sheet has gone.
  sheet_.onEnded = [this](int code) {
    // Tells a close by the window manager from the sheet's own buttons. Cancel also ends with
    // kModalAborted, but endSheet has by then set the code to -1001, so this returns and the page
    // is not told twice. A window manager close finds the 0 set at opening and goes on.
    if (code != ui::kModalAborted || lastSheetCode_ != 0) return;
    lastSheetCode_ = kSheetCancel;
    page().executeAction(kCancelProperties);
  };
  if (web::PageHost* properties = propertiesWebView()) {
    properties->onWindowObjectCleared = [this](ScriptEngine& engine) {
      // The sheet's page lists the library's Bibles; it sees no window.
      bridge::Application* application = applicationObject();
      // Set each time the page gets a new window object, as a load discards the globals of the
      // page before it. Without an application the global still exists, as null, so the page can
      // test it.
      std::shared_ptr<ScriptHostObject> shared = application != nullptr ? application->pageObject() : nullptr;
      engine.setGlobal("Application", shared ? ScriptValue::hostObject(std::move(shared)) : ScriptValue::null());
    };
    properties->onScriptAlert = [](const std::string& message) {
      if (LogLevelEnabled(kLogError)) VLogMessage(kLogError, kFacility, "Bible Word Study JS: " + message);
    };
  }
}

web::PageHost* VBibleWordStudyController::propertiesWebView() {
  ui::Control* view = sheet_.window().control(kPropertiesWebViewId);
  return view != nullptr ? view->pageHost() : nullptr;
}

void VBibleWordStudyController::openPropertiesSheet() {
  ui::Window* parent = window();
  if (parent == nullptr || sheet_.isShown() || isClosed()) return;
  // The page fills the fields before the sheet is shown, so the user does not see it with old
  // values. Setting the code to 0 afterwards lets onEnded recognise a close that came from neither
  // button.
  page().executeAction(kRenderProperties);
  lastSheetCode_ = 0;
  sheet_.begin(*parent);
}

void VBibleWordStudyController::acceptSheet() {
  if (!sheet_.isShown()) return;
  // Sent while the sheet is still up, so the page can read the fields as the user left them. The
  // test above makes a second OK do nothing.
  page().executeAction(kApplyProperties);
  endSheet(kSheetOK);
}

void VBibleWordStudyController::cancelSheet() {
  if (!sheet_.isShown()) return;
  page().executeAction(kCancelProperties);
  endSheet(kSheetCancel);
}

// The code is stored before the sheet ends, because ending it may call onEnded, which reads the
// code to see whether the page has already been told.
void VBibleWordStudyController::endSheet(int code) {
  // Ordered out whatever the code.
  lastSheetCode_ = code;
  if (sheet_.isShown()) sheet_.end(code == kSheetOK ? ui::kModalStopped : ui::kModalAborted);
}

// --- Actions ---

void VBibleWordStudyController::goButtonAction() { page().executeAction(kProcessWord); }

void VBibleWordStudyController::helpButtonAction() {
  if (study_.openHelpAnchor) study_.openHelpAnchor(kHelpAnchor);
}

// --- Script methods ---

std::string VBibleWordStudyController::getWordBoxControlText() const {
  ui::Control* box = wordBox();
  // A missing box and an empty one both read as empty text, which also keeps Go disabled.
  return box != nullptr ? box->text() : std::string();
}

// The new text is left selected, so typing replaces it. The toolbar is validated directly, without
// counting on setText to report a text change.
void VBibleWordStudyController::setWordBoxControlText(const std::string& text) {
  ui::Control* box = wordBox();
  if (box == nullptr) return;
  box->setText(text);
  box->selectAllText();
  validateToolbar();
}

void VBibleWordStudyController::setWordBoxControlFocus() {
  ui::Control* box = wordBox();
  if (box == nullptr) return;
  box->grabFocus();
  // Selected after the focus is taken, so that a change of selection on gaining focus cannot undo
  // it.
  box->selectAllText();
}

std::shared_ptr<ScriptHostObject> VBibleWordStudyController::getPropertiesDocument() {
  // A weak reference, so a script that keeps the document does not keep the window alive. The
  // controller must be owned by a shared_ptr, as otherwise the reference is empty and every lookup
  // answers null.
  std::weak_ptr<VHTMLWindowController> owner = weak_from_this();
  return std::make_shared<PropertiesDocument>([owner]() -> ScriptEngine* {
    const std::shared_ptr<VHTMLWindowController> held = owner.lock();
    auto* study = static_cast<VBibleWordStudyController*>(held.get());
    // A closed window counts as gone even while something still holds it: getElementById then
    // gives null and field writes do nothing.
    web::PageHost* properties = study != nullptr && !study->isClosed() ? study->propertiesWebView() : nullptr;
    return properties != nullptr ? properties->scriptEngine() : nullptr;
  });
}

void VBibleWordStudyController::windowWillClose() {
  // An open sheet is cancelled before the base class closes the window, while the report page can
  // still be told.
  if (sheet_.isShown()) cancelSheet();
  VHTMLWindowController::windowWillClose();
}

}  // namespace reports
