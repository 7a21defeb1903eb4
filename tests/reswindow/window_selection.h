// A selection made in a resource window's text as a drag would make it:
// `length` characters from the window's current place.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "core/unicode/utf8.h"
#include "reswindow/resource_controller.h"
#include "reswindow/resource_display.h"
#include "reswindow/resource_view.h"

namespace reswindow_testing {

inline void SelectFromThePlace(reswindow::VResourceController& controller, int length) {
  const std::optional<std::string> position = controller.getPosition();
  ASSERT_TRUE(position.has_value());
  // "HVR-AOL:<article>.<offset>.<length>"
  const std::string place = position->substr(0, position->rfind('.')) + "." + std::to_string(length);
  std::unique_ptr<WindowTextRange> range =
      controller.textView()->kardoResourceDisplay()->CreateWindowTextRange();
  ASSERT_NE(range, nullptr);
  const unicode::ustring wide = UTF8ToUString(place.data(), place.size());
  ASSERT_EQ(0, range->SetFromPositionString(wide.c_str()));
  ASSERT_EQ(0, range->SelectInWindow());
}

}  // namespace reswindow_testing
