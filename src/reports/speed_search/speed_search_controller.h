// VBibleSpeedSearchController: the report "ReportBibleSpeedSearch", which
// searches one Bible as the user types. Its toolbar holds the search field,
// the Bible combo box and Help; its page (FastBibleSearchReport) does the
// searching through the window's script methods: it reads the text and the
// Bible, has the text parsed and translated, builds the query document,
// makes and starts an agent, and shows the results.
//
// The window decides when a search is due: 0.9 s after each change of the
// text (earlier waits are not cancelled, so a burst of typing ends in
// several calls, and only a changed text or Bible goes on), or at once when
// a Bible is chosen. It tells the page about statuses 3 (paused) and 4
// (done) of its agent.
//
//   auto window = std::make_shared<VBibleSpeedSearchController>(services, search, report, parameters, 2);
//   window->loadPage();
//
// The page's window object gets "VBibleSpeedSearchController" and
// "VApplication" before any of its scripts runs, and the results of the
// methods under the names they set ("ParsedVXmlElement", ...). Of the
// window's properties the page sees only "win". Main thread only.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/searchui.h"
#include "reports/html_window_controller.h"

class VXmlDocument;
class VXmlElement;

namespace reports {

// One Bible of the combo box.
struct SpeedSearchBible {
  std::string resourceID;
  std::string title;
  // Empty when it has none.
  std::string abbreviation;
};

// What the speed search asks beyond a report window's neighbours. Empty
// functions answer nothing.
struct SpeedSearchServices {
  // A new agent reporting to the delegate; null when none can be made.
  std::function<std::shared_ptr<searchui::SearchAgent>(searchui::SearchAgentDelegate*)> makeSearchAgent;
  // A new advanced query parser ("parse", "translateAdvancedQuery").
  std::function<std::shared_ptr<platform::ScriptHostObject>()> makeQueryParser;
  // The library's Bibles by sort title.
  std::function<std::vector<SpeedSearchBible>()> bibles;
  // WordLink's preferred Bible; none when the user promoted none.
  std::function<std::optional<std::string>()> defaultBibleResourceID;
  std::function<void(std::string_view anchor)> openHelpAnchor;
  // The main string table's translation of an English text; empty, or an
  // empty answer: the text itself.
  std::function<std::string(std::string_view key)> localize;
};

class VBibleSpeedSearchController : public VHTMLWindowController, public searchui::SearchAgentDelegate {
 public:
  static constexpr const char* kReportName = "ReportBibleSpeedSearch";
  static constexpr const char* kCaption = "Bible Speed Search";
  static constexpr const char* kHelpAnchor = "BibleSpeedSearch";
  static constexpr const char* kToolbarId = "Vestamar Bible Speed Search Toolbar";
  static constexpr const char* kInputItem = "Vestamar Bible Speed Search Input Toolbar Item";
  static constexpr const char* kTargetItem = "Vestamar Bible Speed Search Toolbar Target";
  static constexpr const char* kHelpItem = "Vestamar Bible Speed Search Help Toolbar Item";
  // The controls inside the items (their accessible ids).
  static constexpr const char* kTextFieldId = "toolbarTextField";
  static constexpr const char* kComboBoxId = "toolbarComboBox";
  static constexpr const char* kHelpButtonId = "helpButton";
  static constexpr const char* kEnglishStandardVersion = "English Standard Version";
  // The page's functions the window calls.
  static constexpr const char* kOnSearchChanged = "FastBibleSearchReport.prototype.OnSearchChanged";
  static constexpr const char* kOnSearchStatusChanged = "FastBibleSearchReport.prototype.OnSearchStatusChanged";
  static constexpr const char* kNotCalling = "not calling FastBibleSearchReport.prototype.OnSearchChanged()";
  static constexpr const char* kNoAgent = " *** WARNING : search agent not created";
  static constexpr const char* kFacility = "Report";
  static constexpr std::chrono::milliseconds kTypingDelay{900};
  static constexpr std::chrono::milliseconds kCloseDelay{500};
  // A search the page could not take is asked again this many times, a
  // typing wait apart, while the page loads.
  static constexpr int kSearchRetries = 60;

  VBibleSpeedSearchController(ReportServices services, SpeedSearchServices search,
                              std::shared_ptr<bridge::Report> report, shell::VVestamarParameters parameters,
                              int windowType);
  ~VBibleSpeedSearchController() override;

  frontend::WindowKind windowKind() const override { return frontend::WindowKind::kReport; }

  // --- What the page reads ---
  const std::string& preferredBibleID() const { return preferredBibleID_; }
  const std::string& selectedBibleID() const { return selectedBibleID_; }
  const std::string& searchString() const { return searchString_; }
  std::int32_t status() const { return searchStatus_; }
  const std::vector<std::string>& bibleResourceIDs() const { return allBibleResourceIDs_; }
  searchui::SearchAgent* searchAgent() const { return agent_.get(); }
  std::uint32_t clickedIndex() const { return clickedIndex_; }
  std::uint32_t candidateIndex() const { return candidateIndex_; }

  // --- Script methods ---
  // "true", or none when no agent could be made.
  std::optional<std::string> createSearchAgent();
  void stopAndClearSearchResults();
  void setQuery(const platform::ScriptValue& query);
  void startSearch();
  platform::ScriptValue parse(const std::string& query, const std::string& language);
  platform::ScriptValue cloneVXmlDocument(const VXmlDocument& document);
  platform::ScriptValue translateAdvancedQuery(const platform::ScriptValue& element, const std::string& language,
                                               const platform::ScriptValue& document);
  platform::ScriptValue createTextNode(const VXmlDocument& document, const std::string& text);
  platform::ScriptValue lastChild(const VXmlElement& element);
  platform::ScriptValue insertBefore(const VXmlElement& parent, const VXmlElement& node, const VXmlElement* before);
  platform::ScriptValue createStringStream(std::int32_t size);
  // The page's window object; null without a page.
  platform::ScriptValue win() const;

  // --- The toolbar's controls ---
  // A change of the search field's or the combo box's text.
  void searchFieldTextDidChange();
  void comboBoxTextDidChange();
  // Return in the combo box.
  bool comboBoxCommand(std::string_view command);
  // The combo box's action: the Bible at its selected item.
  void goButtonAction();
  // The combo box shows the chosen Bible's title again.
  void resetSelectedBible();
  void helpButtonAction();
  void searchStringDidChange();
  void onSearchChanged();
  void retrySearchLater();
  void displaySearchResults(std::int32_t status);

  // --- The agent ---
  void searchAgentDidChangeStatus(searchui::SearchAgent& agent, std::int32_t status) override;

  void windowWillClose() override;
  void closeWindow() override;

  const platform::ScriptClass& scriptClass() const override;

 protected:
  void windowScriptObjectAvailable(platform::ScriptEngine& engine) override;

 private:
  void initializeToolbar();
  void chooseBibleAtCreation();
  // Sets a name on the page's window object; nothing without a page.
  void setOnPage(const std::string& name, const platform::ScriptValue& value);
  std::string text(std::string_view key) const;
  platform::ui::Control* textField() const;
  platform::ui::Control* comboBox() const;
  bool isBibleIndex(std::uint32_t index) const { return index < allBibleResourceIDs_.size(); }

  SpeedSearchServices search_;
  std::vector<std::string> openResourceTitles_;
  std::vector<std::string> openResourceAbbreviations_;
  std::vector<std::string> allBibleResourceIDs_;
  // Indexes into the Bibles; UINT32_MAX names none.
  static constexpr std::uint32_t kNone = UINT32_MAX;
  std::uint32_t preferredBibleIndex_ = kNone;
  std::uint32_t candidateIndex_ = kNone;
  std::uint32_t clickedIndex_ = kNone;
  std::string preferredBibleID_;
  std::string selectedBibleID_;
  std::string searchString_;
  std::string resourceString_;
  std::shared_ptr<searchui::SearchAgent> agent_;
  std::int32_t searchStatus_ = 0;
  std::optional<std::string> lastSearchString_;
  std::optional<std::string> lastSelectedBible_;
  // A retry of a search the page could not take is waiting; how many ran.
  bool searchRetryPending_ = false;
  int searchRetries_ = 0;
  // The close steps are under way: the agent's late reports go nowhere.
  bool closing_ = false;
};

}  // namespace reports
