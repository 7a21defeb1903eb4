// What the reference and topic browsers share: their services, the pop-up of
// the set to search with its collection strings ("ALL:all", "ALL:open",
// "COL:<name>", "RES:<ID>"), the range of a query, the rows built from an
// agent's results and the table that shows them. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/xml/xml_dom.h"
#include "frontend/searchui.h"
#include "frontend/window_controller.h"
#include "platform/ui/layout.h"
#include "platform/ui/table_view.h"

namespace platform {
class NotificationCenter;
class UserDefaults;
}  // namespace platform
namespace platform::ui {
class Control;
class Toolkit;
class Window;
}  // namespace platform::ui
namespace shell {
class Help;
}

namespace searchui {

struct BrowserServices {
  platform::ui::Toolkit& toolkit;
  platform::UserDefaults& defaults;
  platform::NotificationCenter& notifications;
  shell::Help* help = nullptr;  // null: help requests are logged
  // A new agent reporting to the delegate; empty: the registered search
  // windows make it.
  std::function<std::shared_ptr<SearchAgent>(SearchAgentDelegate*)> makeAgent{};
};

inline constexpr char kAllCollection[] = "ALL:all";
inline constexpr char kOpenCollection[] = "ALL:open";

// The entries of a browser's collection pop-up: the two fixed entries, the
// user's collections and the open resources, each group after a separator.
class CollectionChoices {
 public:
  enum class Kind { kAll, kOpen, kSeparator, kCollection, kResource };
  struct Entry {
    Kind kind;
    std::string title;
    std::string value;  // the collection name or the resource ID
  };

  explicit CollectionChoices(platform::ui::Control& popup) : popup_(popup) {}

  // Rebuilds the entries and selects the stored string's entry; answers the
  // string now current: "ALL:all" when nothing was stored or its entry is
  // gone (a deleted collection, a closed resource).
  std::string fill(const std::optional<std::string>& stored);
  // The selected entry; null for none, a separator or an index past the end.
  const Entry* selected() const;
  int selectedIndex() const;
  // The collection string of an entry.
  static std::string collectionString(const Entry& entry);
  // The resource IDs the selected entry stands for; the current string
  // decides when the selection names no entry.
  std::vector<std::string> resourceIDs(const std::string& current) const;

 private:
  platform::ui::Control& popup_;
  std::vector<Entry> entries_;
};

// "<resource resource-id="…"/>" per ID, sorted ignoring case, IDs escaped.
std::string ResourceRange(std::vector<std::string> resourceIDs);
// A text loaded into a new document, its root; a null element (logged under
// the facility) when it does not parse. LoadQuery also logs the query at the
// debug level.
XmlDom::XmlElement LoadDocument(const std::string& text, const char* facility);
XmlDom::XmlElement LoadQuery(const std::string& text, const char* facility);

// One row of a results table: its text, the place it jumps to, and the
// resource's sort title that groups rows.
struct BrowserRow {
  std::string hitTitle;
  std::string resourceID;
  std::string article;
  std::string hit;
  std::string sortTitle;

  bool operator==(const BrowserRow&) const = default;
};

// The rows of one resource's answer ("/qel-search-results/results/result"):
// title, " [reference]" when there is one, " (resource title)" unless
// `withResourceTitle` is false.
std::vector<BrowserRow> RowsFromResults(const XmlDom::XmlElement& answer, const std::string& resourceID,
                                        bool withResourceTitle);
// Runs the row's jump through the registered command executor, built as a
// parameter set so no value can change the command.
void RunJump(const BrowserRow& row);
// The order of UTF-8 texts ignoring letter case (full case folding): -1, 0
// or 1; and a text lower-cased, the key of texts that differ only in case.
int CompareIgnoringCase(const std::string& left, const std::string& right);
std::string LowerCased(const std::string& text);

// The one column of a results table: the small system font, long texts
// cut at the tail and shown whole as the cell's tool tip.
platform::ui::TableColumn RowColumn(std::string identifier, std::string title);

// A one-column table's rows, each cell with its text as tool tip; read from
// the owner's list.
class RowTable final : public platform::ui::TableDataSource {
 public:
  RowTable(std::function<std::size_t()> count, std::function<const std::string&(std::size_t)> text)
      : count_(std::move(count)), text_(std::move(text)) {}
  int numberOfRows() override { return static_cast<int>(count_()); }
  platform::ui::TableCell objectValue(const std::string& column, int row) override;

 private:
  std::function<std::size_t()> count_;
  std::function<const std::string&(std::size_t)> text_;
};

// What both panels answer as windows: a workspace entry of "Type",
// "LinkCommand" and the frame.
class BrowserWindow : public frontend::WindowController {
 public:
  BrowserWindow(const char* type, const char* linkCommand) : type_(type), linkCommand_(linkCommand) {}
  frontend::WindowKind windowKind() const override { return frontend::WindowKind::kOther; }
  void setWindowKey(const std::string& key) override { key_ = key; }
  const std::string& windowKey() const override { return key_; }
  void showWindow() override { makeWindowKeyAndOrderFront(); }
  frontend::WorkspaceProperties getWorkspaceProperties() const override;
  void setWorkspaceProperties(const frontend::WorkspaceProperties& properties) override;

 protected:
  virtual const platform::ui::Window& panelWindow() const = 0;
  virtual platform::ui::Window& panelWindow() = 0;

 private:
  const char* type_;
  const char* linkCommand_;
  std::string key_;
};

// The panel's window: floating, centred on the main screen, its frame kept
// under the autosave name.
std::unique_ptr<platform::ui::Window> MakeBrowserPanel(const BrowserServices& services, const char* identifier,
                                                       const char* title, double width, double height,
                                                       const char* autosaveName);
std::shared_ptr<SearchAgent> MakeAgent(const BrowserServices& services, SearchAgentDelegate* delegate);
void OpenHelp(const BrowserServices& services, const char* anchor, const char* facility);

}  // namespace searchui
