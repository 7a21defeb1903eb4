/*
 * Searches a Bible as the user types: a toolbar field gives the text, a combo box the Bible, and a
 * web page shows the results. Typing waits a moment and a chosen Bible goes at once, but both end
 * in onSearchChanged, which calls the page only when text or Bible differs from the last search.
 * Page scripts come back through the method table; SetQuery and StartSearch do nothing until
 * CreateSearchAgent has made an agent. The agent's statuses 3 and 4 are then handed to the page.
 * Once closing_ is set, late waits and agent reports are dropped.
 */
#include "reports/speed_search/speed_search_controller.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "core/log/log.h"
#include "core/script/script_arguments.h"
#include "core/script/script_xml.h"
#include "core/script/script_xml_guard.h"
#include "frontend/bridge.h"
#include "platform/event_loop.h"
#include "platform/script_engine.h"
#include "platform/ui/toolbar.h"
#include "platform/ui/toolkit.h"
#include "platform/ui/window.h"

namespace reports {

namespace ui = platform::ui;
using platform::ScriptHostObject;
using platform::ScriptValue;
using script::Arguments;

namespace {

// The cast is unchecked. It holds because the two tables below are handed out only by this class's
// scriptClass, so self is this controller.
VBibleSpeedSearchController& Controller(ScriptHostObject& self) {
  return static_cast<VBibleSpeedSearchController&>(self);
}

ScriptValue Nothing() { return ScriptValue(); }

// The object a page hands over as an element: an element, else none.
const VXmlElement* ElementArgument(const ScriptValue& value) { return value.hostObjectAs<VXmlElement>(); }

// The dereference relies on CheckParameter not returning when the condition is false. The
// reference is borrowed from the argument, not owned here.
VXmlDocument& DocumentArgument(Arguments arguments, std::size_t index, const char* condition) {
  auto* document = arguments[index].hostObjectAs<VXmlDocument>();
  script::CheckParameter(document != nullptr, condition);
  return *document;
}

// Runs a method of another host object by its script name, as a page would.
ScriptValue CallByName(ScriptHostObject& object, std::string_view name, std::vector<ScriptValue> arguments) {
  for (const platform::ScriptMethod& method : object.scriptClass().methods) {
    if (name != method.name) continue;
    // Cuts or pads the list to the method's arity, so the body can index every argument it
    // declares. Two values passed to a method of arity 3 gain one default ScriptValue.
    arguments.resize(method.arity);
    return method.call(object, arguments);
  }
  // An unknown name gives null, the same as a method that answers null; callers treat both as no
  // result. Names are compared exactly, case included.
  return ScriptValue::null();
}

// Reads through the script table, so the caller needs no C++ type for the object. A missing
// property gives null, which createStringStream tests for at each step.
ScriptValue PropertyByName(ScriptHostObject& object, std::string_view name) {
  for (const platform::ScriptProperty& property : object.scriptClass().properties) {
    if (name == property.name) return property.get(object);
  }
  return ScriptValue::null();
}

// Works byte by byte, so a character of several bytes is not folded as a letter. The lambda takes
// unsigned char because toupper is undefined for negative values other than EOF. Both sides of a
// comparison must pass through here.
std::string Upper(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return text;
}

// Each entry is the script name, the arity and the function to run. Scripts find methods by these
// names, so renaming one breaks its callers, and the arity must cover the highest argument index
// the function reads.
const platform::ScriptMethod kMethods[] = {
    {"PreferredBibleID", 0,
     [](ScriptHostObject& self, Arguments) { return ScriptValue::string(Controller(self).preferredBibleID()); }},
    {"SelectedBibleID", 0,
     [](ScriptHostObject& self, Arguments) { return ScriptValue::string(Controller(self).selectedBibleID()); }},
    {"SearchString", 0,
     [](ScriptHostObject& self, Arguments) { return ScriptValue::string(Controller(self).searchString()); }},
    {"CreateSearchAgent", 0,
     [](ScriptHostObject& self, Arguments) {
       std::optional<std::string> made = Controller(self).createSearchAgent();
       // Success reaches the script as the text "true", not as a boolean, and failure as null.
       return made ? ScriptValue::string(*made) : ScriptValue::null();
     }},
    {"StopAndClearSearchResults", 0,
     [](ScriptHostObject& self, Arguments) {
       Controller(self).stopAndClearSearchResults();
       return Nothing();
     }},
    {"SetQuery", 1,
     [](ScriptHostObject& self, Arguments arguments) {
       Controller(self).setQuery(arguments[0]);
       return Nothing();
     }},
    {"StartSearch", 0,
     [](ScriptHostObject& self, Arguments) {
       Controller(self).startSearch();
       return Nothing();
     }},
    {"Parse", 2,
     [](ScriptHostObject& self, Arguments arguments) {
       return Controller(self).parse(script::OptionalText(arguments, 0), script::OptionalText(arguments, 1));
     }},
    {"CloneVXmlDocument", 1,
     [](ScriptHostObject& self, Arguments arguments) {
       return Controller(self).cloneVXmlDocument(DocumentArgument(arguments, 0, "document != nil"));
     }},
    {"TranslateAdvancedQuery", 3,
     [](ScriptHostObject& self, Arguments arguments) {
       // The tree and the document go on as raw values, so a wrong type ends in a null answer from
       // translateAdvancedQuery instead of a failed parameter check as in CloneVXmlDocument.
       return Controller(self).translateAdvancedQuery(arguments[0], script::OptionalText(arguments, 1), arguments[2]);
     }},
    {"CreateTextNode", 2,
     [](ScriptHostObject& self, Arguments arguments) {
       return Controller(self).createTextNode(DocumentArgument(arguments, 0, "document != nil"),
                                              script::OptionalText(arguments, 1));
     }},
    {"HasChildNodes", 1,
     [](ScriptHostObject&, Arguments arguments) {
       const VXmlElement& element = script::NodeArgument(arguments, 0, "element != nil");
       return ScriptValue::number(element.hasChildNodes() ? 1 : 0);
     }},
    {"LastChild", 1,
     [](ScriptHostObject& self, Arguments arguments) {
       return Controller(self).lastChild(script::NodeArgument(arguments, 0, "element != nil"));
     }},
    {"InsertBefore", 3,
     [](ScriptHostObject& self, Arguments arguments) {
       const VXmlElement& parent = script::NodeArgument(arguments, 0, "parent != nil");
       const VXmlElement& node = script::NodeArgument(arguments, 1, "newNode != nil");
       // Only the first two arguments are required. A third one that is no element becomes a null
       // pointer, meaning no reference node.
       return Controller(self).insertBefore(parent, node, ElementArgument(arguments[2]));
     }},
    {"Status", 0, [](ScriptHostObject& self, Arguments) { return ScriptValue::number(Controller(self).status()); }},
    {"CreateStringStream", 1,
     [](ScriptHostObject& self, Arguments arguments) {
       return Controller(self).createStringStream(script::ClampedInt32(arguments[0]));
     }},
};

// The page sees no other key of the window.
const platform::ScriptProperty kProperties[] = {
    {"win", [](ScriptHostObject& self) { return Controller(self).win(); }},
};

}  // namespace

// --- Creation ---

VBibleSpeedSearchController::VBibleSpeedSearchController(ReportServices services, SpeedSearchServices search,
                                                         std::shared_ptr<bridge::Report> report,
                                                         shell::VVestamarParameters parameters, int windowType)
    : VHTMLWindowController(std::move(services), std::move(report), std::move(parameters), windowType),
      search_(std::move(search)) {
  setAlertLog({kLogError, kFacility, "Bible Speed Search JS: "});
  setCaption(text(kCaption));
  // The three lists run in parallel: index i means the same Bible in each, and also row i of the
  // combo box. They must be filled before initializeToolbar, which takes the rows from them and
  // picks the first Bible. Sorting or filtering one list alone would pair titles with the wrong
  // IDs.
  for (SpeedSearchBible& bible : search_.bibles ? search_.bibles() : std::vector<SpeedSearchBible>()) {
    allBibleResourceIDs_.push_back(std::move(bible.resourceID));
    openResourceTitles_.push_back(std::move(bible.title));
    openResourceAbbreviations_.push_back(std::move(bible.abbreviation));
  }
  ui::Window* window = this->window();
  // The toolbar takes its room from the content, never from the frame.
  const platform::ViewRect frame = window != nullptr ? window->frame() : platform::ViewRect{};
  initializeToolbar();
  if (window != nullptr) window->setFrame(frame);
  // Possible only now, because the field does not exist until initializeToolbar has set the
  // toolbar's items.
  if (ui::Control* field = textField()) field->grabFocus();
}

VBibleSpeedSearchController::~VBibleSpeedSearchController() {
  if (agent_) {
    // The delegate is cleared before the stop, so a status reported while stopping cannot reach an
    // object being destroyed.
    agent_->setDelegate(nullptr);
    agent_->stopSearch();
  }
}

const platform::ScriptClass& VBibleSpeedSearchController::scriptClass() const {
  // Built on the first call and shared by all windows of this class; it must hold nothing that
  // belongs to a single window.
  static const ReportScriptClass kClass("VBibleSpeedSearchController", kMethods, kProperties, false);
  return kClass.scriptClass();
}

std::string VBibleSpeedSearchController::text(std::string_view key) const {
  std::string translated = search_.localize ? search_.localize(key) : std::string();
  // The key is itself the English text, so a missing or empty translation still leaves a readable
  // label.
  return translated.empty() ? std::string(key) : translated;
}

// Both controls are looked up anew on each call and may be null, for instance without a window or
// toolbar, so callers test the result.
ui::Control* VBibleSpeedSearchController::textField() const { return control(kTextFieldId); }
ui::Control* VBibleSpeedSearchController::comboBox() const { return control(kComboBoxId); }

void VBibleSpeedSearchController::initializeToolbar() {
  ui::Window* window = this->window();
  ui::Toolbar* bar = window != nullptr ? window->toolbar() : nullptr;
  if (bar == nullptr) return;
  using ui::ToolbarItem;
  ui::Layout field = ui::Layout::textField(kTextFieldId);
  field.size = {300, 21};
  ui::Layout combo = ui::Layout::comboBox(kComboBoxId);
  combo.size = {200, 21};
  ui::Layout help = ui::Layout::button(kHelpButtonId, "?");
  help.size = {24, 24};
  ToolbarItem helpItem = ToolbarItem::custom(kHelpItem, text("Help"), text("Bible Speed Search help"), std::move(help));
  // Gives the help item a menu entry that runs the same action as its button.
  helpItem.overflowMenu = [this] {
    ui::MenuItem entry;
    entry.identifier = kHelpItem;
    entry.title = text("Help");
    entry.action = [this] { helpButtonAction(); };
    return std::vector<ui::MenuItem>{entry};
  };
  std::vector<ToolbarItem> items;
  items.push_back(ToolbarItem::custom(kInputItem, text("Search"), "", std::move(field)));
  items.push_back(ToolbarItem::separator());
  items.push_back(ToolbarItem::custom(kTargetItem, "", "", std::move(combo)));
  items.push_back(ToolbarItem::separator());
  items.push_back(ToolbarItem::flexibleSpace());
  items.push_back(std::move(helpItem));
  bar->setDisplayMode(ui::ToolbarDisplayMode::kIconAndLabel);
  // The controls come into being with the items. The lookups by ID below must follow this call, or
  // they would find null and leave the handlers unset.
  bar->setItems(std::move(items));
  // These handlers hold a plain pointer to the controller, so the controls must not fire once it
  // is gone. The delayed waits further down use weak pointers instead.
  if (ui::Control* input = textField()) input->onTextChanged = [this] { searchFieldTextDidChange(); };
  if (ui::Control* box = comboBox()) {
    box->setRows(openResourceTitles_);
    box->onTextChanged = [this] { comboBoxTextDidChange(); };
    box->onCommand = [this](std::string_view command) { return comboBoxCommand(command); };
    box->onAction = [this] { goButtonAction(); };
  }
  if (ui::Control* button = control(kHelpButtonId)) {
    button->setToolTip(text("Bible Speed Search help"));
    button->onClick = [this] { helpButtonAction(); };
  }
  // Needs the rows set above, since it selects one of them and writes its title into the box.
  chooseBibleAtCreation();
  bar->setVisible(true);
}

void VBibleSpeedSearchController::chooseBibleAtCreation() {
  std::optional<std::string> esv;
  // Looks for the fallback Bible by exact title. The loop does not stop at a match, so of two
  // Bibles with that title the later one counts.
  for (std::size_t i = 0; i < allBibleResourceIDs_.size(); ++i) {
    if (openResourceTitles_[i] == kEnglishStandardVersion) esv = allBibleResourceIDs_[i];
  }
  std::optional<std::string> choice = search_.defaultBibleResourceID ? search_.defaultBibleResourceID() : std::nullopt;
  // An empty default counts as none. The order is then: the configured default, the Bible found by
  // title, the first of the list. With three Bibles, no default and the title match at index 1,
  // index 1 is chosen; without the match it is index 0.
  if (choice && choice->empty()) choice.reset();
  if (!choice) choice = esv;
  if (!choice && !allBibleResourceIDs_.empty()) choice = allBibleResourceIDs_.front();
  if (!choice) return;
  const auto found = std::find(allBibleResourceIDs_.begin(), allBibleResourceIDs_.end(), *choice);
  // A WordLink default that is no Bible of the list chooses nothing.
  if (found == allBibleResourceIDs_.end()) return;
  const auto index = static_cast<std::uint32_t>(found - allBibleResourceIDs_.begin());
  // All three indices start equal: the preferred one is what an emptied combo box falls back to,
  // the clicked one is the Bible in force, and the candidate follows the typing.
  preferredBibleIndex_ = clickedIndex_ = candidateIndex_ = index;
  selectedBibleID_ = preferredBibleID_ = *choice;
  // Recording the Bible here does not hold back the first search: onSearchChanged also needs a
  // recorded text before it treats a search as a repeat.
  lastSelectedBible_ = *choice;
  resetSelectedBible();
}

// --- The page ---

void VBibleSpeedSearchController::windowScriptObjectAvailable(platform::ScriptEngine& engine) {
  VHTMLWindowController::windowScriptObjectAvailable(engine);
  engine.setGlobal("VBibleSpeedSearchController", ScriptValue::hostObject(pageSelf()));
  bridge::Application* application = applicationObject();
  std::shared_ptr<ScriptHostObject> shared = application != nullptr ? application->pageObject() : nullptr;
  // Set to null when there is no application object, so a script can test the name without a
  // reference error.
  engine.setGlobal("VApplication", shared ? ScriptValue::hostObject(std::move(shared)) : ScriptValue::null());
}

// Script methods leave their results in page globals through this, besides returning them. Without
// a page engine the value is simply not stored.
void VBibleSpeedSearchController::setOnPage(const std::string& name, const ScriptValue& value) {
  if (platform::ScriptEngine* engine = pageEngine()) engine->setGlobal(name, value);
}

ScriptValue VBibleSpeedSearchController::win() const {
  platform::ScriptEngine* engine = pageEngine();
  if (engine == nullptr) return ScriptValue::null();
  // The global object itself: a page's window, and an engine's global
  // where there is no window.
  const platform::ScriptResult global = engine->evaluate("this", "win");
  return global.failed() ? ScriptValue::null() : global.value();
}

// --- Script methods ---

std::optional<std::string> VBibleSpeedSearchController::createSearchAgent() {
  // At most one agent is held. The old one is detached before it is stopped, so nothing it still
  // reports arrives here as news of the new search.
  if (agent_) {
    agent_->setDelegate(nullptr);
    agent_->stopSearch();
    agent_.reset();
  }
  // The agent gets this controller as a plain pointer, which is why the destructor, closeWindow
  // and the replacement above clear the delegate.
  if (search_.makeSearchAgent) agent_ = search_.makeSearchAgent(this);
  if (!agent_) {
    if (LogLevelEnabled(kLogWarning)) VLogMessage(kLogWarning, kFacility, kNoAgent);
    // Overwrites the global, so the page does not go on using the agent just dropped.
    setOnPage("VSearchAgent", ScriptValue::null());
    return std::nullopt;
  }
  std::shared_ptr<ScriptHostObject> object = agent_->scriptObject();
  setOnPage("VSearchAgent", object ? ScriptValue::hostObject(std::move(object)) : ScriptValue::null());
  return "true";
}

void VBibleSpeedSearchController::stopAndClearSearchResults() {
  // The agent itself is kept, so a later SetQuery and StartSearch still reach it.
  if (agent_) agent_->stopAndClearSearchResults();
}

void VBibleSpeedSearchController::setQuery(const ScriptValue& query) {
  // Stays a null element when the query is neither an element nor a document, and that null
  // element is what the agent then gets.
  XmlDom::XmlElement element;
  if (const auto* node = query.hostObjectAs<VXmlElement>()) {
    element = node->xmlElement();
  } else if (const auto* document = query.hostObjectAs<VXmlDocument>()) {
    element = document->documentElement();
  }
  if (agent_) agent_->setQuery(element);
  // Marks the current text as searched, even without an agent. With the Bible unchanged too, a
  // wait that ends later finds nothing new in onSearchChanged and leaves the page alone.
  lastSearchString_ = searchString_;
}

void VBibleSpeedSearchController::startSearch() {
  if (agent_) agent_->startSearch();
}

ScriptValue VBibleSpeedSearchController::parse(const std::string& query, const std::string& language) {
  std::shared_ptr<ScriptHostObject> parser = search_.makeQueryParser ? search_.makeQueryParser() : nullptr;
  ScriptValue parsed = ScriptValue::null();
  if (parser) {
    parsed = CallByName(*parser, "parse", {ScriptValue::string(query), ScriptValue::string(language)});
    const auto* element = parsed.hostObjectAs<VXmlElement>();
    // The parser may hand back an element with no node behind it. That counts as a failed parse,
    // so the script has just null to test for.
    if (element == nullptr || element->xmlNode().IsNull()) parsed = ScriptValue::null();
  }
  // Set on failure as well, so an earlier parse does not linger in the global;
  // translateAdvancedQuery keeps its last result instead.
  setOnPage("ParsedVXmlElement", parsed);
  return parsed;
}

// Copies by writing the root element out as XML and loading that into a new document, so the two
// share no nodes. What lies outside the root, such as a leading comment, is not carried over. A
// document without a root gives an empty document, not null.
ScriptValue VBibleSpeedSearchController::cloneVXmlDocument(const VXmlDocument& document) {
  auto copy = std::make_shared<VXmlDocument>();
  const XmlDom::XmlElement root = document.documentElement();
  if (!root.IsNull()) {
    const XmlDom::XmlString xml = root.GetXml();
    if (!xml.IsNull()) copy->loadXml(reinterpret_cast<const char*>(xml.c_str()));
  }
  ScriptValue value = ScriptValue::hostObject(std::move(copy));
  setOnPage("ClonedVXmlDocument", value);
  return value;
}

ScriptValue VBibleSpeedSearchController::translateAdvancedQuery(const ScriptValue& element, const std::string& language,
                                                                const ScriptValue& document) {
  const VXmlElement* tree = ElementArgument(element);
  std::shared_ptr<ScriptHostObject> parser = search_.makeQueryParser ? search_.makeQueryParser() : nullptr;
  // A text that did not parse leaves the last translation as it was.
  if (tree == nullptr || tree->xmlNode().IsNull() || !parser || document.hostObjectAs<VXmlDocument>() == nullptr) {
    return ScriptValue::null();
  }
  // The script values are passed on as they came, so the parser works on the page's own tree and
  // document rather than on copies.
  ScriptValue translated =
      CallByName(*parser, "translateAdvancedQuery", {element, ScriptValue::string(language), document});
  const auto* query = translated.hostObjectAs<VXmlElement>();
  if (query == nullptr || query->xmlNode().IsNull()) return ScriptValue::null();
  // Reached only with a usable element; each failure above returns first and leaves the global
  // untouched.
  setOnPage("TranslatedAdvancedQuery", translated);
  return translated;
}

ScriptValue VBibleSpeedSearchController::createTextNode(const VXmlDocument& document, const std::string& text) {
  // A DOM text node belongs to the document that creates it, so the page should pass the document
  // it means to insert into. The node has no parent until it is inserted.
  ScriptValue node = script::GuardDom([&] {
    XmlDom::XmlDocument xml = document.xmlDocument();
    return script::NodeValue(xml.CreateTextNode(text.c_str()));
  });
  setOnPage("CreatedTextNode", node);
  return node;
}

ScriptValue VBibleSpeedSearchController::lastChild(const VXmlElement& element) {
  ScriptValue child = script::NodeValue(element.lastChild());
  // Each call overwrites the global, so a script walking several levels should keep the returned
  // value instead.
  setOnPage("LastChild", child);
  return child;
}

// By the DOM's rules a null reference node puts the new node at the end, and a node that already
// has a parent is moved, not copied. Unlike its neighbours, this method sets no page global.
ScriptValue VBibleSpeedSearchController::insertBefore(const VXmlElement& parent, const VXmlElement& node,
                                                      const VXmlElement* before) {
  return script::GuardDom([&] {
    XmlDom::XmlNode into = parent.xmlNode();
    return script::NodeValue(
        into.InsertBefore(node.xmlNode(), before != nullptr ? before->xmlNode() : XmlDom::XmlNode()));
  });
}

// Walks from the application's page object to its ScriptUtil, then to Stream, by script name. If a
// step is missing the answer is null and the page globals stay as they were.
ScriptValue VBibleSpeedSearchController::createStringStream(std::int32_t size) {
  bridge::Application* application = applicationObject();
  std::shared_ptr<ScriptHostObject> shared = application != nullptr ? application->pageObject() : nullptr;
  ScriptValue utilities = shared ? PropertyByName(*shared, "ScriptUtil") : ScriptValue::null();
  ScriptValue util =
      utilities.asHostObject() ? PropertyByName(*utilities.asHostObject(), "Stream") : ScriptValue::null();
  if (!util.asHostObject()) return ScriptValue::null();
  // A negative size is raised to zero: -5 asks for 0, while 64 stays 64.
  ScriptValue stream = CallByName(*util.asHostObject(), "CreateStringStream", {ScriptValue::number(std::max(size, 0))});
  setOnPage("VStringStream", stream);
  setOnPage("VStreamUtil", util);
  return stream;
}

// --- Typing and choosing ---

void VBibleSpeedSearchController::searchFieldTextDidChange() {
  ui::Control* field = textField();
  // Stored at once, before any wait, so the text is kept even when no Bible is chosen yet and the
  // method returns below.
  searchString_ = field != nullptr ? field->text() : std::string();
  // An emptied field is searched too: the page then clears its list.
  if (selectedBibleID_.empty()) return;
  platform::EventLoop* events = loop();
  if (events == nullptr) return;
  // Each change waits on its own: the burst's later waits find the text
  // searched already and go no further.
  std::weak_ptr<VHTMLWindowController> weak = weak_from_this();
  // The search uses the text as it stands when the wait ends. If "gr" grows to "grace" within one
  // delay, the first wait already searches "grace" and the second finds it equal to
  // lastSearchString_. The weak pointer lets the window go away during the wait.
  events->after(kTypingDelay, [weak] {
    if (auto self = std::static_pointer_cast<VBibleSpeedSearchController>(weak.lock())) self->searchStringDidChange();
  });
}

void VBibleSpeedSearchController::comboBoxTextDidChange() {
  ui::Control* field = textField();
  searchString_ = field != nullptr ? field->text() : std::string();
  ui::Control* box = comboBox();
  resourceString_ = box != nullptr ? box->text() : std::string();
  if (resourceString_.empty()) {
    // An emptied box falls back to the preferred Bible's index. selectedBibleID_ is left alone, so
    // searches keep their Bible until Return or a choice from the list.
    candidateIndex_ = clickedIndex_ = preferredBibleIndex_;
    return;
  }
  const int selected = box != nullptr ? box->selectedRow() : -1;
  // Typing moves only the candidate; the Bible in force changes in goButtonAction. The box's own
  // row is the starting value and stands if no name matches below.
  candidateIndex_ = selected >= 0 ? static_cast<std::uint32_t>(selected) : kNone;
  const std::string typed = Upper(resourceString_);
  for (std::size_t i = 0; i < allBibleResourceIDs_.size(); ++i) {
    const bool abbreviation = typed == Upper(openResourceAbbreviations_[i]);
    // Titles are searched only for texts longer than four bytes, so short input must equal an
    // abbreviation: "king" is not looked up in titles, "kings" is. The first Bible in list order
    // that matches either way wins, so an earlier title match beats a later abbreviation.
    const bool inTitle = typed.size() > 4 && Upper(openResourceTitles_[i]).find(typed) != std::string::npos;
    if (abbreviation || inTitle) {
      candidateIndex_ = static_cast<std::uint32_t>(i);
      return;
    }
  }
}

bool VBibleSpeedSearchController::comboBoxCommand(std::string_view command) {
  // False tells the box that the command was not handled here.
  if (command != "insertNewline") return false;
  ui::Control* box = comboBox();
  if (box != nullptr && isBibleIndex(candidateIndex_)) {
    // goButtonAction reads the box's selected row, not the candidate, so the row must be set
    // first. If the typed text matched index 2, row 2 is selected here and becomes the Bible in
    // force there.
    box->selectRow(static_cast<int>(candidateIndex_));
    clickedIndex_ = candidateIndex_;
  } else if (box != nullptr) {
    // Nothing named: the box's action finds no Bible chosen.
    box->selectRow(-1);
  }
  // Our combo box sends no action for Return: the window does.
  goButtonAction();
  return true;
}

void VBibleSpeedSearchController::goButtonAction() {
  ui::Control* field = textField();
  searchString_ = field != nullptr ? field->text() : std::string();
  ui::Control* box = comboBox();
  const int selected = box != nullptr ? box->selectedRow() : -1;
  // The sign is tested before the cast, since -1 turned into an unsigned number would be a huge
  // index.
  if (selected < 0 || !isBibleIndex(static_cast<std::uint32_t>(selected))) {
    // A text naming no Bible keeps the Bible chosen before.
    candidateIndex_ = clickedIndex_;
    // Puts the title of the Bible in force back into the box, replacing the unmatched text. No
    // search follows.
    resetSelectedBible();
    return;
  }
  clickedIndex_ = candidateIndex_ = static_cast<std::uint32_t>(selected);
  selectedBibleID_ = allBibleResourceIDs_[clickedIndex_];
  resetSelectedBible();
  if (ui::Control* view = control(kWebViewId)) view->grabFocus();
  // A choice searches without the typing delay. The same text under another Bible still passes
  // onSearchChanged, because the ID differs; choosing the same Bible again does not.
  if (!searchString_.empty() && !selectedBibleID_.empty()) searchStringDidChange();
}

void VBibleSpeedSearchController::resetSelectedBible() {
  ui::Control* box = comboBox();
  // Without a valid index there is no title to read, so the box keeps what it shows.
  if (box == nullptr || !isBibleIndex(clickedIndex_)) return;
  box->selectRow(static_cast<int>(clickedIndex_));
  box->setText(openResourceTitles_[clickedIndex_]);
}

void VBibleSpeedSearchController::helpButtonAction() {
  if (search_.openHelpAnchor) search_.openHelpAnchor(kHelpAnchor);
}

void VBibleSpeedSearchController::searchStringDidChange() {
  // A typing wait can end after closing has begun; the page is then left alone.
  if (closing_) return;
  ui::Control* field = textField();
  const std::string typed = field != nullptr ? field->text() : std::string();
  // Only the exact single character holds the search back: "*" stops here, "lov*" goes on. The
  // recorded last search is not changed.
  if (typed == "*" || typed == "?") return;
  onSearchChanged();
}

void VBibleSpeedSearchController::onSearchChanged() {
  // Both text and Bible must match the last search to skip the call. An unset value counts as
  // different, so the first search goes through.
  if (lastSearchString_ && searchString_ == *lastSearchString_ && lastSelectedBible_ &&
      selectedBibleID_ == *lastSelectedBible_) {
    if (LogLevelEnabled(kLogInfo)) VLogMessage(kLogInfo, kFacility, kNotCalling);
    return;
  }
  // Done only once the page took it: a page still loading would otherwise
  // leave the text unsearched, and the same text again would ask nothing.
  if (!page().call(kOnSearchChanged, {})) {
    retrySearchLater();
    return;
  }
  // A call the page took gives the next failure its full number of retries again.
  searchRetries_ = 0;
  lastSearchString_ = searchString_;
  lastSelectedBible_ = selectedBibleID_;
}

void VBibleSpeedSearchController::retrySearchLater() {
  platform::EventLoop* events = loop();
  // One retry waits at a time, and the count goes back to zero only after a successful call. Once
  // the limit is reached, new typing still tries the page directly but schedules no further waits.
  if (events == nullptr || searchRetryPending_ || searchRetries_ >= kSearchRetries) return;
  searchRetryPending_ = true;
  ++searchRetries_;
  std::weak_ptr<VHTMLWindowController> weak = weak_from_this();
  events->after(kTypingDelay, [weak] {
    auto self = std::static_pointer_cast<VBibleSpeedSearchController>(weak.lock());
    if (!self) return;
    // Cleared before the new attempt; otherwise another failure would find a retry still pending
    // and the chain would end after one.
    self->searchRetryPending_ = false;
    if (!self->closing_) self->onSearchChanged();
  });
}

// --- The agent ---

void VBibleSpeedSearchController::searchAgentDidChangeStatus(searchui::SearchAgent& agent, std::int32_t status) {
  // The address check drops reports from an agent that has been replaced. Statuses other than 3
  // and 4 are not passed to the page.
  if (closing_ || &agent != agent_.get() || (status != 3 && status != 4)) return;
  std::shared_ptr<ScriptHostObject> object = agent.scriptObject();
  // Published before the page is called, so its handler finds the agent that made the report.
  setOnPage("VSearchAgent", object ? ScriptValue::hostObject(std::move(object)) : ScriptValue::null());
  displaySearchResults(status);
}

void VBibleSpeedSearchController::displaySearchResults(std::int32_t status) {
  // Stored before the call because the handler gets no arguments; a script reads the value through
  // Status.
  searchStatus_ = status;
  page().call(kOnSearchStatusChanged, {});
}

// --- Closing ---

void VBibleSpeedSearchController::windowWillClose() {
  // A second request during the delay returns here, so the close steps are not scheduled twice.
  if (closing_ || isClosed()) return;
  closing_ = true;
  platform::EventLoop* events = loop();
  // With no agent to stop, or no loop to wait on, the window closes at once.
  if (!agent_ || events == nullptr) {
    VHTMLWindowController::windowWillClose();
    return;
  }
  agent_->stopSearch();
  // The wait holds the controller: the registry lets it go when the key is
  // dropped, and the close steps still run after that.
  std::shared_ptr<VHTMLWindowController> self = weak_from_this().lock();
  // The qualified name calls the base version directly. A plain virtual call would come back to
  // this override and return at the closing_ test, so the window would not finish closing.
  events->after(kCloseDelay, [self] { self->VHTMLWindowController::windowWillClose(); });
}

void VBibleSpeedSearchController::closeWindow() {
  VHTMLWindowController::closeWindow();
  if (closing_ && agent_) {
    // The results are cleared while this controller is still the delegate, but closing_ is set, so
    // searchAgentDidChangeStatus ignores whatever status that reports.
    agent_->stopAndClearSearchResults();
    agent_->setDelegate(nullptr);
  }
}

}  // namespace reports
