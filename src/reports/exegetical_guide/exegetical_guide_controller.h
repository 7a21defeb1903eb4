// VExegeticalGuideController: the report "ReportExegeticalGuide", a passage
// word by word in a resource tagged with Strong's numbers or morphology.
// The window carries the passage box; its properties sheet switches the
// page's sections and options, holds two counts (the common-lemma filter,
// 1-9999, and the WordLink limit, 1-999) and picks the resource and
// morphology the page analyses.
//
//   auto window = std::make_shared<VExegeticalGuideController>(services, guide, report, parameters, 2);
//   window->loadPage();
//
// The options live in the page preferences "VZKT/Addins/OriginalLanguage/
// ExegeticalGuide", which the page reads. Every opening of the sheet reads
// them again and keeps backups; OK writes only what differs from them, then
// tells the page "ResourceUpdated:<id>;<data type>" when the choice changed
// and "PropertiesUpdated" when anything was written. The resource lists are
// asked of the page at the first opening and kept for the window's life.
//
// Switching an option on switches its parents on (a part of speech: the
// part-of-speech filter and word by word; a lemma option: root word
// analysis and word by word); nothing is switched off for the user.
// Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/sheet.h"
#include "reports/html_window_controller.h"
#include "reports/reference_box/reference_box.h"

namespace bridge {
class UserPreferences;
}

namespace reports {

// What the guide asks beyond a report window's neighbours. Empty functions
// answer nothing.
struct ExegeticalGuideServices {
  // Whether a count field may hold the text while the user types: digits
  // only, and within location ≤ value < location + length unless empty.
  // Empty: every text.
  std::function<bool(std::string_view text, std::uint32_t location, std::uint32_t length)> countAccepts;
  // The passage box's own (toolkit and notifications come from the window;
  // its data types title the morphology entries).
  ReferenceBoxServices box;
};

class VExegeticalGuideController : public VHTMLWindowController, public ReferenceBoxOwner {
 public:
  static constexpr const char* kReportName = "ReportExegeticalGuide";
  static constexpr const char* kCaption = "Exegetical Guide";
  static constexpr const char* kPreferencesPath = "VZKT/Addins/OriginalLanguage/ExegeticalGuide";
  static constexpr const char* kKeyPrefix = "Passage/ExPassageVerses/Verse/ExPassageVerse/VerseOutput/";
  static constexpr const char* kLogFacility = "ExegeticalGuide";
  static constexpr const char* kImpossibleIndex = "Impossible resource index in Exegetical Guide properties: %u";
  static constexpr const char* kPropertiesUpdated = "PropertiesUpdated";
  static constexpr const char* kResourceUpdated = "ResourceUpdated:";
  // The sheet and its controls (their accessible ids).
  static constexpr const char* kSheetId = "propertiesSheet";
  static constexpr const char* kResourcePopUpId = "resourcePopUp";
  static constexpr const char* kMorphPopUpId = "morphPopUp";
  static constexpr const char* kFilterFieldId = "wordByWordFilterField";
  static constexpr const char* kLimitFieldId = "wordLinkLimitField";
  static constexpr const char* kOKId = "sheetOKButton";
  static constexpr const char* kCancelId = "sheetCancelButton";
  // The counts: key, value name, default and range (location, length).
  static constexpr const char* kFilterKey = "ExWordByWord";
  static constexpr const char* kFilterName = "CommonLemmaFilter.Value";
  static constexpr const char* kFilterDefault = "50";
  static constexpr std::uint32_t kFilterLength = 9999;
  static constexpr const char* kLimitKey = "ExWordByWord/WordByWord/ExLemma";
  static constexpr const char* kLimitName = "DoWordLink.Value";
  static constexpr const char* kLimitDefault = "5";
  static constexpr std::uint32_t kLimitLength = 999;
  static constexpr std::int32_t kNotFound = std::numeric_limits<std::int32_t>::max();
  // How a sheet ends.
  static constexpr int kOK = -1000;
  static constexpr int kCancel = -1001;

  // The parent each check box switches on, as its index in Options().
  enum class Group { kNone, kWordByWord, kPartOfSpeech, kLemma };
  // One check box: its id, where it is stored, its default and its group.
  struct Option {
    const char* checkId;
    const char* key;  // below kKeyPrefix
    const char* name;
    bool byDefault;
    Group group;
    const char* title;
  };
  // In the order they are read and written.
  static const std::vector<Option>& Options();

  VExegeticalGuideController(ReportServices services, ExegeticalGuideServices guide,
                             std::shared_ptr<bridge::Report> report, shell::VVestamarParameters parameters,
                             int windowType);
  ~VExegeticalGuideController() override;

  ReportReferenceBox& referenceBox() override { return *box_; }
  platform::ui::Window& propertiesSheet() { return sheet_.window(); }
  bool isSheetOpen() const { return sheet_.isShown(); }
  // How the sheet ended last; 0 before it ever did.
  int lastSheetCode() const { return lastSheetCode_; }
  const std::vector<std::string>& resourceTitles() const { return resourceTitles_; }
  const std::vector<std::string>& resourceIDs() const { return resourceIDs_; }
  bool resourceListsRead() const { return listsRead_; }
  const std::vector<std::string>& morphDataTypes() const { return morphDataTypes_; }

  // --- Window actions ---
  void openPropertiesSheet();
  void acceptSheet();
  void cancelSheet();
  void resourceSelectedAction();
  // A check box the user switched (its index in Options()).
  void optionToggled(std::size_t index);
  // A count field was edited.
  void setFilterLemmasCheck();
  void setLimitWordLinkCheck();

  // --- Script methods ---
  std::string queryActionText(const std::string& action) override;
  void updateCommandBars() override;

  void windowWillClose() override;
  const platform::ScriptClass& scriptClass() const override;

 private:
  struct Backup {
    std::vector<bool> checks;
    std::int32_t filter = 0;
    std::int32_t limit = 0;
    std::int32_t resource = kNotFound;
    std::int32_t morphology = -1;
  };
  void buildSheet();
  void updateMorphPopUp();
  void countEdited(platform::ui::Control& field);
  bool countCommand(std::string_view command);
  void switchOn(const char* checkId);
  void switchParentsOn(Group group);
  bool isChecked(const char* checkId);
  void endSheet(int code);
  static std::int32_t IntegerValue(const std::string& text);
  std::vector<std::string> pageStrings(const std::string& list);
  std::shared_ptr<bridge::UserPreferences> preferences() const;
  platform::ui::Control* sheetControl(const char* identifier);
  std::string text(std::string_view key) const;

  ExegeticalGuideServices guide_;
  platform::ui::Sheet sheet_;
  Backup backup_;
  bool listsRead_ = false;
  std::vector<std::string> resourceTitles_;
  std::vector<std::string> resourceIDs_;
  std::vector<std::string> morphDataTypes_;
  int lastSheetCode_ = 0;
  std::unique_ptr<ReportReferenceBox> box_;
};

}  // namespace reports
