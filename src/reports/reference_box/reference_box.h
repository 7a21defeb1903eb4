// ReportReferenceBox: the passage box of the study reports (passage guide,
// exegetical guide, parallel and compared versions, passage in all
// versions). A report controller owns one and hands it its toolbar, its key
// commands, its suggestion pop-up and its script methods:
//
//   box_ = std::make_unique<ReportReferenceBox>(*this, StudyReport(kPassageGuide), boxServices);
//   std::string queryActionText(const std::string& a) override { return box_->queryActionText(a); }
//   void updateCommandBars() override { box_->updateCommandBars(); }
//
// The field ("toolbarTextField") takes a Bible reference or words of a
// section title; 0.5 s after the last keystroke the pop-up ("popupWindow",
// its list "popupTableView") lists the parsed reference and the sections
// that contain it or whose titles are like the text. Up and Down walk the
// list and show each choice in the field, Escape brings back what was
// typed, Return and Go send the choice to the page. Holding Go lists the
// page's recent passages; Previous and Next step the page.
//
// Every call into the page goes through the window's page calls, the action
// text an argument. A section's fields in "ActivePericope:ref=…|title=…|
// set=…|index=…" are escaped as command-string values ("%", "=", "|" as
// "%25", "%3D", "%7C"), so a title holding "|" or "=" stays one field; the
// page kit's Kit.pericopeChoice reads them back. Main thread only.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/event_loop.h"
#include "platform/notification_center.h"
#include "platform/script_value.h"
#include "platform/ui/layout.h"
#include "platform/ui/toolbar.h"
#include "platform/view/geometry.h"

namespace bridge {
class DataTypeManager;
class PericopeSets;
}  // namespace bridge
namespace platform::ui {
class Control;
class Toolkit;
class Window;
}  // namespace platform::ui

namespace reports {

class VHTMLWindowController;

// Posted by the report window before it handles a left press: object the
// window's identifier, "eventLocation" the point as "{x, y}" (window
// coordinates, origin bottom left).
inline constexpr const char* kReportWindowGotAMouseDown = "VReportWindowGotAMouseDown";

// What differs between the reports that carry the box.
struct StudyReportBox {
  std::string prefix;       // "Vestamar Passage Guide"
  std::string alertFormat;  // "Passage Guide JS: " (the page's alert follows)
  int alertLevel = 5;
  std::string helpAnchor;
  std::string helpToolTip;
};

enum class StudyReportKind {
  kPassageGuide,
  kExegeticalGuide,
  kParallelBibleVersions,
  kCompareParallelBibleVersions,
  kPassageInAllVersions
};
StudyReportBox StudyReport(StudyReportKind kind);

// What the box asks of its neighbours. Empty functions answer nothing.
struct ReferenceBoxServices {
  platform::ui::Toolkit* toolkit = nullptr;
  platform::NotificationCenter* notifications = nullptr;
  // Parsing and rendering; empty: the registered data type manager.
  std::function<bridge::DataTypeManager*()> dataTypes;
  // The library's pericope sets; empty: the application object's.
  std::function<bridge::PericopeSets*()> pericopeSets;
  // The main string table's translation of an English text; an empty answer
  // is the text itself.
  std::function<std::string(std::string_view key)> localize;
  std::function<void(std::string_view anchor)> openHelpAnchor;
  std::function<void()> openPropertiesSheet;
  // Where the toolbar's PNGs lie; empty: the system data's "ReportToolbar".
  std::filesystem::path imageFolder;
  // A report's own items, each followed by a separator, between Next and
  // Properties.
  std::vector<platform::ui::ToolbarItem> ownItems{};
};

// One row of the suggestion list: a parsed reference, or a section of a
// pericope set.
struct ReferenceSuggestion {
  std::string reference;
  bool pericope = false;
  std::string title;
  std::string setName;
  std::int32_t index = -1;
  friend bool operator==(const ReferenceSuggestion&, const ReferenceSuggestion&) = default;
};

// The sections of a pericope sets' answer (`VPericopes`: Count, Item; each
// `VPericope`: Title, Reference, PericopeSetName, PericopeSetIndex); none
// for a null answer, and none (logged) when reading it fails.
std::vector<ReferenceSuggestion> ReadPericopes(const std::shared_ptr<platform::ScriptHostObject>& found);

class ReportReferenceBox {
 public:
  static constexpr const char* kFieldId = "toolbarTextField";
  static constexpr const char* kPopUpWindowId = "popupWindow";
  static constexpr const char* kListId = "popupTableView";
  static constexpr const char* kDataType = "bible";
  static constexpr const char* kLanguage = "en";
  static constexpr const char* kStyle = "long";
  static constexpr std::chrono::milliseconds kSuggestionDelay{500};
  static constexpr std::int32_t kMaxResults = 15;
  static constexpr std::size_t kMaxPericopes = 10;
  static constexpr std::int32_t kTitleMinimumScore = 60;
  static constexpr std::size_t kMaxGoMenuEntries = 10;
  // The pop-up's place under the toolbar, and its rows.
  static constexpr double kPopUpLeft = 9;
  static constexpr double kPopUpTop = 50;
  static constexpr double kRowHeight = 22;
  static constexpr double kRowGap = 2;

  // Builds the toolbar (the window keeps its frame), the pop-up and its
  // list, and observes the window's presses. `owner` outlives the box.
  ReportReferenceBox(VHTMLWindowController& owner, StudyReportBox report, ReferenceBoxServices services);
  ~ReportReferenceBox();
  ReportReferenceBox(const ReportReferenceBox&) = delete;
  // The owner's window closes: the wait ends and the pop-up goes with it.
  void windowWillClose();
  ReportReferenceBox& operator=(const ReportReferenceBox&) = delete;

  // Identifiers: the prefix and " Toolbar", and each item's.
  std::string toolbarIdentifier() const { return report_.prefix + " Toolbar"; }
  std::string inputItem() const { return report_.prefix + " Input Toolbar Item"; }
  std::string goItem() const { return report_.prefix + " Go Button Toolbar Item"; }
  std::string previousItem() const { return report_.prefix + " Previous Button Toolbar Item"; }
  std::string nextItem() const { return report_.prefix + " Next Button Toolbar Item"; }
  std::string propertiesItem() const { return report_.prefix + " Properties Toolbar Item"; }
  std::string helpItem() const { return report_.prefix + " Help Toolbar Item"; }
  const StudyReportBox& report() const { return report_; }

  // --- What the user does ---
  // The field's text changed (typing, Backspace).
  void textDidChange();
  // A key command of the field; false leaves it to the entry.
  bool doCommand(std::string_view command);
  // Editing ended: the pending search goes, the page's reference comes back.
  void endEditing();
  void goButtonAction();
  void performPrevious();
  void performNext();
  // The go menu as the page gives it now; a disabled first entry stands
  // alone, disabled.
  std::vector<platform::ui::MenuItem> goMenu();
  void selectActiveReference(const std::string& caption);
  // A click on a row of the list (single and double action alike).
  void chooseSuggestion();
  void parentWindowGotAMouseDown(platform::ViewPoint location);

  // --- Script methods of the owner ---
  std::string queryActionText(const std::string& action);
  void updateCommandBars();
  void focusReferenceBox();
  // `FocusReferenceBox`, for the owner's script table; its `self` must be a
  // ReferenceBoxOwner.
  static const platform::ScriptMethod kFocusReferenceBoxMethod;

  // --- State ---
  void fetchAndDisplayHits();
  void restoreActiveReference();
  bool isPopUpShown() const;
  bool isSuggestionPending() const { return timer_ != 0; }
  const std::vector<ReferenceSuggestion>& currentPericopes() const { return currentPericopes_; }
  platform::ViewRect popupWindowRect() const { return popupWindowRect_; }
  const std::optional<std::string>& originalUserText() const { return originalUserText_; }
  bool activeReferenceArrayIsEmpty() const { return activeReferenceArrayIsEmpty_; }
  const std::vector<std::string>& activeReferencesCaptions() const { return captions_; }
  // The row text of an entry.
  std::string rowText(const ReferenceSuggestion& entry);
  // A toolbar image by name, from the services' folder.
  std::filesystem::path image(const char* name) const;

 private:
  void initializeToolbar();
  void buildPopUp();
  void displayPopupWindow();
  void hidePopupWindow();
  void cancelTimer();
  void setFieldText(const std::string& text);
  void setOriginalUserText();
  // Walks the list one row as the key would, then shows the row in the field.
  void moveSelection(int step);
  void showSelectedEntry();
  void updateActiveReferencesFromJavaScript();
  std::string text(std::string_view key) const;
  platform::ui::Control* field() const;
  platform::ui::Control* list() const;
  bridge::DataTypeManager* dataTypes() const;
  bridge::PericopeSets* pericopeSets() const;
  std::string render(const std::string& reference) const;
  platform::EventLoop& loop() const;

  VHTMLWindowController& owner_;
  StudyReportBox report_;
  ReferenceBoxServices services_;
  std::unique_ptr<platform::ui::Window> popupWindow_;
  std::vector<ReferenceSuggestion> currentPericopes_;
  platform::TimerId timer_ = 0;
  platform::ViewRect popupWindowRect_;
  std::optional<std::string> originalUserText_;
  std::vector<std::string> captions_;
  bool activeReferenceArrayIsEmpty_ = false;
  // The box itself writes the field: no keystroke.
  bool settingText_ = false;
  platform::NotificationToken mouseDowns_;
};

// A controller that owns a box, so the box's script methods find it.
class ReferenceBoxOwner {
 public:
  virtual ~ReferenceBoxOwner() = default;
  virtual ReportReferenceBox& referenceBox() = 0;
};

// A study report's toolbar image by name: a PNG of `folder`, or of the system
// data's "ReportToolbar" when it is empty.
std::filesystem::path ReportToolbarImage(const std::filesystem::path& folder, std::string_view name);

// The command-string escaping of a section's fields, joined as the page
// reads them: "ref=…|title=…|set=…|index=…".
std::string PericopeChoiceArgument(const std::string& reference, const ReferenceSuggestion& pericope);

}  // namespace reports
