#include "platform/view/clipboard.h"

#include <algorithm>

namespace platform {

void Clipboard::setItems(std::vector<Item> items) {
  items_.clear();
  for (Item& item : items) {
    auto same = std::find_if(items_.begin(), items_.end(), [&](const Item& kept) { return kept.type == item.type; });
    if (same != items_.end()) {
      same->data = std::move(item.data);
    } else {
      items_.push_back(std::move(item));
    }
  }
  if (changed_) changed_();
}

std::vector<std::string> Clipboard::types() const {
  std::vector<std::string> types;
  for (const Item& item : items_) types.push_back(item.type);
  return types;
}

const std::vector<std::byte>* Clipboard::data(std::string_view type) const {
  for (const Item& item : items_) {
    if (item.type == type) return &item.data;
  }
  return nullptr;
}

}  // namespace platform
