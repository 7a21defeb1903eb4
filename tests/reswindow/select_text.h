// Selects a stretch of a reading window's text by what it reads, as a reader
// drags over it: the window's own KJV fixture and the program's sample KJV.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "core/unicode/utf8.h"
#include "reswindow/resource_controller.h"
#include "reswindow/resource_display.h"
#include "reswindow/resource_view.h"
#include "reswindow/textrange/window_text_range.h"

namespace reswindow_testing {

// Selects, from the window's place on, the first stretch of text that reads
// `from` at its start and ends with the first `to` after it.
inline void SelectText(reswindow::VResourceController& controller, const std::u16string& from,
                       const std::u16string& to) {
  const std::optional<std::string> position = controller.getPosition();
  ASSERT_TRUE(position.has_value());
  // "HVR-AOL:<article>.<offset>.<length>"
  const std::string stem = position->substr(0, position->rfind('.'));
  const std::string article = stem.substr(0, stem.rfind('.'));
  const int place = std::stoi(stem.substr(stem.rfind('.') + 1));
  ResourceDisplay* display = controller.textView()->kardoResourceDisplay();
  const auto rangeOf = [&](int offset, int length) {
    std::unique_ptr<WindowTextRange> range = display->CreateWindowTextRange();
    const std::string text = article + "." + std::to_string(offset) + "." + std::to_string(length);
    const unicode::ustring wide = UTF8ToUString(text.data(), text.size());
    if (range != nullptr && range->SetFromPositionString(wide.c_str()) != 0) range.reset();
    return range;
  };
  const auto textAt = [&](int offset, int length) {
    std::unique_ptr<WindowTextRange> range = rangeOf(offset, length);
    if (range == nullptr) return std::u16string();
    const unicode::ustring read = FormattedText(*range, u"plain").value_or(unicode::ustring());
    return std::u16string(read.begin(), read.end());
  };
  int start = -1;
  for (int offset = place; offset < place + 2000 && start < 0; ++offset) {
    if (textAt(offset, static_cast<int>(from.size())) == from) start = offset;
  }
  ASSERT_GE(start, 0) << "no " << std::string(from.begin(), from.end());
  int end = -1;
  for (int length = static_cast<int>(from.size()); length < 2000 && end < 0; ++length) {
    const std::u16string text = textAt(start, length);
    if (text.size() >= to.size() && text.compare(text.size() - to.size(), to.size(), to) == 0) end = start + length;
  }
  ASSERT_GE(end, 0) << "no " << std::string(to.begin(), to.end());
  std::unique_ptr<WindowTextRange> range = rangeOf(start, end - start);
  ASSERT_NE(range, nullptr);
  ASSERT_EQ(0, range->SelectInWindow());
  ASSERT_TRUE(controller.textView()->hasSelection());
}

}  // namespace reswindow_testing
