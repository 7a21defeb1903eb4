// The navigation of one resource window: moves to a position, a reference, a
// search hit or by a relative step of a navigation unit; the units of the
// Previous and Next buttons; the back and forward history; the reference
// locations and the reference-target flag; and what follows every move
// (positionChangedWithNotification: the reference box, the current
// reference, the link set's notification, the history entry and the view).
//
// The controller owns one and forwards its operations to it. Main thread
// only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/unicode/ustring.h"
#include "core/xml/xml_dom.h"
#include "reswindow/navigation/menu_entries.h"
#include "reswindow/navigation/navigation_history.h"
#include "reswindow/navigation/navigation_seams.h"
#include "reswindow/navigation/navigation_units.h"

namespace bridge {
class DataTypeManager;
}

namespace platform {
class NotificationCenter;
}

namespace reswindow {

class ResourceNavigator {
 public:
  // Relative step codes.
  static constexpr int kFirst = 1;
  static constexpr int kLast = 2;
  static constexpr int kPrevious = 3;
  static constexpr int kNext = 4;

  struct Services {
    // The data type manager that renders references; none (or null) shows
    // them as they are.
    std::function<bridge::DataTypeManager*()> dataTypes;
    // Runs a command string (the "resource" unit's steps); none runs none.
    std::function<void(const std::string& command)> executeCommandString;
    // Where the link set's notification is posted; null posts none.
    platform::NotificationCenter* center = nullptr;
  };

  ResourceNavigator(NavigationHost& host, Services services);

  // --- Moves; each answers whether the window moved. Empty position or
  // navigation ID strings are none. ---
  bool goToPosition(const std::string& position, const std::string& navID);
  // By `navType` ("article", "bible-book", "bible-chapter", ...); an empty
  // type steps by the navigation ID.
  bool goToRelative(int step, const std::string& navType, const std::string& navID);
  bool goToSearchArticle(const std::string& article, const std::string& hit, const std::string& navID);
  bool goToReference(const std::string& reference, const std::string& position, const std::string& navID,
                     bool raiseNotification = true);
  // A move to a reference the user asked for, recorded in the history
  // unless the window cannot go there.
  bool goToReferenceRecorded(const std::string& reference);
  // WordLink's move: the window comes to the front first.
  void wordLinkGoToReference(const std::string& reference);

  // --- Steps of the window's unit, recorded in the history. ---
  void performNext();
  void performPrevious();
  void goToNext(const std::string& navType);
  void goToPrevious(const std::string& navType);
  bool canGoToNext(const std::string& navType);
  bool canGoToPrevious(const std::string& navType);

  // --- Navigation units. ---
  void populateNavigationMenu(const XmlDom::XmlDocument& metadata);
  void setJumpSettings(const JumpSender& sender);
  const std::string& navType() const { return units_.unit(); }
  const MenuEntries& navigationUnitItems() const { return units_.items(); }

  // --- History. ---
  void clearHistory();
  void pushHistory();
  void updateCurrent();
  void updateHistoryMenus();
  // `tag` is the sender's: a history menu item's 9000 + index, else any.
  void performBack(int tag = -1);
  void performForward(int tag = -1);
  bool canPerformBack() const { return history_.canGoBack(); }
  bool canPerformForward() const { return history_.canGoForward(); }
  // A substitute page's history: the one entry.
  void replaceHistory(HistoryPlace place);
  const NavigationHistory& history() const { return history_; }
  MenuEntries backMenu() const { return history_.backMenu(); }
  MenuEntries forwardMenu() const { return history_.forwardMenu(); }
  MenuEntries backSubmenu() const { return history_.backSubmenu(); }
  MenuEntries forwardSubmenu() const { return history_.forwardSubmenu(); }

  // --- Reference locations and the reference-target flag. ---
  void performSelectReferenceLocation(int tag);
  const std::vector<std::string>& referenceLocations() const { return referenceLocations_; }
  void performToggleRefTarget() { isRefTarget_ = !isRefTarget_; }
  bool isReferenceTarget() const { return isRefTarget_; }
  const char* referenceTargetImage() const;

  // --- After a move. ---
  void positionChanged() { positionChangedWithNotification(true); }
  void positionChangedWithNotification(bool notify);
  std::optional<std::string> referenceForCurrentPosition();
  std::vector<std::string> referencesForCurrentPosition();
  std::optional<std::string> getPosition();
  std::string getDescriptiveTitle();

  // What the combo form compared (`presentCBoxText`, `inList`,
  // `inListIndex`).
  const std::string& presentComboText() const { return presentCBoxText_; }
  bool inList() const { return inList_; }
  std::size_t inListIndex() const { return inListIndex_; }

 private:
  template <class Move>
  void recordedMove(Move move);
  void step(int code);
  // A history entry's move; false when the place cannot be shown.
  bool showHistoryEntry(std::size_t previous);
  std::string render(const std::string& reference);
  // How the reference box took the place: the change stops there (the
  // reference is the one the window last followed), the place has no
  // reference, or it has one.
  enum class BoxChange { kStop, kNoReference, kReference };
  BoxChange comboFormChange();
  BoxChange textFormChange();
  void fillReferenceLocations(const std::string& reference);
  HistoryPlace currentPlace();

  NavigationHost& host_;
  Services services_;
  NavigationUnits units_;
  NavigationHistory history_;
  std::vector<std::string> referenceLocations_;
  bool isRefTarget_ = false;
  std::string presentCBoxText_;
  bool inList_ = false;
  std::size_t inListIndex_ = 0;
  // The references last asked for, by position and data type: a move asks
  // for them again for the history entry's title.
  struct References {
    const NavigationResource* resource = nullptr;
    unicode::ustring position;
    unicode::ustring dataType;
    std::vector<std::string> references;
  };
  std::optional<References> references_;
};

}  // namespace reswindow
