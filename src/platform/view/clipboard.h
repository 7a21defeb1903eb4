// The general clipboard: one content in several representations, each under a
// MIME type ("text/plain;charset=utf-8", "text/rtf", "text/html",
// "image/png"), kept in memory. A front end that publishes the clipboard to
// the desktop listens for changes.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

inline constexpr std::string_view kClipboardPlainText = "text/plain;charset=utf-8";
inline constexpr std::string_view kClipboardRtf = "text/rtf";
inline constexpr std::string_view kClipboardHtml = "text/html";
inline constexpr std::string_view kClipboardPng = "image/png";

class Clipboard {
 public:
  struct Item {
    std::string type;
    std::vector<std::byte> data;
  };

  // Replaces whatever the clipboard held with one representation.
  void setData(std::string type, std::vector<std::byte> data) {
    std::vector<Item> items;
    items.push_back({std::move(type), std::move(data)});
    setItems(std::move(items));
  }
  // Replaces whatever the clipboard held; a type given twice keeps the last.
  void setItems(std::vector<Item> items);
  void clear() { setItems({}); }

  // The types in the order given.
  std::vector<std::string> types() const;
  // The bytes of a type; null when the clipboard has none of it.
  const std::vector<std::byte>* data(std::string_view type) const;
  const std::vector<Item>& items() const { return items_; }

  // Called after each change (the desktop publisher); empty for none.
  void setChangeHandler(std::function<void()> handler) { changed_ = std::move(handler); }

 private:
  std::vector<Item> items_;
  std::function<void()> changed_;
};

}  // namespace platform
