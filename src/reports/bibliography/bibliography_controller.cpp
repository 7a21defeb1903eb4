/*
 * Lets the user and the page's script choose the collection, citation style and sort order of a
 * bibliography. The entry lists are filled before the toolbar, whose buttons show titles taken
 * from them and open menus built from them on demand. A choice in a menu updates the button and
 * sends the page an action, while a script call updates the button alone, so the two directions do
 * not echo. Positions link the parts: a menu entry carries an index into the entry lists, and user
 * collections sit at a fixed offset. When the stored collections change, that tail is rebuilt and
 * the selection is found again by title.
 */
#include "reports/bibliography/bibliography_controller.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "core/log/log.h"
#include "core/script/script_arguments.h"
#include "frontend/searchui.h"
#include "platform/ui/toolbar.h"
#include "platform/ui/window.h"

namespace reports {

namespace ui = platform::ui;
using platform::ScriptHostObject;
using platform::ScriptValue;
using script::Arguments;

namespace {

// The cast is unchecked. It holds because kMethods is handed out through this controller's own
// scriptClass(); the functions in the table must not be attached to another host class.
VBibliographyReportController& Controller(ScriptHostObject& self) {
  return static_cast<VBibliographyReportController&>(self);
}

// The fixed styles, before the citation formats.
struct FixedStyle {
  const char* title;
  const char* name;
};
// The title goes through translation and is shown; the name is what the page and setStyle use. The
// order here is the order at the top of the style menu.
constexpr FixedStyle kFixedStyles[] = {
    {"Catalog Style (with Covers)", "styleCoverCatalog"},
    {"Titles", "styleTitlesOnly"},
    {"Titles and Locations", "styleLocations"},
};
constexpr const char* kSortTitles[] = {"Sort By Author", "Sort By Title"};
// Runs parallel to kSortTitles: position 0 is author and position 1 is title in both. The loops
// and range checks for sorting use the literal count 2, so an added order needs those changed too.
constexpr const char* kSortKeys[] = {"author", "title"};
// The title entry, the two fixed entries; the separator follows them.
constexpr int kFixedCollectionEntries = 3;

// Folds the letters A to Z only and compares other bytes as they are, so the order does not depend
// on the locale.
bool LessIgnoringCase(const std::string& a, const std::string& b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return lower(x) < lower(y);
  });
}

// The page's hit count: a number, or a text that is one integer.
std::optional<long long> HitCount(const std::optional<ScriptValue>& answer) {
  if (!answer) return std::nullopt;
  // The explicit boolean test keeps a true or false answer from being counted as 1 or 0.
  if (answer->isNumber() && !answer->isBoolean()) {
    const double number = answer->asNumber();
    // NaN, infinities and numbers beyond the 32-bit range give no count. The test must come before
    // the cast, which is undefined for values that do not fit the integer type.
    if (!std::isfinite(number) || std::fabs(number) > 2147483647.0) return std::nullopt;
    // The fraction is dropped toward zero: 12.9 becomes 12.
    return static_cast<long long>(std::trunc(number));
  }
  if (!answer->isString()) return std::nullopt;
  const std::string& text = answer->asString();
  if (text.empty()) return std::nullopt;
  std::size_t at = text[0] == '-' ? 1 : 0;
  // Needs one to ten digits after an optional minus. A lone "-" has size 1 and at 1, so it is
  // refused, and ten digits reach at most 9999999999, which fits in long long.
  if (text.size() <= at || text.size() - at > 10) return std::nullopt;
  long long value = 0;
  for (; at < text.size(); ++at) {
    // One character that is not a digit refuses the whole text, so "12 hits", " 12" and "+12" give
    // no count.
    if (text[at] < '0' || text[at] > '9') return std::nullopt;
    value = value * 10 + (text[at] - '0');
  }
  // The digits were gathered without the sign: "-12" builds 12 and is negated here.
  return text[0] == '-' ? -value : value;
}

// Maps script names to methods with the number of arguments expected. Text arguments pass through
// RequiredText first, with the condition to report if one is missing.
const platform::ScriptMethod kMethods[] = {
    {"SetSortBy", 1,
     [](ScriptHostObject& self, Arguments arguments) {
       return ScriptValue::boolean(
           Controller(self).setSortBy(script::RequiredText(arguments, 0, "sortByString != nil")));
     }},
    {"SetStyle", 1,
     [](ScriptHostObject& self, Arguments arguments) {
       return ScriptValue::boolean(Controller(self).setStyle(script::RequiredText(arguments, 0, "styleString != nil")));
     }},
    {"SetCollection", 1,
     [](ScriptHostObject& self, Arguments arguments) {
       return ScriptValue::boolean(
           Controller(self).setCollection(script::RequiredText(arguments, 0, "collectionString != nil")));
     }},
    {"GetSelectedCollectionTitle", 0,
     [](ScriptHostObject& self, Arguments) {
       return ScriptValue::string(Controller(self).getSelectedCollectionTitle());
     }},
    {"GetResourceCollection", 1,
     [](ScriptHostObject& self, Arguments arguments) {
       std::shared_ptr<ScriptHostObject> list =
           Controller(self).getResourceCollection(script::RequiredText(arguments, 0, "collectionString != nil"));
       // The script gets null when no list object was made, which differs from a list object
       // without resources.
       return list ? ScriptValue::hostObject(std::move(list)) : ScriptValue::null();
     }},
};

}  // namespace

VBibliographyReportController::VBibliographyReportController(ReportServices services, BibliographyServices bibliography,
                                                             std::shared_ptr<bridge::Report> report,
                                                             shell::VVestamarParameters parameters, int windowType)
    : VHTMLWindowController(std::move(services), std::move(report), std::move(parameters), windowType),
      bibliography_(std::move(bibliography)) {
  setAlertLog({5, kFacility, "Bibliography JS: "});
  setCaption(text(kCaption));
  // Both lists must be complete before initializeToolbar, which ends by showing the current
  // collection title, style and sort order from them.
  buildCollectionEntries();
  buildStyleEntries();
  initializeToolbar();
  if (platform::NotificationCenter* center = VHTMLWindowController::services().notifications) {
    // The callback uses this, so its token is stored in the controller and released first thing in
    // the destructor.
    collectionObservers_.push_back(center->addObserver(
        searchui::kCollectionsChangedNotification, std::nullopt, platform::NotificationDelivery::PostingThread,
        [this](const platform::Notification&) { userDefinedCollectionsUpdated(); }));
  }
}

VBibliographyReportController::~VBibliographyReportController() { collectionObservers_.clear(); }

const platform::ScriptClass& VBibliographyReportController::scriptClass() const {
  // One class object serves all controllers of this type. It is built from the static kMethods at
  // the first call.
  static const ReportScriptClass kClass("VBibliographyReportController", kMethods);
  return kClass.scriptClass();
}

std::string VBibliographyReportController::text(std::string_view key) const {
  // Without a translator, or with an empty translation, the key serves as the text.
  std::string translated = bibliography_.localize ? bibliography_.localize(key) : std::string();
  return translated.empty() ? std::string(key) : translated;
}

// --- The entries ---

void VBibliographyReportController::buildCollectionEntries() {
  collectionEntries_.clear();
  // The fixed titles are the store's own words, never translated.
  collectionEntries_.push_back({text(kChooseCollection)});
  collectionEntries_.push_back({searchui::kAllKnownResources});
  collectionEntries_.push_back({searchui::kAllOpenResources});
  collectionTitle_ = text(kChooseCollection);
  addUserCollectionsToCollectionPopup();
}

void VBibliographyReportController::addUserCollectionsToCollectionPopup() {
  userCollectionList_ = bibliography_.userCollections ? bibliography_.userCollections() : std::vector<std::string>();
  // No user collections means no separator either, so the menu does not end in a bare line.
  if (userCollectionList_.empty()) return;
  // The separator takes index 3, after the title entry at 0 and the fixed entries at 1 and 2. User
  // collections therefore start at 4, the offset that chooseCollection, setCollection and
  // userDefinedCollectionsUpdated rely on.
  collectionEntries_.push_back({"", true});
  for (const std::string& title : userCollectionList_) collectionEntries_.push_back({title});
}

// Fills styleTitles_ and citationList_ in step: the first is shown, the second is sent to the
// page, and one index serves both. An entry must be added to both or neither.
void VBibliographyReportController::buildStyleEntries() {
  styleTitles_.clear();
  citationList_.clear();
  for (const FixedStyle& style : kFixedStyles) {
    styleTitles_.push_back(text(style.title));
    citationList_.push_back(style.name);
  }
  const std::map<std::string, std::string> formats =
      bibliography_.citationFormats ? bibliography_.citationFormats() : std::map<std::string, std::string>();
  std::vector<std::string> names;
  for (const auto& [name, title] : formats) names.push_back(name);
  // Sorts by format name, not by displayed title. Names that differ only in case compare equal
  // here and keep the map's order, in which "APA" comes before "apa".
  std::stable_sort(names.begin(), names.end(), LessIgnoringCase);
  for (const std::string& name : names) {
    styleTitles_.push_back(formats.at(name));
    citationList_.push_back(name);
  }
}

std::vector<std::string> VBibliographyReportController::collectionEntries() const {
  std::vector<std::string> titles;
  // A separator has an empty title in the list, so it is reported as "-" and positions in the
  // result still match collectionEntries_.
  for (const Entry& entry : collectionEntries_) titles.push_back(entry.separator ? "-" : entry.title);
  return titles;
}

std::vector<std::string> VBibliographyReportController::styleEntries() const { return styleTitles_; }

// --- The toolbar ---

void VBibliographyReportController::initializeToolbar() {
  ui::Window* window = this->window();
  ui::Toolbar* bar = window != nullptr ? window->toolbar() : nullptr;
  if (bar == nullptr) return;
  using ui::ToolbarItem;
  auto popUpItem = [this](const char* item, const char* label, const char* tip, const char* popUpId, double width) {
    ui::Layout button = ui::Layout::button(popUpId, "");
    // The least width: a longer title widens the button.
    button.size = {width, 24};
    ToolbarItem made = ToolbarItem::custom(item, text(label), text(tip), std::move(button));
    // The menu is made when asked for, so it follows later changes to the collections. The lambda
    // keeps the popUpId pointer and not a copy of the text, so that string must outlive the
    // toolbar.
    made.overflowMenu = [this, popUpId] { return menuOf(popUpId); };
    return made;
  };
  std::vector<ToolbarItem> items;
  items.push_back(popUpItem(kCollectionItem, "Collection", "Choose a Collection...", kCollectionPopUpId, 150));
  items.push_back(ToolbarItem::separator());
  items.push_back(popUpItem(kStyleItem, "Style", "Bibliographic citation style", kStylePopUpId, 130));
  items.push_back(ToolbarItem::separator());
  items.push_back(popUpItem(kSortItem, "Sort", "Sort bibliography", kSortPopUpId, 130));
  items.push_back(ToolbarItem::flexibleSpace());
  ui::Layout help = ui::Layout::button(kHelpButtonId, "?");
  help.size = {24, 24};
  ToolbarItem helpItem =
      ToolbarItem::custom(kHelpItem, text("Help"), text("Bibliography Report help"), std::move(help));
  helpItem.overflowMenu = [this] {
    ui::MenuItem entry;
    entry.identifier = kHelpItem;
    entry.title = text("Help");
    entry.action = [this] { helpButtonAction(); };
    return std::vector<ui::MenuItem>{entry};
  };
  items.push_back(std::move(helpItem));
  bar->setDisplayMode(ui::ToolbarDisplayMode::kIconAndLabel);
  bar->setItems(std::move(items));
  // The handlers are attached after setItems, since the buttons come from the layouts handed over
  // there. A button that is not found is skipped.
  for (const char* popUpId : {kCollectionPopUpId, kStylePopUpId, kSortPopUpId}) {
    if (ui::Control* button = control(popUpId)) {
      button->setShowsMenuArrow(true);
      button->onClick = [this, popUpId] { popUp(popUpId); };
    }
  }
  if (ui::Control* button = control(kHelpButtonId)) {
    button->setToolTip(text("Bibliography Report help"));
    button->onClick = [this] { helpButtonAction(); };
  }
  // The three buttons were created with empty text; these calls give them their first titles. They
  // come before the bar is made visible.
  showCollectionTitle();
  showStyle();
  showSort();
  bar->setVisible(true);
}

// Builds the entries from the current lists, for the button's click as well as for the overflow
// menu. The actions capture an index, not a title, so the index has to be valid in the list when
// the entry is chosen; the choose methods check the range again.
std::vector<ui::MenuItem> VBibliographyReportController::menuOf(const char* popUpId) {
  std::vector<ui::MenuItem> entries;
  const std::string which = popUpId;
  auto add = [&](int index, const std::string& title, std::function<void()> action) {
    ui::MenuItem item;
    // The identifier joins the pop-up's ID and the entry's index, such as ".4" at the end for the
    // first user collection. Separators use the same numbering, so identifiers within one menu do
    // not repeat.
    item.identifier = which + "." + std::to_string(index);
    item.title = title;
    item.action = std::move(action);
    entries.push_back(std::move(item));
  };
  if (which == kCollectionPopUpId) {
    // The title entry is the button itself: the menu starts after it.
    for (int i = 1; i < static_cast<int>(collectionEntries_.size()); ++i) {
      const Entry& entry = collectionEntries_[static_cast<std::size_t>(i)];
      if (entry.separator) {
        ui::MenuItem separator;
        separator.identifier = which + "." + std::to_string(i);
        separator.separator = true;
        entries.push_back(std::move(separator));
        continue;
      }
      add(i, entry.title, [this, i] { chooseCollection(i); });
    }
  } else if (which == kStylePopUpId) {
    for (int i = 0; i < static_cast<int>(styleTitles_.size()); ++i)
      add(i, styleTitles_[static_cast<std::size_t>(i)], [this, i] { chooseStyle(i); });
  } else {
    // Reached for any ID that is neither the collection nor the style pop-up, so a further pop-up
    // needs its own branch above.
    for (int i = 0; i < 2; ++i) add(i, text(kSortTitles[i]), [this, i] { chooseSort(i); });
  }
  return entries;
}

void VBibliographyReportController::popUp(const char* popUpId) {
  if (ui::Control* button = control(popUpId)) button->popUpMenu(menuOf(popUpId), {0, button->size().height});
}

void VBibliographyReportController::showCollectionTitle() {
  if (ui::Control* button = control(kCollectionPopUpId)) button->setText(collectionTitle_);
}

void VBibliographyReportController::showStyle() {
  if (ui::Control* button = control(kStylePopUpId)) {
    // An index outside the list, such as a negative one for no style, shows an empty button.
    const bool chosen = selectedStyle_ >= 0 && selectedStyle_ < static_cast<int>(styleTitles_.size());
    button->setText(chosen ? styleTitles_[static_cast<std::size_t>(selectedStyle_)] : std::string());
  }
}

void VBibliographyReportController::showSort() {
  if (ui::Control* button = control(kSortPopUpId)) button->setText(text(kSortTitles[selectedSort_]));
}

// --- The user's choices ---

void VBibliographyReportController::chooseCollection(int index) {
  // Index 0 is refused because it is the prompt entry and not a collection. The separator at index
  // 3 is turned away just below.
  if (index < 1 || index >= static_cast<int>(collectionEntries_.size())) return;
  const Entry& entry = collectionEntries_[static_cast<std::size_t>(index)];
  if (entry.separator) return;
  selectedCollection_ = index;
  collectionTitle_ = entry.title;
  showCollectionTitle();
  std::string identifier;
  if (index == 1) {
    identifier = kAllKnown;
  } else if (index == 2) {
    identifier = kAllOpen;
  } else {
    // Takes off the three fixed entries and the separator: index 4 gives 4 - 3 - 1 = 0, the first
    // user collection, and index 5 gives 1. The page receives the collection's title as its
    // identifier.
    identifier = userCollectionList_[static_cast<std::size_t>(index - kFixedCollectionEntries - 1)];
  }
  page().executeAction("ActiveCollection:" + identifier);
}

void VBibliographyReportController::chooseStyle(int index) {
  if (index < 0 || index >= static_cast<int>(citationList_.size())) return;
  selectedStyle_ = index;
  showStyle();
  // The page is sent the name from citationList_, not the title on the button, which may be
  // translated.
  page().executeAction("ActiveStyle:" + citationList_[static_cast<std::size_t>(index)]);
}

void VBibliographyReportController::chooseSort(int index) {
  // The bounds match the two entries of kSortKeys, and showSort indexes kSortTitles with the
  // stored value unchecked. selectedSort_ must therefore stay 0 or 1.
  if (index < 0 || index > 1) return;
  selectedSort_ = index;
  showSort();
  page().executeAction(std::string("Bibliography.SortBy:") + kSortKeys[index]);
}

void VBibliographyReportController::helpButtonAction() {
  if (bibliography_.openHelpAnchor) bibliography_.openHelpAnchor(kHelpAnchor);
}

// --- Script methods ---

bool VBibliographyReportController::setSortBy(const std::string& key) {
  for (int i = 0; i < 2; ++i) {
    // Keys match exactly and in lower case. An unknown key returns false and leaves the present
    // order and button alone.
    if (key != kSortKeys[i]) continue;
    selectedSort_ = i;
    showSort();
    return true;
  }
  return false;
}

bool VBibliographyReportController::setStyle(const std::string& name) {
  const auto found = std::find(citationList_.begin(), citationList_.end(), name);
  if (found == citationList_.end()) return false;
  // The position in citationList_ is also the position in styleTitles_, so the button can show the
  // title. Unlike chooseStyle, this sends no action to the page.
  selectedStyle_ = static_cast<int>(found - citationList_.begin());
  showStyle();
  return true;
}

bool VBibliographyReportController::setCollection(const std::string& identifierOrTitle) {
  int index = -1;
  // This identifier clears the selection and counts as success. The button then returns to the
  // translated prompt.
  if (identifierOrTitle == kNotChosenYet) {
    index = -1;
  } else if (identifierOrTitle == kAllKnown) {
    index = 1;
  } else if (identifierOrTitle == kAllOpen) {
    index = 2;
  } else {
    // The fixed identifiers were tested first, so a user collection whose title equals one of them
    // cannot be reached here. An unknown title returns false without changing the selection.
    const auto found = std::find(userCollectionList_.begin(), userCollectionList_.end(), identifierOrTitle);
    if (found == userCollectionList_.end()) return false;
    // The reverse of the step in chooseCollection: the second user collection is at position 1 and
    // gets index 3 + 1 + 1 = 5.
    index = kFixedCollectionEntries + 1 + static_cast<int>(found - userCollectionList_.begin());
  }
  selectCollectionAtIndex(index);
  return true;
}

void VBibliographyReportController::selectCollectionAtIndex(int index) {
  // Both bounds are checked before the index is stored or used. -1 is allowed and means no
  // collection; the size is converted to int so that -1 is not compared as a large unsigned
  // number.
  script::CheckParameter(index >= -1, "index >= -1");
  script::CheckParameter(index < static_cast<int>(collectionEntries_.size()),
                         "index < [collectionPopup numberOfItems]");
  selectedCollection_ = index;
  collectionTitle_ = index == -1 ? text(kChooseCollection) : collectionEntries_[static_cast<std::size_t>(index)].title;
  showCollectionTitle();
}

std::string VBibliographyReportController::getSelectedCollectionTitle() const {
  // With nothing selected the answer is empty, although the button may show the prompt or the
  // title of a collection that no longer exists.
  if (selectedCollection_ < 0 || selectedCollection_ >= static_cast<int>(collectionEntries_.size())) return {};
  return collectionEntries_[static_cast<std::size_t>(selectedCollection_)].title;
}

std::shared_ptr<ScriptHostObject> VBibliographyReportController::getResourceCollection(
    const std::string& identifierOrTitle) const {
  std::vector<shell::ResourceRef> resources;
  // Resolves the identifier against the resource sources and not against the menu, so it works
  // whatever is selected and leaves the selection unchanged. A missing source counts as no
  // resources.
  if (identifierOrTitle == kAllKnown) {
    if (bibliography_.installedResources) resources = bibliography_.installedResources();
  } else if (identifierOrTitle == kAllOpen) {
    if (bibliography_.openResources) resources = bibliography_.openResources();
  } else if (bibliography_.resourcesInCollection) {
    resources = bibliography_.resourcesInCollection(identifierOrTitle);
  }
  std::vector<std::string> ids;
  ids.reserve(resources.size());
  // Empty references are skipped, so the list may be shorter than the collection. The order of the
  // remaining resources is kept.
  for (const shell::ResourceRef& resource : resources)
    if (resource) ids.push_back(resource->resourceID());
  // An empty set of IDs still goes to the factory. Null comes back when there is no factory, or
  // when the factory itself returns it.
  return bibliography_.makeResourceList ? bibliography_.makeResourceList(ids) : nullptr;
}

void VBibliographyReportController::updateCommandBars() {
  const std::optional<long long> count =
      HitCount(page().call("UI.OnQueryActionText", {ScriptValue::string(kHitCountAction)}));
  // Without a usable count the status text stays as it was, so a page that has no answer yet does
  // not blank it.
  if (!count) return;
  std::string line = text(kHitCountFormat);
  const std::size_t at = line.find("%d");
  const std::string number = std::to_string(*count);
  // A translation without the number gets it in front.
  if (at == std::string::npos) {
    line = number + " " + line;
  } else {
    // Replaces the two characters of the first "%d" as plain text, without printf formatting: "%d
    // titles" with 12 becomes "12 titles". Other percent signs in a translation do no harm.
    line.replace(at, 2, number);
  }
  setStatusText(line);
}

// --- The collections store ---

void VBibliographyReportController::userDefinedCollectionsUpdated() {
  // The title has to be read before the list is cut, because it is looked up in collectionEntries_
  // by the old index.
  const std::string chosen = getSelectedCollectionTitle();
  // Index 3 is the separator, so user collections are those above it. Fixed entries and -1 are not
  // affected by the rebuild and keep their index.
  const bool userChosen = selectedCollection_ > kFixedCollectionEntries;
  // Cuts the separator and the old user titles and keeps the three entries in front. The call
  // after it then appends a separator again only if there are user collections.
  collectionEntries_.resize(kFixedCollectionEntries);
  addUserCollectionsToCollectionPopup();
  // The chosen user collection stays chosen while it exists; the title
  // shows what was chosen until the next choice either way.
  if (userChosen) {
    const auto found = std::find(userCollectionList_.begin(), userCollectionList_.end(), chosen);
    // The index follows the title. If the chosen collection was at 4 and another now precedes it,
    // the new index is 3 + 1 + 1 = 5. A deleted or renamed collection is not found and gives -1.
    // The page is sent no action in either case.
    selectedCollection_ = found == userCollectionList_.end()
                              ? -1
                              : kFixedCollectionEntries + 1 + static_cast<int>(found - userCollectionList_.begin());
  }
}

}  // namespace reports
