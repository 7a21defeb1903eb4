// What a resource window's navigation asks of the window: its display, its
// resource object's answers about places and references, and the window's
// own state and parts (reference box, link set, view). The controller
// implements NavigationHost; tests give small fakes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/unicode/ustring.h"

namespace shell {
class Resource;
}

namespace reswindow {

class ReferenceBox;

// The display of the window's view. Moves answer 0 when the window moved,
// 1 otherwise.
class NavigationDisplay {
 public:
  virtual ~NavigationDisplay() = default;
  // The current place as a position string; none when the display has none.
  virtual std::optional<unicode::ustring> position() = 0;
  virtual bool cannotGoToPosition(const unicode::ustring& position) = 0;
  virtual bool cannotGoRelative(std::uint32_t step, const unicode::ustring& navigationID) = 0;
  virtual int goToPosition(const unicode::ustring& position, const unicode::ustring& navigationID) = 0;
  virtual int goToRelative(std::uint32_t step, const unicode::ustring& navigationID) = 0;
  virtual int goToSearchArticle(const unicode::ustring& article, const unicode::ustring& hit,
                                const unicode::ustring& navigationID) = 0;
  virtual int goToReference(const unicode::ustring& reference, const unicode::ustring& position,
                            const unicode::ustring& navigationID) = 0;
};

// The window's resource object.
class NavigationResource {
 public:
  virtual ~NavigationResource() = default;
  // Every reference of the data type at the position; none on failure.
  virtual std::vector<std::string> referencesAt(const unicode::ustring& position, const unicode::ustring& dataType) = 0;
  // At most `maximum` positions of the reference; none on failure.
  virtual std::vector<std::string> positionsOf(const std::string& reference, std::uint32_t maximum) = 0;
  // The resource's description of the position; none when it has none.
  virtual std::optional<unicode::ustring> describe(const unicode::ustring& position) = 0;
};

class NavigationHost {
 public:
  virtual ~NavigationHost() = default;

  // Null while the view has no display.
  virtual NavigationDisplay* navigationDisplay() = 0;
  // Null while no file is open.
  virtual NavigationResource* navigationResource() = 0;
  // The resource's catalogue entry; null when the catalogue has none.
  virtual const shell::Resource* catalogueRecord() = 0;
  virtual std::string windowKey() const = 0;

  // The file is open and the display set up; nothing follows moves before.
  virtual bool finishedInitialize() const = 0;
  // The reference box is the combo box.
  virtual bool usesComboBox() const = 0;
  // The data type name of the active index; empty when none.
  virtual std::string activeIndex() const = 0;
  // The name of the link set's notification; empty when in no link set.
  virtual std::string linkSetNotification() const = 0;
  // The reference recorded when the window last followed its link set.
  virtual std::optional<std::string> lastFollowedReference() const = 0;
  virtual void setCurrentReference(const std::string& reference) = 0;
  virtual ReferenceBox& referenceBox() = 0;

  // The view's work after a move (its processPositionChange: with NO).
  virtual void processPositionChange() = 0;
  virtual void makeKeyAndOrderFront() = 0;
  // The history or the navigation-unit items changed: the toolkit menus
  // are rebuilt from the navigator's lists.
  virtual void historyMenusChanged() {}
  virtual void navigationUnitsChanged() {}
};

}  // namespace reswindow
