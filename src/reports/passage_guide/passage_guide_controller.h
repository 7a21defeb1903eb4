// VPassageGuideController: the report "ReportPassageGuide", which gathers
// what the library holds on one passage in sections the user switches on
// and off. The window carries the passage box; its properties sheet holds
// one check box per section, the commentary collection pop-up and the
// table of the user's collections to search in, each with a mark.
//
// The choices live in the page preferences "VZKT/Addins/BibleTools/
// PassageGuide" (one object per path, shared with the page). They are read
// once, when the window is made; afterwards the sheet's controls are the
// window's copy, and every OK writes all of them and tells the page
// "PropertiesUpdated". Cancel brings back what the sheet showed when it
// opened.
//
//   auto window = std::make_shared<VPassageGuideController>(services, guide, report, parameters, 2);
//   window->loadPage();
//
// A marked collection is stored under ".../PgsCollections/Collections/" and
// its title, with the title as its "Title" value; a title holding "/" thus
// lies deeper, so a row's mark is looked up by its whole key rather than
// among the keys one level below.
// Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/sheet.h"
#include "platform/ui/table_view.h"
#include "reports/html_window_controller.h"
#include "reports/reference_box/reference_box.h"

namespace bridge {
class UserPreferences;
}
namespace searchui {
class Collections;
}

namespace reports {

// What the passage guide asks beyond a report window's neighbours. Empty
// functions answer nothing.
struct PassageGuideServices {
  // The collections store; null: no collections.
  std::function<searchui::Collections*()> collections;
  // The list object pages read (`VLibrarianResources`) over resource IDs.
  std::function<std::shared_ptr<platform::ScriptHostObject>(const std::vector<std::string>& resourceIDs)>
      makeResourceList;
  // The passage box's own (toolkit and notifications come from the window).
  ReferenceBoxServices box;
};

class VPassageGuideController : public VHTMLWindowController, public ReferenceBoxOwner {
 public:
  static constexpr const char* kReportName = "ReportPassageGuide";
  static constexpr const char* kCaption = "Passage Guide";
  static constexpr const char* kPreferencesPath = "VZKT/Addins/BibleTools/PassageGuide";
  static constexpr const char* kOutputKey = "Passage/PgsPassageVerses/Verse/PgsPassageVerse/Output/";
  static constexpr const char* kCommentariesKey =
      "Passage/PgsPassageVerses/Verse/PgsPassageVerse/Output/PgsCommentaries";
  static constexpr const char* kMarkedCollectionsKey =
      "Passage/PgsPassageVerses/Verse/PgsPassageVerse/Output/PgsCollections/Collections";
  static constexpr const char* kEnabled = "Enabled";
  static constexpr const char* kCollection = "Collection";
  static constexpr const char* kTitle = "Title";
  static constexpr const char* kAllCommentaries = "All Commentaries";
  static constexpr const char* kPropertiesUpdated = "PropertiesUpdated";
  // The sheet and its controls (their accessible ids).
  static constexpr const char* kSheetId = "propertiesSheet";
  static constexpr const char* kCommentariesPopUpId = "commentariesCollectionPopUp";
  static constexpr const char* kCollectionsTableId = "collectionsTable";
  static constexpr const char* kSelectAllId = "selectAllCollectionsButton";
  static constexpr const char* kClearAllId = "clearAllCollectionsButton";
  static constexpr const char* kOKId = "sheetOKButton";
  static constexpr const char* kCancelId = "sheetCancelButton";
  static constexpr const char* kSelectedColumn = "Selected";
  static constexpr const char* kCollectionColumn = "Collection";

  // One section: its check box and its key below the output key.
  struct Section {
    const char* checkId;
    const char* key;
    const char* title;
  };
  // In the order they are read and stored.
  static const std::vector<Section>& Sections();

  // A row of the collections table.
  struct Row {
    std::string title;
    int selected = 0;
    friend bool operator==(const Row&, const Row&) = default;
  };

  // Built with its toolbar, its sheet (not shown) and the stored choices,
  // observing the collections store; the page is loaded by loadPage.
  VPassageGuideController(ReportServices services, PassageGuideServices guide, std::shared_ptr<bridge::Report> report,
                          shell::VVestamarParameters parameters, int windowType);
  ~VPassageGuideController() override;

  ReportReferenceBox& referenceBox() override { return *box_; }
  platform::ui::Window& propertiesSheet() { return sheet_.window(); }
  bool isSheetOpen() const { return sheet_.isShown(); }
  // The pop-up's entries: the first, then a separator ("") and the user's.
  std::vector<std::string> commentaryEntries() const;
  std::string selectedCommentaryEntry() const;
  const std::vector<Row>& rows() const { return rows_; }
  bool hasBackup() const { return backup_.has_value(); }

  // --- Window actions ---
  void openPropertiesSheet();
  void acceptSheet();
  void cancelSheet();
  void selectAllCollectionsAction();
  void clearAllCollectionsAction();
  // Marks or unmarks a row (the table's check box).
  void setRowSelected(int row, int selected);

  // --- Script methods ---
  std::string queryActionText(const std::string& action) override;
  void updateCommandBars() override;
  bool collectionExists(const std::string& title) const;
  // "<resource resource-id='…' />" per resource of the collection, each ID
  // escaped as an attribute value, joined without separator.
  std::string searchRangeForCollection(const std::string& title) const;
  std::shared_ptr<platform::ScriptHostObject> getCollectionResources(const std::string& title) const;

  // The store changed: the pop-up and the rows (and the sheet's backup) are
  // built again over its titles, keeping choices and marks by title.
  void userDefinedCollectionsUpdated();

  void windowWillClose() override;
  const platform::ScriptClass& scriptClass() const override;

 private:
  class CollectionsTable;
  struct Backup {
    std::vector<bool> checks;
    std::string commentaryEntry;
    std::vector<Row> rows;
  };
  void buildSheet();
  void fillCommentaryPopUp(const std::vector<std::string>& titles);
  void selectCommentaryEntry(const std::string& title);
  void readPreferences();
  void storeSettings();
  // Whether the title's mark is stored.
  static bool isMarked(const bridge::UserPreferences& stored, const std::string& title);
  static std::vector<Row> RebuiltRows(const std::vector<Row>& old, const std::vector<std::string>& titles);
  void reloadTable();
  std::vector<std::string> userCollections() const;
  std::vector<std::string> resourceIDsOf(const std::string& title) const;
  std::shared_ptr<bridge::UserPreferences> preferences() const;
  platform::ui::Control* sheetControl(const char* identifier);
  std::string text(std::string_view key) const;

  PassageGuideServices guide_;
  platform::ui::Sheet sheet_;
  std::unique_ptr<CollectionsTable> table_;
  std::vector<std::string> commentaryEntries_;
  std::vector<Row> rows_;
  std::optional<Backup> backup_;
  std::unique_ptr<ReportReferenceBox> box_;
  std::vector<platform::NotificationToken> observers_;
};

}  // namespace reports
