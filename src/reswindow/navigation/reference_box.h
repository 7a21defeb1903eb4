// The reference box as navigation fills it, and the references of the place
// for its combo form. The box itself (text field or combo box, with the
// reference locations button) belongs to the window's toolbar; until that
// is built, PlainReferenceBox keeps what it is given.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "reswindow/navigation/menu_entries.h"

namespace platform {
class NotificationCenter;
}

namespace reswindow {

// The box's own notification of a changed text, with the window key as
// object; nothing in the program observes it.
inline constexpr const char* kPassageDidChangeNotification = "VPassageDidChangeNotification";

// The references of the place, rendered only when asked: the one the box
// shows at once, the whole list when the combo box opens. Rendering may run
// a data type's script, and the place changes on every scroll step.
class ComboReferences {
 public:
  using Render = std::function<std::string(const std::string&)>;

  ComboReferences(std::vector<std::string> references, std::size_t shown, Render render);

  bool empty() const { return references_.empty(); }
  std::size_t size() const { return references_.size(); }
  const std::vector<std::string>& references() const { return references_; }
  std::size_t shownIndex() const { return shown_; }
  // The text the box shows; empty for no references.
  const std::string& shownText();
  // Every reference rendered, in order.
  const std::vector<std::string>& renderedList();

 private:
  const std::string& rendered(std::size_t index);

  std::vector<std::string> references_;
  std::vector<std::string> rendered_;
  std::vector<bool> done_;
  std::size_t shown_ = 0;
  Render render_;
  std::string none_;
};

class ReferenceBox {
 public:
  virtual ~ReferenceBox() = default;
  // The combo box's current text.
  virtual std::string comboText() const = 0;
  // Text form: the box's text.
  virtual void setPassageText(const std::string& text) = 0;
  // Combo form: the box shows the shown reference and lists all of them
  // (none empties it).
  virtual void setPassageComboValue(ComboReferences references) = 0;
  // The reference locations menus: a description per position, tagged by
  // its index.
  virtual void setReferenceLocations(const MenuEntries& items) = 0;
};

// Keeps the texts; posts kPassageDidChangeNotification on `center` (none
// when null) when the shown text changes.
class PlainReferenceBox final : public ReferenceBox {
 public:
  PlainReferenceBox(platform::NotificationCenter* center, std::function<std::string()> windowKey);

  std::string comboText() const override { return text_; }
  void setPassageText(const std::string& text) override;
  void setPassageComboValue(ComboReferences references) override;
  void setReferenceLocations(const MenuEntries& items) override { locations_ = items; }

  const std::string& text() const { return text_; }
  // The combo form's list, rendered now.
  std::vector<std::string> comboList();
  const MenuEntries& referenceLocations() const { return locations_; }

 private:
  void show(const std::string& text);

  platform::NotificationCenter* center_;
  std::function<std::string()> windowKey_;
  std::string text_;
  std::optional<ComboReferences> combo_;
  MenuEntries locations_;
};

}  // namespace reswindow
