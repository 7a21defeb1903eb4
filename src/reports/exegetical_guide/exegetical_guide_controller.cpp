/*
 * Runs the exegetical guide's report window and its Properties sheet, which edits stored
 * preferences and the page's resource and morphology. One option table drives the sheet's rows,
 * the reading of preferences and their writing. openPropertiesSheet loads the controls and records
 * the starting values in backup_; acceptSheet writes only what differs from backup_ and then tells
 * the page, while cancelSheet writes nothing. Both finish through endSheet. Passage handling and
 * script queries are passed to box_, which the constructor builds last.
 */
#include "reports/exegetical_guide/exegetical_guide_controller.h"

#include <algorithm>
#include <charconv>
#include <utility>

#include "core/log/log.h"
#include "frontend/bridge.h"
#include "frontend/data_types.h"
#include "frontend/registry.h"
#include "platform/ui/layout.h"
#include "platform/ui/window.h"

namespace reports {

namespace ui = platform::ui;

namespace {

// These IDs are named because code outside the table needs them: three belong to parent boxes that
// other options switch on, and two to boxes with a count field beside them.
constexpr const char* kWordByWordId = "wordByWordCheck";
constexpr const char* kPartOfSpeechId = "includeOnlyPOSCheck";
constexpr const char* kRootWordId = "rootWordAnalysisCheck";
constexpr const char* kFilterLemmasId = "filterOutLemmasCheck";
constexpr const char* kLimitWordLinkId = "rootWordLimitWordLinkCheck";

}  // namespace

const std::vector<VExegeticalGuideController::Option>& VExegeticalGuideController::Options() {
  using G = Group;
  // The order matters: it is the order of the sheet's rows, and a row's index also serves
  // optionToggled and backup_.checks. Key and name locate the preference below kKeyPrefix, the
  // flag is the value used when nothing is stored, and the group decides both the indent and which
  // parents are switched on.
  static const std::vector<Option> kOptions = {
      {"grammarsCheck", "ExGrammarSearch", "Enabled", true, G::kNone, "Grammar search"},
      {kWordByWordId, "ExWordByWord", "Enabled", true, G::kNone, "Word by word"},
      {"showVerseTextCheck", "ExWordByWord", "RerenderVerses", true, G::kWordByWord, "Show the verse text"},
      {kFilterLemmasId, "ExWordByWord", "CommonLemmaFilter", false, G::kWordByWord,
       "Leave out lemmas occurring in more verses than"},
      {kPartOfSpeechId, "ExWordByWord", "POSFilter", true, G::kWordByWord, "Only these parts of speech:"},
      {"includeVerbCheck", "ExWordByWord/POSFilter", "verb", true, G::kPartOfSpeech, "Verbs"},
      {"includeNounCheck", "ExWordByWord/POSFilter", "noun", true, G::kPartOfSpeech, "Nouns"},
      {"includeAdjectiveCheck", "ExWordByWord/POSFilter", "adjective", false, G::kPartOfSpeech, "Adjectives"},
      {"includePronounCheck", "ExWordByWord/POSFilter", "pronoun", false, G::kPartOfSpeech, "Pronouns"},
      {"includeConjunctionCheck", "ExWordByWord/POSFilter", "conjunction", false, G::kPartOfSpeech, "Conjunctions"},
      {kRootWordId, "ExWordByWord/WordByWord/ExLemma", "Enabled", true, G::kWordByWord, "Root word analysis"},
      {"lemmaDensityGraphCheck", "ExWordByWord/WordByWord/ExLemma", "DoLemmaCount", true, G::kLemma,
       "Lemma density graph"},
      {kLimitWordLinkId, "ExWordByWord/WordByWord/ExLemma", "DoWordLink", true, G::kLemma,
       "WordLink, limited to resources:"},
      {"lemmaShowStrongsCheck", "ExWordByWord/WordByWord/ExLemma/LemmaAnalysis", "DoShowAlternateReference", true,
       G::kLemma, "Lemma: alternate reference (Strong's number)"},
      {"lemmaShowRootsCheck", "ExWordByWord/WordByWord/ExLemma/LemmaAnalysis", "DoShowRoots", true, G::kLemma,
       "Lemma: roots"},
      {"lemmaGlossLookupCheck", "ExWordByWord/WordByWord/ExLemma/LemmaAnalysis", "DoGlossLemma", true, G::kLemma,
       "Lemma: gloss"},
      {"lemmaMorphologyCheck", "ExWordByWord/WordByWord/ExLemma/LemmaAnalysis", "DoMorphLemma", true, G::kLemma,
       "Lemma: morphology"},
      {"strongsNumberLookupCheck", "ExWordByWord/WordByWord/ExLemma/StrongsNumberAnalysis", "DoGlossStrongs", true,
       G::kLemma, "Strong's number: gloss"},
      {"strongsTVMCheck", "ExWordByWord/WordByWord/ExLemma/StrongsNumberAnalysis", "DoMorphStrongs", true, G::kLemma,
       "Strong's number: tense, voice and mood"},
  };
  return kOptions;
}

VExegeticalGuideController::VExegeticalGuideController(ReportServices services, ExegeticalGuideServices guide,
                                                       std::shared_ptr<bridge::Report> report,
                                                       shell::VVestamarParameters parameters, int windowType)
    : VHTMLWindowController(std::move(services), std::move(report), std::move(parameters), windowType),
      guide_(std::move(guide)),
      sheet_(*VHTMLWindowController::services().toolkit,
             ui::WindowOptions{kSheetId, "Exegetical Guide Properties", {0, 0, 460, 640}}) {
  const StudyReportBox kind = StudyReport(StudyReportKind::kExegeticalGuide);
  setAlertLog({kind.alertLevel, kFacility, kind.alertFormat});
  setCaption(text(kCaption));
  buildSheet();

  // A copy, because text and updateMorphPopUp go on using guide_.box after the constructor. The
  // window's own toolkit and notifications replace whatever the caller put in it.
  ReferenceBoxServices box = guide_.box;
  box.toolkit = VHTMLWindowController::services().toolkit;
  box.notifications = VHTMLWindowController::services().notifications;
  box.openPropertiesSheet = [this] { openPropertiesSheet(); };
  box_ = std::make_unique<ReportReferenceBox>(*this, kind, std::move(box));
}

// The box holds a reference to this window, so it is destroyed first, while the other members
// still exist.
VExegeticalGuideController::~VExegeticalGuideController() { box_.reset(); }

const platform::ScriptClass& VExegeticalGuideController::scriptClass() const {
  static const platform::ScriptMethod kMethods[] = {ReportReferenceBox::kFocusReferenceBoxMethod};
  static const ReportScriptClass kClass("VExegeticalGuideController", kMethods);
  return kClass.scriptClass();
}

// Falls back to the English key when there is no translator or its answer is empty, so a label
// never comes out blank for want of a translation.
std::string VExegeticalGuideController::text(std::string_view key) const {
  std::string translated = guide_.box.localize ? guide_.box.localize(key) : std::string();
  return translated.empty() ? std::string(key) : translated;
}

ui::Control* VExegeticalGuideController::sheetControl(const char* identifier) {
  return sheet_.window().control(identifier);
}

// Null without an application object. Opening the sheet then shows the defaults, and accepting it
// stores nothing.
std::shared_ptr<bridge::UserPreferences> VExegeticalGuideController::preferences() const {
  bridge::Application* application = applicationObject();
  return application != nullptr ? application->userPreferences(kPreferencesPath) : nullptr;
}

// --- The sheet ---

void VExegeticalGuideController::buildSheet() {
  using ui::Layout;
  const std::vector<Option>& options = Options();
  // An indented box becomes a row of an empty label as wide as the indent, followed by the box;
  // without an indent the bare box is returned.
  auto check = [this](const Option& option, double indent) {
    Layout made = Layout::checkBox(option.checkId, text(option.title));
    if (indent == 0) return made;
    Layout pad = Layout::label(std::string(option.checkId) + "Indent", "");
    pad.size = {indent, 0};
    return Layout::box(std::string(option.checkId) + "Row", false, {std::move(pad), std::move(made)});
  };
  auto withField = [this](Layout box, const char* fieldId) {
    Layout field = Layout::textField(fieldId);
    field.size = {70, 0};
    return Layout::box(std::string(fieldId) + "Row", false, {std::move(box), std::move(field)});
  };
  auto spacer = [](const char* identifier) {
    Layout made = Layout::label(identifier, "");
    made.expands = true;
    return made;
  };
  std::vector<Layout> rows;
  rows.push_back(
      Layout::box("resourceRow", false,
                  {Layout::label("resourceLabel", text("Resource:")), Layout::popUpButton(kResourcePopUpId)}));
  rows.back().children[1].expands = true;
  rows.push_back(Layout::box("morphRow", false,
                             {Layout::label("morphLabel", text("Morphology:")), Layout::popUpButton(kMorphPopUpId)}));
  rows.back().children[1].expands = true;
  for (const Option& option : options) {
    double indent = 0;
    switch (option.group) {
      case Group::kNone:
        indent = 0;
        break;
      case Group::kWordByWord:
        indent = 18;
        break;
      case Group::kPartOfSpeech:
      case Group::kLemma:
        indent = 36;
        break;
    }
    Layout made = check(option, indent);
    // The string_view makes this compare the characters; two plain char pointers would compare
    // addresses.
    if (option.checkId == std::string_view(kFilterLemmasId)) made = withField(std::move(made), kFilterFieldId);
    if (option.checkId == std::string_view(kLimitWordLinkId)) made = withField(std::move(made), kLimitFieldId);
    rows.push_back(std::move(made));
  }
  rows.push_back(spacer("sheetSpacer"));
  rows.push_back(Layout::box(
      "sheetButtons", false,
      {spacer("sheetButtonsSpacer"), Layout::button(kCancelId, text("Cancel")), Layout::button(kOKId, text("OK"))}));
  Layout content = Layout::box("exegeticalGuideProperties", true, std::move(rows));
  content.padding = 12;
  ui::Window& window = sheet_.window();
  window.setContent(content);

  // The index is captured by value and stays valid because the option table is static and never
  // changes.
  for (std::size_t i = 0; i < options.size(); ++i)
    if (ui::Control* box = window.control(options[i].checkId)) box->onToggled = [this, i] { optionToggled(i); };
  struct Count {
    const char* id;
    std::uint32_t length;
    void (VExegeticalGuideController::*edited)();
  };
  // Pairs each count field with its length limit and with the method that ticks its check box once
  // the number changes.
  for (const Count& count : {Count{kFilterFieldId, kFilterLength, &VExegeticalGuideController::setFilterLemmasCheck},
                             Count{kLimitFieldId, kLimitLength, &VExegeticalGuideController::setLimitWordLinkCheck}}) {
    ui::Control* field = window.control(count.id);
    if (field == nullptr) continue;
    if (guide_.countAccepts) {
      // Copied because count lives only for one turn of the loop, while the handler is called
      // later.
      const std::uint32_t length = count.length;
      field->acceptsText = [this, length](std::string_view proposed) {
        return guide_.countAccepts(proposed, 1, length);
      };
    }
    // countEdited runs for empty text too, so that OK goes off; the check box is ticked only when
    // there is something to read.
    field->onTextChanged = [this, field, edited = count.edited] {
      countEdited(*field);
      if (!field->text().empty()) (this->*edited)();
    };
    field->onCommand = [this](std::string_view command) { return countCommand(command); };
  }
  if (ui::Control* popUp = window.control(kResourcePopUpId)) popUp->onAction = [this] { resourceSelectedAction(); };
  if (ui::Control* ok = window.control(kOKId)) {
    ok->onClick = [this] { acceptSheet(); };
    ok->makeDefaultButton();
  }
  if (ui::Control* cancel = window.control(kCancelId)) cancel->onClick = [this] { cancelSheet(); };
  // The window manager's close is a cancel.
  sheet_.onEnded = [this](int code) {
    // endSheet stores its code before ending the sheet, so the 0 set on opening is still here only
    // if the sheet ended some other way.
    if (code == ui::kModalAborted && lastSheetCode_ == 0) lastSheetCode_ = kCancel;
  };
}

// A control missing from the sheet reads as off.
bool VExegeticalGuideController::isChecked(const char* checkId) {
  ui::Control* box = sheetControl(checkId);
  return box != nullptr && box->isChecked();
}

void VExegeticalGuideController::switchOn(const char* checkId) {
  if (ui::Control* box = sheetControl(checkId)) box->setChecked(true);
}

// Switches on every box the group depends on. "Verbs" is in kPartOfSpeech, so it ticks the parts
// of speech box and then, after the switch, word by word. kNone returns early because it has no
// parent, and kWordByWord needs only the last step.
void VExegeticalGuideController::switchParentsOn(Group group) {
  switch (group) {
    case Group::kNone:
      return;
    case Group::kPartOfSpeech:
      switchOn(kPartOfSpeechId);
      break;
    case Group::kLemma:
      switchOn(kRootWordId);
      break;
    case Group::kWordByWord:
      break;
  }
  switchOn(kWordByWordId);
}

void VExegeticalGuideController::optionToggled(std::size_t index) {
  const std::vector<Option>& options = Options();
  // Only ticking spreads, and only upwards: clearing a box leaves its parents and its dependent
  // options as they are.
  if (index >= options.size() || !isChecked(options[index].checkId)) return;
  switchParentsOn(options[index].group);
}

// Stops at the first character that is no digit: " 40x" gives 40, while "x40", "+40" and an empty
// text give 0.
std::int32_t VExegeticalGuideController::IntegerValue(const std::string& text) {
  // As a number cell reads it: leading blanks and digits, 0 for none.
  const std::size_t start = text.find_first_not_of(" \t");
  if (start == std::string::npos) return 0;
  std::int32_t value = 0;
  const char* first = text.data() + start;
  const char* last = text.data() + text.size();
  // On overflow from_chars leaves value at 0, so the nearest limit is returned instead:
  // "99999999999" gives 2147483647.
  if (std::from_chars(first, last, value).ec == std::errc::result_out_of_range)
    return *first == '-' ? std::numeric_limits<std::int32_t>::min() : std::numeric_limits<std::int32_t>::max();
  return value;
}

// Compares with the number loaded on opening. With 40 loaded, typing 41 ticks the box and its
// parent; going back to 40 does not clear them.
void VExegeticalGuideController::setFilterLemmasCheck() {
  ui::Control* field = sheetControl(kFilterFieldId);
  if (field == nullptr || IntegerValue(field->text()) == backup_.filter) return;
  switchOn(kFilterLemmasId);
  switchParentsOn(Group::kWordByWord);
}

void VExegeticalGuideController::setLimitWordLinkCheck() {
  ui::Control* field = sheetControl(kLimitFieldId);
  if (field == nullptr || IntegerValue(field->text()) == backup_.limit) return;
  switchOn(kLimitWordLinkId);
  switchParentsOn(Group::kLemma);
}

void VExegeticalGuideController::countEdited(ui::Control& field) {
  // OK follows whichever count field was edited last, so acceptSheet has to test both fields for
  // emptiness itself.
  if (ui::Control* ok = sheetControl(kOKId)) ok->setEnabled(!field.text().empty());
}

// True means the command is dealt with here; others return false. Return counts as handled even
// when OK is off and nothing happens.
bool VExegeticalGuideController::countCommand(std::string_view command) {
  if (command == "cancelOperation") {
    cancelSheet();
    return true;
  }
  if (command == "insertNewline") {
    // An empty count cannot be accepted: OK is off, and Return is OK.
    ui::Control* ok = sheetControl(kOKId);
    if (ok == nullptr || ok->isEnabled()) acceptSheet();
    return true;
  }
  return false;
}

std::vector<std::string> VExegeticalGuideController::pageStrings(const std::string& list) {
  std::vector<std::string> strings;
  for (const platform::ScriptValue& value : page().queryActionObject(list)) strings.push_back(value.asString());
  return strings;
}

// Does nothing without a window or while the sheet is up, so a second request cannot overwrite
// backup_ or the user's edits.
void VExegeticalGuideController::openPropertiesSheet() {
  ui::Window* parent = window();
  if (parent == nullptr || sheet_.isShown()) return;
  const std::shared_ptr<bridge::UserPreferences> stored = preferences();
  auto read = [&](const char* key, const char* name, const char* fallback) {
    return stored ? stored->getValue(std::string(kKeyPrefix) + key, name, fallback) : std::string(fallback);
  };
  // Starts empty on each opening; otherwise the push_back below would append to the previous
  // checks, and their indices would no longer match the option table.
  backup_ = Backup();
  for (const Option& option : Options()) {
    // Only the exact text "false" is off; any other stored value, even an empty one, counts as on.
    const bool on = read(option.key, option.name, option.byDefault ? "true" : "false") != "false";
    if (ui::Control* box = sheetControl(option.checkId)) box->setChecked(on);
    backup_.checks.push_back(on);
  }
  const std::string limit = read(kLimitKey, kLimitName, kLimitDefault);
  // Recorded before setText, so if that call reports a text change, setLimitWordLinkCheck finds
  // equal numbers and ticks nothing. The filter below keeps the same order.
  backup_.limit = IntegerValue(limit);
  if (ui::Control* field = sheetControl(kLimitFieldId)) field->setText(limit);
  const std::string filter = read(kFilterKey, kFilterName, kFilterDefault);
  backup_.filter = IntegerValue(filter);
  if (ui::Control* field = sheetControl(kFilterFieldId)) field->setText(filter);
  // An earlier opening may have ended with an empty count and OK off, and a close by the window
  // manager does not pass through cancelSheet.
  if (ui::Control* ok = sheetControl(kOKId)) ok->setEnabled(true);

  ui::Control* resources = sheetControl(kResourcePopUpId);
  // The two lists are asked for once per window and used as parallel lists: the row chosen in the
  // pop-up is the index into resourceIDs_.
  if (!listsRead_) {
    listsRead_ = true;
    resourceTitles_ = pageStrings("VersionTitles");
    resourceIDs_ = pageStrings("VersionIDs");
    if (resources != nullptr) resources->setRows(resourceTitles_);
  }
  const std::string active = page().queryActionText("ActiveResource").value_or("");
  const auto found = std::find(resourceIDs_.begin(), resourceIDs_.end(), active);
  backup_.resource = found != resourceIDs_.end() ? static_cast<std::int32_t>(found - resourceIDs_.begin()) : kNotFound;
  const int entries = resources != nullptr ? static_cast<int>(resources->rows().size()) : 0;
  // Without a pop-up entries is 0, so this test also keeps the null pointer from being used. An
  // active resource that is not listed is logged, and no row is selected for it.
  if (backup_.resource != kNotFound && backup_.resource < entries) {
    resources->selectRow(backup_.resource);
  } else if (LogLevelEnabled(kLogError)) {
    LogMessage(kLogError, kLogFacility, kImpossibleIndex, static_cast<unsigned>(backup_.resource));
  }
  // Must follow the resource selection, because the morphology list depends on the selected row;
  // the starting morphology can be recorded only once that list is filled.
  updateMorphPopUp();
  ui::Control* morph = sheetControl(kMorphPopUpId);
  backup_.morphology = morph != nullptr ? morph->selectedRow() : -1;
  lastSheetCode_ = 0;
  sheet_.begin(*parent);
}

// Refills the morphology pop-up for the selected resource and selects its first entry. Without a
// valid resource, or when the page lists no types, it stays empty and disabled.
void VExegeticalGuideController::updateMorphPopUp() {
  ui::Control* morph = sheetControl(kMorphPopUpId);
  ui::Control* resources = sheetControl(kResourcePopUpId);
  if (morph == nullptr) return;
  morph->setRows({});
  const int index = resources != nullptr ? resources->selectedRow() : -1;
  if (index >= 0 && index < static_cast<int>(resourceIDs_.size())) {
    morphDataTypes_ = pageStrings("MorphDataTypes:" + resourceIDs_[static_cast<std::size_t>(index)]);
    // The supplied function comes first, then the registry, which is asked for an implementation
    // only if one is registered. With neither, the type names themselves are shown.
    bridge::DataTypeManager* types = guide_.box.dataTypes ? guide_.box.dataTypes()
                                     : frontend::isRegistered<bridge::DataTypeManager>()
                                         ? &frontend::implementation<bridge::DataTypeManager>()
                                         : nullptr;
    std::vector<std::string> titles;
    for (const std::string& name : morphDataTypes_) {
      std::string title = types != nullptr ? types->dataTypeTitle(name, "en") : std::string();
      // Each name adds exactly one title, so a row in the pop-up is also the index into
      // morphDataTypes_ that acceptSheet uses.
      titles.push_back(title.empty() ? name : title);
    }
    morph->setRows(titles);
    if (!titles.empty()) morph->selectRow(0);
  }
  morph->setEnabled(!morph->rows().empty());
}

void VExegeticalGuideController::resourceSelectedAction() { updateMorphPopUp(); }

// Stores the changed preferences, reports a changed resource or morphology, then announces the
// stored changes and ends the sheet. The guard makes a call after the sheet has ended harmless to
// the preferences.
void VExegeticalGuideController::acceptSheet() {
  if (!sheet_.isShown()) return;
  const std::shared_ptr<bridge::UserPreferences> stored = preferences();
  bool wrote = false;
  // Without preferences wrote stays false, so the page is not told of changes that were not
  // stored.
  auto write = [&](const char* key, const char* name, const std::string& value) {
    if (!stored) return;
    stored->setValue(std::string(kKeyPrefix) + key, name, value);
    wrote = true;
  };
  const std::vector<Option>& options = Options();
  for (std::size_t i = 0; i < options.size(); ++i) {
    const bool on = isChecked(options[i].checkId);
    if (i < backup_.checks.size() && on != backup_.checks[i])
      write(options[i].key, options[i].name, on ? "true" : "false");
  }
  // A count left empty (OK came back with text in the other field) keeps
  // what was stored: an empty count is none.
  ui::Control* filter = sheetControl(kFilterFieldId);
  // Numbers are compared but the typed text is stored: with 40 loaded, "040" writes nothing, while
  // "041" is written as typed.
  if (filter != nullptr && !filter->text().empty() && IntegerValue(filter->text()) != backup_.filter)
    write(kFilterKey, kFilterName, filter->text());
  ui::Control* limit = sheetControl(kLimitFieldId);
  if (limit != nullptr && !limit->text().empty() && IntegerValue(limit->text()) != backup_.limit)
    write(kLimitKey, kLimitName, limit->text());

  ui::Control* resources = sheetControl(kResourcePopUpId);
  ui::Control* morph = sheetControl(kMorphPopUpId);
  const int resource = resources != nullptr ? resources->selectedRow() : -1;
  const int morphology = morph != nullptr ? morph->selectedRow() : -1;
  // Both are compared because a new resource resets the morphology to row 0: moving from resource
  // 2 to 5 may leave the morphology index unchanged and must still be sent. The bounds keep a
  // missing selection from indexing resourceIDs_.
  if ((resource != backup_.resource || morphology != backup_.morphology) && resource >= 0 &&
      resource < static_cast<int>(resourceIDs_.size())) {
    const std::string type = morphology >= 0 && morphology < static_cast<int>(morphDataTypes_.size())
                                 ? morphDataTypes_[static_cast<std::size_t>(morphology)]
                                 : std::string();
    // The ID and the type are joined by a semicolon, which stays even when no type is selected and
    // the part after it is empty.
    page().executeAction(kResourceUpdated + resourceIDs_[static_cast<std::size_t>(resource)] + ";" + type);
  }
  // Sent once, after all values are stored, so a page that reads the preferences in response finds
  // the new ones.
  if (wrote) page().executeAction(kPropertiesUpdated);
  endSheet(kOK);
}

// The controls keep the abandoned edits until openPropertiesSheet loads them afresh.
void VExegeticalGuideController::cancelSheet() {
  if (ui::Control* ok = sheetControl(kOKId)) ok->setEnabled(true);
  endSheet(kCancel);
}

void VExegeticalGuideController::endSheet(int code) {
  if (!sheet_.isShown()) return;
  // Set before end, because onEnded reads it to tell this ending from a close by the window
  // manager.
  lastSheetCode_ = code;
  sheet_.end(code == kOK ? ui::kModalStopped : ui::kModalAborted);
}

// --- Script methods ---

std::string VExegeticalGuideController::queryActionText(const std::string& action) {
  return box_->queryActionText(action);
}

void VExegeticalGuideController::updateCommandBars() {
  box_->updateCommandBars();
  // The page steps and goes back to earlier passages without a new command:
  // the field shows what it studies.
  box_->restoreActiveReference();
}

void VExegeticalGuideController::windowWillClose() {
  // The sheet is cancelled first, while box_ and the base window are still working; the base class
  // closes last.
  if (sheet_.isShown()) cancelSheet();
  box_->windowWillClose();
  VHTMLWindowController::windowWillClose();
}

}  // namespace reports
