#include "platform/ui/toolbar.h"

#include <utility>

namespace platform::ui {

ToolbarItem ToolbarItem::button(std::string identifier, std::string label, std::string tooltip,
                                std::filesystem::path image, std::function<void()> action) {
  ToolbarItem item;
  item.identifier = std::move(identifier);
  item.label = std::move(label);
  item.tooltip = std::move(tooltip);
  item.image = std::move(image);
  item.action = std::move(action);
  return item;
}

ToolbarItem ToolbarItem::custom(std::string identifier, std::string label, std::string tooltip, Layout control) {
  ToolbarItem item;
  item.kind = Kind::kControl;
  item.identifier = std::move(identifier);
  item.label = std::move(label);
  item.tooltip = std::move(tooltip);
  item.control = std::move(control);
  return item;
}

namespace {
ToolbarItem ofKind(ToolbarItem::Kind kind) {
  ToolbarItem item;
  item.kind = kind;
  return item;
}
}  // namespace

ToolbarItem ToolbarItem::separator() { return ofKind(Kind::kSeparator); }
ToolbarItem ToolbarItem::space() { return ofKind(Kind::kSpace); }
ToolbarItem ToolbarItem::flexibleSpace() { return ofKind(Kind::kFlexibleSpace); }

}  // namespace platform::ui
