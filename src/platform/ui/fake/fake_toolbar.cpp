#include "platform/ui/fake/fake_toolbar.h"

#include "platform/error.h"
#include "platform/ui/fake/fake_combo_box.h"
#include "platform/ui/fake/fake_control.h"
#include "platform/ui/fake/fake_toolkit.h"
#include "platform/ui/fake/fake_window.h"

namespace platform::ui {
namespace {

const char* modeName(ToolbarDisplayMode mode) {
  switch (mode) {
    case ToolbarDisplayMode::kIconAndLabel: return "icon and label";
    case ToolbarDisplayMode::kIconOnly: return "icon only";
    case ToolbarDisplayMode::kLabelOnly: return "label only";
  }
  return "?";
}

const char* kindName(ToolbarItem::Kind kind) {
  switch (kind) {
    case ToolbarItem::Kind::kButton: return "";
    case ToolbarItem::Kind::kControl: return "";
    case ToolbarItem::Kind::kSeparator: return "|";
    case ToolbarItem::Kind::kSpace: return "_";
    case ToolbarItem::Kind::kFlexibleSpace: return "~";
  }
  return "?";
}

}  // namespace

FakeToolbar::FakeToolbar(FakeWindow& window) : window_(window) {}

FakeToolbar::~FakeToolbar() { *alive_ = false; }

void FakeToolbar::setItems(std::vector<ToolbarItem> items) {
  controls_.clear();
  items_ = std::move(items);
  std::string line = "toolbar items";
  for (const ToolbarItem& item : items_) {
    line += " ";
    line += item.identifier.empty() ? kindName(item.kind) : item.identifier;
    if (item.kind == ToolbarItem::Kind::kControl && item.control) addControls(*item.control);
  }
  window_.record(line);
  setNeedsValidation();
}

void FakeToolbar::addControls(const Layout& layout) {
  if (!layout.identifier.empty()) {
    if (window_.control(layout.identifier) != nullptr) {
      throw Error("two controls of window \"" + window_.identifier() + "\" are named \"" + layout.identifier + "\"");
    }
    if (layout.kind == Layout::Kind::kComboBox) {
      controls_.push_back(std::make_unique<FakeComboBox>(window_, layout));
    } else {
      controls_.push_back(std::make_unique<FakeControl>(window_, layout, nullptr));
    }
  }
  for (const Layout& child : layout.children) addControls(child);
}

Control* FakeToolbar::control(std::string_view identifier) {
  for (const auto& control : controls_) {
    if (control->identifier() == identifier) return control.get();
  }
  return nullptr;
}

std::vector<std::string> FakeToolbar::itemIdentifiers() const {
  std::vector<std::string> identifiers;
  for (const ToolbarItem& item : items_) identifiers.push_back(item.identifier);
  return identifiers;
}

ToolbarItem* FakeToolbar::find(std::string_view identifier) {
  for (ToolbarItem& item : items_) {
    if (!identifier.empty() && item.identifier == identifier) return &item;
  }
  return nullptr;
}

const ToolbarItem* FakeToolbar::find(std::string_view identifier) const {
  return const_cast<FakeToolbar*>(this)->find(identifier);
}

ToolbarItem& FakeToolbar::get(std::string_view identifier) {
  ToolbarItem* item = find(identifier);
  if (item == nullptr) {
    throw Error("the toolbar of \"" + window_.identifier() + "\" has no item \"" + std::string(identifier) + "\"");
  }
  return *item;
}

const ToolbarItem& FakeToolbar::item(std::string_view identifier) const { return const_cast<FakeToolbar*>(this)->get(identifier); }

void FakeToolbar::setItemEnabled(std::string_view identifier, bool enabled) {
  ToolbarItem* item = find(identifier);
  if (item == nullptr || item->enabled == enabled) return;
  item->enabled = enabled;
  window_.record("toolbar " + item->identifier + (enabled ? " enabled" : " disabled"));
}

bool FakeToolbar::isItemEnabled(std::string_view identifier) const {
  const ToolbarItem* item = find(identifier);
  return item != nullptr && item->enabled;
}

void FakeToolbar::setItemLabel(std::string_view identifier, std::string label) {
  ToolbarItem* item = find(identifier);
  if (item == nullptr || item->label == label) return;
  item->label = std::move(label);
  window_.record("toolbar " + item->identifier + " label \"" + item->label + "\"");
}

std::string FakeToolbar::itemLabel(std::string_view identifier) const {
  const ToolbarItem* item = find(identifier);
  return item != nullptr ? item->label : std::string();
}

void FakeToolbar::setItemTooltip(std::string_view identifier, std::string tooltip) {
  if (ToolbarItem* item = find(identifier)) item->tooltip = std::move(tooltip);
}

std::string FakeToolbar::itemTooltip(std::string_view identifier) const {
  const ToolbarItem* item = find(identifier);
  return item != nullptr ? item->tooltip : std::string();
}

void FakeToolbar::setItemImage(std::string_view identifier, std::filesystem::path image) {
  ToolbarItem* item = find(identifier);
  if (item == nullptr || item->image == image) return;
  item->image = std::move(image);
  window_.record("toolbar " + item->identifier + " image " + item->image.filename().string());
}

std::filesystem::path FakeToolbar::itemImage(std::string_view identifier) const {
  const ToolbarItem* item = find(identifier);
  return item != nullptr ? item->image : std::filesystem::path();
}

void FakeToolbar::popUpItemMenu(std::string_view identifier, const std::vector<MenuItem>& items) {
  if (find(identifier) == nullptr) return;
  menu_ = items;
  menuItem_ = std::string(identifier);
  std::string line = "toolbar " + menuItem_ + " menu";
  for (const MenuItem& item : items) line += item.separator ? " -" : " \"" + item.title + "\"";
  window_.record(line);
}

void FakeToolbar::setVisible(bool visible) {
  if (visible_ == visible) return;
  visible_ = visible;
  window_.record(visible ? "toolbar shown" : "toolbar hidden");
}

void FakeToolbar::setDisplayMode(ToolbarDisplayMode mode) {
  if (mode_ == mode) return;
  mode_ = mode;
  window_.record(std::string("toolbar mode ") + modeName(mode));
}

void FakeToolbar::setNeedsValidation() {
  if (validationPending_) return;
  validationPending_ = true;
  window_.fakeToolkit().loop().post([this, alive = alive_] {
    if (*alive && validationPending_) validateNow();
  });
}

void FakeToolbar::validateNow() {
  validationPending_ = false;
  if (onValidate) onValidate(*this);
}

bool FakeToolbar::press(std::string_view identifier) {
  ToolbarItem& item = get(identifier);
  if (!item.enabled || item.kind != ToolbarItem::Kind::kButton) return false;
  window_.record("toolbar press " + item.identifier);
  auto action = item.action;  // the action may replace the items
  if (action) action();
  setNeedsValidation();
  return true;
}

void FakeToolbar::hold(std::string_view identifier) {
  ToolbarItem& item = get(identifier);
  if (!item.enabled || !item.holdMenu) return;
  auto makeMenu = item.holdMenu;
  popUpItemMenu(identifier, makeMenu());
}

std::vector<MenuItem> FakeToolbar::overflowMenu(std::string_view identifier) const {
  const ToolbarItem& found = item(identifier);
  return found.overflowMenu ? found.overflowMenu() : std::vector<MenuItem>{};
}

void FakeToolbar::chooseMenuItem(std::string_view identifier) {
  for (const MenuItem& item : menu_) {
    if (!item.separator && item.identifier == identifier) {
      if (!item.enabled) throw Error("menu item \"" + std::string(identifier) + "\" is disabled");
      auto action = item.action;
      menu_.clear();
      window_.record("toolbar menu choose " + std::string(identifier));
      if (action) action();
      setNeedsValidation();
      return;
    }
  }
  throw Error("the open toolbar menu has no item \"" + std::string(identifier) + "\"");
}

}  // namespace platform::ui
