// A window's navigation over fakes: a display that walks a row of named
// places, a resource answering references and descriptions from tables, a
// catalogue record, a reference box that records what it is given, a data
// type manager that renders from a table and counts its calls, and a
// notification centre whose link-set posts are recorded.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/unicode/utf8.h"
#include "frontend/data_types.h"
#include "frontend/shell.h"
#include "platform/notification_center.h"
#include "reswindow/navigation/reference_box.h"
#include "reswindow/navigation/resource_navigator.h"

namespace navigation_testing {

// The fakes keep their tables and call logs in UTF-8 std::string, while navigation speaks
// unicode::ustring. U converts what a fake hands out and N converts what it receives, so tests can
// compare plain literals.
inline unicode::ustring U(const std::string& text) { return UTF8ToUString(text.data(), text.size()); }
inline std::string N(const unicode::ustring& text) { return UnicodeRangeToUTF8(text.view()); }

// Places in a row; a relative step by any unit moves one place. Each move
// is recorded as "position P", "relative <step> <unit>", "reference R".
class FakeDisplay final : public reswindow::NavigationDisplay {
 public:
  // The row needs at least one place: position() and here() read places[current] unchecked, and
  // current starts at 0.
  explicit FakeDisplay(std::vector<std::string> rowOfPlaces) : places(std::move(rowOfPlaces)) {}

  std::optional<unicode::ustring> position() override { return U(places[current]); }
  // An empty position is not refused here, although goToPosition looks it up like any other name
  // and returns 1 when no place is called that.
  bool cannotGoToPosition(const unicode::ustring& position) override {
    return !position.empty() && !indexOf(N(position));
  }
  // Asks only whether the step has a target, not whether it would move. On the first place, step 1
  // still has target 0, so this returns false, yet goToRelative(1) returns 1 because the place
  // stays the same.
  bool cannotGoRelative(std::uint32_t step, const unicode::ustring&) override { return !target(step); }
  // The call is logged before the move is tried, so refused moves show up in calls too. The result
  // is 0 when the place changed and 1 when it did not.
  int goToPosition(const unicode::ustring& position, const unicode::ustring&) override {
    calls.push_back("position " + N(position));
    return moveTo(indexOf(N(position)));
  }
  int goToRelative(std::uint32_t step, const unicode::ustring& unit) override {
    calls.push_back("relative " + std::to_string(step) + " " + N(unit));
    return moveTo(target(step));
  }
  int goToSearchArticle(const unicode::ustring& article, const unicode::ustring& hit,
                        const unicode::ustring&) override {
    // Article and hit are joined without a separator, both in the log and as the place name:
    // article "a" with hit "b" looks for the place "ab".
    calls.push_back("search " + N(article) + N(hit));
    std::optional<std::size_t> place = indexOf(N(article) + N(hit));
    if (!place) return 1;
    // The result of moveTo is dropped on purpose of the return value: a hit on the current place
    // returns 0 here, where goToPosition would return 1.
    moveTo(place);
    return 0;
  }
  int goToReference(const unicode::ustring& reference, const unicode::ustring& position,
                    const unicode::ustring&) override {
    calls.push_back("reference " + N(reference));
    // A given position decides alone; referencePlaces is consulted only when the position is
    // empty. An unknown position returns 1 without falling back to the reference.
    if (!position.empty()) {
      const std::optional<std::size_t> place = indexOf(N(position));
      if (!place) return 1;
      moveTo(place);
      return 0;
    }
    const auto found = referencePlaces.find(N(reference));
    if (found == referencePlaces.end()) return 1;
    moveTo(indexOf(found->second));
    return 0;
  }

  const std::string& here() const { return places[current]; }

  std::vector<std::string> places;
  std::size_t current = 0;
  // Maps a reference to the name of a place in the row. It starts empty, so goToReference without
  // a position returns 1 until a test fills it.
  std::map<std::string, std::string> referencePlaces;
  std::vector<std::string> calls;

 private:
  // The first match wins, so a name that occurs twice in the row always leads to its earlier
  // place.
  std::optional<std::size_t> indexOf(const std::string& place) const {
    for (std::size_t i = 0; i < places.size(); ++i)
      if (places[i] == place) return i;
    return std::nullopt;
  }
  // Steps 1 and 2 are the ends of the row, 3 and 4 the neighbours; other values have no target.
  // With three places and current 1, step 3 gives 0 and step 4 gives 2. With current 2, step 4
  // gives nothing, since 2 + 1 is not below 3.
  std::optional<std::size_t> target(std::uint32_t step) const {
    if (step == 1) return 0;
    if (step == 2) return places.size() - 1;
    if (step == 3 && current > 0) return current - 1;
    if (step == 4 && current + 1 < places.size()) return current + 1;
    return std::nullopt;
  }
  // The only place that changes current. A missing target and the place already shown both return
  // 1 and leave it untouched.
  int moveTo(std::optional<std::size_t> place) {
    if (!place || *place == current) return 1;
    current = *place;
    return 0;
  }
};

class FakeResource final : public reswindow::NavigationResource {
 public:
  // Counts the call and keeps the data type even when the table has no entry. The data type does
  // not affect the answer, which depends on the position alone.
  std::vector<std::string> referencesAt(const unicode::ustring& position, const unicode::ustring& dataType) override {
    ++referenceCalls;
    lastDataType = N(dataType);
    const auto found = references.find(N(position));
    return found == references.end() ? std::vector<std::string>() : found->second;
  }
  std::vector<std::string> positionsOf(const std::string& reference, std::uint32_t maximum) override {
    // The maximum is only recorded for the test to check; the table's list is returned whole, even
    // if longer.
    lastMaximum = maximum;
    const auto found = positions.find(reference);
    return found == positions.end() ? std::vector<std::string>() : found->second;
  }
  std::optional<unicode::ustring> describe(const unicode::ustring& position) override {
    const auto found = descriptions.find(N(position));
    if (found == descriptions.end()) return std::nullopt;
    return U(found->second);
  }

  std::map<std::string, std::vector<std::string>> references;
  std::map<std::string, std::vector<std::string>> positions;
  std::map<std::string, std::string> descriptions;
  int referenceCalls = 0;
  std::string lastDataType;
  std::uint32_t lastMaximum = 0;
};

class FakeRecord final : public shell::Resource {
 public:
  FakeRecord(std::vector<std::string> types, std::string preferred, std::string abbreviated)
      : types_(std::move(types)), preferred_(std::move(preferred)), abbreviated_(std::move(abbreviated)) {}

  // Returned by reference, so the class object has to outlive the call; the static is shared by
  // all records.
  const platform::ScriptClass& scriptClass() const override {
    static const platform::ScriptClass kClass{"FakeRecord", {}, {}};
    return kClass;
  }
  const std::string& resourceID() const override { return id_; }
  const std::string& version() const override { return none_; }
  const std::string& fullPathToFile() const override { return none_; }
  const std::string& preferredTitle() const override { return preferred_; }
  const std::string& preferredSortTitle() const override { return preferred_; }
  const std::string& abbreviatedResourceTitle() const override { return abbreviated_; }
  const std::vector<std::string>& resourceTypes() const override { return types_; }
  const std::vector<shell::VResourceDataType>& supportedDataTypes() const override { return dataTypes_; }
  const std::string& metadataXML() const override { return none_; }
  // Matches from the start of a type: "text.monograph.bible.kjv" has the prefix "text.monograph",
  // but not "bible". The second argument is ignored.
  bool hasResourceTypeWithPrefix(std::string_view prefix, bool) const override {
    for (const std::string& type : types_)
      if (type.starts_with(prefix)) return true;
    return false;
  }

 private:
  std::vector<std::string> types_;
  std::string preferred_;
  std::string abbreviated_;
  // The same for each record, so records cannot be told apart by resourceID(); Catalogue picks its
  // two by the ID asked for instead.
  std::string id_ = "VM:FAKE";
  // Stays empty and backs the getters that have nothing to report but must return a reference.
  std::string none_;
  std::vector<shell::VResourceDataType> dataTypes_;
};

// Renders from its table (else the reference as it is); counts the calls.
class FakeDataTypes : public bridge::DataTypeManager {
 public:
  bridge::ReferenceParse parse(const std::string&, const std::string& input, const std::string&) override {
    return {input, 0};
  }
  std::string render(const std::string& reference, const std::string& language, const std::string& style) override {
    // Logged before the lookup as "reference language style", so renders holds one entry per call,
    // found or not.
    renders.push_back(reference + " " + language + " " + style);
    const auto found = rendered.find(reference);
    return found == rendered.end() ? reference : found->second;
  }
  std::uint32_t compare(const std::string&, const std::string&, std::uint32_t) override { return 0; }
  std::string getDataTypeFromAlias(const std::string&, const std::string&) override { return {}; }
  bool hasDataType(const std::string&) override { return false; }
  std::string pathToDataType(const std::string&) override { return {}; }
  std::string getUsableDataType(const std::string& name) override { return name; }

  std::map<std::string, std::string> rendered;
  std::vector<std::string> renders;
};

// Records what the box is given; the combo list stays unrendered until
// the test opens it.
class RecordingBox final : public reswindow::ReferenceBox {
 public:
  std::string comboText() const override { return combo; }
  void setPassageText(const std::string& text) override { calls.push_back("text " + text); }
  void setPassageComboValue(reswindow::ComboReferences references) override {
    // The shown text has to be read before the references are moved into list, which replaces the
    // earlier list.
    calls.push_back("combo " + references.shownText());
    list.emplace(std::move(references));
  }
  void setReferenceLocations(const reswindow::MenuEntries& items) override {
    locations = items;
    calls.push_back("locations " + std::to_string(items.size()));
  }

  // Set by the test as the text in the box; setPassageComboValue does not change it.
  std::string combo;
  std::vector<std::string> calls;
  std::optional<reswindow::ComboReferences> list;
  reswindow::MenuEntries locations;
};

// The window: its fields as the controller keeps them, and counts of what
// navigation asked of it.
class FakeHost final : public reswindow::NavigationHost {
 public:
  reswindow::NavigationDisplay* navigationDisplay() override { return display; }
  reswindow::NavigationResource* navigationResource() override { return resource; }
  const shell::Resource* catalogueRecord() override { return record.get(); }
  std::string windowKey() const override { return "window7"; }
  bool finishedInitialize() const override { return finished; }
  bool usesComboBox() const override { return comboForm; }
  std::string activeIndex() const override { return index; }
  std::string linkSetNotification() const override { return linkSet; }
  std::optional<std::string> lastFollowedReference() const override { return lastFollowed; }
  void setCurrentReference(const std::string& reference) override { currentReference = reference; }
  reswindow::ReferenceBox& referenceBox() override { return box; }
  void processPositionChange() override { ++viewUpdates; }
  void makeKeyAndOrderFront() override { ++broughtToFront; }
  void historyMenusChanged() override { ++historyMenuBuilds; }

  // Neither pointer is owned. Both are null until set, so a test can also run navigation without a
  // display or a resource.
  reswindow::NavigationDisplay* display = nullptr;
  reswindow::NavigationResource* resource = nullptr;
  std::shared_ptr<FakeRecord> record;
  bool finished = true;
  bool comboForm = false;
  std::string index = "bible";
  std::string linkSet;
  std::optional<std::string> lastFollowed;
  std::string currentReference;
  RecordingBox box;
  int viewUpdates = 0;
  int broughtToFront = 0;
  int historyMenuBuilds = 0;
};

// A window over a row of places with the fakes above; each place is
// described by its own name and has the reference "ref.<name>".
struct Window {
  // The row is copied into display, not moved, because the loop below still reads it. A place "a"
  // gets the description "a" and the reference "ref.a"; resource.positions stays empty for the
  // test to fill.
  explicit Window(std::vector<std::string> places) : display(places) {
    for (const std::string& place : places) {
      resource.descriptions[place] = place;
      resource.references[place] = {"ref." + place};
    }
    // The host points into this object and the observer below captures this, so a Window has to
    // stay where it was constructed.
    host.display = &display;
    host.resource = &resource;
    host.record = std::make_shared<FakeRecord>(std::vector<std::string>{"text.monograph.commentary"}, "Sample", "SMP");
    // Only posts under set A's name reach posts; a test using another set needs its own observer.
    linkPosts = center.addObserver("com.kardo.vestamar.res.linkSetAChange", std::nullopt,
                                   platform::NotificationDelivery::PostingThread,
                                   [this](const platform::Notification& note) { posts.push_back(note.object); });
  }

  // The titles of the history, newest first.
  std::vector<std::string> HistoryTitles() const {
    std::vector<std::string> titles;
    // A history place without a title is listed as "-".
    for (const reswindow::HistoryPlace& place : navigator.history().entries()) titles.push_back(place.title.value_or("-"));
    return titles;
  }

  FakeDisplay display;
  FakeResource resource;
  FakeDataTypes dataTypes;
  std::vector<std::string> commands;
  platform::NotificationCenter center;
  FakeHost host;
  // Declared after host, dataTypes, commands and center, which it uses, so it is built after them
  // and destroyed before them. It is also built before the constructor's body runs, while
  // host.display and host.resource are still null.
  reswindow::ResourceNavigator navigator{
      host, {[this] { return &dataTypes; }, [this](const std::string& command) { commands.push_back(command); },
             &center}};
  platform::NotificationToken linkPosts;
  std::vector<std::string> posts;
};

}  // namespace navigation_testing
