/*
 * Checks that a clipboard holds one set of typed byte blobs and that a write swaps the whole set
 * out. One clipboard goes through setItems, setData and clear in turn.
 */
#include "platform/view/clipboard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::byte> Bytes(std::string_view text) {
  std::vector<std::byte> bytes;
  for (char c : text) bytes.push_back(static_cast<std::byte>(c));
  return bytes;
}

TEST(Clipboard, HoldsSeveralRepresentationsAndReplacesThemTogether) {
  platform::Clipboard clipboard;
  int changes = 0;
  clipboard.setChangeHandler([&] { ++changes; });
  clipboard.setItems({{std::string(platform::kClipboardPlainText), Bytes("In the beginning")},
                      {std::string(platform::kClipboardRtf), Bytes("{\\rtf1 In the beginning}")},
                      {std::string(platform::kClipboardRtf), Bytes("{\\rtf1 kept last}")}});
  // Three items give two types: the second RTF entry replaces the bytes of the first.
  EXPECT_EQ((std::vector<std::string>{"text/plain;charset=utf-8", "text/rtf"}), clipboard.types());
  ASSERT_NE(nullptr, clipboard.data("text/rtf"));
  EXPECT_EQ(Bytes("{\\rtf1 kept last}"), *clipboard.data("text/rtf"));
  EXPECT_EQ(nullptr, clipboard.data("text/html"));

  clipboard.setData(std::string(platform::kClipboardPng), Bytes("\x89PNG"));
  EXPECT_EQ(std::vector<std::string>{"image/png"}, clipboard.types());
  EXPECT_EQ(nullptr, clipboard.data("text/plain;charset=utf-8"));
  clipboard.clear();
  EXPECT_TRUE(clipboard.types().empty());
  // One change each for setItems, setData and clear; the three items passed together count once.
  EXPECT_EQ(3, changes);
}

}  // namespace
