#include "searchui/browsers/browser_parts.h"

#include <algorithm>

#include "core/log/log.h"
#include "core/script/script_xml.h"
#include "core/unicode/case_mapping.h"
#include "core/unicode/utf8.h"
#include "frontend/command_parameters.h"
#include "frontend/registry.h"
#include "frontend/shell.h"
#include "frontend/workspace_entry.h"
#include "platform/ui/layout.h"
#include "platform/ui/toolkit.h"
#include "platform/ui/window.h"
#include "platform/view/device.h"
#include "searchui/dialogs/morph_query.h"

namespace searchui {
namespace {

constexpr char kAllResourcesTitle[] = "All Resources";
constexpr char kOpenResourcesTitle[] = "Open Resources";

template <class Interface>
Interface* Registered() {
  return frontend::isRegistered<Interface>() ? &frontend::implementation<Interface>() : nullptr;
}

std::string Text(const XmlDom::XmlString& text) { return text.IsNull() ? std::string() : std::string(text.chars()); }

bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

}  // namespace

std::string LowerCased(const std::string& text) {
  std::u16string wide = unicode::Utf16(text);
  WideStrLowerInPlace(wide.data());
  return unicode::Utf8(wide);
}

int CompareIgnoringCase(const std::string& left, const std::string& right) {
  return WideStrNCompareNoCase(unicode::Utf16(left).c_str(), unicode::Utf16(right).c_str(), 0xFFFFFFFFu);
}

std::string CollectionChoices::fill(const std::optional<std::string>& stored) {
  entries_.clear();
  entries_.push_back({Kind::kAll, kAllResourcesTitle, {}});
  entries_.push_back({Kind::kOpen, kOpenResourcesTitle, {}});
  if (Collections* collections = Registered<Collections>()) {
    const std::vector<std::string> names = collections->userDefinedCollectionsList();
    if (!names.empty()) {
      entries_.push_back({Kind::kSeparator, {}, {}});
      for (const std::string& name : names) entries_.push_back({Kind::kCollection, name, name});
    }
  }
  if (shell::AppController* app = Registered<shell::AppController>()) {
    const std::vector<std::string> open = app->listOfOpenResourceIDs();
    if (!open.empty()) {
      entries_.push_back({Kind::kSeparator, {}, {}});
      shell::ResourceManager* catalogue = Registered<shell::ResourceManager>();
      for (const std::string& resourceID : open) {
        const shell::ResourceRef resource =
            catalogue != nullptr ? catalogue->resourceForResourceID(resourceID) : nullptr;
        entries_.push_back({Kind::kResource, resource ? resource->preferredTitle() : resourceID, resourceID});
      }
    }
  }
  std::vector<std::string> rows;
  rows.reserve(entries_.size());
  for (const Entry& entry : entries_) rows.push_back(entry.title);
  popup_.setRows(std::move(rows));

  int selected = -1;
  if (stored) {
    if (*stored == kAllCollection) selected = 0;
    if (*stored == kOpenCollection) selected = 1;
    const Kind kind = StartsWith(*stored, "COL") ? Kind::kCollection : Kind::kResource;
    if (stored->size() > 4 && (StartsWith(*stored, "COL") || StartsWith(*stored, "RES"))) {
      const std::string value = stored->substr(4);
      for (std::size_t i = 0; i < entries_.size() && selected < 0; ++i)
        if (entries_[i].kind == kind && entries_[i].value == value) selected = static_cast<int>(i);
    }
  }
  if (selected < 0) {
    popup_.selectRow(0);
    return kAllCollection;
  }
  popup_.selectRow(selected);
  return *stored;
}

int CollectionChoices::selectedIndex() const { return popup_.selectedRow(); }

const CollectionChoices::Entry* CollectionChoices::selected() const {
  const int index = popup_.selectedRow();
  if (index < 0 || static_cast<std::size_t>(index) >= entries_.size()) return nullptr;
  const Entry& entry = entries_[static_cast<std::size_t>(index)];
  return entry.kind == Kind::kSeparator ? nullptr : &entry;
}

std::string CollectionChoices::collectionString(const Entry& entry) {
  switch (entry.kind) {
    case Kind::kAll:
      return kAllCollection;
    case Kind::kOpen:
      return kOpenCollection;
    case Kind::kCollection:
      return "COL:" + entry.value;
    case Kind::kResource:
      return "RES:" + entry.value;
    case Kind::kSeparator:
      break;
  }
  return {};
}

std::vector<std::string> CollectionChoices::resourceIDs(const std::string& current) const {
  const Entry* entry = selected();
  std::vector<std::string> ids;
  if (entry != nullptr && entry->kind == Kind::kAll) {
    if (shell::ResourceManager* catalogue = Registered<shell::ResourceManager>())
      for (const shell::ResourceRef& resource : catalogue->installedResources())
        if (resource) ids.push_back(resource->resourceID());
    return ids;
  }
  if (entry != nullptr && entry->kind == Kind::kOpen) {
    shell::AppController* app = Registered<shell::AppController>();
    return app != nullptr ? app->listOfOpenResourceIDs() : ids;
  }
  if (current.size() <= 4) return ids;
  if (StartsWith(current, "COL")) {
    Collections* collections = Registered<Collections>();
    if (collections == nullptr) return ids;
    return collections->resourceIDsInCollection(current.substr(4)).value_or(ids);
  }
  return {current.substr(4)};
}

std::string ResourceRange(std::vector<std::string> resourceIDs) {
  std::stable_sort(resourceIDs.begin(), resourceIDs.end(),
                   [](const std::string& a, const std::string& b) { return CompareIgnoringCase(a, b) < 0; });
  std::string range;
  for (const std::string& resourceID : resourceIDs)
    range += MorphQueryBuilder::createSearchRangeFromResourceID(resourceID);
  return range;
}

XmlDom::XmlElement LoadDocument(const std::string& text, const char* facility) {
  VXmlDocument document;
  if (!document.loadXml(text)) {
    if (LogLevelEnabled(kLogError)) LogMessage(kLogError, facility, "Not a well-formed document: %s", text.c_str());
    return {};
  }
  return document.documentElement();
}

XmlDom::XmlElement LoadQuery(const std::string& text, const char* facility) {
  if (LogLevelEnabled(kLogDebug)) LogMessage(kLogDebug, facility, "Issuing query: %s", text.c_str());
  return LoadDocument(text, facility);
}

std::vector<BrowserRow> RowsFromResults(const XmlDom::XmlElement& answer, const std::string& resourceID,
                                        bool withResourceTitle) {
  std::vector<BrowserRow> rows;
  if (answer.IsNull()) return rows;
  std::string resourceTitle;
  std::string sortTitle;
  if (shell::ResourceManager* catalogue = Registered<shell::ResourceManager>()) {
    if (const shell::ResourceRef resource = catalogue->resourceForResourceID(resourceID)) {
      resourceTitle = resource->preferredTitle();
      sortTitle = resource->preferredSortTitle();
    }
  }
  XmlDom::XmlNodeList results = answer.SelectNodes("/qel-search-results/results/result");
  for (XmlDom::XmlNode node = results.NextNode(); !node.IsNull(); node = results.NextNode()) {
    const XmlDom::XmlElement result(node);
    BrowserRow row;
    row.resourceID = resourceID;
    row.article = Text(result.GetAttribute("article"));
    row.hit = Text(result.SelectSingleNode("hits/hit/@pos").GetText());
    row.hitTitle = Text(result.SelectSingleNode("title").GetText());
    const XmlDom::XmlNode reference = result.SelectSingleNode("reference");
    if (!reference.IsNull()) {
      const std::string text = Text(reference.GetText());
      if (!text.empty()) row.hitTitle += " [" + text + "]";
    }
    if (withResourceTitle) row.hitTitle += " (" + resourceTitle + ")";
    row.sortTitle = sortTitle;
    rows.push_back(std::move(row));
  }
  return rows;
}

void RunJump(const BrowserRow& row) {
  shell::CommandExecutor* executor = Registered<shell::CommandExecutor>();
  if (executor == nullptr) return;
  shell::VVestamarParameters command("jump");
  command.setValue(row.resourceID, "res");
  command.setValue(row.article, "art");
  command.setValue(row.hit, "hit");
  executor->executeCommand(command);
}

platform::ui::TableColumn RowColumn(std::string identifier, std::string title) {
  platform::ui::TableColumn column{std::move(identifier), std::move(title)};
  column.fontPoints = platform::currentDevice().smallSystemFontSize();
  column.tipWhenCut = true;
  return column;
}

platform::ui::TableCell RowTable::objectValue(const std::string&, int row) {
  if (row < 0 || static_cast<std::size_t>(row) >= count_()) return {};
  platform::ui::TableCell cell;
  cell.text = text_(static_cast<std::size_t>(row));
  cell.toolTip = cell.text;
  return cell;
}

frontend::WorkspaceProperties BrowserWindow::getWorkspaceProperties() const {
  frontend::WorkspaceProperties properties{{"Type", type_}, {"LinkCommand", linkCommand_}};
  frontend::PutWindowState(properties, &panelWindow());
  // A panel is never miniaturised or zoomed: its entry keeps the frame only.
  properties.erase("Miniaturized");
  properties.erase("Zoomed");
  return properties;
}

void BrowserWindow::setWorkspaceProperties(const frontend::WorkspaceProperties& properties) {
  frontend::WorkspaceProperties frame;
  for (const char* key : {"OriginX", "OriginY", "Width", "Height"}) {
    const auto found = properties.find(key);
    if (found != properties.end()) frame.insert(*found);
  }
  frontend::RestoreWindowState(frame, panelWindow());
}

std::unique_ptr<platform::ui::Window> MakeBrowserPanel(const BrowserServices& services, const char* identifier,
                                                       const char* title, double width, double height,
                                                       const char* autosaveName) {
  const std::vector<platform::ui::Screen> screens = services.toolkit.screens();
  platform::ViewRect frame{100, 100, width, height};
  if (!screens.empty()) {
    const platform::ViewRect& area = screens.front().workArea;
    frame.x = area.x + std::max(0.0, (area.width - width) / 2);
    frame.y = area.y + std::max(0.0, (area.height - height) / 2);
  }
  platform::ui::WindowOptions options;
  options.identifier = identifier;
  options.title = title;
  options.frame = frame;
  // A floating panel: it takes the keyboard, never the main window's role.
  options.canBecomeMain = false;
  std::unique_ptr<platform::ui::Window> window = services.toolkit.makeWindow(options);
  window->setKeepAbove(true);
  window->setFrameAutosaveName(autosaveName, services.defaults, screens);
  // One panel for the life of the program: closing hides it.
  platform::ui::Window* panel = window.get();
  window->shouldClose = [panel] {
    panel->hide();
    return false;
  };
  return window;
}

std::shared_ptr<SearchAgent> MakeAgent(const BrowserServices& services, SearchAgentDelegate* delegate) {
  if (services.makeAgent) return services.makeAgent(delegate);
  SearchWindows* windows = Registered<SearchWindows>();
  return windows != nullptr ? windows->makeSearchAgent(delegate) : nullptr;
}

void OpenHelp(const BrowserServices& services, const char* anchor, const char* facility) {
  if (services.help != nullptr) {
    services.help->openHelpAnchor(anchor);
  } else if (LogLevelEnabled(kLogWarning)) {
    LogMessage(kLogWarning, facility, "No help is installed for %s", anchor);
  }
}

}  // namespace searchui
