/*
 * Builds the context menu for the references a page names and carries out what its entries send
 * back. reloadContextMenu makes the fixed entries and lets addContextSubmenuForReference append
 * one submenu per reference. An entry takes its data along as a string, and performAction hands
 * that string to the method its action names, so nothing about the click has to be remembered
 * here. The methods reach the program through services_, whose functions may be empty.
 * SearchAllQuery turns a reference into the XML query that the results window's agent runs.
 */
#include "reports/report_context_menu.h"

#include <algorithm>
#include <any>
#include <iterator>
#include <utility>

#include "core/log/log.h"
#include "core/unicode/utf8.h"
#include "core/xml/xml_chars.h"
#include "frontend/context_menu_item.h"
#include "frontend/reports.h"
#include "frontend/searchui.h"
#include "frontend/wordlink_verbs.h"

namespace reports {
namespace {

using platform::ui::Menu;
using platform::ui::MenuEntry;
using shell::VContextMenuItem;

// Copy is left out because respondsToAction decides it by whether the copy service is set.
constexpr const char* kActions[] = {ReportContextMenu::kWordLink, ReportContextMenu::kSettings,
                                    ReportContextMenu::kSearchAll, ReportContextMenu::kSearch,
                                    ReportContextMenu::kVerb};

// The result points into the caller's buffer. In X(XmlSafe(id).c_str()) the temporary string lives
// to the end of the statement, so such a pointer must not be kept in a variable.
const XmlDom::XChar* X(const char* text) { return reinterpret_cast<const XmlDom::XChar*>(text); }

// Page text may hold anything; the document must parse again.
std::string XmlSafe(const std::string& text) {
  unicode::ustring wide = UTF8ToUString(text.data(), text.size());
  // A control character such as U+0001 is not allowed in XML 1.0 even when escaped, so it has to
  // be replaced before the text becomes a node or attribute.
  ReplaceCharactersXmlCannotHold(wide);
  return UnicodeRangeToUTF8(wide.view());
}

// The data goes in as a std::string because performAction casts it back to that exact type; with
// another type the click would do nothing.
MenuEntry Item(std::string identifier, std::string title, const char* action, std::string data) {
  VContextMenuItem item(std::move(title), std::string(action));
  item.setRefData(std::move(data));
  return item.menuEntry(std::move(identifier));
}

// Without a point, find gives npos and the whole text is the prefix: "bible.1.1" and "bible" both
// give "bible".
std::string Prefix(const std::string& reference) { return reference.substr(0, reference.find('.')); }

// substr stops at the end of a shorter text, which then compares unequal, so no length check is
// needed.
bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

}  // namespace

// The root holds a "query" with one term, then a "range" of resources. With data type "text+el",
// "text+el.logos" becomes the term "logos" with xml:lang "el"; a reference whose data type does
// not start with "text" goes in whole, marked as type "reference".
XmlDom::XmlDocument SearchAllQuery(const std::string& reference, const std::string& usableDataType,
                                   const std::vector<std::string>& resourceIDs) {
  XmlDom::XmlDocument document = XmlDom::XmlDocument::CreateNew();
  if (document.IsNull()) return document;
  XmlDom::XmlElement root = document.CreateElement(X("qel-search-query"));
  document.AppendChild(root);
  XmlDom::XmlElement query = document.CreateElement(X("query"));
  query.SetAttribute(X("type"), X("vestamar"));
  root.AppendChild(query);
  XmlDom::XmlElement term = document.CreateElement(X("term"));
  std::string text = reference;
  if (StartsWith(usableDataType, "text")) {
    const std::size_t point = reference.find('.');
    // A text reference without a point has no text part, so the term is empty rather than the data
    // type's name.
    text = point == std::string::npos ? std::string() : reference.substr(point + 1);
    if (StartsWith(usableDataType, "text+")) {
      // The reference's own language wins over the usable data type's: "text+el.logos" gives "el",
      // while "text.logos" with "text+en" gives "en". Skipping five characters cannot run past the
      // end, since both branches start with the five of "text+".
      const std::string language =
          StartsWith(reference, "text+") ? Prefix(reference).substr(5) : Prefix(usableDataType).substr(5);
      if (!language.empty()) term.SetAttribute(X("xml:lang"), X(XmlSafe(language).c_str()));
    }
  } else {
    term.SetAttribute(X("type"), X("reference"));
  }
  term.AppendChild(document.CreateTextNode(X(XmlSafe(text).c_str())));
  query.AppendChild(term);
  XmlDom::XmlElement range = document.CreateElement(X("range"));
  for (const std::string& id : resourceIDs) {
    XmlDom::XmlElement resource = document.CreateElement(X("resource"));
    resource.SetAttribute(X("resource-id"), X(XmlSafe(id).c_str()));
    range.AppendChild(resource);
  }
  root.AppendChild(range);
  return document;
}

// --- The menu ---

const std::shared_ptr<Menu>& ReportContextMenu::reloadContextMenu(const shell::VVestamarParameters& parameters) {
  // A new menu object replaces the old one, so the numbering of the submenus starts again at
  // "reference1".
  menu_ = Menu::make(kMenuId, "", {});
  menu_->entries.push_back(Item("copy", "Copy", kCopy, {}));
  menu_->entries.push_back(MenuEntry::separatorEntry());
  menu_->entries.push_back(Item("displayInformation", "Display Information", kDisplayInformation, {}));
  // "ref", then "ref2", "ref3"... up to the first that is missing.
  for (unsigned index = 1;; ++index) {
    const std::optional<std::string> reference =
        parameters.getValue(index == 1 ? "ref" : "ref" + std::to_string(index));
    if (!reference) break;
    addContextSubmenuForReference(*reference);
  }
  return menu_;
}

// Can also be called before a reload; the menu then starts without the fixed entries.
void ReportContextMenu::addContextSubmenuForReference(const std::string& reference) {
  if (!menu_) menu_ = Menu::make(kMenuId, "", {});
  std::size_t count = 0;
  // Counting the submenus rather than the entries gives "reference1" after Copy, the separator and
  // Display Information, and "reference2" for the next call.
  for (const MenuEntry& entry : menu_->entries) count += entry.submenu ? 1 : 0;
  const std::string id = "reference" + std::to_string(count + 1);
  auto sub = [&id](const char* name) { return id + "." + name; };

  const std::string usable = usableDataType(reference);
  bridge::DataTypeManager* dataTypes = services_.dataTypes ? services_.dataTypes() : nullptr;
  const std::string title = dataTypes != nullptr && !usable.empty() ? dataTypes->dataTypeTitle(usable, "en") : "";
  const bool text = StartsWith(usable, "text");

  auto submenu = Menu::make(id + "Menu", "", {});
  std::vector<MenuEntry>& entries = submenu->entries;
  entries.push_back(Item(sub("wordLink"), "Execute WordLink", kWordLink, reference));
  // This entry carries the title, not the reference, because openPreferences chooses the data type
  // by title.
  entries.push_back(Item(sub("options"), "WordLink Options for " + title + "...", kSettings, title));
  entries.push_back(MenuEntry::separatorEntry());
  entries.push_back(Item(sub("searchAll"), "Speed Search All Resources", kSearchAll, reference));
  std::string searchText;
  if (text) {
    searchText = plain(render(reference, "long"));
    // Several words are quoted to stay together as a phrase: in the beginning becomes "in the
    // beginning", while a single word goes bare.
    if (searchText.find(' ') != std::string::npos) searchText = "\"" + searchText + "\"";
  } else {
    searchText = title + " in \"" + plain(render(reference, "long")) + "\"";
  }
  entries.push_back(Item(sub("search"), "Search...", kSearch, std::move(searchText)));

  const std::optional<bridge::WordLinkDataType> type =
      services_.wordLinkType ? services_.wordLinkType(reference) : std::nullopt;
  if (type) {
    const bridge::ChosenVerbs verbs = bridge::ChooseVerbs(*type);
    // The separator belongs to the group, so an empty list of verbs leaves no stray line in the
    // menu.
    auto addVerbs = [&](const std::vector<bridge::WordLinkVerb>& list) {
      if (list.empty()) return;
      entries.push_back(MenuEntry::separatorEntry());
      for (const bridge::WordLinkVerb& verb : list) {
        shell::VVestamarParameters command("wordlink");
        command.setValue(reference, "ref");
        command.setValue(verb.name, "verb");
        // The command is rendered now, with reference and verb inside, so the click has just one
        // string to pass to executeCommandString.
        entries.push_back(Item(id + ".verb." + verb.name, verb.title, kVerb, command.render()));
      }
    };
    addVerbs(verbs.generic);
    addVerbs(verbs.resource);
  }

  // Menus show plain text: the rendering may be rich text.
  const std::string shown = plain(render(reference, "display"));
  const std::string itemTitle = (Prefix(reference) == "bible" ? "Selected Reference: " : "Selected Text: ") + shown;
  menu_->entries.push_back(MenuEntry::holder(id, itemTitle, std::move(submenu)));
}

// Without a data type manager the reference's prefix stands in for the usable name.
std::string ReportContextMenu::usableDataType(const std::string& reference) {
  bridge::DataTypeManager* dataTypes = services_.dataTypes ? services_.dataTypes() : nullptr;
  return dataTypes != nullptr ? dataTypes->getUsableDataType(Prefix(reference)) : Prefix(reference);
}

std::string ReportContextMenu::render(const std::string& reference, const std::string& style) {
  bridge::DataTypeManager* dataTypes = services_.dataTypes ? services_.dataTypes() : nullptr;
  return dataTypes != nullptr ? dataTypes->render(reference, "en", style) : reference;
}

std::string ReportContextMenu::plain(const std::string& rich) {
  return services_.plainText ? services_.plainText(rich) : rich;
}

// --- Actions ---

void ReportContextMenu::performReferenceWordlink(const std::string& reference) {
  // No "verb" is set here, unlike in the verb entries' commands.
  shell::VVestamarParameters command("wordlink");
  command.setValue(reference, "ref");
  if (services_.executeCommand) services_.executeCommand(command);
}

void ReportContextMenu::performContextSelectedReferenceSettings(const std::string& dataTypeTitle) {
  if (services_.openPreferences) services_.openPreferences(kWordLinkPane, dataTypeTitle);
}

void ReportContextMenu::performContextSelectedRefSearchAll(const std::string& reference) {
  SearchResultsWindow* window = services_.resultsWindowForSearch ? services_.resultsWindowForSearch() : nullptr;
  // The window comes first: without one, neither the resource list nor the query is built.
  if (window == nullptr) return;
  const std::vector<std::string> ids =
      services_.installedResourceIDs ? services_.installedResourceIDs() : std::vector<std::string>{};
  const XmlDom::XmlDocument document = SearchAllQuery(reference, usableDataType(reference), ids);
  const XmlDom::XmlElement root = document.IsNull() ? XmlDom::XmlElement() : document.GetDocumentElement();
  if (root.IsNull()) return;
  // Serialising the query costs time with many resources, so it is done for the debug log alone.
  if (LogLevelEnabled(kLogDebug)) {
    const XmlDom::XmlString xml = root.GetXml();
    VLogMessage(kLogDebug, kFacility,
                std::string("Report issuing query from performContextSelectedRefSearchAll: ") +
                    (xml.c_str() != nullptr ? reinterpret_cast<const char*>(xml.c_str()) : ""));
  }
  searchui::SearchAgent* agent = window->searchAgent();
  if (agent == nullptr) return;
  // The agent needs the query before it starts; `document`, which owns the root, lives until the
  // function returns.
  agent->setQuery(root);
  agent->startSearch();
}

void ReportContextMenu::performContextSelectedRefSearch(const std::string& text) {
  if (services_.openSearchWithSearchTerm) services_.openSearchWithSearchTerm(text);
}

void ReportContextMenu::performContextReferenceVerb(const std::string& command) {
  if (services_.executeCommandString) services_.executeCommandString(command);
}

// The actions in kActions are answered even when their service is empty; performing them then does
// nothing.
bool ReportContextMenu::respondsToAction(std::string_view action) const {
  if (action == kCopy) return static_cast<bool>(services_.copy);
  return std::find(std::begin(kActions), std::end(kActions), action) != std::end(kActions);
}

void ReportContextMenu::performAction(std::string_view action, platform::ui::MenuEntry& sender) {
  // Copy is handled before the data is looked at, since it needs none.
  if (action == kCopy) {
    if (services_.copy) services_.copy();
    return;
  }
  // The pointer form of any_cast gives null for a wrong type instead of throwing.
  const auto* data = std::any_cast<std::string>(&sender.refData);
  if (data == nullptr) return;
  if (action == kWordLink) {
    performReferenceWordlink(*data);
  } else if (action == kSettings) {
    performContextSelectedReferenceSettings(*data);
  } else if (action == kSearchAll) {
    performContextSelectedRefSearchAll(*data);
  } else if (action == kSearch) {
    performContextSelectedRefSearch(*data);
  } else if (action == kVerb) {
    performContextReferenceVerb(*data);
  }
}

}  // namespace reports
