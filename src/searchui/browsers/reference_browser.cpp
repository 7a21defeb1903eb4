#include "searchui/browsers/reference_browser.h"

#include <algorithm>
#include <utility>

#include "core/log/log.h"
#include "core/unicode/ustring.h"
#include "core/unicode/utf8.h"
#include "frontend/data_types.h"
#include "frontend/registry.h"
#include "frontend/reswindow.h"
#include "frontend/shell.h"
#include "platform/property_list.h"
#include "platform/ui/layout.h"
#include "platform/ui/table_view.h"
#include "platform/ui/toolkit.h"
#include "platform/ui/window.h"
#include "platform/user_defaults.h"
#include "searchui/dialogs/morph_query.h"
#include "text/richtext/render_rich_text.h"

namespace searchui {
namespace {

using platform::ui::Layout;

constexpr char kReferenceBrowserFacility[] = "ReferenceBrowser";
constexpr char kPassageDidChangeNotification[] = "VPassageDidChangeNotification";

template <class Interface>
Interface* Registered() {
  return frontend::isRegistered<Interface>() ? &frontend::implementation<Interface>() : nullptr;
}

std::string Trimmed(const std::string& text) {
  const std::size_t start = text.find_first_not_of(" \t");
  if (start == std::string::npos) return {};
  return text.substr(start, text.find_last_not_of(" \t") - start + 1);
}

std::string PlainText(const std::string& rich) {
  unicode::ustring plain;
  RenderRichText(kRenderText, rich.c_str(), plain);
  return UnicodeRangeToUTF8(plain.view());
}

// The rendered text of a reference; empty when it does not render.
std::string Rendered(const std::string& reference) {
  bridge::DataTypeManager* dataTypes = Registered<bridge::DataTypeManager>();
  if (dataTypes == nullptr) return {};
  const std::string rich = dataTypes->render(reference, "en", "long");
  return rich.empty() ? std::string() : PlainText(rich);
}

// The query's term: a text data type searches its rendered text in its
// language, any other the reference itself.
std::string Term(const std::string& reference, const std::string& rendered) {
  const std::string typeName = reference.substr(0, reference.find('.'));
  if (typeName.rfind("text", 0) == 0) {
    std::string attributes;
    if (typeName.size() > 5) {
      const std::string language = typeName.substr(5);
      attributes = " xml:lang=\"" + PrepareTextForXml(language) + "\"";
      if (language == "he" || language == "x-arc" || language == "arc") attributes += " marks=\"yes\"";
    }
    return "<term match=\"intersect\"" + attributes + ">" + PrepareTextForXml(rendered) + "</term>";
  }
  return "<term match=\"intersect\" type=\"reference\">" + PrepareTextForXml(reference) + "</term>";
}

}  // namespace

void VReferenceBrowserController::registerDefaults(platform::UserDefaults& defaults) {
  defaults.registerDefaults({{kReferenceBrowserKeepOpen, true}});
}

VReferenceBrowserController::VReferenceBrowserController(BrowserServices services)
    : BrowserWindow("ReferenceBrowser", "dialog-bar|name=GoToReference"),
      services_(services),
      table_([this] { return searchHits_.size(); },
             [this](std::size_t row) -> const std::string& { return searchHits_[row].hitTitle; }) {
  registerDefaults(services_.defaults);
  panel_ = MakeBrowserPanel(services_, "referenceBrowserPanel", "Reference Browser", 420, 380,
                            kReferenceBrowserAutosaveName);
  Layout content = Layout::box(
      "referenceBrowserContent", true,
      {Layout::box("setRow", false,
                   {Layout::label("collectionLabel", "Search in:"), Layout::popUpButton("collectionPopup")}),
       Layout::box("typeRow", false, {Layout::label("typeLabel", "Type:"), Layout::popUpButton("typePopup")}),
       Layout::box("searchRow", false, {Layout::textField("searchField"), Layout::button("searchButton", "Search")}),
       Layout::table("resultsTable", {RowColumn("results", "Results")}),
       Layout::box("progressRow", false, {Layout::progress("progressIndicator"), Layout::button("stopButton", "Stop")}),
       Layout::box("optionRow", false,
                   {Layout::checkBox("keepOpenCheck", "Keep open"),
                    Layout::checkBox("linkToActiveWindowCheck", "Link to active window"),
                    Layout::button("helpButton", "Help")})});
  content.padding = 10;
  panel_->setContent(content);
  collectionPopup_ = panel_->control("collectionPopup");
  typePopup_ = panel_->control("typePopup");
  searchField_ = panel_->control("searchField");
  resultsTable_ = panel_->control("resultsTable");
  keepOpenCheck_ = panel_->control("keepOpenCheck");
  linkToActiveWindowCheck_ = panel_->control("linkToActiveWindowCheck");
  progressIndicator_ = panel_->control("progressIndicator");
  stopButton_ = panel_->control("stopButton");
  searchButton_ = panel_->control("searchButton");
  collections_ = std::make_unique<CollectionChoices>(*collectionPopup_);

  collectionPopup_->onAction = [this] { collectionSelected(); };
  typePopup_->onAction = [this] { typeSelected(); };
  searchField_->onTextChanged = [this] {
    if (!settingText_) validateQuery();
  };
  searchField_->onCommand = [this](std::string_view command) {
    if (command != "insertNewline") return false;
    searchFieldAction();
    return true;
  };
  searchButton_->onClick = [this] { initiateSearch(); };
  stopButton_->onClick = [this] { stopSearch(); };
  keepOpenCheck_->onToggled = [this] { keepOpenToggled(); };
  linkToActiveWindowCheck_->onToggled = [this] { linkToActiveWindowToggled(); };
  panel_->control("helpButton")->onClick = [this] { openReferenceBrowserHelp(); };
  if (platform::ui::TableView* table = resultsTable_->tableView()) {
    table->setDataSource(&table_);
    table->onSelectionChanged = [this] { cellClicked(); };
  }
  panel_->onCancel = [this] { panel_->hide(); };

  populateCollectionPopup();
  if (bridge::WordLinkHandler* wordLink = Registered<bridge::WordLinkHandler>())
    wordLinkDataTypes_ = wordLink->sortedDataTypes();
  std::vector<std::string> titles;
  for (const bridge::WordLinkDataType& type : wordLinkDataTypes_) titles.push_back(type.title);
  typePopup_->setRows(std::move(titles));
  if (!wordLinkDataTypes_.empty()) typePopup_->selectRow(0);
  const std::string storedType = services_.defaults.textValue(kReferenceBrowserDataType);
  if (!storedType.empty()) setDataType(storedType);
  keepOpenCheck_->setChecked(services_.defaults.boolValue(kReferenceBrowserKeepOpen, true));
  if (services_.defaults.boolValue(kReferenceBrowserLinkToActive)) linkToActiveWindowCheck_->setChecked(true);

  const auto observe = [this](const char* name, std::function<void(const platform::Notification&)> handler) {
    observers_.push_back(services_.notifications.addObserver(
        name, std::nullopt, platform::NotificationDelivery::PostingThread, std::move(handler)));
  };
  observe(kCollectionsChangedNotification, [this](const platform::Notification&) { populateCollectionPopup(); });
  observe(shell::kListOfOpenResourcesHasChangedNotification,
          [this](const platform::Notification&) { populateCollectionPopup(); });
  observe(kPassageDidChangeNotification, [this](const platform::Notification& note) { referenceChanged(note.object); });

  searchButton_->makeDefaultButton();
  searchButton_->setEnabled(false);
  showSearching(false);
}

VReferenceBrowserController::~VReferenceBrowserController() {
  observers_.clear();
  dropAgent();
  if (platform::ui::TableView* table = resultsTable_->tableView()) {
    table->onSelectionChanged = nullptr;
    table->setDataSource(nullptr);
  }
}

void VReferenceBrowserController::openReferenceBrowserWindow() {
  validateQuery();
  panel_->makeKeyAndOrderFront();
  searchField_->grabFocus();
}

void VReferenceBrowserController::setReferenceString(const std::string& text) {
  searchField_->setText(text);
  validateQuery();
}

void VReferenceBrowserController::setDataType(const std::string& name) {
  for (std::size_t i = 0; i < wordLinkDataTypes_.size(); ++i) {
    if (wordLinkDataTypes_[i].name == name) {
      typePopup_->selectRow(static_cast<int>(i));
      return;
    }
  }
}

std::string VReferenceBrowserController::selectedTypeName() const {
  const int index = typePopup_->selectedRow();
  if (index < 0 || static_cast<std::size_t>(index) >= wordLinkDataTypes_.size()) return {};
  return wordLinkDataTypes_[static_cast<std::size_t>(index)].name;
}

void VReferenceBrowserController::populateCollectionPopup() {
  const std::string stored = services_.defaults.textValue(kReferenceBrowserCollection);
  currentSelectedCollection_ = collections_->fill(stored.empty() ? std::nullopt : std::optional<std::string>(stored));
}

void VReferenceBrowserController::collectionSelected() {
  if (collections_->selectedIndex() < 0) {
    if (LogLevelEnabled(kLogError))
      LogMessage(kLogError, kReferenceBrowserFacility, "No collection is selected in Reference Browser");
    return;
  }
  const CollectionChoices::Entry* entry = collections_->selected();
  if (entry == nullptr) {
    if (LogLevelEnabled(kLogError))
      LogMessage(kLogError, kReferenceBrowserFacility, "Reference Browser: no collection at index %d",
                 collections_->selectedIndex());
    currentSelectedCollection_.clear();
    return;
  }
  currentSelectedCollection_ = CollectionChoices::collectionString(*entry);
  services_.defaults.set(kReferenceBrowserCollection, currentSelectedCollection_);
  services_.defaults.save();
  if (searchAgent_ != nullptr) {
    stopSearch();
    validateQuery();
    initiateSearch();
  }
}

void VReferenceBrowserController::typeSelected() {
  const std::string name = selectedTypeName();
  if (!name.empty()) {
    services_.defaults.set(kReferenceBrowserDataType, name);
    services_.defaults.save();
  }
  validateQuery();
}

bool VReferenceBrowserController::validateQuery() {
  const std::string text = Trimmed(searchField_->text());
  currentParsedReference_.reset();
  bridge::DataTypeManager* dataTypes = Registered<bridge::DataTypeManager>();
  const std::string type = selectedTypeName();
  if (!text.empty() && dataTypes != nullptr && !type.empty()) {
    const bridge::ReferenceParse parse = dataTypes->parse(type, text, "en");
    if (parse.score >= 1 && !parse.reference.empty()) currentParsedReference_ = parse.reference;
  }
  searchButton_->setEnabled(currentParsedReference_.has_value());
  return currentParsedReference_.has_value();
}

void VReferenceBrowserController::searchFieldAction() {
  validateQuery();
  if (searchField_->text().empty()) {
    stopSearch();
    searchHits_.clear();
    reloadResults();
  }
  initiateSearch();
}

std::vector<std::string> VReferenceBrowserController::resourceIDsInCollection() {
  singleResourceSelected_ = false;
  const CollectionChoices::Entry* entry = collections_->selected();
  const bool fixed = entry != nullptr &&
                     (entry->kind == CollectionChoices::Kind::kAll || entry->kind == CollectionChoices::Kind::kOpen);
  if (!fixed && currentSelectedCollection_.rfind("COL", 0) != 0 && currentSelectedCollection_.size() > 4)
    singleResourceSelected_ = true;
  return collections_->resourceIDs(currentSelectedCollection_);
}

void VReferenceBrowserController::initiateSearch() {
  if (!currentParsedReference_) return;
  const std::string reference = *currentParsedReference_;
  progressIndicator_->setFraction(0);
  const std::string rendered = Rendered(reference);
  settingText_ = true;
  searchField_->setText(rendered.empty() ? reference : rendered);
  settingText_ = false;
  dropAgent();
  searchHits_.clear();
  reloadResults();
  searchAgent_ = MakeAgent(services_, this);
  if (searchAgent_ == nullptr) {
    if (LogLevelEnabled(kLogError))
      LogMessage(kLogError, kReferenceBrowserFacility, "Reference Browser: no search agent");
    return;
  }
  const std::string query = "<qel-search-query><query type=\"vestamar\">" + Term(reference, rendered) +
                            "</query><range>" + ResourceRange(resourceIDsInCollection()) +
                            "</range></qel-search-query>";
  const XmlDom::XmlElement root = LoadQuery(query, kReferenceBrowserFacility);
  if (root.IsNull()) {
    dropAgent();
    return;
  }
  showSearching(true);
  searchAgent_->setQuery(root);
  searchAgent_->startSearch();
}

void VReferenceBrowserController::dropAgent() {
  if (searchAgent_ == nullptr) return;
  std::shared_ptr<SearchAgent> agent = std::move(searchAgent_);
  agent->setDelegate(nullptr);
  if (agent->status() == 2) agent->stopSearch();
}

void VReferenceBrowserController::stopSearch() {
  dropAgent();
  showSearching(false);
}

void VReferenceBrowserController::showSearching(bool searching) {
  stopButton_->setHidden(!searching);
  progressIndicator_->setHidden(!searching);
}

void VReferenceBrowserController::reloadResults() {
  if (platform::ui::TableView* table = resultsTable_->tableView()) table->reloadData();
}

void VReferenceBrowserController::searchAgentProgress(SearchAgent& agent, double fraction) {
  if (&agent == searchAgent_.get()) progressIndicator_->setFraction(fraction);
}

void VReferenceBrowserController::searchAgentResultsForResource(SearchAgent& agent, const std::string& resourceID,
                                                                std::int32_t, std::int32_t, std::int32_t) {
  if (&agent != searchAgent_.get()) return;
  const std::string shape =
      "<qel-search-results><results count='' total-count=''><result index='' resource='' article=''><title/>"
      "<reference /><hits><hit pos='' index=''/></hits></result></results></qel-search-results>";
  const XmlDom::XmlElement templateRoot = LoadDocument(shape, kReferenceBrowserFacility);
  if (templateRoot.IsNull()) return;
  XmlDom::XmlElement(templateRoot.FindChildElement("results"))
      .SetAttribute(reinterpret_cast<const XmlDom::XChar*>("resource"),
                    reinterpret_cast<const XmlDom::XChar*>(resourceID.c_str()));
  const XmlDom::XmlElement answer = agent.results(templateRoot);
  for (BrowserRow& row : RowsFromResults(answer, resourceID, !singleResourceSelected_)) {
    // After the last row whose sort title does not sort after the new one:
    // resources stay grouped, each in the agent's order.
    auto at = searchHits_.end();
    while (at != searchHits_.begin() && CompareIgnoringCase(std::prev(at)->sortTitle, row.sortTitle) > 0) --at;
    searchHits_.insert(at, std::move(row));
  }
  reloadResults();
}

void VReferenceBrowserController::searchAgentComplete(SearchAgent& agent) {
  if (&agent != searchAgent_.get()) return;
  showSearching(false);
  std::shared_ptr<SearchAgent> done = std::move(searchAgent_);
  done->setDelegate(nullptr);
}

void VReferenceBrowserController::cellClicked() {
  platform::ui::TableView* table = resultsTable_->tableView();
  if (table == nullptr) return;
  const int row = table->selectedRow();
  if (row < 0 || static_cast<std::size_t>(row) >= searchHits_.size()) return;
  const BrowserRow chosen = searchHits_[static_cast<std::size_t>(row)];
  RunJump(chosen);
  if (!keepOpenCheck_->isChecked()) panel_->hide();
}

void VReferenceBrowserController::keepOpenToggled() {
  services_.defaults.set(kReferenceBrowserKeepOpen, keepOpenCheck_->isChecked());
  services_.defaults.save();
}

void VReferenceBrowserController::linkToActiveWindowToggled() {
  services_.defaults.set(kReferenceBrowserLinkToActive, linkToActiveWindowCheck_->isChecked());
  services_.defaults.save();
}

void VReferenceBrowserController::openReferenceBrowserHelp() {
  OpenHelp(services_, "ReferenceBrowser", kReferenceBrowserFacility);
}

void VReferenceBrowserController::referenceChanged(const std::string& windowKey) {
  if (!linkToActiveWindowCheck_->isChecked()) return;
  shell::AppController* app = Registered<shell::AppController>();
  reswindow::ResourceController* window = app != nullptr ? app->resourceControllerForName(windowKey) : nullptr;
  if (window == nullptr) return;
  const std::optional<std::string> reference = window->referenceForCurrentPosition();
  if (!reference || Rendered(*reference).empty()) return;
  setDataType(reference->substr(0, reference->find('.')));
  currentParsedReference_ = *reference;
  searchButton_->setEnabled(true);
  initiateSearch();
}

}  // namespace searchui
