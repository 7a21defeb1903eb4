/*
 * Runs the passage guide window's properties sheet and answers the page script's questions about
 * collections. The sheet edits live state directly: the check boxes, the commentary pop-up and
 * rows_, which the table's data source reads on demand. Opening takes a copy into backup_, Cancel
 * puts it back, and OK writes the state to the preferences and then tells the page. A change
 * notice from the collections store rebuilds the pop-up and the rows, and the backup's rows while
 * one is held, carrying choices over by title. Reference box work is forwarded to box_.
 */
#include "reports/passage_guide/passage_guide_controller.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <utility>

#include "core/log/log.h"
#include "core/script/script_arguments.h"
#include "frontend/bridge.h"
#include "frontend/searchui.h"
#include "frontend/shell.h"
#include "platform/ui/layout.h"
#include "platform/ui/window.h"

namespace reports {

namespace ui = platform::ui;
using platform::ScriptHostObject;
using platform::ScriptValue;
using script::Arguments;

namespace {

// The cast is unchecked, so it may serve just the methods listed in this controller's own script
// class.
VPassageGuideController& Controller(ScriptHostObject& self) { return static_cast<VPassageGuideController&>(self); }

// The pop-up's first entry, then the user's after a separator.
constexpr int kFirstUserEntry = 2;

// A resource ID as the value of an attribute in single quotes. Tab, line
// feed and carriage return are written as references, so a parser keeps
// them; other control characters cannot appear in XML at all.
std::optional<std::string> AttributeValue(const std::string& id) {
  // The input is walked once and the output is never read again, so the ampersand that begins an
  // escape is not itself escaped. Failure is an empty optional and not an empty text, which lets
  // the caller tell an unusable ID from one without characters.
  std::string escaped;
  escaped.reserve(id.size());
  for (const char c : id) {
    switch (c) {
      case '&':
        escaped += "&amp;";
        break;
      case '<':
        escaped += "&lt;";
        break;
      case '>':
        escaped += "&gt;";
        break;
      case '\'':
        escaped += "&apos;";
        break;
      case '"':
        escaped += "&quot;";
        break;
      case '\t':
        escaped += "&#9;";
        break;
      case '\n':
        escaped += "&#10;";
        break;
      case '\r':
        escaped += "&#13;";
        break;
      default:
        // Where char is signed, the bytes of non-ASCII UTF-8 text are negative and would pass for
        // control characters. Byte 0xC3, for instance, is -61 as a signed char but 195 after the
        // cast, and so is kept.
        if (static_cast<unsigned char>(c) < 0x20) return std::nullopt;
        escaped += c;
    }
  }
  return escaped;
}

}  // namespace

const std::vector<VPassageGuideController::Section>& VPassageGuideController::Sections() {
  // The order matters beyond display: buildSheet() places the entries by index, storeSettings()
  // treats index 0 apart because of its pop-up, "Select All" ticks index 6, and the backup's
  // checks follow the same order. Moving or inserting an entry means going through those places.
  static const std::vector<Section> kSections = {
      {"commentariesCheck", "PgsCommentaries", "Commentaries"},
      {"crossReferencesCheck", "PgsCrossReferences", "Cross References"},
      {"parallelPassagesCheck", "PgsParallelPassages", "Parallel Passages"},
      {"compareVersionsCheck", "PgsCompareVersions", "Compare Versions"},
      {"mapsCheck", "PgsMaps", "Maps"},
      {"musicCheck", "PgsMusic", "Music"},
      {"collectionsCheck", "PgsCollections", "Collections"},
      {"topicsCheck", "PgsTopics", "Topics"},
  };
  return kSections;
}

// The table's data source: the rows the window holds.
class VPassageGuideController::CollectionsTable final : public ui::TableDataSource {
 public:
  explicit CollectionsTable(VPassageGuideController& owner) : owner_(owner) {}
  // The rows held, not the store's count: between a change of the store and
  // its notification the two differ, and a row beyond the held ones has
  // nothing to show.
  int numberOfRows() override { return static_cast<int>(owner_.rows_.size()); }
  ui::TableCell objectValue(const std::string& column, int row) override {
    ui::TableCell cell;
    if (row < 0 || row >= static_cast<int>(owner_.rows_.size())) {
      LogMessage(kLogError, kFacility, "Invalid parameter not satisfying: %s",
                 "rowIndex >= 0 && rowIndex < (int)[collectionsTableDataSource count]");
      return cell;
    }
    const Row& shown = owner_.rows_[static_cast<std::size_t>(row)];
    if (column == kSelectedColumn)
      cell.state = shown.selected == 1 ? 1 : 0;
    else if (column == kCollectionColumn)
      cell.text = shown.title;
    return cell;
  }

 private:
  VPassageGuideController& owner_;
};

VPassageGuideController::VPassageGuideController(ReportServices services, PassageGuideServices guide,
                                                 std::shared_ptr<bridge::Report> report,
                                                 shell::VVestamarParameters parameters, int windowType)
    : VHTMLWindowController(std::move(services), std::move(report), std::move(parameters), windowType),
      guide_(std::move(guide)),
      sheet_(*VHTMLWindowController::services().toolkit,
             ui::WindowOptions{kSheetId, "Passage Guide Properties", {0, 0, 440, 520}}) {
  const StudyReportBox kind = StudyReport(StudyReportKind::kPassageGuide);
  setAlertLog({kind.alertLevel, kFacility, kind.alertFormat});
  setCaption(text(kCaption));
  // These three steps depend on their order: the controls must exist before the pop-up is filled,
  // and its entries must be there before readPreferences() selects one of them by title.
  buildSheet();
  fillCommentaryPopUp(userCollections());
  readPreferences();

  // This is a copy, since text() goes on using guide_.box after the reference box has taken its
  // services.
  ReferenceBoxServices box = guide_.box;
  box.toolkit = VHTMLWindowController::services().toolkit;
  box.notifications = VHTMLWindowController::services().notifications;
  box.openPropertiesSheet = [this] { openPropertiesSheet(); };
  box_ = std::make_unique<ReportReferenceBox>(*this, kind, std::move(box));

  if (platform::NotificationCenter* center = VHTMLWindowController::services().notifications) {
    observers_.push_back(center->addObserver(
        searchui::kCollectionsChangedNotification, std::nullopt, platform::NotificationDelivery::PostingThread,
        [this](const platform::Notification&) { userDefinedCollectionsUpdated(); }));
  }
}

VPassageGuideController::~VPassageGuideController() {
  // The observers go first, because their handler works on the sheet and rows_. The view then
  // drops its raw pointer to table_, and the box, whose callback captures this controller, is
  // destroyed while the other members still exist.
  observers_.clear();
  if (ui::Control* table = sheet_.window().control(kCollectionsTableId); table != nullptr && table->tableView())
    table->tableView()->setDataSource(nullptr);
  box_.reset();
}

const platform::ScriptClass& VPassageGuideController::scriptClass() const {
  // Built at first use: the box's entry is another file's constant.
  static const platform::ScriptMethod kMethods[] = {
      ReportReferenceBox::kFocusReferenceBoxMethod,
      {"CollectionExists", 1,
       [](ScriptHostObject& self, Arguments arguments) {
         return ScriptValue::boolean(Controller(self).collectionExists(script::OptionalText(arguments, 0)));
       }},
      {"GetCollectionSearchRange", 1,
       [](ScriptHostObject& self, Arguments arguments) {
         return ScriptValue::string(
             Controller(self).searchRangeForCollection(script::RequiredText(arguments, 0, "collectionName != nil")));
       }},
      {"GetCollectionResources", 1,
       [](ScriptHostObject& self, Arguments arguments) {
         std::shared_ptr<ScriptHostObject> list =
             Controller(self).getCollectionResources(script::RequiredText(arguments, 0, "collectionName != nil"));
         return list ? ScriptValue::hostObject(std::move(list)) : ScriptValue::null();
       }},
  };

  static const ReportScriptClass kClass("VPassageGuideController", kMethods);
  return kClass.scriptClass();
}

std::string VPassageGuideController::text(std::string_view key) const {
  // A missing localizer and an empty translation both fall back to the key, so the keys have to be
  // readable English titles themselves.
  std::string translated = guide_.box.localize ? guide_.box.localize(key) : std::string();
  return translated.empty() ? std::string(key) : translated;
}

ui::Control* VPassageGuideController::sheetControl(const char* identifier) {
  return sheet_.window().control(identifier);
}

std::shared_ptr<bridge::UserPreferences> VPassageGuideController::preferences() const {
  // The preferences are asked for at each use and are null without an application object.
  // readPreferences() then shows its defaults and storeSettings() writes nothing.
  bridge::Application* application = applicationObject();
  return application != nullptr ? application->userPreferences(kPreferencesPath) : nullptr;
}

std::vector<std::string> VPassageGuideController::userCollections() const {
  // A missing store gives the same empty list as a store without user collections, so callers need
  // no case of their own for it.
  searchui::Collections* store = guide_.collections ? guide_.collections() : nullptr;
  return store != nullptr ? store->userDefinedCollectionsList() : std::vector<std::string>();
}

std::vector<std::string> VPassageGuideController::resourceIDsOf(const std::string& title) const {
  std::vector<std::string> ids;
  searchui::Collections* store = guide_.collections ? guide_.collections() : nullptr;
  if (store == nullptr) return ids;
  for (const auto& resource : store->resourcesInCollection(title))
    if (resource) ids.push_back(resource->resourceID());
  return ids;
}

// --- The sheet ---

void VPassageGuideController::buildSheet() {
  using ui::Layout;
  const std::vector<Section>& sections = Sections();
  auto check = [this](const Section& section) { return Layout::checkBox(section.checkId, text(section.title)); };
  auto spacer = [](const char* identifier) {
    Layout made = Layout::label(identifier, "");
    made.expands = true;
    return made;
  };
  Layout commentaries =
      Layout::box("commentariesRow", false, {check(sections[0]), Layout::popUpButton(kCommentariesPopUpId)});
  commentaries.children[1].expands = true;
  Layout table =
      Layout::table(kCollectionsTableId, {{kSelectedColumn, "", true}, {kCollectionColumn, text("Collection")}});
  table.size = {0, 140};
  Layout marks = Layout::box("collectionsButtons", false,
                             {Layout::button(kSelectAllId, text("Select All")),
                              Layout::button(kClearAllId, text("Clear All")), spacer("collectionsButtonsSpacer")});
  Layout buttons = Layout::box(
      "sheetButtons", false,
      {spacer("sheetButtonsSpacer"), Layout::button(kCancelId, text("Cancel")), Layout::button(kOKId, text("OK"))});
  Layout content =
      Layout::box("passageGuideProperties", true,
                  {Layout::label("sectionsLabel", text("Show these sections:")), std::move(commentaries),
                   check(sections[1]), check(sections[2]), check(sections[3]), check(sections[4]), check(sections[5]),
                   check(sections[6]), std::move(table), std::move(marks), check(sections[7]), std::move(buttons)});
  // Child 8 is the table: the label, the commentaries row and six check boxes take 0 to 7. A child
  // added above it shifts this index.
  content.children[8].expands = true;
  content.padding = 12;
  ui::Window& window = sheet_.window();
  window.setContent(content);

  // The view is given a plain pointer, so the data source is kept in a member and taken off the
  // view again in the destructor.
  table_ = std::make_unique<CollectionsTable>(*this);
  if (ui::Control* control = window.control(kCollectionsTableId); control != nullptr && control->tableView()) {
    ui::TableView& view = *control->tableView();
    view.setDataSource(table_.get());
    view.onCheckBoxClicked = [this](const std::string& column, int row) {
      // The row is checked against the held rows before it is used as an index. The new mark is
      // the opposite of the held one, so a click works from rows_ and not from what the view
      // shows.
      if (column != kSelectedColumn || row < 0 || row >= static_cast<int>(rows_.size())) return;
      setRowSelected(row, rows_[static_cast<std::size_t>(row)].selected == 1 ? 0 : 1);
    };
  }
  auto onClick = [&window](const char* identifier, std::function<void()> action) {
    if (ui::Control* control = window.control(identifier)) control->onClick = std::move(action);
  };
  onClick(kOKId, [this] { acceptSheet(); });
  onClick(kCancelId, [this] { cancelSheet(); });
  onClick(kSelectAllId, [this] { selectAllCollectionsAction(); });
  onClick(kClearAllId, [this] { clearAllCollectionsAction(); });
  // The window manager's close is a cancel.
  sheet_.onEnded = [this](int code) {
    // acceptSheet() and cancelSheet() clear backup_ before they end the sheet, so a backup still
    // held at an aborted end means that neither of them ran. Testing it also keeps cancelSheet()
    // from restoring twice.
    if (code == ui::kModalAborted && backup_) cancelSheet();
  };
}

void VPassageGuideController::fillCommentaryPopUp(const std::vector<std::string>& titles) {
  // The separator is an entry with an empty title and is added only when user titles follow.
  // Titles A and B give four entries with A at row 2 and B at row 3, which is what kFirstUserEntry
  // counts on; without titles there is one entry.
  commentaryEntries_.assign(1, text(kAllCommentaries));
  if (!titles.empty()) {
    commentaryEntries_.emplace_back();
    commentaryEntries_.insert(commentaryEntries_.end(), titles.begin(), titles.end());
  }
  if (ui::Control* popUp = sheetControl(kCommentariesPopUpId)) popUp->setRows(commentaryEntries_);
}

std::vector<std::string> VPassageGuideController::commentaryEntries() const { return commentaryEntries_; }

std::string VPassageGuideController::selectedCommentaryEntry() const {
  // The const_cast serves just to reach the control from a const method; the selection is read and
  // nothing is changed. No control or no selection gives row -1 and so an empty title.
  ui::Control* popUp = const_cast<ui::Sheet&>(sheet_).window().control(kCommentariesPopUpId);
  const int row = popUp != nullptr ? popUp->selectedRow() : -1;
  return row >= 0 && row < static_cast<int>(commentaryEntries_.size())
             ? commentaryEntries_[static_cast<std::size_t>(row)]
             : std::string();
}

// The entry of that title among the user's, else the first.
void VPassageGuideController::selectCommentaryEntry(const std::string& title) {
  ui::Control* popUp = sheetControl(kCommentariesPopUpId);
  if (popUp == nullptr) return;
  int row = 0;
  // The search starts past the first entry and the separator, so neither can be matched by title.
  // A title that is no longer in the list leaves row 0 chosen.
  for (std::size_t i = kFirstUserEntry; i < commentaryEntries_.size(); ++i) {
    if (commentaryEntries_[i] == title) {
      row = static_cast<int>(i);
      break;
    }
  }
  popUp->selectRow(row);
}

void VPassageGuideController::readPreferences() {
  const std::shared_ptr<bridge::UserPreferences> stored = preferences();
  auto enabled = [&](const Section& section) {
    // A section counts as shown unless the stored value is exactly "false". That makes every box
    // checked when there are no preferences or nothing has been stored yet.
    return !stored || stored->getValue(std::string(kOutputKey) + section.key, kEnabled, "true") != "false";
  };
  for (const Section& section : Sections())
    if (ui::Control* box = sheetControl(section.checkId)) box->setChecked(enabled(section));
  selectCommentaryEntry(stored ? stored->getValue(kCommentariesKey, kCollection, "") : std::string());
  // Rebuilding from no old rows leaves each one unmarked, so the marks come from the preferences
  // alone and none is set when there are none to read.
  rows_ = RebuiltRows({}, userCollections());
  if (stored)
    for (Row& row : rows_) row.selected = isMarked(*stored, row.title) ? 1 : 0;
  reloadTable();
}

bool VPassageGuideController::isMarked(const bridge::UserPreferences& stored, const std::string& title) {
  // Looked up by the whole key the mark was stored under, so a title holding
  // "/" (a deeper key) is found as well as any other.
  return stored.valueExists(std::string(kMarkedCollectionsKey) + "/" + title, kTitle);
}

std::vector<VPassageGuideController::Row> VPassageGuideController::RebuiltRows(const std::vector<Row>& old,
                                                                               const std::vector<std::string>& titles) {
  std::vector<Row> rows;
  rows.reserve(titles.size());
  for (const std::string& title : titles) {
    // Marks are carried over by title, not by position. Old rows A marked and B unmarked with new
    // titles B, C, A give B unmarked, C unmarked and A marked; a removed title loses its mark with
    // its row.
    const bool marked =
        std::any_of(old.begin(), old.end(), [&](const Row& row) { return row.title == title && row.selected == 1; });
    rows.push_back({title, marked ? 1 : 0});
  }
  return rows;
}

void VPassageGuideController::reloadTable() {
  ui::Control* control = sheetControl(kCollectionsTableId);
  if (control != nullptr && control->tableView()) control->tableView()->reloadData();
}

void VPassageGuideController::openPropertiesSheet() {
  ui::Window* parent = window();
  // A second call while the sheet is up must stop here, or it would overwrite the backup with
  // half-edited values and Cancel could no longer get back to the state before opening.
  if (parent == nullptr || sheet_.isShown()) return;
  Backup backup;
  for (const Section& section : Sections()) {
    ui::Control* box = sheetControl(section.checkId);
    backup.checks.push_back(box != nullptr && box->isChecked());
  }
  backup.commentaryEntry = selectedCommentaryEntry();
  backup.rows = rows_;
  backup_ = std::move(backup);
  sheet_.begin(*parent);
}

void VPassageGuideController::cancelSheet() {
  if (backup_) {
    // The backup is moved out and cleared before anything else, because ending the sheet below
    // runs onEnded with the aborted code, which calls this method again if a backup is still held.
    const Backup backup = std::move(*backup_);
    backup_.reset();
    const std::vector<Section>& sections = Sections();
    for (std::size_t i = 0; i < sections.size() && i < backup.checks.size(); ++i)
      if (ui::Control* box = sheetControl(sections[i].checkId)) box->setChecked(backup.checks[i]);
    selectCommentaryEntry(backup.commentaryEntry);
    rows_ = backup.rows;
    reloadTable();
  }
  if (ui::Control* ok = sheetControl(kOKId)) ok->setEnabled(true);
  if (sheet_.isShown()) sheet_.end(ui::kModalAborted);
}

void VPassageGuideController::acceptSheet() {
  // From here on there is nothing to go back to: with the backup gone, the end of the sheet cannot
  // undo what is stored next.
  backup_.reset();
  storeSettings();
  if (sheet_.isShown()) sheet_.end(ui::kModalStopped);
}

void VPassageGuideController::storeSettings() {
  const std::shared_ptr<bridge::UserPreferences> stored = preferences();
  if (stored) {
    auto state = [this](const Section& section) {
      ui::Control* box = sheetControl(section.checkId);
      return box != nullptr && box->isChecked() ? "true" : "false";
    };
    const std::vector<Section>& sections = Sections();
    stored->setValue(kCommentariesKey, kEnabled, state(sections[0]));
    ui::Control* popUp = sheetControl(kCommentariesPopUpId);
    const int chosen = popUp != nullptr ? popUp->selectedRow() : -1;
    const std::string title = selectedCommentaryEntry();
    // The position decides whether a user collection is chosen. For the first entry or the
    // separator the value is deleted, and readPreferences() then reads its empty default and
    // selects row 0.
    if (chosen >= kFirstUserEntry && !title.empty())
      stored->setValue(kCommentariesKey, kCollection, title);
    else
      stored->deleteValue(kCommentariesKey, kCollection);
    for (std::size_t i = 1; i < sections.size(); ++i)
      stored->setValue(std::string(kOutputKey) + sections[i].key, kEnabled, state(sections[i]));
    // Both states are written for each held row. An unmarked one has its key deleted instead of
    // getting a "false", since isMarked() goes by whether the value exists and not by what it
    // says.
    for (const Row& row : rows_) {
      const std::string key = std::string(kMarkedCollectionsKey) + "/" + row.title;
      if (row.selected == 1)
        stored->setValue(key, kTitle, row.title);
      else
        stored->deleteKey(key);
    }
  }
  // The action runs after the writes, so a page that reads the preferences in response finds the
  // new ones. It is also sent when there were no preferences to write to.
  page().executeAction(kPropertiesUpdated);
}

void VPassageGuideController::setRowSelected(int row, int selected) {
  if (row < 0 || row >= static_cast<int>(rows_.size())) {
    LogMessage(kLogError, kFacility, "Invalid parameter not satisfying: %s",
               "rowIndex >= 0 && rowIndex < (int)[collectionsTableDataSource count]");
    return;
  }
  // The number is taken as given; the table, the rebuild and the store each treat 1 as marked and
  // anything else as unmarked.
  std::vector<Row> rows = rows_;
  rows[static_cast<std::size_t>(row)].selected = selected;
  rows_ = std::move(rows);
  reloadTable();
}

void VPassageGuideController::selectAllCollectionsAction() {
  std::vector<Row> rows = rows_;
  for (Row& row : rows) row.selected = 1;
  rows_ = std::move(rows);
  reloadTable();
  // Marking all collections also ticks the section they belong to. As with single marks, nothing
  // reaches the preferences before OK, and Cancel takes both back.
  if (ui::Control* box = sheetControl(Sections()[6].checkId)) box->setChecked(true);
}

void VPassageGuideController::clearAllCollectionsAction() {
  // Unlike "Select All", this leaves the section's check box as it is, so the section can stay
  // shown with no collection marked.
  std::vector<Row> rows = rows_;
  for (Row& row : rows) row.selected = 0;
  rows_ = std::move(rows);
  reloadTable();
}

void VPassageGuideController::userDefinedCollectionsUpdated() {
  const std::vector<std::string> titles = userCollections();
  // The title and the position are read before the refill, because a row number counts into the
  // old entries. If a new collection lands ahead of B, B moves from row 3 to row 4 and is found
  // again by its title.
  const std::string chosen = selectedCommentaryEntry();
  // The position tells whether the first entry was chosen. Going by title would select a user
  // collection that happens to bear the same title as that entry.
  const bool wasFirst = [&] {
    ui::Control* popUp = sheetControl(kCommentariesPopUpId);
    return popUp == nullptr || popUp->selectedRow() < kFirstUserEntry;
  }();
  fillCommentaryPopUp(titles);
  selectCommentaryEntry(wasFirst ? std::string() : chosen);
  rows_ = RebuiltRows(rows_, titles);
  reloadTable();
  // The backup follows the store as well, so a Cancel after the change does not bring back rows of
  // removed collections or lose new ones. Its own marks are kept, apart from those edited in the
  // sheet.
  if (backup_) backup_->rows = RebuiltRows(backup_->rows, titles);
}

// --- Script methods ---

std::string VPassageGuideController::queryActionText(const std::string& action) {
  return box_->queryActionText(action);
}

void VPassageGuideController::updateCommandBars() {
  box_->updateCommandBars();
  // The page steps, goes back to earlier passages and falls back to a Bible
  // window's verse without a new command: the field shows what it studies.
  box_->restoreActiveReference();
}

bool VPassageGuideController::collectionExists(const std::string& title) const {
  searchui::Collections* store = guide_.collections ? guide_.collections() : nullptr;
  return store != nullptr && store->collectionNameExists(title);
}

std::string VPassageGuideController::searchRangeForCollection(const std::string& title) const {
  std::string range;
  for (const std::string& id : resourceIDsOf(title)) {
    const std::optional<std::string> value = AttributeValue(id);
    // One unusable ID is skipped with a warning and the rest still form the range, so the result
    // may name fewer resources than the collection holds. With no IDs the range is empty text.
    if (!value) {
      LogMessage(kLogWarning, kFacility, "GetCollectionSearchRange leaves out a resource ID XML cannot hold");
      continue;
    }
    range += "<resource resource-id='" + *value + "' />";
  }
  return range;
}

std::shared_ptr<ScriptHostObject> VPassageGuideController::getCollectionResources(const std::string& title) const {
  // Without a collections store the factory is still called, with an empty list. No factory means
  // a null result, which the script method hands to the page as null.
  return guide_.makeResourceList ? guide_.makeResourceList(resourceIDsOf(title)) : nullptr;
}

void VPassageGuideController::windowWillClose() {
  // An open sheet is cancelled first, while its controls and parent are still in place, which
  // drops edits not confirmed with OK. The box then hears of the closing before the base class
  // does its part.
  if (sheet_.isShown()) cancelSheet();
  box_->windowWillClose();
  VHTMLWindowController::windowWillClose();
}

}  // namespace reports
